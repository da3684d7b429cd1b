#pragma once

// The close of the business day, and how a cash operation refuses inside it.

#include <string_view>

#include "core/error_queue.h"

// The close mode: by hand (questions and error windows), automatic (a refusal is a queued
// warning), or forced (counting and withdrawals are skipped).
enum class CloseMode { kManual = 0, kAutomatic = 1, kForced = 2 };

// Closes the day, on the server only.
void CloseDay(int employee, CloseMode mode);
// By hand the error is shown at once; otherwise it is queued as a warning that says why the day
// could not be closed.
void CollectAutoCloseRefusal(ErrorType type, std::string_view text, CloseMode mode);
