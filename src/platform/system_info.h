#pragma once

// What the machine is and has.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::string ComputerName();

struct Capacity {
  std::uint64_t total_bytes = 0;
  std::uint64_t free_bytes = 0;  // For this program to use.
};

std::optional<Capacity> MemoryCapacity();
// Of the disk that holds the path.
std::optional<Capacity> DiskCapacity(const std::string& path);

// The processor's model name, from /proc/cpuinfo; empty when it does not say.
std::string ProcessorName();

// Physical memory and swap, from /proc/meminfo.
struct MemoryInfo {
  std::uint64_t total_bytes = 0;
  std::uint64_t available_bytes = 0;
  std::uint64_t swap_total_bytes = 0;
  std::uint64_t swap_free_bytes = 0;
};
std::optional<MemoryInfo> ReadMemoryInfo();

// The mount points of the block devices, in the order of /proc/mounts, each once.
std::vector<std::string> MountedDisks();

// The first network adapter's hardware address that is not all zeros; empty when there is none.
std::string EthernetAddress();

}  // namespace platform
