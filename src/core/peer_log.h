#pragma once

// Lines that whoever reaches a port can cause at will: a connection, a hello or a login refused.
// Of one kind from one address at most one is written a minute, and the next one written says how
// many were left out meanwhile, so that a stranger who repeats them as fast as he can makes the
// log grow by a line a minute. A count left over when they stop is written within a minute.

#include <string_view>

#include "core/log.h"
#include "platform/socket.h"

// The distinct kinds and addresses counted at once; beyond them, every other address counts as
// one.
inline constexpr std::size_t kMostCountedPeerEvents = 256;

void LogPeerEvent(LogClass log_class, int level, std::string_view kind, platform::IpAddress from,
                  std::string_view text);

template <typename... Arguments>
void LogFromPeer(LogClass log_class, int level, std::string_view kind, platform::IpAddress from,
                 std::string_view format, const Arguments&... arguments) {
  if (IsLogging(log_class, level)) {
    LogPeerEvent(log_class, level, kind, from, Format(format, arguments...));
  }
}
