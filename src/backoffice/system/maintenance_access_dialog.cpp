/*
 * Shows the two dialogs by which a technician gets access: the shuffled keypad and the challenge.
 * Each makes its question first, shows it in boxes that cannot be edited, waits in RunUntilOk, and
 * passes the typed text to the matching check. The question lives in a local variable for the
 * whole call, so the check uses exactly what was on the screen.
 */
#include "backoffice/system/maintenance_access_dialog.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/settings.h"
#include "screen/help.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode { kPassword = 1, kOk = 3, kHelp = 4 };

constexpr int kMaintenanceHelpTopic = 5060;

// Runs until OK or until the toolbar asks to leave; gives whether OK was pressed.
bool RunUntilOk(Window& window) {
  for (;;) {
    const CommandCode answer = window.Run({.exitable = true});
    // The request is left pending here; clearing it is up to the dialog that called.
    if (ExitRequested()) return false;
    if (answer == kOk) return true;
    // Help returns to the same window with the entry as it was.
    if (answer == kHelp) ShowHelp(kMaintenanceHelpTopic);
  }
}

}  // namespace

KeypadOutcome MaintenancePasswordDialog() {
  // This one array fills the boxes and later checks the answer, so it must not be shuffled again
  // in between.
  PinKeypad keypad = StartingPinKeypad();
  ShufflePinKeypad(keypad);

  Window window({9, 4, 43, 33}, "Password");
  for (int i = 0; i < kKeypadLetters; ++i) {
    // Six letters to a row, 7 cells apart, with rows 4 cells apart: H, index 7, lands at column 8
    // and row 6.
    const CellSpan place{(i % 6) * 7 + 1, (i / 6) * 4 + 2, 6};
    window.Add<TextBox>(
        place, Format("%c", static_cast<char>('A' + i)),
        TextBoxOptions{.editable = false, .caption_width = 2, .text = Format("%d", keypad[i])});
  }
  // Takes up to 20 digits, one for each letter of the password.
  TextBox& entry = window.Add<TextBox>(CellSpan{21, 20, 21}, "Password",
                                       TextBoxOptions{.format = FieldFormat::kInteger,
                                                      .code = kPassword,
                                                      .max_length = 20,
                                                      .masked = true,
                                                      .caption_width = 8});
  window.Add<OkButton>(CellPoint{21, 25}, kOk);
  window.Add<HelpButton>(CellPoint{32, 25}, kHelp);
  // The digits change at every opening; the number pad that the box opens covers them.
  Texto& how = window.Add<Texto>(CellPoint{1, 23},
                                 "Note the digit beside each letter of the password, then press "
                                 "Password and type the digits.");
  how.SetWrap(19, 9);

  RunUntilOk(window);
  window.hide();
  // The digits are compared as typed, never as a number, so that a long password still fits.
  const std::string password = GetConfigText("PASSBM");
  return IsKeypadAnswerRight(password, keypad, entry.text()) ? KeypadOutcome::kAccepted
                                                             : KeypadOutcome::kRefused;
}

// The last five decimal digits of the counter: 12345678901 gives 78901. The remainder is taken
// before the cast, so the value fits an int however large the counter is.
int ChallengeSequentialNumber() { return static_cast<int>(HighResCounter() % 100000); }

ChallengeOutcome TechnicianChallengeDialog() {
  // The clock is read once: date and hour must stay as shown, since the response is computed from
  // them after the technician has taken time to answer.
  const DayAndTime now = GetNowSplit();
  const ChallengeQuestion question{
      .date = DateToText(now.day),
      .hour = Format("%02d:%02d:%02d", now.time.hour, now.time.minute, now.time.second),
      .number = ChallengeSequentialNumber(),
  };

  Window window({9, 7, 39, 22}, "Password");
  window.Add<TextBox>(CellSpan{1, 1, 13}, "Date",
                      TextBoxOptions{.editable = false, .text = question.date});
  window.Add<TextBox>(CellSpan{1, 8, 13}, "Hour",
                      TextBoxOptions{.editable = false, .text = question.hour});
  // Padded to five digits just as the number enters the hash.
  window.Add<TextBox>(CellSpan{1, 15, 13}, "Sequential Number",
                      TextBoxOptions{.editable = false, .text = Format("%05d", question.number)});
  // Eight digits have room for the longer response, that of a visit; the seven digits of the other
  // fit as well.
  TextBox& entry = window.Add<TextBox>(
      CellSpan{20, 4, 18}, "Password",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kPassword, .max_length = 8});
  window.Add<OkButton>(CellPoint{19, 12}, kOk);
  window.Add<HelpButton>(CellPoint{29, 12}, kHelp);

  const bool answered = RunUntilOk(window);
  window.hide();
  // Leaving is told apart from a wrong answer, and nothing is checked. The escape is cleared so
  // that it does not stay pending after this dialog is gone.
  if (!answered) {
    ClearEscape();
    return ChallengeOutcome::kLeft;
  }
  return CheckChallengeAnswer(ProgramSettings.GetString(kMaintenanceKeySetting), question,
                              entry.text());
}
