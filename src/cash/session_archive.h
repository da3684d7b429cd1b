#pragma once

// The sessions of the archived business days.

#include <optional>

#include "core/dates.h"

struct SessionRange {
  int first = 0;  // The first session's number.
  int end = 0;    // One past the last session's number.
};

// The range of session numbers of a closed day; none for a day without sessions or archive.
std::optional<SessionRange> ArchivedSessionRange(DayNumber day);
