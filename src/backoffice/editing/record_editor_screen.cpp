#include "backoffice/editing/record_editor_screen.h"

#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"

bool RecordEditor::MayCommit() const {
  return options_.export_flag.empty() || IsConfigOn(options_.export_flag);
}

bool RecordEditor::Cancelled() {
  const bool changed = has_changes ? has_changes() : session_.HasUnsavedEdits();
  if (options_.cancel_question.empty() || !changed) return true;
  return AskOkCancel(options_.cancel_question);
}

bool RecordEditor::Run() {
  for (Grob* widget : window_.widgets()) {
    if (widget->code() == options_.ok) widget->SetEnabled(MayCommit());
  }
  bool committed = false;
  for (;;) {
    if (show) show();
    CommandCode pressed = window_.Run();
    // A plain selection stays in its widget, unshown over, until a press that writes back.
    while (is_plain_selection && pressed != kNoCommand && is_plain_selection(pressed)) {
      pressed = window_.Run();
    }
    // A refresh (the table map's comes every 20 seconds) or a card read shows the record again:
    // what was ticked or typed meanwhile is written back first, or it would be shown over.
    if (pressed == kNoCommand) {
      if (write_back) write_back(kNoCommand);
      continue;
    }
    if (pressed == options_.help) ShowHelp(options_.help_topic);
    if (write_back) write_back(pressed);
    if (pressed == options_.ok) {
      if (MayCommit() && (!may_commit || may_commit()) && session_.Commit()) {
        committed = true;
        break;
      }
    } else if (pressed == options_.cancel) {
      if (Cancelled()) break;
    } else if (act && pressed != options_.help) {
      act(pressed);
    }
  }
  session_.Cancel();
  window_.hide();
  ClearExitRequest();
  return committed;
}

bool AskToFlipDeletion(bool& deleted, DayNumber& deleted_date, const DeletionQuestions& questions) {
  if (!AskOkCancel(deleted ? questions.recover_question : questions.delete_question)) {
    return false;
  }
  deleted = !deleted;
  // The business day, which lags the calendar after midnight; a recovery keeps the date.
  if (deleted) deleted_date = GetLogicDate();
  return true;
}

std::string_view DeletionCaption(bool deleted) { return deleted ? "Recover" : "Delete"; }
