#include "core/log_targets.h"

#include <algorithm>
#include <memory>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/file_store.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/program.h"
#include "platform/socket.h"
#include "platform/system_info.h"

namespace {

using LineWriter = std::function<void(std::string_view)>;

// Writes each line at once, so that the last one before a crash is there. It goes straight to the
// machine's disk: a terminal logs under ReadOnly too. A file takes at most its bound a day, and
// nothing while the disk is nearly full: what the site stores needs that room more than the log.
class LogFile {
 public:
  explicit LogFile(std::string_view path) : path_(path) {}

  bool OpenForToday() {
    const DayNumber today = GetNowSplit().day;
    if (file_ && today == day_) return true;
    day_ = today;
    resolved_ = ResolveLocalPath(ReplaceAll(ReplaceAll(path_, "{date}", DateToIsoText(today)),
                                            "{terminal}", std::to_string(POSTO)));
    file_ = platform::SystemDisk().Open(resolved_, platform::OpenMode::kAppend);
    // What an earlier run wrote today counts too.
    written_ = file_ ? static_cast<std::size_t>(std::max<std::int64_t>(file_->Size(), 0)) : 0;
    checked_ms_ = -1;
    return file_ != nullptr;
  }

  void operator()(std::string_view line) {
    if (!OpenForToday() || written_ >= kMostLogBytesPerDay || !RoomOnDisk()) return;
    if (written_ + line.size() + kLogFullLine.size() > kMostLogBytesPerDay) {
      line = kLogFullLine;
      written_ = kMostLogBytesPerDay;
    } else {
      written_ += line.size();
    }
    unchecked_ += line.size();
    if (!file_->WriteAt(0, AsBytes(line))) file_.reset();
  }

 private:
  // Looked at once a minute, and after every megabyte written.
  bool RoomOnDisk() {
    const std::int64_t now = MillisecondClock();
    if (checked_ms_ >= 0 && now - checked_ms_ < kDiskCheckPeriodMs &&
        unchecked_ < kDiskCheckBytes) {
      return room_;
    }
    checked_ms_ = now;
    unchecked_ = 0;
    const std::optional<platform::Capacity> disk = platform::DiskCapacity(resolved_);
    room_ = !disk || disk->free_bytes >= kLogDiskReserve;
    return room_;
  }

  static constexpr std::string_view kLogFullLine =
      "The log has reached its size for the day: it goes on tomorrow.\n";
  static constexpr std::int64_t kDiskCheckPeriodMs = 60'000;
  static constexpr std::size_t kDiskCheckBytes = 1 << 20;

  std::string path_;
  std::string resolved_;
  DayNumber day_ = 0;
  std::shared_ptr<platform::DiskFile> file_;
  std::size_t written_ = 0;
  std::size_t unchecked_ = 0;
  std::int64_t checked_ms_ = -1;
  bool room_ = true;
};

LineWriter UdpWriter(const std::string& host, int port) {
  const std::optional<platform::IpAddress> address = platform::LookUpHost(host);
  const auto socket = std::make_shared<platform::Socket>(platform::Socket::OpenUdp());
  if (!address || port <= 0 || !*socket) return nullptr;
  return [=](std::string_view line) { socket->SendTo({*address, port}, AsBytes(line)); };
}

LineWriter MakeWriter(const Ini& ini, const std::string& section) {
  const std::string kind = ToLower(ini.GetString(section + "Target"));
  if (kind == "console") return platform::WriteToConsole;
  if (kind == "udp") {
    return UdpWriter(ini.GetString(section + "Address"), ini.GetInt(section + "Port"));
  }
  LogFile file(ini.GetString(section + "Path"));
  if (kind == "file" && file.OpenForToday()) return file;
  return nullptr;
}

// `section` ends in its point.
void AddTarget(const Ini& ini, const std::string& section) {
  LogTarget target{.write = MakeWriter(ini, section)};
  if (!target.write) {
    QueueErrorDialog(ErrorType::kFile, Format("The log target [%s] cannot be used.",
                                              section.substr(0, section.size() - 1)));
    return;
  }
  for (const auto& [log_class, name] : LogClassNames()) {
    const std::string key = section + std::string(name);
    target.levels[log_class] = ini.GetInt(ini.Exists(key) ? key : section + "ALL");
  }
  AddLogTarget(std::move(target));
}

void LoadTargetsOf(std::string_view path) {
  Ini ini;
  ini.Load(path);
  for (const std::string& key : ini.Keys()) {
    if (MatchesPattern(key, "*.Target")) AddTarget(ini, key.substr(0, key.rfind('.') + 1));
  }
}

}  // namespace

void LoadLogTargets() {
  LoadTargetsOf("log.ini");
  for (const platform::FolderEntry& entry : LocalFiles().List("log")) {
    if (MatchesPattern(entry.name, "*.ini")) LoadTargetsOf("log\\" + entry.name);
  }
}
