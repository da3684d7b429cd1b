#include "platform/system_info.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <climits>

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

}  // namespace platform
