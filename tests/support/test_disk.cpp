/*
 * Passes file operations on to the real disk while keeping a model of what would survive a power
 * cut. File contents and file names become durable separately: syncing an open file settles its
 * bytes, and syncing a folder settles the names in it. A restart writes the durable model back
 * over the real files. Operations that change the disk first pass TakeStep, which lets a test fail
 * the disk or cut its power at a chosen point.
 */
#include "support/test_disk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "core/bytes.h"

namespace fs = std::filesystem;
using platform::OpenMode;
using platform::SystemDisk;

namespace {

// A null for a removed file is stored like any other value, so the removal itself is remembered.
void Overlay(auto& names, const auto& change) {
  for (const auto& [path, contents] : change) names[path] = contents;
}

}  // namespace

// The bytes of one file apart from its name. Names and open files share it, so writes through an
// open file still reach it after a rename.
struct TestDisk::Contents {
  struct Change {
    std::size_t offset = 0;
    std::optional<std::string> bytes;  // Empty for a truncation at the offset.
  };

  void Apply(const Change& change) {
    if (!change.bytes) return synced.resize(change.offset);
    // A write past the end fills the gap with zeros: two bytes at offset 5 of a 3-byte file make
    // it 7 long.
    synced.resize(std::max(synced.size(), change.offset + change.bytes->size()));
    synced.replace(change.offset, change.bytes->size(), *change.bytes);
  }

  void Sync() {
    for (const Change& change : std::exchange(unsynced, {})) Apply(change);
  }

  // Each change draws its fate alone, so a later write can survive an earlier one that is lost. A
  // torn write keeps a beginning shorter than the whole; a torn truncation is applied whole. The
  // remainder needs a write that is not empty, which WriteAt ensures by recording no empty ones.
  void KeepSome(std::mt19937& chance) {
    enum Fate { kLost, kTorn, kWhole, kFates };
    for (Change& change : std::exchange(unsynced, {})) {
      const auto fate = static_cast<Fate>(chance() % kFates);
      if (fate == kTorn && change.bytes) change.bytes->resize(chance() % change.bytes->size());
      if (fate != kLost) Apply(change);
    }
  }

  std::string synced;
  std::vector<Change> unsynced;
};

class TestDisk::OpenFile : public platform::DiskFile {
 public:
  OpenFile(TestDisk& disk, std::unique_ptr<DiskFile> real, std::shared_ptr<Contents> contents,
           OpenMode mode)
      : disk_(disk), real_(std::move(real)), contents_(std::move(contents)), mode_(mode) {}

  std::int64_t Size() override { return real_->Size(); }

  std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) override {
    if (IsDead() || disk_.reads_fail_) return std::nullopt;
    return real_->ReadAt(offset, buffer);
  }

  bool WriteAt(std::int64_t offset, ByteSpan bytes) override {
    if (IsDead() || !disk_.TakeStep()) return false;
    if (mode_ == OpenMode::kAppend) offset = Size();
    const ByteSpan fitting = bytes.first(TakeRoom(offset, std::ssize(bytes)));
    // On a full disk the part that fits is written and recorded, yet the caller is told of
    // failure.
    if (!real_->WriteAt(offset, fitting)) return false;
    if (!fitting.empty()) contents_->unsynced.emplace_back(offset, std::string(AsText(fitting)));
    return fitting.size() == bytes.size();
  }

  bool Truncate(std::int64_t size) override {
    if (IsDead() || !disk_.TakeStep() || !real_->Truncate(size)) return false;
    contents_->unsynced.emplace_back(size);
    return true;
  }

  // Settles the model without syncing the real file, since a restart rebuilds the files from the
  // model.
  bool Sync() override {
    if (IsDead() || !disk_.TakeStep()) return false;
    ++disk_.syncs_;
    contents_->Sync();
    return true;
  }

 private:
  // The flag is read first because disk_ may already be gone when it is false.
  bool IsDead() const { return !*alive_ || disk_.power_is_cut_; }

  // How many of the bytes fit.
  std::int64_t TakeRoom(std::int64_t offset, std::int64_t count) {
    if (!disk_.free_bytes_) return count;
    // Only growth takes room. With size 100 and 10 bytes free, 20 bytes at offset 95 are cut to
    // 15, and 10 are charged.
    const std::int64_t fitting =
        std::clamp<std::int64_t>(Size() + *disk_.free_bytes_ - offset, 0, count);
    if (fitting > 0) *disk_.free_bytes_ -= std::max<std::int64_t>(offset + fitting - Size(), 0);
    return fitting;
  }

  TestDisk& disk_;
  std::unique_ptr<DiskFile> real_;
  std::shared_ptr<Contents> contents_;
  OpenMode mode_;
  // Shares the flag current at opening; a restart clears that one and gives the disk a new one, so
  // files opened earlier stay dead.
  std::shared_ptr<const bool> alive_ = disk_.open_files_alive_;
};

TestDisk::TestDisk() { platform::ReplaceDisk(this); }

TestDisk::~TestDisk() {
  *open_files_alive_ = false;
  platform::ReplaceDisk(nullptr);
}

void TestDisk::Repair() {
  failing_step_.reset();
  cutting_step_.reset();
  free_bytes_.reset();
  reads_fail_ = false;
  renames_fail_ = false;
  removals_fail_ = false;
}

// A file whose creation was not made durable has a null here and is removed; one whose removal was
// not comes back with its synced bytes.
void TestDisk::Restart() {
  for (const auto& [path, contents] : synced_names_) {
    if (contents) {
      std::ofstream(path, std::ios::binary) << contents->synced;
    } else {
      fs::remove(path);
    }
  }
  RestartKeepingAll();
  names_.clear();
  synced_names_.clear();
  unsynced_name_changes_.clear();
}

void TestDisk::RestartKeepingSome(unsigned seed) {
  std::mt19937 chance(seed);
  // Names reach the disk in the order in which they changed.
  unsynced_name_changes_.resize(chance() % (unsynced_name_changes_.size() + 1));
  // Names come first, so that files that gain their name here also have their unsynced bytes
  // drawn. The same seed gives the same outcome for the same changes.
  for (const Names& change : unsynced_name_changes_) Overlay(synced_names_, change);
  for (const auto& [path, contents] : synced_names_) {
    if (contents) contents->KeepSome(chance);
  }
  Restart();
}

void TestDisk::RestartKeepingAll() {
  *std::exchange(open_files_alive_, std::make_shared<bool>(true)) = false;
  power_is_cut_ = false;
  Repair();
}

// With failing_step_ at 3, steps pass while steps_ is 0, 1 or 2. A refused step is not counted, so
// later ones are refused too until Repair.
bool TestDisk::TakeStep() {
  if (cutting_step_ && steps_ >= *cutting_step_) power_is_cut_ = true;
  if (power_is_cut_ || (failing_step_ && steps_ >= *failing_step_)) return false;
  ++steps_;
  return true;
}

// Takes what the real disk holds at first sight as durable, so it must run before the operation
// changes anything. A missing file is noted as null; a folder is not tracked.
std::string TestDisk::Track(const std::string& path) {
  const std::string name = (fs::current_path() / path).lexically_normal();
  if (names_.contains(name) || fs::is_directory(name)) return name;
  std::shared_ptr<Contents> contents;
  if (std::ifstream file{name, std::ios::binary}) {
    std::ostringstream bytes;
    bytes << file.rdbuf();
    contents = std::make_shared<Contents>(bytes.str());
  }
  names_[name] = synced_names_[name] = contents;
  return name;
}

void TestDisk::ChangeNames(const Names& change) {
  Overlay(names_, change);
  unsynced_name_changes_.push_back(change);
}

std::unique_ptr<platform::DiskFile> TestDisk::Open(const std::string& path, OpenMode mode) {
  if (power_is_cut_) return nullptr;
  const std::string name = Track(path);
  const bool is_new = mode != OpenMode::kRead && !fs::exists(name);
  // Opening an existing file without emptying it changes nothing on the disk and takes no step.
  if ((is_new || mode == OpenMode::kCreate) && !TakeStep()) return nullptr;
  std::unique_ptr<platform::DiskFile> real = SystemDisk().Open(path, mode);
  if (!real) return nullptr;
  if (!names_[name]) ChangeNames({{name, std::make_shared<Contents>()}});
  // The emptying is itself unsynced, so a restart before a sync can bring the old contents back.
  if (mode == OpenMode::kCreate) names_[name]->unsynced.emplace_back(0);
  return std::make_unique<OpenFile>(*this, std::move(real), names_[name], mode);
}

bool TestDisk::Exists(const std::string& path) { return SystemDisk().Exists(path); }

std::vector<platform::FolderEntry> TestDisk::List(const std::string& folder) {
  return SystemDisk().List(folder);
}

bool TestDisk::Remove(const std::string& path) {
  const std::string name = Track(path);
  if (removals_fail_ || !TakeStep() || !SystemDisk().Remove(path)) return false;
  ChangeNames({{name, nullptr}});
  return true;
}

bool TestDisk::Rename(const std::string& from, const std::string& to) {
  const std::string source = Track(from);
  const std::string target = Track(to);
  if (renames_fail_ || !TakeStep() || !SystemDisk().Rename(from, to)) return false;
  // Both names go into one change, so a restart keeps or loses the rename as a whole.
  if (names_.contains(source)) ChangeNames({{target, names_[source]}, {source, nullptr}});
  return true;
}

bool TestDisk::MakeFolder(const std::string& path) {
  return TakeStep() && SystemDisk().MakeFolder(path);
}

bool TestDisk::SyncFolder(const std::string& folder) {
  if (!TakeStep()) return false;
  ++syncs_;
  // The empty last part adds a slash that parent_path takes off again, so "data" and "data/" give
  // the same folder.
  const fs::path synced = (fs::current_path() / folder / "").lexically_normal().parent_path();
  const auto lies_in_folder = [&](const auto& name) {
    return fs::path(name.first).parent_path() == synced;
  };
  std::vector<Names> still_unsynced;
  for (const Names& change : unsynced_name_changes_) {
    if (std::ranges::none_of(change, lies_in_folder)) {
      still_unsynced.push_back(change);
      continue;
    }
    Overlay(synced_names_, change);
    // A rename out of another folder overtakes what happened to that name before.
    for (Names& earlier : still_unsynced) {
      // Say x is created in B and then moved to A. Syncing A settles both names, and the creation
      // still pending for B must go, or a later sync of B would bring x back there.
      std::erase_if(earlier, [&](const auto& name) { return change.contains(name.first); });
    }
  }
  unsynced_name_changes_ = std::move(still_unsynced);
  return true;
}
