#pragma once

#include <string>
#include <string_view>

#include "core/flags.h"
#include "core/text.h"
#include "screen/button_face.h"
#include "screen/font.h"
#include "screen/grob.h"

enum class ButtonMode {
  kToggle = 1,    // Every press flips it.
  kTable = 2,     // Its colour is a TableLook.
  kLatching = 4,  // A press leaves it down.
  kGlyphAbove = 8,
};

// A push button. In its caption "\" breaks the line, and a leading "#12#" shows 12 in the corner.
class Botao : public Grob {
 public:
  using Place = CellRect;

  Botao(ParentWindow parent, CellRect place, std::string_view caption, CommandCode code,
        ButtonFace face = {}, KeyCode hotkey = key::kNone);

  void SetDown(bool down) { Change(down_, down); }
  void SetColour(ButtonFace face) { Change(face_, face); }
  void SetFont(FontSize font) { Change(font_, font); }
  void SetMode(Flags<ButtonMode> mode) { Change(mode_, mode); }
  void SetTableLook(TableLook look);
  // The picture must outlive its use here; null removes it.
  void SetImage(const gtrl_bitmap* image) { Change(image_, image); }

  bool down() const { return down_; }
  ButtonFace face() const { return face_; }
  Flags<ButtonMode> mode() const { return mode_; }
  const gtrl_bitmap* image() const { return image_; }

  CommandCode Press() override;
  std::string ShownText() const override;
  bool TextFits() const override;

 private:
  struct ButtonLook Look() const;
  Role role() const override { return Role::kControl; }
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;

  ButtonFace face_;
  FontSize font_ = FontSize::kNormal;
  Flags<ButtonMode> mode_;
  const gtrl_bitmap* image_ = nullptr;
  bool down_ = false;
};
