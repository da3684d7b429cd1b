#pragma once

// What the rooms do at the close of the business day. `cash/day_close.h` runs the close; at each
// stage below it runs the participants that the rooms registered there, each in its own file:
//
//   const DayCloseParticipant kOpenTables{DayCloseStage::kCloseOpenWork, "Open tables",
//                                         CloseOpenTables};
//
// The stages come in the order of the enum. Within a stage the participants run in the order of
// their names, so none of them may depend on another of its stage: what must follow another
// belongs to a later stage.

#include <functional>
#include <string_view>

#include "core/dates.h"
#include "core/error_queue.h"

// The close mode: by hand (questions and error windows), automatic (a refusal is a queued
// warning), or forced (open tables are closed unasked, counting and withdrawals are skipped).
enum class CloseMode { kManual = 0, kAutomatic = 1, kForced = 2 };

enum class DayCloseStage {
  // Before anything is done; a refusal leaves the day as it was.
  kMayClose,
  // What is open is closed, before everyone clocks out and the cashiers close.
  kCloseOpenWork,
  // The day's sales total is stored; the modules close their day.
  kSalesStored,
  // The new business date is chosen; the other terminals are not told yet.
  kDateChosen,
  // The other terminals were told to end; the rooms write the day's files and stop for the day.
  kTerminalsTold,
  // The day's archives are written, under the day closed.
  kArchive,
};

// The close that a participant takes part in.
struct DayClose {
  CloseMode mode = CloseMode::kManual;
  DayNumber day = 0;  // The business day being closed.
};

// False stops the close after the participant, which then said why (CollectAutoCloseRefusal).
using DayCloseStep = std::function<bool(const DayClose& close)>;

class DayCloseParticipant {
 public:
  DayCloseParticipant(DayCloseStage stage, std::string_view name, DayCloseStep step);
};

// Runs the participants of the stage; false as soon as one stops the close.
[[nodiscard]] bool RunDayCloseStage(DayCloseStage stage, const DayClose& close);

// By hand the error is shown at once; otherwise it is queued as a warning that says why the day
// could not be closed.
void CollectAutoCloseRefusal(ErrorType type, std::string_view text, CloseMode mode);
// Queues the warning "Day can't be auto closed due to:" with the reason, translated.
void QueueCloseRefusal(std::string_view reason);
