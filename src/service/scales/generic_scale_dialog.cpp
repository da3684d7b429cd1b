// The settings of a Generic Scale.

#include <cmath>

#include "screen/widgets/check_box.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/scales/generic_scale.h"

namespace {

// Must equal the unit in generic_scale.cpp, which reads the whole numbers that this dialog stores.
constexpr double kFactorUnit = 0.0001;

// Dividing by 0.0001 can land just below a whole number, and a plain cast would then lose one
// unit.
int Rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// The fields are filled from info once and written back on OK alone, so Cancel changes nothing.
// Fractions are shown to the operator but stored as whole numbers.
void GenericScaleDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2 };
  Window window({18, 7, 44, 36}, "Generic Scale");
  TextBox name(window, {1, 1, 42}, "Name", {.max_length = 30, .caption_width = 18});
  TextBox format(window, {1, 5, 42}, "Format", {.max_length = 30, .caption_width = 18});
  TextBox factor(
      window, {1, 9, 42}, "Conversion Factor",
      {.format = FieldFormat::kNumber, .max_length = 10, .caption_width = 18, .decimals = 4});
  TextBox threshold(
      window, {1, 13, 42},
      "\xDD"
      "Ignore weights below",
      {.format = FieldFormat::kNumber, .max_length = 10, .caption_width = 18, .decimals = 4});
  CheckBox send(window, {1, 17, 42}, "Send sequence to scale");
  TextBox sequence(window, {1, 20, 42}, "Sequence to send",
                   {.max_length = 127, .caption_width = 18});
  TextBox period(
      window, {1, 24, 42}, "Period(s)",
      {.format = FieldFormat::kNumber, .max_length = 6, .caption_width = 18, .decimals = 2});
  StandardButtons buttons(window, {16, 29}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  name.SetText(info.GetText("NAME"));
  format.SetText(info.GetText("FORMAT"));
  // The default CONV_FACT of 10 shows as 0.0010, and typing 0.0010 stores 10 again.
  factor.SetNumber(info.GetInt("CONV_FACT") * kFactorUnit);
  threshold.SetNumber(info.GetInt("THRESHOLD") * kFactorUnit);
  send.SetChecked(info.GetInt("SEND_FLAG") != 0);
  sequence.SetText(info.GetText("SEND_FORMAT"));
  // Stored in milliseconds and shown in seconds: 1250 appears as 1.25. Two decimals give steps of
  // 10 ms, the same step that the driver keeps when it divides by ten.
  period.SetNumber(info.GetInt("SEND_PERIOD") / 1000.0);

  for (;;) {
    switch (window.Run()) {
      // The numbers are stored as typed. Device04010001::Start later cuts the mask and the
      // sequence to their limits and clamps the period.
      case kOk:
        info.SetText("NAME", name.text());
        info.SetText("FORMAT", format.text());
        info.SetInt("CONV_FACT", Rounded(factor.GetNumber() / kFactorUnit));
        info.SetInt("THRESHOLD", Rounded(threshold.GetNumber() / kFactorUnit));
        info.SetInt("SEND_FLAG", send.checked() ? 1 : 0);
        info.SetText("SEND_FORMAT", sequence.text());
        info.SetInt("SEND_PERIOD", Rounded(period.GetNumber() * 1000));
        return;
      case kCancel: return;
      default: break;
    }
  }
}
