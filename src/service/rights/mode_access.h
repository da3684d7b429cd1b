#pragma once

// What the main loop asks of an employee before a mode: the terminal's toolbar option of the mode
// says whether to identify and whether to ask the PIN; then the level must allow the mode's option,
// and requests are made only while clocked in.

#include <string_view>

#include "core/clock.h"
#include "screen/toolbar_result.h"

// Identification is always asked for requests.
bool ModeAsksIdentification(ToolbarChoice mode);
bool ModeAsksPassword(ToolbarChoice mode);

enum class ModeRefusal {
  kNone,
  kUnknownEmployee,  // Also an employee kept off this terminal.
  kNotOffered,       // The terminal does not offer the mode.
  kNotAllowed,
  kNotClockedIn,
};

ModeRefusal CheckModeAccess(int employee, ToolbarChoice mode);
// The message for the operator, a translation key.
std::string_view ModeRefusalText(ModeRefusal refusal);

// The key TIMEO<mode> of this terminal in ticks; 0 is none.
Ticks ModeInactivityTimeout(ToolbarChoice mode);
