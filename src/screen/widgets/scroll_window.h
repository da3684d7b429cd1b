#pragma once

#include <functional>

#include "screen/widgets/scroll_view.h"

// A scrolling area that its owner draws, such as the paper of a print preview.
class ScrollWindow : public ScrollView {
 public:
  using Place = CellRect;
  // Drawing is clipped to `viewport`; `origin` is where the content's top left lies on the screen.
  using Painter = std::function<void(gtrl_bitmap&, PixelRect viewport, PixelPoint origin)>;

  ScrollWindow(ParentWindow parent, CellRect place, int content_height, Painter painter,
               CommandCode code = kNoCommand);

  void SetContentHeight(int pixels) { Change(content_height_, pixels); }

  CommandCode Press() override { return code(); }

 private:
  Role role() const override { return Role::kMainControl; }
  int ContentHeight() const override { return content_height_; }
  void DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const override;

  int content_height_;
  Painter painter_;
};
