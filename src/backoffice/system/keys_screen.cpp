/*
 * Assigns to each key of a terminal a function with a value, and optionally a card that acts as
 * that key. Each pass of the main loop shows the chosen key from gtrlttec and gtrlsc01, waits for
 * an answer, stores the boxes under the key that was shown, and only then follows the new choice.
 * Moving from key to key therefore saves as it goes, within one edit session over both tables. OK
 * commits that session; Cancel returns without doing so.
 */
#include "backoffice/system/keys_screen.h"

#include <array>

#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/help.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/terminal_keys.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

enum Command : CommandCode {
  kHelp = 1,
  kCancel = 2,
  kOk = 3,
  // The three boxes have commands so that ticking one ends the wait, and the next pass shows the
  // key with its new combination.
  kCtrl = 7,
  kAlt = 8,
  kShift = 9,
  kSequences = 14,
  kSeeAll = 15,
  kTerminal = 16,
};

constexpr int kHelpTopic = 5057;
// Rows of gtrlttec from here on are key sequences.
constexpr int kSequenceBase = 4096;

// The keys offered, in the order of the keyboard's rows; the others have no function.
constexpr std::array<int, 98> kKeys = {
    2,   3,   4,   5,   6,   7,   8,   9,  10, 11, 30, 48, 46, 32, 18,  33, 34,  35,  23,  36,
    37,  38,  50,  49,  24,  25,  16,  19, 31, 20, 22, 47, 17, 45, 21,  44, 39,  57,  26,  27,
    40,  41,  43,  86,  12,  13,  51,  52, 53, 59, 60, 61, 62, 63, 64,  65, 66,  67,  68,  87,
    88,  79,  80,  81,  75,  76,  77,  71, 72, 73, 82, 74, 78, 55, 153, 83, 171, 179, 175, 177,
    172, 180, 173, 181, 182, 183, 155, 69, 70, 91, 92, 93, 94, 95, 96,  97, 98,  99};

// Key 2 gives 37 and function 2 gives 42; dividing by 16 gets the 2 back from either. The
// remainders 5 and 10 keep the two lists apart from each other and from the button commands, none
// of which leaves 5 or 10.
CommandCode KeyItem(int key) { return key * 16 + 5; }
CommandCode FunctionItem(int function) { return function * 16 + 10; }

std::string KeyListName(int key) {
  // The space bar types a blank, which a list would not show.
  if (key == 57) return Format("%d \" \"", key);
  return Format("%d %s", key, FormatKeyName(key));
}

// The remainder keeps the name to six characters: code 57 gives BR0057, and 12345 gives BR2345.
std::string CardKey(int key_code) { return Format("BR%04d", key_code % 10000); }

void SeeAllKeys(int terminal, const std::string& name) {
  Window window({5, 5, 30, 40}, TranslateText("Terminal %s keys", name));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 28, 38});
  for (const TerminalKeyRow& row : gtrlttec.RowsWithKey(terminal)) {
    // Rows from kSequenceBase on hold counts and recorded steps, which would make no sense as
    // functions.
    if (row.mtec_codg >= kSequenceBase) continue;
    list.AddItem(Format("%s: %s %d", FormatKeyName(row.mtec_codg), KeyFunctionName(row.mtec_func),
                        row.mtec_valo),
                 kNoCommand);
  }
  while (!ExitRequested()) (void)window.Run({.exitable = true});
  ClearEscape();
}

}  // namespace

std::string KeyFunctionName(int function) {
  for (const auto& known : KeyFunctionNames()) {
    if (static_cast<int>(known.function) == function) return TranslateText(known.text);
  }
  return TranslateText("Invalid");
}

void KeysScreen() {
  // Must be open before the first write below and stay so until the window is left, since each
  // pass of the loop may write to both tables.
  EditSession edit(gtrlsc01, gtrlttec);

  Window window({13, 20, 45, 30}, "Keys");
  Lista& terminals = window.Add<Lista>(CellRect{1, 1, 10, 14}, "Terminal", kTerminal);
  // The item's code is the terminal number itself, so it is read back without the division by 16
  // that keys and functions need.
  for (const TerminalRow& row : gtrltpos) terminals.AddItem(row.mpos_nome, row.mpos_codg);
  TextBox& card =
      window.Add<TextBox>(CellSpan{1, 16, 10}, "Card", TextBoxOptions{.max_length = 20});
  Lista& keys = window.Add<Lista>(CellRect{12, 1, 10, 28}, "Key");
  for (const int key : kKeys) keys.AddItem(KeyListName(key), KeyItem(key));
  Lista& functions = window.Add<Lista>(CellRect{23, 1, 14, 6}, "Function");
  for (const auto& function : KeyFunctionNames()) {
    functions.AddItem(TranslateText(function.text),
                      FunctionItem(static_cast<int>(function.function)));
  }
  TextBox& value =
      window.Add<TextBox>(CellSpan{38, 1, 6}, "Value",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 6});
  CheckBox& ctrl = window.Add<CheckBox>(CellSpan{23, 8, 10}, "CTRL\akeyboard", kCtrl);
  CheckBox& alt = window.Add<CheckBox>(CellSpan{23, 12, 10}, "ALT\akeyboard", kAlt);
  CheckBox& shift = window.Add<CheckBox>(CellSpan{23, 16, 10}, "SHIFT\akeyboard", kShift);
  window.Add<Botao>(CellRect{23, 23, 10, 6}, "See\\All", kSeeAll);
  window.Add<Botao>(CellRect{1, 23, 10, 6}, "Key\\Sequences", kSequences);
  StandardButtons buttons(window, {34, 8}, kOk, kCancel, kHelp);
  (void)buttons;

  terminals.SelectCode(POSTO);
  functions.SelectCode(FunctionItem(0));
  int terminal = static_cast<int>(terminals.SelectedCode());
  // Reads the list and the three boxes at the moment of the call, so after an answer it gives the
  // newly chosen key, no longer the one whose data is shown.
  const auto key_code = [&] {
    return static_cast<int>(keys.SelectedCode() / 16) + (shift.checked() ? key::kShift : 0) +
           (alt.checked() ? key::kAlt : 0) + (ctrl.checked() ? key::kCtrl : 0);
  };

  for (;;) {
    // Taken before the window runs and kept for the whole pass: the user's choice may move on
    // meanwhile, but the boxes still belong to this key.
    int code = key_code();
    const std::optional<TerminalKeyRow> assigned = gtrlttec.FindByKey(terminal, code);
    // A key without a row shows as function 0 with value 0.
    functions.SelectCode(FunctionItem(assigned ? assigned->mtec_func : 0));
    value.SetInt(assigned ? assigned->mtec_valo : 0);
    card.SetText(FindConfigText(CardKey(code), terminal).value_or(""));

    CommandCode answer = kNoCommand;
    // Goes on until there is an answer or a listed key is pressed. A card read only fills the Card
    // box and waits on, so nothing is stored yet.
    for (;;) {
      answer = window.Run({.pass = PassMode::kUnboundKeys});
      if (CardReadReady()) {
        if (CardReadAccepts({CardKind::kMagnetic, CardKind::kBarCode, CardKind::kOtherReader})) {
          card.SetText(CardReadText().substr(0, 20));
        }
        ClearCardRead();
        continue;
      }
      if (answer == kNoCommand && KeyWaiting()) {
        // A key pressed on the keyboard chooses itself, with its Shift, Alt and Ctrl.
        const KeyEvent pressed = GetKey();
        // Masks off everything from the Shift bit up, which leaves the plain key as the list has
        // it. This needs kShift to be a single bit and the lowest of the three modifiers.
        const int plain = pressed.code & (key::kShift - 1);
        // A key that is not in the list has already been fetched, so it is simply dropped and the
        // wait goes on.
        if (keys.IndexOfCode(KeyItem(plain)) < 0) continue;
        keys.SelectCode(KeyItem(plain));
        shift.SetChecked(pressed.code & key::kShift);
        alt.SetChecked(pressed.code & key::kAlt);
        ctrl.SetChecked(pressed.code & key::kCtrl);
        // Leaves the wait with no command: the old key is stored below, the switch does nothing,
        // and the next pass shows the key just pressed.
        answer = kNoCommand;
        break;
      }
      if (answer != kNoCommand) break;
    }

    // What was shown belongs to the key before this answer.
    const int function = static_cast<int>(functions.SelectedCode() / 16);
    // Function 0 means no row at all, so a value typed beside it is not kept.
    if (function != 0) {
      (void)gtrlttec.InsertOrUpdate({terminal, code, function, value.GetInt()});
    } else if (assigned) {
      (void)gtrlttec.Erase(*assigned);
    }
    const std::string card_text = card.text();
    // The card follows the same rule: a blank box removes the row instead of storing an empty
    // text.
    if (!StrIsBlank(card_text)) {
      (void)gtrlsc01.InsertOrUpdate({terminal, CardKey(code), card_text, 0});
    } else if (FindConfigText(CardKey(code), terminal)) {
      (void)gtrlsc01.Erase({terminal, CardKey(code), "", 0});
    }

    // By now the shown key is stored whatever the answer was, so OK has only to commit.
    switch (answer) {
      case kOk:
        (void)edit.Commit();
        ClearExitRequest();
        return;
      case kCancel: ClearExitRequest(); return;
      case kHelp: ShowHelp(kHelpTopic); break;
      // Runs inside this edit session, so the sequences recorded there are committed by the OK of
      // this window.
      case kSequences: KeySequencesScreen(terminal); break;
      case kSeeAll:
        SeeAllKeys(terminal, terminals.SelectedItem() ? terminals.SelectedItem()->text : "");
        break;
      default: break;
    }
    // Changed last, because the storing above must still go to the terminal whose key was shown.
    terminal = static_cast<int>(terminals.SelectedCode());
  }
}
