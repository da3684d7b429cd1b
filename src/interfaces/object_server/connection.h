#pragma once

// One connection of the object server.

#include <array>
#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "platform/socket.h"

enum class WServerMode { kUndecided = -1, kText = 0, kBinary = 1 };

struct WServerClient {
  // Counts up from 1 and is never reused, so that a later connection inherits nothing.
  std::int64_t number = 0;
  platform::Endpoint peer;
  platform::Socket socket;
  int next_id = 0;
  WServerMode mode = WServerMode::kUndecided;
  std::array<std::uint8_t, 32> header{};
  Bytes buffer;              // What came and was not handled yet.
  std::size_t scanned = 0;   // Text mode: the bytes searched for an end without finding one.
  std::size_t expected = 0;  // The body length of the frame being read; 0 while between frames.
  std::string outgoing;      // Replies that the socket has not taken yet.
  SchedulerTask read_task;
  SchedulerTask write_task;
  bool invalid_reported = false;  // One "Invalid Message" dialog a connection; the rest are logged.
  bool closing = false;
};

// The connection of that number, if it is still open.
WServerClient* FindWServerClient(std::int64_t number);
