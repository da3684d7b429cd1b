#pragma once

// The ping test: each acknowledgement sends the next request, so the round trips follow one another
// as fast as the network goes.

#include "network/dispatch.h"

inline constexpr std::size_t kPingBlockSize = 1024 * 1024;

struct PingTestState {
  int acknowledged = 0;
  int requests_left = 0;
};
PingTestState& PingTest();

void HandlePingTestRequest(const NetMessage& message);
void HandlePingTestAck(const NetMessage& message);
