/*
 * Keeps one registry of day-close steps keyed by stage and name, which participant objects fill
 * and the close walks once per stage. A step that returns false ends the walk, and the refusal
 * helpers show or queue its reason by close mode.
 */
#include "shop/day_close_participants.h"

#include <string>
#include <utility>

#include "core/registry.h"
#include "core/translation.h"
#include "screen/message_dialog.h"

namespace {

using Participants = Registry<std::pair<DayCloseStage, std::string>, DayCloseStep>;

// Built on first use, so a participant defined in another file can register during static
// initialisation, whatever the order of the files.
Participants& DayCloseParticipants() {
  static Participants participants;
  return participants;
}

}  // namespace

DayCloseParticipant::DayCloseParticipant(DayCloseStage stage, std::string_view name,
                                         DayCloseStep step) {
  DayCloseParticipants().Add({stage, std::string(name)}, std::move(step), "Day close participant",
                             name);
}

bool RunDayCloseStage(DayCloseStage stage, const DayClose& close) {
  for (const auto& [key, step] : DayCloseParticipants().entries()) {
    // Steps that ran before the refusing one are not undone.
    if (key.first == stage && !step(close)) return false;
  }
  return true;
}

void QueueCloseRefusal(std::string_view reason) {
  QueueWarningDialog(TranslateText("Day can't be auto closed due to:") + "\n" +
                     TranslateText(reason));
}

void CollectAutoCloseRefusal(ErrorType type, std::string_view text, CloseMode mode) {
  if (mode == CloseMode::kManual) {
    ShowErrorDialog(type, text);
    return;
  }
  QueueCloseRefusal(text);
}
