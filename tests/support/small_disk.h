#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"

// A small disk of its own under a folder, for a program that must meet a full disk: a memory file
// system mounted over the folder in a mount namespace that only a holder process, and the
// programs started in it, see. What the folder held is copied onto it first. The test reaches the
// files through the holder's root, and fills the disk or frees it from outside. The disk goes
// when the holder and every program started in it have ended; the holder ends with this object,
// or with the test program.
class SmallDisk {
 public:
  // Empty when the namespace cannot be made here (it needs root, or user namespaces).
  static std::unique_ptr<SmallDisk> Over(const std::string& folder, std::int64_t bytes);
  SmallDisk(platform::ChildProcess holder, std::string folder, bool user_namespace);
  SmallDisk(const SmallDisk&) = delete;
  ~SmallDisk();

  // Where this test sees what is on the disk.
  std::string Path() const;
  // The arguments of `nsenter` that start a program in the folder, on the disk.
  std::vector<std::string> EnterArguments() const;

  // Leaves `bytes` free, rounded down to whole pages, with a file that takes the rest.
  void Fill(std::int64_t bytes);
  // Removes that file.
  void Free();
  std::int64_t FreeBytes() const;

 private:
  std::string FillerPath() const;

  platform::ChildProcess holder_;
  std::string folder_;
  bool user_namespace_;
};
