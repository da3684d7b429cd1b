#pragma once

#include <cstddef>
#include <cstdint>

// Adds the targets that log.ini and log\*.ini describe, one a section:
//
//   [audit]
//   Target=file                  file, console or udp
//   Path=log\audit-{date}.log    for a file; {date} and {terminal} are filled in
//   Address=10.0.0.9             for udp, with Port
//   ALL=1                        the level of every class that is not named
//   CONTROL=2
//
// A target that cannot be set up is reported and left out. A file takes at most this much a day
// (one line says so when it is reached), and nothing while its disk has less than the reserve
// free, so that the log never takes the room that the site's own records need.
inline constexpr std::size_t kMostLogBytesPerDay = 64 << 20;
inline constexpr std::uint64_t kLogDiskReserve = 256ULL << 20;
void LoadLogTargets();
