#pragma once

#include "screen/colour.h"
#include "screen/grob.h"

struct ColorBoxOptions {
  bool editable = false;  // A press opens the colour dialog.
  CommandCode code = kNoCommand;
  int height = 6;
};

// A swatch, 6 cells wide. It takes a palette index or a colour number, and gives a palette index.
class ColorBox : public Grob {
 public:
  using Place = CellPoint;

  ColorBox(ParentWindow parent, CellPoint corner, int colour, ColorBoxOptions options = {});

  void SetColour(int colour);
  Colour colour() const { return colour_; }

  CommandCode Press() override;

 private:
  Role role() const override;
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;

  Colour colour_;
  bool editable_;
};
