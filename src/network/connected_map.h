#pragma once

// Which terminals are connected: the server keeps the map, and sends it to every terminal whenever
// it changes. Bit n is terminal n.

#include <bitset>

#include "core/bytes.h"

inline constexpr int kMaxTerminals = 1024;
inline constexpr std::size_t kConnectedMapBytes = kMaxTerminals / 8;

using ConnectedTerminals = std::bitset<kMaxTerminals>;

bool IsTerminalConnected(int terminal);
const ConnectedTerminals& ConnectedTerminalMap();
// The server marks itself when the network starts.
void ResetConnectedMap(bool server);

// On the server: refuses a terminal without a row in the terminal table, or one that is connected.
[[nodiscard]] bool MarkTerminalConnected(int terminal);
void MarkTerminalDisconnected(int terminal);
// The 130-byte NETWORK_MESSAGE with the map, to every terminal but the server.
void BroadcastConnectedMap();
// A NETWORK_MESSAGE, on every terminal: a map replaces the copy, and reports the terminals gone.
void HandleConnectedMap(ByteSpan body);

// What happens when a terminal goes: the server's loss stops a client, a lost terminal of kind 0
// stops those who see it, one of kind 1 is reported; the server gives its locks to the next waiter.
void ReportTerminalLost(int terminal, bool report);

Bytes EncodeConnectedMap(const ConnectedTerminals& map);
