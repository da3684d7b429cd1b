#pragma once

#include "screen/colour.h"
#include "screen/grob.h"

// The base of widgets whose content may be taller than they are: a well under a caption, moved by
// dragging, by the arrows and the thumb at its right, or by the keys.
class ScrollView : public Grob {
 public:
  // In pixels from the top of the content.
  int scroll_offset() const;
  void SetScrollOffset(int pixels);
  // The part of the screen in which the content shows.
  PixelRect Viewport() const;

  bool TextFits() const override;

 protected:
  using Grob::Grob;

  virtual int ContentHeight() const = 0;
  // `origin` is where the top left of the content lies on the screen.
  virtual void DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const = 0;
  virtual void DrawHeading(gtrl_bitmap& bitmap, PixelRect heading) const;
  // A touch that did not drag, that many pixels below the top of the content.
  virtual std::optional<CommandCode> Tap(int content_y);
  // The arrows and keys scroll by whole lines of this many pixels.
  virtual int LineHeight() const;
  // Behind the content.
  virtual Colour WellColour() const { return colour::kDefault; }
  // Without the bar, only dragging and the keys scroll.
  virtual bool ShowsScrollBar() const { return true; }

  // The area without the caption.
  PixelRect Well() const;

  Role role() const override { return Role::kControl; }
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  void PointerDown(PixelPoint point) override;
  void PointerMove(PixelPoint point) override;
  std::optional<CommandCode> PointerUp(PixelPoint point) override;
  bool WantsKey(KeyEvent key) const override;
  std::optional<CommandCode> HandleKey(KeyEvent key) override;

 private:
  enum class Gesture { kNone, kTap, kDrag, kThumb };

  int MaxOffset() const;
  int PageHeight() const;
  PixelRect Gutter() const;
  void FollowThumb(int y);

  int offset_ = 0;
  Gesture gesture_ = Gesture::kNone;
  int touch_y_ = 0;
  int touch_offset_ = 0;
};
