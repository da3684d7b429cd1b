/*
 * Lists, records and deletes the key sequences of one terminal, all kept in gtrlttec beside the
 * plain key functions. A header row per key holds the number of steps, and a row per step holds
 * the key pressed; the row numbers alone tell the kinds apart. RecordSequence writes them, Steps
 * reads them back for the description, and DeleteSequence removes them. KeyMacrosEnabled is off
 * for as long as the window is open, and the list is rebuilt from the table after every answer.
 */
#include <string>
#include <vector>

#include "backoffice/system/keys_screen.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/help.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode { kHelp = 1, kNew = 2, kDelete = 3 };

constexpr int kHelpTopic = 5077;
// Row numbers go in blocks of 4096: block 1 holds the headers, and blocks 2 to 33 hold steps 0 to
// 31. A key code must stay below 4096, or its row would fall into the next block.
constexpr int kSequenceBase = 4096;
constexpr int kMaxSteps = 32;
// Ends the recording, and so can never itself be a step of a sequence.
constexpr KeyCode kEndRecording = key::kShift | key::kEscape;

// Key 30 becomes 485, and ItemKey gets 30 back because the division drops the 5.
CommandCode SequenceItem(int key_code) { return key_code * 16 + 5; }
int ItemKey(CommandCode item) { return static_cast<int>(item / 16); }

// For key 30, step 0 is row 8222 and step 1 is row 12318.
int StepRow(int step, int key_code) { return (step + 2) * kSequenceBase + key_code; }

// A key without a header gives no steps, and the stored count is held within 0 to kMaxSteps
// whatever the row says.
std::vector<KeyEvent> Steps(int terminal, int key_code) {
  std::vector<KeyEvent> steps;
  const auto header = gtrlttec.FindByKey(terminal, kSequenceBase + key_code);
  const int count = header ? std::clamp(header->mtec_valo, 0, kMaxSteps) : 0;
  for (int step = 0; step < count; ++step) {
    const int recorded = gtrlttec.RowOrEmpty(terminal, StepRow(step, key_code)).mtec_valo;
    // Undoes the packing of RecordSequence: 7777 is code 30 (7777 / 256) with character 97, the
    // letter a.
    steps.push_back({static_cast<KeyCode>(recorded >> 8), static_cast<char>(recorded & 0xff)});
  }
  return steps;
}

std::string Describe(const std::vector<KeyEvent>& steps) {
  std::string text;
  for (const KeyEvent& step : steps) text += FormatKeyName(step.code) + " ";
  return text;
}

KeyEvent NextKey() {
  // The wait may return for something other than a key, so it is repeated until a key is really
  // there to fetch.
  while (WaitUserEvent({InputKind::kKey}).kind != InputKind::kKey) {
  }
  return GetKey();
}

// Records a new sequence; nothing when its key already has one.
void RecordSequence(int terminal) {
  Window prompt({16, 16, 30, 8}, "Key Sequences");
  Texto& text = prompt.Add<Texto>(CellPoint{1, 1}, "Press a new key",
                                  TextoOptions{.font = FontSize::kNormal});
  text.SetWrap(28, 6);
  prompt.show();
  // The code carries Shift, Alt and Ctrl too, so the same key with and without Shift can have two
  // sequences.
  const int key_code = NextKey().code;
  if (gtrlttec.ExistsByKey(terminal, kSequenceBase + key_code)) {
    prompt.hide();
    ShowErrorDialog(ErrorType::kDatabase, "Key already in use.");
    return;
  }
  // The way out stays in sight while the keys are recorded: Esc itself is a key that records.
  const std::string hint = TranslateText("Press keys in sequence.Shift+Esc to leave.");
  text.SetText(hint);
  std::vector<KeyEvent> steps;
  // Recording also stops by itself after 32 steps, the most that Steps reads back.
  while (steps.size() < kMaxSteps) {
    const KeyEvent pressed = NextKey();
    if (pressed.code == kEndRecording) break;
    steps.push_back(pressed);
    text.SetText(hint + "\n" + Describe(steps));
  }
  for (std::size_t step = 0; step < steps.size(); ++step) {
    // The cast keeps a character above 127 from being added as a negative number: with code 30, a
    // character of -23 would give 7657, which reads back as code 29.
    const int recorded = steps[step].code * 256 + static_cast<unsigned char>(steps[step].character);
    (void)gtrlttec.InsertOrUpdate(
        {terminal, StepRow(static_cast<int>(step), key_code), 0, recorded});
  }
  (void)gtrlttec.InsertOrUpdate(
      {terminal, kSequenceBase + key_code, 0, static_cast<int>(steps.size())});
}

void DeleteSequence(int terminal, int key_code) {
  // Tries every possible step instead of trusting the header's count, so that no step row stays
  // behind.
  for (int step = 0; step < kMaxSteps; ++step) {
    if (const auto row = gtrlttec.FindByKey(terminal, StepRow(step, key_code))) {
      (void)gtrlttec.Erase(*row);
    }
  }
  if (const auto header = gtrlttec.FindByKey(terminal, kSequenceBase + key_code)) {
    (void)gtrlttec.Erase(*header);
  }
}

}  // namespace

void KeySequencesScreen(int terminal) {
  // Recorded keys must arrive as they are, not as the sequences they may already replay.
  KeyMacrosEnabled = false;
  Window window({16, 12, 37, 22}, "Key Sequences");
  Lista& keys = window.Add<Lista>(CellRect{1, 1, 13, 13}, "Keys");
  window.Add<HelpButton>(CellPoint{15, 1}, kHelp);
  window.Add<Botao>(CellRect{26, 1, 5, 5}, "", kNew, ButtonFace{Icon::kNew}, key::kInsert);
  Botao& remove = window.Add<Botao>(CellRect{31, 1, 5, 5}, "", kDelete, ButtonFace{Icon::kDelete},
                                    key::kDelete);
  TextBox& description =
      window.Add<TextBox>(CellSpan{1, 15, 35}, "Description", TextBoxOptions{.editable = false});

  // Rebuilds the list and keeps the selection where it can; when that sequence was just deleted,
  // the first one is selected instead.
  const auto refresh = [&] {
    const CommandCode selected = keys.SelectedCode();
    keys.Clear();
    for (const TerminalKeyRow& row : gtrlttec.RowsWithKey(terminal)) {
      // Keeps the headers only: plain key functions lie below this block and steps above it.
      if (row.mtec_codg >= kSequenceBase && row.mtec_codg < 2 * kSequenceBase) {
        keys.InsertSorted(FormatKeyName(row.mtec_codg - kSequenceBase),
                          SequenceItem(row.mtec_codg - kSequenceBase));
      }
    }
    if (selected == kNoCommand || !keys.SelectCode(selected)) keys.SelectIndex(0);
    remove.SetEnabled(!keys.empty());
    description.SetText(keys.empty() ? ""
                                     : Describe(Steps(terminal, ItemKey(keys.SelectedCode()))));
  };

  for (;;) {
    refresh();
    const CommandCode answer = window.Run({.exitable = true});
    if (ExitRequested()) break;
    if (answer == kHelp) ShowHelp(kHelpTopic);
    if (answer == kNew) RecordSequence(terminal);
    if (answer == kDelete && !keys.empty() &&
        AskOkCancel("Are you sure you want to delete this sequence?")) {
      DeleteSequence(terminal, ItemKey(keys.SelectedCode()));
    }
  }
  ClearEscape();
  // Reached by the loop's only way out. Any new return from this function must switch the replay
  // on again as well.
  KeyMacrosEnabled = true;
}
