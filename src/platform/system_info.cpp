#include "platform/system_info.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

std::string ComputerName() {
  char name[HOST_NAME_MAX + 1] = "";
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::optional<Capacity> MemoryCapacity() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return std::nullopt;
  const std::uint64_t unit = info.mem_unit;
  return Capacity{info.totalram * unit, (info.freeram + info.bufferram) * unit};
}

std::optional<Capacity> DiskCapacity(const std::string& path) {
  struct statvfs disk {};
  if (statvfs(path.c_str(), &disk) != 0) return std::nullopt;
  return Capacity{std::uint64_t{disk.f_blocks} * disk.f_frsize,
                  std::uint64_t{disk.f_bavail} * disk.f_frsize};
}

std::string ProcessorName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (!line.starts_with("model name")) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t start = line.find_first_not_of(' ', colon + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

std::optional<MemoryInfo> ReadMemoryInfo() {
  std::ifstream meminfo("/proc/meminfo");
  if (!meminfo) return std::nullopt;
  MemoryInfo info;
  std::string name;
  std::uint64_t kilobytes = 0;
  std::string unit;
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    if (!(fields >> name >> kilobytes)) continue;
    const std::uint64_t bytes = kilobytes * 1024;
    if (name == "MemTotal:") info.total_bytes = bytes;
    if (name == "MemAvailable:") info.available_bytes = bytes;
    if (name == "SwapTotal:") info.swap_total_bytes = bytes;
    if (name == "SwapFree:") info.swap_free_bytes = bytes;
  }
  if (info.total_bytes == 0) return std::nullopt;
  return info;
}

std::vector<std::string> MountedDisks() {
  std::ifstream mounts("/proc/mounts");
  std::vector<std::string> points;
  std::string device, point, line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    if (!(fields >> device >> point) || !device.starts_with("/dev/")) continue;
    if (std::ranges::find(points, point) == points.end()) points.push_back(point);
  }
  return points;
}

std::string EthernetAddress() {
  std::error_code error;
  std::vector<std::filesystem::path> adapters;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
    if (entry.path().filename() != "lo") adapters.push_back(entry.path());
  }
  std::ranges::sort(adapters);
  for (const auto& adapter : adapters) {
    std::ifstream file(adapter / "address");
    std::string address;
    if (std::getline(file, address) && !address.empty() &&
        address.find_first_not_of("0:") != std::string::npos) {
      return address;
    }
  }
  return "";
}

}  // namespace platform
