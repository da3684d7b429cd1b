#pragma once

// Counters by name, for the next free key of a table. The server keeps them in
// files/data/counters.xml and saves it after every change.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "network/dispatch.h"

inline constexpr std::string_view kNamedCountersFile = "files/data/counters.xml";

// Asks the server and waits: the counter is first raised to the minimum, then increased. Names
// are one counter whatever their case. Nothing, told to the operator, when the server could not
// keep the new value: a number that a restart would hand out again is never given.
std::optional<std::uint32_t> GetV2Counter(std::string_view name, int increment,
                                          std::uint32_t minimum);

void HandleCounterV2Request(const NetMessage& message);

// On the server at start-up. A file without counters falls back to the one being written.
void LoadNamedCounters();
// Reads files/data/counters.xml, or the one being written when it has no counters.
void LoadNamedCountersFile();
[[nodiscard]] bool SaveNamedCounters();
const std::map<std::string, std::uint32_t>& NamedCounters();
