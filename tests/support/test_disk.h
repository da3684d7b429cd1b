#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"

// The program's disk for as long as it lives. It works on the real files, and remembers which of
// their bytes and names were synced. Whatever was there before counts as synced, and so do folders.
//
//   for (int step = 0;; ++step) {
//     disk.CutPowerAfter(step);
//     const bool acknowledged = Sell();
//     if (!disk.power_is_cut()) break;
//     disk.RestartKeepingSome(step);
//     ...recover and check...
//   }
class TestDisk : public platform::Disk {
 public:
  TestDisk();
  ~TestDisk() override;

  // A step is a write, a truncation, a sync, or the creation, renaming or removal of a file.
  int steps() const { return steps_; }
  int syncs() const { return syncs_; }

  // Files may grow by this many bytes more; the write that passes the limit is torn.
  void FillUpAfter(std::int64_t bytes) { free_bytes_ = bytes; }
  // After this many more steps every step fails, while reading still works.
  void FailAfter(int steps) { failing_step_ = steps_ + steps; }
  void FailReads() { reads_fail_ = true; }
  // Every rename fails, while everything else works.
  void FailRenames() { renames_fail_ = true; }
  // Every removal fails, while everything else works.
  void FailRemovals() { removals_fail_ = true; }
  // Undoes the five above, and a power cut that has not come yet.
  void Repair();

  // After this many more steps nothing works until a restart.
  void CutPowerAfter(int steps) { cutting_step_ = steps_ + steps; }
  bool power_is_cut() const { return power_is_cut_; }

  // Each of these cuts the power if it is still on, and brings back a sound disk on which the files
  // that were open are dead. Of what was not synced there remains: nothing; a chance mix of whole,
  // torn and lost writes; or everything, as when only the program died.
  void Restart();
  void RestartKeepingSome(unsigned seed);
  void RestartKeepingAll();

  std::unique_ptr<platform::DiskFile> Open(const std::string& path,
                                           platform::OpenMode mode) override;
  bool Exists(const std::string& path) override;
  std::vector<platform::FolderEntry> List(const std::string& folder) override;
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool MakeFolder(const std::string& path) override;
  bool SyncFolder(const std::string& folder) override;

 private:
  struct Contents;
  class OpenFile;
  // By absolute path; null where there is no file.
  using Names = std::map<std::string, std::shared_ptr<Contents>>;

  bool TakeStep();
  std::string Track(const std::string& path);
  void ChangeNames(const Names& change);

  Names names_;
  Names synced_names_;
  std::vector<Names> unsynced_name_changes_;
  int steps_ = 0;
  int syncs_ = 0;
  std::shared_ptr<bool> open_files_alive_ = std::make_shared<bool>(true);
  std::optional<int> failing_step_;
  std::optional<int> cutting_step_;
  std::optional<std::int64_t> free_bytes_;
  bool reads_fail_ = false;
  bool renames_fail_ = false;
  bool removals_fail_ = false;
  bool power_is_cut_ = false;
};
