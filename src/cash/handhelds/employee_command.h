#pragma once

// The employee command of the first-generation hand-helds (letter 'O'): by its sub-command an
// employee clocks in or out, asks who owns the hand-held, takes it over or initialises it, asks
// for a function, or types on a terminal. The first pair names the employee (a request code) and
// carries the PIN typed (its quantity), which is never logged.

#include <optional>

#include "cash/clock_in.h"
#include "service/handhelds/radio_request.h"

enum class EmployeeSubCommand {
  kClockIn = 1,
  kClockOut = 2,
  kQuery = 3,
  kTakeOver = 4,
  kFunction = 5,
  kInitialise = 6,
  kRemoteKeys = 7,
};

// The first code of a query that asks the server's time instead of the hand-held's owner.
inline constexpr int kTimeQueryCode = 899;

// Runs the command; the answer to send, or none when the sub-command answers nothing (a
// take-over, a printed report, remote keys).
[[nodiscard]] std::optional<RadioAnswer> RunEmployeeCommand(const RadioRequest& request,
                                                            RadioPairs pairs);

// Runs the command and answers the hand-held being served.
void EmployeeCommand(const RadioRequest& request, RadioPairs pairs);

// The answers to a clock-in and a clock-out from a hand-held. A clock-in done uploads the changed
// texts too when asked and AUTOUP is on, and prints the clock-in slip.
RadioAnswer ClockInAnswer(ClockInResult result, int employee, int handheld, int cashier,
                          bool upload_texts);
RadioAnswer ClockOutAnswer(ClockOutResult result, int employee);

// The answer to an employee whose request code names nobody in the employee file.
RadioAnswer EmployeeNotRegistered();
// The answer to a PIN that is not the employee's.
RadioAnswer InvalidPassword();
// Whether the PIN typed on a hand-held is the employee's own.
bool HandheldPinMatches(int employee, int typed);
