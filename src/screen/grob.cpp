/*
 * Holds the state that widgets share and the default way they answer touches and keys. Setters
 * redraw only on a real change, and Invalidate does nothing until the window is shown. Touches and
 * keys both end in Press, whose code goes back to the caller.
 */
#include "screen/grob.h"

#include "core/text.h"
#include "core/translation.h"
#include "screen/window.h"

Grob::Grob(ParentWindow parent, CellRect place, std::string_view caption, CommandCode code,
           KeyCode hotkey)
    : place_(place), caption_(caption), code_(code), hotkey_(hotkey) {
  // Runs before the derived constructor, so a virtual call made from Add would not reach the
  // widget's overrides. The page is set first, so Add already sees it.
  if (parent.window) {
    page_ = parent.window->building_page();
    parent.window->Add(*this);
  }
}

Grob::~Grob() { Detach(); }

void Grob::SetCaption(std::string_view caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Invalidate();
}

void Grob::SetEnabled(bool enabled) { Change(enabled_, enabled); }

void Grob::SetVisible(bool visible) { Change(visible_, visible); }

void Grob::SetPage(int page) { Change(page_, page); }

void Grob::SetGeometry(CellRect place) {
  if (place_ == place) return;
  // Called on both sides of the move: first for the pixels being left, then for the new ones.
  Invalidate();
  place_ = place;
  Invalidate();
}

void Grob::Invalidate() {
  if (window_ && window_->shown()) InvalidateWindowPixels(*window_, area());
}

void Grob::Detach() {
  if (window_) window_->Remove(*this);
}

CommandCode Grob::Click(PixelPoint point) {
  PointerDown(point);
  return PointerUp(point).value_or(kNoCommand);
}

std::string Grob::ShownText() const { return CaptionAsRead(caption_); }

bool Grob::IsShownOnPage() const {
  // Without a window only page 0 counts as shown.
  return visible_ && (page_ == 0 || (window_ && page_ == window_->page()));
}

PixelRect Grob::area() const { return window_ ? window_->ToPixels(place_) : PixelRect{}; }

std::optional<CommandCode> Grob::PointerUp(PixelPoint point) {
  if (!area().Contains(point)) return std::nullopt;
  return Press();
}

bool Grob::WantsKey(KeyEvent key) const { return key.code == key::kSpace; }

std::optional<CommandCode> Grob::HandleKey(KeyEvent) { return Press(); }

bool Grob::held() const {
  return window_ && window_->touched_ == this && window_->finger_on_touched_;
}

bool Grob::focused() const { return window_ && window_->focus_ == this && window_->focus_ring_; }

std::string CaptionAsRead(std::string_view caption) {
  std::string read = TranslateText(caption);
  // A backslash is a line break in captions, just like a line feed.
  for (char& character : read) {
    if (character == '\\' || character == '\n') character = ' ';
  }
  return read;
}
