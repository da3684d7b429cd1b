#pragma once

// What the machine is and has.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

std::string ComputerName();

struct Capacity {
  std::uint64_t total_bytes = 0;
  std::uint64_t free_bytes = 0;  // For this program to use.
};

std::optional<Capacity> MemoryCapacity();
// Of the disk that holds the path.
std::optional<Capacity> DiskCapacity(const std::string& path);

}  // namespace platform
