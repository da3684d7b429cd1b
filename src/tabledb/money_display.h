#pragma once

// How money fields read when they are turned into text, as in listings and reports. A report of a
// past day prints its amounts as that day's currency had them.

#include <optional>
#include <string>

#include "core/dates.h"

enum class MoneyDisplayMode {
  kBaseCurrency = 0,   // As stored.
  kOtherFormat = 1,    // The day lies on the other side of the euro change-over: the amounts are
                       // in the other currency already, and only take its format.
  kOtherCurrency = 2,  // DOCOPM: converted into the other currency, with its own decimals.
};

// For a report of `day`; with no day, back to the base currency.
void SetMoneyDisplayModeForDay(std::optional<DayNumber> day);
MoneyDisplayMode CurrentMoneyDisplayMode();

// Whether the day lies on or after the change-over date EURDAT (01/01/2002 when the key is absent).
// An unreadable date puts every day after it.
bool IsAfterEuroChangeover(DayNumber day);

// An amount by the current mode.
std::string FormatMoneyForDisplay(double amount);
