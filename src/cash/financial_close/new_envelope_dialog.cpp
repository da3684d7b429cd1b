#include "cash/financial_close/new_envelope_dialog.h"

#include "cash/financial_close/envelopes.h"
#include "core/text.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/business_day.h"

namespace {

constexpr int kNewEnvelopeHelp = 5301;

}  // namespace

int NewEnvelopeDialog() {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kEdited = 4 };
  Window window({0, 0, 40, 22}, "New envelope");
  window.Centre();
  TextBox code(window, {1, 1, 26}, "Envelope code", {.code = kEdited, .max_length = 15});
  TextBox value(window, {1, 8, 26}, "Value",
                {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 8});
  value.SetNumber(0);
  TextBox day(window, {1, 15, 26}, "Date", {.format = FieldFormat::kDate, .code = kEdited});
  day.SetDate(GetLogicDate());
  StandardButtons buttons(window, {29, 1}, kOk, kCancel, kHelp);
  for (;;) {
    buttons.ok.SetEnabled(!StrIsBlank(code.text()) && !StrIsBlank(day.text()) &&
                          value.GetNumber() > 0);
    const CommandCode pressed = window.Run();
    if (pressed == kHelp) ShowHelp(kNewEnvelopeHelp);
    if (pressed == kCancel) return -1;
    if (pressed == kOk && buttons.ok.enabled()) break;
  }
  window.hide();
  const PlacedEnvelope placed = PlaceEnvelope(code.text(), value.GetNumber(), day.GetDate());
  if (placed.result == PlaceResult::kDuplicate) {
    ShowErrorDialog(ErrorType::kDatabase, "Duplicate envelope");
  }
  return placed.number;
}
