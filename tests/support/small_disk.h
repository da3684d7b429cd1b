#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"

// A small disk of its own under a folder, for a program that must meet a full disk or lose its
// power: a file system mounted over the folder in a mount namespace that only a holder process,
// and the programs started in it, see. What the folder held is copied onto it first. The test
// reaches the files through the holder's root, and fills the disk, frees it or cuts its power from
// outside. The disk goes when the holder and every program started in it have ended; the holder
// ends with this object, or with the test program.
//
// It is a memory file system, which only fills, or an ext4 image beside the folder on a loop
// device, whose power can also be cut.
class SmallDisk {
 public:
  enum class Power { kKept, kCanBeCut };
  // Empty when the namespace cannot be made here (it needs root, or user namespaces). A disk whose
  // power can be cut is a memory file system where no loop device can be had.
  static std::unique_ptr<SmallDisk> Over(const std::string& folder, std::int64_t bytes,
                                         Power power = Power::kKept);
  SmallDisk(platform::ChildProcess holder, std::string folder, bool user_namespace,
            std::string image);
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

  bool CanCutPower() const { return !image_.empty(); }
  // Loses whatever was written and not made durable, as a power cut does, and mounts the disk
  // again, which replays its journal. Every program started on it must have ended. False, with
  // nothing done, on a disk whose power cannot be cut.
  [[nodiscard]] bool CutPower();

 private:
  std::string FillerPath() const;

  platform::ChildProcess holder_;
  std::string folder_;
  bool user_namespace_;
  std::string image_;  // Empty for a memory file system.
};
