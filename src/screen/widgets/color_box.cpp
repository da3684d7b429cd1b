/*
 * Shows a colour and, when editable, lets a press replace it through the colour dialog. Colours
 * are converted to palette indices on the way in.
 */
#include "screen/widgets/color_box.h"

#include "screen/entry_dialog.h"
#include "screen/theme.h"

namespace {

constexpr int kWidth = 6;

}  // namespace

ColorBox::ColorBox(ParentWindow parent, CellPoint corner, int colour, ColorBoxOptions options)
    : Grob(parent, {corner.x, corner.y, kWidth, options.height}, {}, options.code),
      colour_(ColourToPaletteIndex(colour)),
      editable_(options.editable) {}

void ColorBox::SetColour(int colour) { Change(colour_, ColourToPaletteIndex(colour)); }

Grob::Role ColorBox::role() const {
  // A swatch that can neither be edited nor send a code is for display only.
  return editable_ || code() != kNoCommand ? Role::kControl : Role::kDisplay;
}

CommandCode ColorBox::Press() {
  if (!editable_) return code();
  const std::optional<Colour> chosen = AskColour(colour_);
  // Leaving the dialog without a choice keeps the colour and sends no code; choosing the same
  // colour again still sends it.
  if (!chosen) return kNoCommand;
  SetColour(*chosen);
  return code();
}

void ColorBox::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  CurrentTheme().PaintSwatch(bitmap, area, colour_,
                             {.enabled = enabled(), .held = held(), .focused = focused()});
}
