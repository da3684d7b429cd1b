#pragma once

// The one connection to the outside optimiser at PPNETA:PPNETP. The model goes out without
// waiting, as much as the socket takes at a time, and ends with a half-close; the answer is read
// until the optimiser closes, and a close of any kind counts as the answer, however much came.

#include <string>

#include "core/dates.h"

// Builds the model of the view and starts sending it; -1, with the error told, when the address
// resolves to nothing.
int OptimizeNow(Seconds now, int view);
bool OptimiserReplied();
// PPNETP, or 31703 when it is no port.
int OptimiserPort();
const std::string& OptimiserReply();
// Closes the connection without counting it as an answer.
void CloseOptimiserLink();
