#pragma once

// The envelopes of cash in the safe (`gtrlenv`) and the log of what was done with them
// (`gtrlenvo`): placed, removed, and seen at every shift's close. The log empties at the day-close
// export; an envelope stays until it is withdrawn.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "tabledb/dictionary/cash.h"

// One above the highest envelope number; 1 for an empty safe.
int NextEnvelopeNumber();
// A code may be placed once a day: not while an envelope has it, nor after one was placed with it.
bool IsEnvelopeCodeUsed(std::string_view code);

// The time of the operation in seconds since midnight, one later for each operation of the same
// kind, envelope and day that already has it, so that each keeps a key of its own.
int OperationHour(EnvelopeOperation operation, std::string_view code, DayNumber day);

enum class PlaceResult { kPlaced, kDuplicate, kNotStored };
struct PlacedEnvelope {
  PlaceResult result = PlaceResult::kNotStored;
  int number = 0;
};
// Puts the envelope in the safe and logs it, together or not at all.
PlacedEnvelope PlaceEnvelope(std::string_view code, double value, DayNumber day);
// Takes it out of the safe and logs it under that day, together or not at all.
[[nodiscard]] bool WithdrawEnvelope(const EnvelopeRow& envelope, DayNumber day);
// Logs that every envelope in the safe was seen; an empty safe is logged as "Empty safe.".
[[nodiscard]] bool RecordSafeCheck();

// The log as the operations list shows it: operation, code, value, date and employee.
std::vector<std::string> EnvelopeOperationLines();
