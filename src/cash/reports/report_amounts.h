#pragma once

// How the built-in cash reports write money: in the currency of the day they report, which for a
// day on the other side of the euro change-over is not the base currency.

#include <string>

#include "core/dates.h"

enum class ReportCurrencyMode {
  kBase = 0,            // The base currency's own format.
  kOtherFormat = 1,     // The other currency's format, the amount as it stands.
  kOtherConverted = 2,  // Converted into the other currency (key DOCOPM).
};

// The mode of the report being printed; kept from one report to the next.
extern ReportCurrencyMode CurrentReportCurrencyMode;

// Chooses the mode for a report of that business day.
void SetReportCurrencyMode(DayNumber day);

// The amount as the current report writes money.
std::string FormatReportAmount(double amount);
// Two decimals, no symbol: the amounts of the converted blocks.
std::string FormatPlainAmount(double amount);
