#pragma once

// The one way to the machine's files, so that a test can fill the disk or cut the power. Paths are
// the operating system's: "/" between folders, and case matters.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// An open file, unbuffered. Closed when destroyed.
class DiskFile {
 public:
  virtual ~DiskFile() = default;

  virtual std::int64_t Size() = 0;
  // The count read, short only at the end of the file. Empty on an error.
  virtual std::optional<std::size_t> ReadAt(std::int64_t offset,
                                            std::span<std::uint8_t> buffer) = 0;
  // After a failure any part of the bytes may have been written.
  [[nodiscard]] virtual bool WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) = 0;
  [[nodiscard]] virtual bool Truncate(std::int64_t size) = 0;
  // Makes the contents durable.
  [[nodiscard]] virtual bool Sync() = 0;
};

enum class OpenMode {
  kRead,
  kUpdate,  // Created when missing.
  kCreate,  // Created or emptied.
  kAppend,  // Created when missing. Every write goes to the end, whatever its offset.
};

struct FolderEntry {
  std::string name;
  bool is_folder = false;
};

class Disk {
 public:
  virtual ~Disk() = default;

  // Null on failure, and for anything but a plain file.
  virtual std::unique_ptr<DiskFile> Open(const std::string& path, OpenMode mode) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // In no order, without "." and "..".
  virtual std::vector<FolderEntry> List(const std::string& folder) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // A file that is in the way is replaced in one step, and hands on its permissions.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool MakeFolder(const std::string& path) = 0;
  // Makes the names in a folder durable: those created, renamed and removed.
  [[nodiscard]] virtual bool SyncFolder(const std::string& folder) = 0;
};

Disk& SystemDisk();
// The system's disk, unless a test has replaced it.
Disk& CurrentDisk();
// Null brings the system's disk back.
void ReplaceDisk(Disk* disk);

// The folder that holds a path: "." for a bare name.
std::string ParentFolder(const std::string& path);

// Where a path of the system's disk leads, absolute, with every symbolic link followed; empty when
// it leads nowhere.
std::optional<std::string> ResolvedPath(const std::string& path);
// Whether the path itself, of the system's disk, is a symbolic link, whether or not it leads
// anywhere.
bool IsSymbolicLink(const std::string& path);

}  // namespace platform
