/*
 * Shows the envelopes in the safe and lets the user add or withdraw one. A network lock is held
 * for as long as the window is open, so that two terminals do not edit the envelopes at once. The
 * loop reads the selected envelope again on each turn, and the changes themselves are made by
 * NewEnvelopeDialog and WithdrawEnvelope, after which the list is filled again.
 */
#include "cash/financial_close/envelopes.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/new_envelope_dialog.h"
#include "core/settings.h"
#include "network/lock_client.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/business_day.h"

namespace {

constexpr std::string_view kEnvelopesLock = "EditarEnvelopes";
constexpr CommandCode kEnvelopeItem = 11;
constexpr int kManagementHelp = 5300;

void FillEnvelopes(Lista& list) {
  list.Clear();
  for (const EnvelopeRow& envelope : gtrlenv) {
    // The envelope's number sits above the low four bits: 5 becomes 5 * 16 + 11 = 91, and dividing
    // by 16 gives 5 back.
    list.AddItem(envelope.envelope_envcode, envelope.envelope_codigo * 16 + kEnvelopeItem);
  }
}

}  // namespace

void EnvelopeManagementScreen() {
  enum Command : CommandCode { kOk = 1, kHelp = 3, kNew = 4, kWithdrawal = 5, kPick = 6 };
  // Taken before the table is shown. A terminal that is refused leaves at once and has no lock to
  // release.
  if (TryLockAndReturn(kEnvelopesLock, POSTO) != kLockGranted) {
    ShowErrorDialog(ErrorType::kAccess, "This file in use by other terminal.");
    return;
  }
  // Read once, so that withdrawals made in this window all carry the day on which it was opened.
  const DayNumber opened_on = GetLogicDate();
  {
    Window window({0, 0, 50, 36}, "Envelope Management");
    window.Centre();
    Lista envelopes(window, {1, 1, 24, 34}, "Envelopes", kPick);
    TextBox code(window, {27, 1, 22}, "Envelope code", {.editable = false});
    TextBox value(window, {27, 8, 22}, "Value",
                  {.format = FieldFormat::kAmount, .editable = false});
    TextBox day(window, {27, 15, 22}, "In Day", {.format = FieldFormat::kDate, .editable = false});
    Botao create(window, {27, 22, 10, 6}, "New", kNew, {Icon::kNew});
    Botao withdrawal(window, {38, 22, 11, 6}, "Withdrawal", kWithdrawal, {Icon::kDelete});
    OkButton ok(window, {27, 29}, kOk);
    HelpButton help(window, {38, 29}, kHelp);
    FillEnvelopes(envelopes);
    for (;;) {
      // An empty list has no selected code to look up, and then the fields are blanked and a
      // withdrawal does nothing.
      const std::optional<EnvelopeRow> shown =
          envelopes.empty() ? std::nullopt : gtrlenv.FindByKey(envelopes.SelectedCode() / 16);
      code.SetText(shown ? shown->envelope_envcode : "");
      value.SetNumber(shown ? shown->envelope_value : 0);
      if (shown) day.SetDate(shown->envelope_dia);
      const CommandCode pressed = window.Run();
      if (pressed == kOk) break;
      if (pressed == kHelp) ShowHelp(kManagementHelp);
      if (pressed == kNew) {
        const int number = NewEnvelopeDialog();
        // Only a positive number stands for a new envelope, which is then selected in the refilled
        // list.
        if (number > 0) {
          FillEnvelopes(envelopes);
          envelopes.SelectCode(number * 16 + kEnvelopeItem);
        }
      }
      // `shown` is the envelope that was on display when the button was pressed.
      if (pressed == kWithdrawal && shown && AskOkCancel("Confirm withdrawal from safe")) {
        static_cast<void>(WithdrawEnvelope(*shown, opened_on));
        FillEnvelopes(envelopes);
      }
    }
    window.hide();
  }
  ClearExitRequest();
  // The loop has a single way out, so the lock is given back each time the window closes.
  NetReleaseLock(kEnvelopesLock);
}
