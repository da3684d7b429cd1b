#pragma once

// The remote keys of the hand-helds (sub-command 7 of the employee command): each pair's quantity
// is a key typed on a terminal's keyboard, this one or another, and one pair of keys, a setting,
// ends the day on every terminal.

#include <optional>
#include <utility>

#include "core/bytes.h"
#include "network/dispatch.h"
#include "service/handhelds/radio_request.h"

// The setting of gastrel.ini that holds the two keys that end the day, as "684,351" (also when it
// is missing); empty, no keys do.
inline constexpr std::string_view kEndOfDayKeysSetting = "HandheldEndOfDayKeys";
std::optional<std::pair<int, int>> EndOfDayKeys();

// The first pair chooses the terminal: 899 + this terminal's number for this one, 900 to 919 for
// another, which is sent the request.
void RemoteKeys(const RadioRequest& request, RadioPairs pairs);

// KEYSCAN_FROM_ANTENA: remote keys that the server passed on to this terminal.
void HandleKeyscanFromAntena(const NetMessage& message);
// Its body: 25, the request's eight header integers, then its pairs of two integers.
Bytes KeyscanFromAntenaMessage(const RadioRequest& request, RadioPairs pairs);
// Reads the body; none when it is not whole.
std::optional<std::pair<RadioRequest, std::vector<RadioPair>>> ReadKeyscanFromAntena(ByteSpan body);
