#pragma once

#include <functional>

#include "screen/grob.h"

// Points are in pixels from the box's own corner.
struct PaintBoxHandlers {
  std::function<void(gtrl_bitmap&, PixelRect area)> draw;
  std::function<void(PixelPoint)> press;
  std::function<void(PixelPoint)> drag;
  std::function<void(PixelPoint)> release;
};

// An area that its owner draws. When it has a code or follows touches, the window answers its code
// as the finger lifts.
class PaintBox : public Grob {
 public:
  using Place = CellRect;

  PaintBox(ParentWindow parent, CellRect place, PaintBoxHandlers handlers,
           CommandCode code = kNoCommand);

  CommandCode Press() override { return code(); }

 private:
  Role role() const override;
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  void PointerDown(PixelPoint point) override;
  void PointerMove(PixelPoint point) override;
  std::optional<CommandCode> PointerUp(PixelPoint point) override;
  void Report(const std::function<void(PixelPoint)>& handler, PixelPoint point) const;

  PaintBoxHandlers handlers_;
};
