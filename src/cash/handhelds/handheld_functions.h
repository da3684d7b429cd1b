#pragma once

// The function requests of the hand-helds (sub-command 5 of the employee command): they print
// reports or answer a product's sales of the day.

#include <optional>

#include "cash/handhelds/employee_command.h"

// The functions a hand-held may ask for; a product's request code below 890 asks for its sales.
enum class HandheldFunctionCode {
  kSessionReport = 890,
  kCashierReport = 891,
  kShiftReport = 892,
  kDailyReport = 893,  // Also a product's sales of the day.
  kOpenTables = 894,
};
// The pair whose quantity names the printer of a report.
inline constexpr int kPrinterPairCode = 895;
inline constexpr int kNoFunction = -1;

// Sub-command 5: the function request of the pairs, by the employee using the hand-held or the
// one that the first pair names by code 900 + n (employee n, not the employee of slot n).
[[nodiscard]] std::optional<RadioAnswer> FunctionRequest(const RadioRequest& request,
                                                         RadioPairs pairs);
// Runs the function for the acting employee (-1 for none); no answer when a report was printed.
[[nodiscard]] std::optional<RadioAnswer> HandheldFunction(int function, int argument, int printer,
                                                          int employee);
