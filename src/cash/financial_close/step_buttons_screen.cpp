#include "cash/financial_close/step_buttons_screen.h"

namespace {

// The OK glyph on the confirming colour, as the close's last step shows it.
constexpr int kLastStepFace = 511;

}  // namespace

StepButtons::StepButtons(Window& window, CellPoint corner, const StepPlace& place,
                         CommandCode back_code, bool back_shown)
    : forward(window, {corner.x, corner.y, 10, 6}, "", kForward, {Icon::kRight}),
      back(window, {corner.x, corner.y + 7, 10, 6}, "", back_code, {Icon::kLeft}) {
  if (place.IsLast()) {
    forward.SetCaption("OK");
    forward.SetColour(ButtonFace::FromValue(kLastStepFace));
  }
  back.SetVisible(back_shown && !place.IsFirst());
}
