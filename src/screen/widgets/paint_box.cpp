#include "screen/widgets/paint_box.h"

PaintBox::PaintBox(ParentWindow parent, CellRect place, PaintBoxHandlers handlers, CommandCode code)
    : Grob(parent, place, {}, code), handlers_(std::move(handlers)) {}

Grob::Role PaintBox::role() const {
  const bool follows = handlers_.press || handlers_.drag || handlers_.release;
  return follows || code() != kNoCommand ? Role::kTouchOnly : Role::kDisplay;
}

void PaintBox::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  if (handlers_.draw) handlers_.draw(bitmap, area);
}

void PaintBox::Report(const std::function<void(PixelPoint)>& handler, PixelPoint point) const {
  const PixelRect box = area();
  if (handler) handler({point.x - box.x, point.y - box.y});
}

void PaintBox::PointerDown(PixelPoint point) { Report(handlers_.press, point); }

void PaintBox::PointerMove(PixelPoint point) { Report(handlers_.drag, point); }

std::optional<CommandCode> PaintBox::PointerUp(PixelPoint point) {
  Report(handlers_.release, point);
  return code();
}
