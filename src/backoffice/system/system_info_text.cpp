#include "backoffice/system/system_info_text.h"

#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_drivers.h"
#include "platform/system_info.h"

namespace {

constexpr std::uint64_t kMegabyte = 1048576;
constexpr std::uint64_t kKilobyte = 1024;

int Megabytes(std::uint64_t bytes) { return static_cast<int>(bytes / kMegabyte); }
int Kilobytes(std::uint64_t bytes) { return static_cast<int>(bytes / kKilobyte); }

void DescribeMemory(std::vector<std::string>& lines) {
  const std::optional<platform::MemoryInfo> memory = platform::ReadMemoryInfo();
  if (!memory) return;
  // The machine keeps some memory for itself; the round figure is what was fitted.
  const std::uint64_t physical = memory->total_bytes + 512000;
  lines.push_back(Format("  Physical Mem: %dkB (%dMB)", Kilobytes(physical), Megabytes(physical)));
  lines.push_back(Format("  Free Physical Mem: %dkB (%dMB)", Kilobytes(memory->available_bytes),
                         Megabytes(memory->available_bytes)));
  const std::uint64_t virtual_total = memory->total_bytes + memory->swap_total_bytes;
  const std::uint64_t virtual_free = memory->available_bytes + memory->swap_free_bytes;
  lines.push_back(Format("  Virtual Mem: %dMB", Megabytes(virtual_total)));
  lines.push_back(Format("  Free Virtual Mem: %dMB", Megabytes(virtual_free)));
  const int free_percent = static_cast<int>(memory->available_bytes * 100 / memory->total_bytes);
  lines.push_back(Format("  Estimated Memory Free: %d%%", free_percent));
}

}  // namespace

void DescribeDrives(std::vector<std::string>& lines) {
  lines.push_back("  Drives:");
  for (const std::string& point : platform::MountedDisks()) {
    const std::optional<platform::Capacity> disk = platform::DiskCapacity(point);
    if (!disk) continue;
    lines.push_back(Format("    %s: HardDisk", point));
    lines.push_back(Format("        %dMB Total Size", Megabytes(disk->total_bytes)));
    lines.push_back(Format("        %dMB Free Size", Megabytes(disk->free_bytes)));
  }
}

std::vector<std::string> BuildSystemInfoText() {
  std::vector<std::string> lines;
  lines.push_back(IsServerTerminal() ? TranslateText("Terminal 1 (Server)")
                                     : TranslateText("Terminal %d", POSTO));
  lines.push_back(Format("  Computer Name: %s", platform::ComputerName().substr(0, 256)));
  const std::string processor = platform::ProcessorName();
  lines.push_back(Format("  Processor: %s", processor.empty() ? "Unknown" : processor));
  DescribeMemory(lines);
  if (const std::string address = platform::EthernetAddress(); !address.empty()) {
    lines.push_back("  Ethernet Address: " + address);
  }
  ListLocalDevices(lines);
  DescribeDrives(lines);
  return lines;
}
