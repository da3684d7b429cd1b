#pragma once

// The way every configuration screen of the back office edits its tables, written once. A screen
// is its layout, its field bindings and its own rules:
//
//   Window window({8, 8, 45, 31}, "Storages");
//   Lista storages(window, {1, 1, 32, 29}, "Storage", kSelect);
//   TextBox name(window, {34, 1, 10}, "Name");
//   StandardButtons buttons(window, {34, 8}, kOk, kCancel, kHelp);
//   RecordEditor editor(window, {.help_topic = kStoragesHelp, .export_flag = "EXPRT5"}, gtrlmarm);
//   int shown = 0;
//   editor.show = [&] { shown = storages.SelectedCode(); name.SetText(...); };
//   editor.write_back = [&](CommandCode) { gtrlmarm.InsertOrUpdate(...); };
//   editor.Run();
//
// While it lives, the tables are read and written through the working copies of one edit session,
// so lists and dialogs opened from the screen see the rows not yet committed. Before each wait the
// screen shows the current record; after each press it writes the widgets back, then the editor
// acts: Help shows the topic, OK commits every table as one transaction and ends, Cancel drops the
// edits (asking first when there are any) and ends, and any other code goes to the screen.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "screen/button_face.h"
#include "screen/help.h"
#include "screen/window.h"
#include "tabledb/edit_session.h"

// A topic of the help file; 0 for a screen without one.
using HelpTopicNumber = int;
inline constexpr HelpTopicNumber kNoHelpTopic = 0;

// The usual questions and buttons of the editors.
inline constexpr std::string_view kClearChangesQuestion =
    "Changes were made. Do you want to clear all changes?";
inline constexpr ButtonFace kNewButtonFace = ButtonFace{Icon::kNew};
inline constexpr ButtonFace kDeleteButtonFace = ButtonFace{Icon::kDelete};

struct RecordEditorOptions {
  HelpTopicNumber help_topic = kNoHelpTopic;
  // Asked on Cancel while the edits hold changes. Empty: Cancel drops them without asking.
  std::string cancel_question = std::string(kClearChangesQuestion);
  // The global key (EXPRT1 to EXPRT6) that lets this site change the table; OK is disabled while
  // it is 0, so the screen can be looked at but not committed. Empty: always allowed.
  std::string export_flag;
  CommandCode ok = 1;
  CommandCode cancel = 2;
  CommandCode help = 3;
};

class RecordEditor {
 public:
  template <typename... Tables>
  RecordEditor(Window& window, RecordEditorOptions options, Tables&... tables)
      : window_(window), options_(std::move(options)), session_(tables...) {}

  // Puts the current record into the widgets; runs before every wait.
  std::function<void()> show;
  // Copies the widgets into the record shown last and writes it to the working copy, after the
  // screen's validations. A failed one shows its message and writes nothing.
  std::function<void(CommandCode pressed)> write_back;
  // Does what the screen's own codes do, after the write-back.
  std::function<void(CommandCode pressed)> act;
  // The presses that only change a selection or a field: the wait goes on, without a write-back
  // and without showing the record over what was chosen. A refresh or a card read writes back
  // with kNoCommand before the record is shown again.
  std::function<bool(CommandCode pressed)> is_plain_selection;
  // Asked on OK before the commit: false keeps the screen open, having said why.
  std::function<bool()> may_commit;
  // Whether Cancel has changes to ask about; by default, any unsaved edit.
  std::function<bool()> has_changes;

  // Runs the window, not exitable, until OK or Cancel; true when the edits were committed. The
  // toolbar result is 0 when it returns.
  bool Run();

  bool HasUnsavedEdits() const { return session_.HasUnsavedEdits(); }
  const RecordEditorOptions& options() const { return options_; }

 private:
  bool MayCommit() const;
  bool Cancelled();

  Window& window_;
  RecordEditorOptions options_;
  EditSession session_;
};

// For master files, which delete a record by marking it: asks the question that fits and flips
// `deleted`, dating it today. False when the operator said no.
struct DeletionQuestions {
  std::string_view delete_question;   // "Do you want to delete the employee?"
  std::string_view recover_question;  // "Do you want to recover the employee?"
};
bool AskToFlipDeletion(bool& deleted, DayNumber& deleted_date, const DeletionQuestions& questions);

// The caption of the button that deletes or recovers the record shown.
std::string_view DeletionCaption(bool deleted);

// A list item's code for the n-th entry of a list of parameter rows: 16 x n + the screen's offset,
// usually 15, so that a returned code whose low four bits are 15 is a plain selection.
constexpr CommandCode ListItemCode(int n, int offset = 15) { return 16 * CommandCode{n} + offset; }
constexpr int ListItemNumber(CommandCode code) { return static_cast<int>(code >> 4); }
constexpr bool IsPlainListSelection(CommandCode code) { return code >= 0 && (code & 15) == 15; }
