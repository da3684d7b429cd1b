/*
 * Flips a checked state on each press and paints it beside the translated caption, which TextFits
 * measures in the same translation.
 */
#include "screen/widgets/check_box.h"

#include "core/translation.h"
#include "screen/theme.h"

namespace {

constexpr int kRows = 3;

}  // namespace

CheckBox::CheckBox(ParentWindow parent, CellSpan place, std::string_view caption, CommandCode code,
                   KeyCode hotkey)
    : Grob(parent, {place.x, place.y, place.width, kRows}, caption, code, hotkey) {}

CommandCode CheckBox::Press() {
  // Flipped before the code is returned, so whoever handles the code reads the new state.
  SetChecked(!checked_);
  return code();
}

void CheckBox::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  CurrentTheme().PaintCheckBox(bitmap, area, TranslateText(caption()), checked_, colour_,
                               {.enabled = enabled(), .held = held(), .focused = focused()});
}

bool CheckBox::TextFits() const {
  // Without a window nothing is measured, and the caption counts as fitting.
  return !window() || CurrentTheme().FitCheckBoxCaption(area(), TranslateText(caption())).fits;
}
