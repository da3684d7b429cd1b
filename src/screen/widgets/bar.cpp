/*
 * Turns a value and its maximum into a whole percentage, which both the drawing and the text that
 * is read out take from Percent. The caption also decides the height, fixed at construction.
 */
#include "screen/widgets/bar.h"

#include <algorithm>

#include "core/translation.h"
#include "screen/theme.h"

namespace {

constexpr int kRowsWithCaption = 5;
constexpr int kRowsAlone = 3;

}  // namespace

Bar::Bar(ParentWindow parent, CellSpan place, std::string_view caption, int maximum, Colour colour)
    : Grob(parent, {place.x, place.y, place.width, caption.empty() ? kRowsAlone : kRowsWithCaption},
           caption),
      maximum_(std::max(1, maximum)),
      colour_(colour) {}

void Bar::SetValue(int value) { Change(value_, std::clamp(value, 0, maximum_)); }

int Bar::Percent() const {
  // Widened to 64 bits so that the product cannot overflow. The division drops the fraction: 2 of
  // 3 gives 66.
  return static_cast<int>(std::int64_t{value_} * 100 / std::max(1, maximum_));
}

std::string Bar::ShownText() const {
  const std::string percent = std::to_string(Percent()) + "%";
  return caption().empty() ? percent : CaptionAsRead(caption()) + "\n" + percent;
}

void Bar::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  CurrentTheme().PaintBar(bitmap, area, TranslateText(caption()), Percent(), colour_);
}
