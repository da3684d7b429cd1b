#pragma once

#include <string>
#include <vector>

#include "screen/grob.h"

enum class KeyboardLayout {
  kLetters,    // Digits, letters, a few signs, Shift, Backspace, Enter and Space.
  kNumberPad,  // Digits, the point, Backspace and Enter.
};

// Keys on the screen. A touched key is posted to the key queue, so that it reaches whatever has
// the focus as a typed one would. Shift holds for the next key only.
class Keyboard : public Grob {
 public:
  using Place = CellRect;

  Keyboard(ParentWindow parent, CellRect place, KeyboardLayout layout = KeyboardLayout::kLetters);

  bool shifted() const { return shifted_; }
  KeyboardLayout layout() const { return layout_; }

  std::string ShownText() const override;
  bool TextFits() const override;

 private:
  struct Key {
    std::string caption;
    KeyCode code = key::kNone;
    char character = 0;
    int width = 2;  // In half keys.
  };

  Role role() const override { return Role::kTouchOnly; }
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  void PointerDown(PixelPoint point) override;
  void PointerMove(PixelPoint point) override;
  std::optional<CommandCode> PointerUp(PixelPoint point) override;

  // Where each key lies on the screen, row by row.
  std::vector<std::pair<const Key*, PixelRect>> KeyAreas() const;
  const Key* KeyAt(PixelPoint point) const;
  std::string CaptionOf(const Key& key) const;

  KeyboardLayout layout_;
  std::vector<std::vector<Key>> rows_;
  const Key* held_key_ = nullptr;
  bool shifted_ = false;
};
