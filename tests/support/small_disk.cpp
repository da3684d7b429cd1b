#include "support/small_disk.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace {

constexpr std::string_view kReady = "small disk ready";
constexpr int kQuietLimitMs = 60'000;
constexpr std::int64_t kPage = 4096;

// Run by `unshare` in the new namespace: the disk is made beside the folder, filled with a copy
// of it and moved over it; then the holder waits for the test's end of its input.
constexpr const char* kHolderScript = R"(set -e
folder=$1
disk=$folder.disk
mkdir "$disk"
mount -t tmpfs -o "size=$2" small-disk "$disk"
cp -a "$folder/." "$disk/"
mount --move "$disk" "$folder"
rmdir "$disk"
echo "small disk ready"
exec cat >/dev/null
)";

// Reads the holder's output until it says that the disk is there; false when it ended first.
bool WaitForReady(const platform::ChildProcess& holder) {
  std::string output;
  while (output.find(kReady) == std::string::npos) {
    pollfd wanted{.fd = holder.output().number(), .events = POLLIN, .revents = 0};
    if (poll(&wanted, 1, kQuietLimitMs) <= 0) return false;
    std::array<char, 512> buffer;
    const ssize_t got = read(holder.output().number(), buffer.data(), buffer.size());
    if (got <= 0) return false;
    output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

std::unique_ptr<SmallDisk> SmallDisk::Over(const std::string& folder, std::int64_t bytes) {
  // Without root, a user namespace of its own gives the right to mount.
  const bool user_namespace = geteuid() != 0;
  std::vector<std::string> arguments = {"unshare", "-m", "--propagation", "private"};
  if (user_namespace) arguments.push_back("-r");
  for (const std::string& argument :
       {std::string("sh"), std::string("-c"), std::string(kHolderScript), std::string("holder"),
        std::filesystem::absolute(folder).string(), std::to_string(bytes)}) {
    arguments.push_back(argument);
  }
  auto holder =
      platform::ChildProcess::Start(arguments, {.capture_output = true, .feed_input = true});
  if (!holder) return nullptr;
  if (!WaitForReady(*holder)) {
    holder->Kill();
    holder->WaitForExit();
    return nullptr;
  }
  return std::make_unique<SmallDisk>(std::move(*holder), std::filesystem::absolute(folder).string(),
                                     user_namespace);
}

SmallDisk::SmallDisk(platform::ChildProcess holder, std::string folder, bool user_namespace)
    : holder_(std::move(holder)), folder_(std::move(folder)), user_namespace_(user_namespace) {}

SmallDisk::~SmallDisk() {
  holder_.CloseInput();
  holder_.WaitForExit();
}

std::string SmallDisk::Path() const {
  return "/proc/" + std::to_string(holder_.pid()) + "/root" + folder_;
}

std::vector<std::string> SmallDisk::EnterArguments() const {
  std::vector<std::string> arguments = {"-t", std::to_string(holder_.pid()), "-m"};
  if (user_namespace_) arguments.push_back("-U");
  arguments.push_back("--wdns=" + folder_);
  return arguments;
}

std::string SmallDisk::FillerPath() const { return Path() + "/filler"; }

void SmallDisk::Fill(std::int64_t bytes) {
  const int file = open(FillerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0) return;
  const std::array<char, 16 * kPage> zeros{};
  while (write(file, zeros.data(), zeros.size()) > 0) {
  }
  // What the disk still had is in the file now; part of it is given back.
  const off_t size = lseek(file, 0, SEEK_END);
  const off_t keep = std::max<off_t>(0, size - static_cast<off_t>(bytes / kPage * kPage));
  static_cast<void>(ftruncate(file, keep));
  close(file);
}

void SmallDisk::Free() { unlink(FillerPath().c_str()); }

std::int64_t SmallDisk::FreeBytes() const {
  struct statvfs disk {};
  if (statvfs(Path().c_str(), &disk) != 0) return -1;
  return static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
}
