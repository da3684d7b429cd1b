#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/grob.h"

enum class KeyboardLayout {
  kLetters,    // Digits, letters, a few signs, Shift, Backspace, Enter and Space.
  kNumberPad,  // Digits, the point, Backspace and Enter.
};

// Keys on the screen. A touched key is posted to the key queue, so that it reaches whatever has
// the focus as a typed one would. Shift holds for the next key only; the accent key shows the
// accented letters of Portuguese in place of the plain ones, until it is touched again.
class Keyboard : public Grob {
 public:
  using Place = CellRect;

  Keyboard(ParentWindow parent, CellRect place, KeyboardLayout layout = KeyboardLayout::kLetters);

  bool shifted() const { return shifted_; }
  bool accented() const { return accented_; }
  KeyboardLayout layout() const { return layout_; }

  // Where the key that shows this caption is on the screen.
  std::optional<PixelRect> KeyArea(std::string_view caption) const;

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
  char CharacterOf(const Key& key) const;
  const std::vector<std::vector<Key>>& Rows() const { return accented_ ? accent_rows_ : rows_; }

  KeyboardLayout layout_;
  std::vector<std::vector<Key>> rows_;
  std::vector<std::vector<Key>> accent_rows_;
  bool accented_ = false;
  const Key* held_key_ = nullptr;
  bool shifted_ = false;
};
