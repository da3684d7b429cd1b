#pragma once

#include "screen/colour.h"
#include "screen/font.h"
#include "screen/grob.h"
#include "screen/text_layout.h"

struct TextoOptions {
  FontSize font = FontSize::kSmall;
  Colour colour = colour::kDefault;
  Colour background = colour::kDefault;  // None.
  int width = 0;                         // 0 reaches to the window's edge.
  Justify justify = Justify::kLeft;
};

// A label, as high as a line of its font: Texto title(window, {1, 1}, "Records").
class Texto : public Grob {
 public:
  using Place = CellPoint;

  Texto(ParentWindow parent, CellPoint corner, std::string_view text, TextoOptions options = {});

  void SetText(std::string_view text) { SetCaption(text); }
  const std::string& GetText() const { return caption(); }
  void SetColour(Colour colour) { Change(options_.colour, colour); }
  // Wraps the text in a box of that many cells, at its top or in its middle.
  void SetWrap(int width, int height, Justify justify = Justify::kLeft, bool middle = false);

  bool TextFits() const override;

 private:
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  FittedText Fitted() const;

  TextoOptions options_;
  bool middle_ = true;
};
