#include "support/small_disk.h"

#include <fcntl.h>
#include <linux/ioctl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace {

constexpr std::string_view kReady = "small disk ready";
constexpr int kQuietLimitMs = 60'000;
constexpr std::int64_t kPage = 4096;
constexpr std::int64_t kSmallestBlock = 1024;

// The file system's shutdown request, and its flag that drops the journal's last entries rather
// than write them: what a power cut leaves.
constexpr unsigned long kShutDown = _IOR('X', 125, std::uint32_t);
constexpr std::uint32_t kDropTheLog = 2;

// Run by `unshare` in the new namespace: the disk is made beside the folder (an ext4 image on a
// loop device for "image", else a memory file system), filled with a copy of the folder and moved
// over it; then the holder waits for the test's end of its input.
constexpr const char* kHolderScript = R"(set -e
folder=$1
disk=$folder.disk
mkdir "$disk"
if [ "$3" = image ]; then
  truncate -s "$2" "$folder.img"
  mkfs.ext4 -q -F -m 0 "$folder.img"
  mount -o loop "$folder.img" "$disk"
else
  mount -t tmpfs -o "size=$2" small-disk "$disk"
fi
cp -a "$folder/." "$disk/"
sync -f "$disk"
mount --move "$disk" "$folder"
rmdir "$disk"
echo "small disk ready"
exec cat >/dev/null
)";

// Mounts the image again over the folder, in the holder's namespace.
constexpr const char* kRemountScript = R"(set -e
umount "$1"
mount -o loop "$2" "$1"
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

std::optional<platform::ChildProcess> StartHolder(const std::string& folder, std::int64_t bytes,
                                                  bool user_namespace, const char* kind) {
  std::vector<std::string> arguments = {"unshare", "-m", "--propagation", "private"};
  if (user_namespace) arguments.push_back("-r");
  for (const std::string& argument :
       {std::string("sh"), std::string("-c"), std::string(kHolderScript), std::string("holder"),
        folder, std::to_string(bytes), std::string(kind)}) {
    arguments.push_back(argument);
  }
  auto holder =
      platform::ChildProcess::Start(arguments, {.capture_output = true, .feed_input = true});
  if (!holder) return std::nullopt;
  if (!WaitForReady(*holder)) {
    holder->Kill();
    holder->WaitForExit();
    return std::nullopt;
  }
  return holder;
}

}  // namespace

std::unique_ptr<SmallDisk> SmallDisk::Over(const std::string& folder, std::int64_t bytes,
                                           Power power) {
  const std::string absolute = std::filesystem::absolute(folder).string();
  // Without root, a user namespace of its own gives the right to mount, though not a loop device.
  const bool user_namespace = geteuid() != 0;
  if (power == Power::kCanBeCut && !user_namespace) {
    if (auto holder = StartHolder(absolute, bytes, false, "image")) {
      return std::make_unique<SmallDisk>(std::move(*holder), absolute, false, absolute + ".img");
    }
    // What a failed attempt left beside the folder.
    std::error_code ignored;
    std::filesystem::remove(absolute + ".img", ignored);
    std::filesystem::remove(absolute + ".disk", ignored);
  }
  auto holder = StartHolder(absolute, bytes, user_namespace, "memory");
  if (!holder) return nullptr;
  return std::make_unique<SmallDisk>(std::move(*holder), absolute, user_namespace, "");
}

SmallDisk::SmallDisk(platform::ChildProcess holder, std::string folder, bool user_namespace,
                     std::string image)
    : holder_(std::move(holder)),
      folder_(std::move(folder)),
      user_namespace_(user_namespace),
      image_(std::move(image)) {}

SmallDisk::~SmallDisk() {
  holder_.CloseInput();
  holder_.WaitForExit();
}

std::string SmallDisk::Path() const {
  return "/proc/" + std::to_string(holder_.pid()) + "/root" + folder_;
}

std::vector<std::string> SmallDisk::EnterArguments() const {
  // -r: entering a mount namespace sets the root to the namespace's own, which under a chroot is
  // not the holder's; the holder's root keeps the folder's path the same.
  std::vector<std::string> arguments = {"-t", std::to_string(holder_.pid()), "-m", "-r"};
  if (user_namespace_) arguments.push_back("-U");
  arguments.push_back("--wdns=" + folder_);
  return arguments;
}

std::string SmallDisk::FillerPath() const { return Path() + "/filler"; }

void SmallDisk::Fill(std::int64_t bytes) {
  const int file = open(FillerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0) return;
  // In smaller pieces towards the end, as a file system may refuse a piece that it has no whole
  // room for.
  const std::array<char, 16 * kPage> zeros{};
  for (const std::size_t piece : {zeros.size(), std::size_t{kPage}, std::size_t{kSmallestBlock}}) {
    while (write(file, zeros.data(), piece) > 0) {
    }
  }
  // What the disk still had is in the file now; part of it is given back.
  const off_t size = lseek(file, 0, SEEK_END);
  const off_t keep = std::max<off_t>(0, size - static_cast<off_t>(bytes / kPage * kPage));
  static_cast<void>(ftruncate(file, keep));
  // Durable, so that a power cut leaves the disk as full as it was.
  static_cast<void>(fsync(file));
  close(file);
}

void SmallDisk::Free() {
  unlink(FillerPath().c_str());
  const int root = open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return;
  static_cast<void>(fsync(root));
  close(root);
}

std::int64_t SmallDisk::FreeBytes() const {
  struct statvfs disk {};
  if (statvfs(Path().c_str(), &disk) != 0) return -1;
  return static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
}

bool SmallDisk::CutPower() {
  if (!CanCutPower()) return false;
  {
    const int root = open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return false;
    std::uint32_t flags = kDropTheLog;
    const bool cut = ioctl(root, kShutDown, &flags) == 0;
    close(root);
    if (!cut) return false;
  }
  std::vector<std::string> arguments = {"nsenter", "-t", std::to_string(holder_.pid()), "-m", "-r"};
  arguments.insert(arguments.end(), {"sh", "-c", kRemountScript, "remount", folder_, image_});
  auto remount = platform::ChildProcess::Start(arguments, {});
  return remount && remount->WaitForExit() == 0;
}
