#pragma once

// What an employee command reaches beyond clocking: the function requests, which print reports or
// answer a product's sales of the day, and the remote keys, which type on a terminal.

#include <optional>

#include "cash/handhelds/employee_command.h"

// Sub-command 5: the function request of the pairs, by the employee using the hand-held or the
// one that the first pair names by code 900 + n.
[[nodiscard]] std::optional<RadioAnswer> FunctionRequest(const RadioRequest& request,
                                                         RadioPairs pairs);

// Sub-command 7: the keys of the pairs for this terminal or another. Nothing is answered.
void RemoteKeys(const RadioRequest& request, RadioPairs pairs);
