#pragma once

// The one connection to the outside optimiser at PPNETA:PPNETP. The model goes out without
// waiting, as much as the socket takes at a time, and ends with a half-close; the answer is read
// until the optimiser closes, and a close of any kind counts as the answer, however much came.
//
// A host name is looked up beside the program's thread, and the connection starts once its
// address is known; a dotted address is taken as it stands. The whole exchange, the look-up
// included, has `kOptimiserPatienceMs` of the program's clock: an optimiser that is still
// connected, or still sending, after that is dropped, the log says so, and the exchange counts as
// an empty answer, so that the planning goes on and its next pass asks again.

#include <string>

#include "core/dates.h"

// Two planning intervals: a model of a day's slots is solved in well under a second, and an
// answer that comes later than this plans for slots that have gone by.
inline constexpr int kOptimiserPatienceMs = 120'000;

// Builds the model of the view and starts sending it; -1, with the error told, when the address
// is empty or no address at all.
int OptimizeNow(Seconds now, int view);
bool OptimiserReplied();
// The host name was looked up and names no address: the error was told, nothing was sent, and
// no answer comes.
bool OptimiserAddressUnknown();
// PPNETP, or 31703 when it is no port.
int OptimiserPort();
const std::string& OptimiserReply();
// Closes the connection, or forgets the look-up, without counting it as an answer.
void CloseOptimiserLink();
