#pragma once

#include "screen/colour.h"
#include "screen/grob.h"

// A box and its caption, 3 rows high. A press flips it and answers its code.
class CheckBox : public Grob {
 public:
  using Place = CellSpan;

  CheckBox(ParentWindow parent, CellSpan place, std::string_view caption,
           CommandCode code = kNoCommand, KeyCode hotkey = key::kNone);

  void SetChecked(bool checked) { Change(checked_, checked); }
  void SetColour(Colour colour) { Change(colour_, colour); }

  bool checked() const { return checked_; }
  Colour colour() const { return colour_; }

  CommandCode Press() override;
  bool TextFits() const override;

 private:
  Role role() const override { return Role::kControl; }
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;

  bool checked_ = false;
  Colour colour_ = colour::kNormalField;
};
