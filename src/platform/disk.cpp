/*
 * Reaches real files through POSIX calls and std::filesystem, behind the Disk interface.
 * CurrentDisk hands out the replacement if one is set, otherwise the one MachineDisk, whose Open
 * yields a MachineFile that owns its descriptor. Reads and writes carry their own offsets, so
 * neither depends on the file position. ResolvedPath and IsSymbolicLink ask the system's disk even
 * while a replacement is set.
 */
#include "platform/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/descriptor.h"

namespace platform {
namespace {

class MachineFile final : public DiskFile {
 public:
  explicit MachineFile(Descriptor file) : file_(std::move(file)) {}

  std::int64_t Size() override { return std::max<off_t>(lseek(file_.number(), 0, SEEK_END), 0); }

  std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) override {
    std::size_t done = 0;
    // One pread may give less than was asked for. With 100 bytes wanted from a 60-byte file, the
    // first call gives 60, the next gives 0, and the result is 60.
    while (done < buffer.size()) {
      const ssize_t count = TEMP_FAILURE_RETRY(
          pread(file_.number(), buffer.data() + done, buffer.size() - done, offset + done));
      if (count < 0) return std::nullopt;
      if (count == 0) break;
      done += count;
    }
    return done;
  }

  bool WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      const ssize_t count =
          TEMP_FAILURE_RETRY(pwrite(file_.number(), bytes.data(), bytes.size(), offset));
      // Zero counts as a failure too: a write that makes no progress would otherwise loop for
      // ever.
      if (count <= 0) return false;
      bytes = bytes.subspan(count);
      offset += count;
    }
    return true;
  }

  bool Truncate(std::int64_t size) override {
    return TEMP_FAILURE_RETRY(ftruncate(file_.number(), size)) == 0;
  }

  bool Sync() override { return TEMP_FAILURE_RETRY(fdatasync(file_.number())) == 0; }

 private:
  Descriptor file_;
};

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead: return O_RDONLY;
    case OpenMode::kUpdate: return O_RDWR | O_CREAT;
    case OpenMode::kCreate: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kAppend: return O_RDWR | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

class MachineDisk final : public Disk {
 public:
  std::unique_ptr<DiskFile> Open(const std::string& path, OpenMode mode) override {
    // Without O_NONBLOCK, a pipe left in an import folder would hang the terminal.
    Descriptor file(open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, DEFFILEMODE));
    struct stat status {};
    // The type is read from the open descriptor, not from the path, so it describes the very file
    // that is handed out.
    if (!file || fstat(file.number(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    return std::make_unique<MachineFile>(std::move(file));
  }

  bool Exists(const std::string& path) override { return access(path.c_str(), F_OK) == 0; }

  std::vector<FolderEntry> List(const std::string& folder) override {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      // Kept apart from the loop's error, so that an entry whose type cannot be read is listed as
      // no folder and the listing goes on.
      std::error_code broken_link;
      entries.push_back({entry->path().filename(), entry->is_directory(broken_link)});
    }
    return entries;
  }

  bool Remove(const std::string& path) override { return unlink(path.c_str()) == 0; }

  bool Rename(const std::string& from, const std::string& to) override {
    struct stat replaced {};
    // The renamed file would keep its own permissions, so those of the file in the way are copied
    // while it still exists. If that fails, the rename goes ahead all the same.
    if (stat(to.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
      chmod(from.c_str(), replaced.st_mode & ACCESSPERMS);
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
  }

  bool MakeFolder(const std::string& path) override {
    std::error_code error;
    // A folder that already exists is no error, so it counts as made.
    std::filesystem::create_directory(path, error);
    return !error;
  }

  bool SyncFolder(const std::string& folder) override {
    const Descriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some shared folders have nothing to sync, and say so with EINVAL.
    return opened && (TEMP_FAILURE_RETRY(fsync(opened.number())) == 0 || errno == EINVAL);
  }
};

Disk* replacement = nullptr;

}  // namespace

Disk& SystemDisk() {
  // Never destroyed: the destructors of other globals may still close files.
  static Disk& disk = *new MachineDisk;
  return disk;
}

Disk& CurrentDisk() { return replacement ? *replacement : SystemDisk(); }

void ReplaceDisk(Disk* disk) { replacement = disk; }

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // At least one character stays, so "/a" gives "/" and not an empty string, while "/a/b" gives
  // "/a".
  return path.substr(0, std::max<std::size_t>(slash, 1));
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return resolved.string();
}

bool IsSymbolicLink(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace platform
