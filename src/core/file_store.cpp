#include "core/file_store.h"

#include "core/code_page.h"

namespace {

using platform::CurrentDisk;
using platform::DiskFile;
using platform::OpenMode;
using platform::ParentFolder;

// Adds the folder to the first sync, so that later commits cost one sync each.
class LocalFile final : public DiskFile {
 public:
  LocalFile(std::unique_ptr<DiskFile> file, std::string folder)
      : file_(std::move(file)), folder_(std::move(folder)) {}

  std::int64_t Size() override { return file_->Size(); }
  std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) override {
    return file_->ReadAt(offset, buffer);
  }
  bool WriteAt(std::int64_t offset, ByteSpan bytes) override {
    return file_->WriteAt(offset, bytes);
  }
  bool Truncate(std::int64_t size) override { return file_->Truncate(size); }
  bool Sync() override {
    if (!file_->Sync()) return false;
    if (!name_is_durable_) name_is_durable_ = CurrentDisk().SyncFolder(folder_);
    return name_is_durable_;
  }

 private:
  std::unique_ptr<DiskFile> file_;
  std::string folder_;
  bool name_is_durable_ = false;
};

OpenMode ToOpenMode(FileMode mode) {
  switch (mode) {
    case FileMode::kUpdate: return OpenMode::kUpdate;
    case FileMode::kCreate: return OpenMode::kCreate;
    case FileMode::kAppend: return OpenMode::kAppend;
    case FileMode::kRead: break;
  }
  return OpenMode::kRead;
}

bool MakeFolders(const std::string& path) {
  const std::string parent = ParentFolder(path);
  if (CurrentDisk().Exists(path + "/.")) return true;
  return parent != path && MakeFolders(parent) && CurrentDisk().MakeFolder(path) &&
         CurrentDisk().SyncFolder(parent);
}

class LocalStore final : public FileStore {
 public:
  std::unique_ptr<DiskFile> Open(std::string_view path, FileMode mode) override {
    const std::string local = ResolveLocalPath(path);
    std::unique_ptr<DiskFile> file = CurrentDisk().Open(local, ToOpenMode(mode));
    if (!file) return nullptr;
    return std::make_unique<LocalFile>(std::move(file), ParentFolder(local));
  }

  bool Exists(std::string_view path) override {
    return CurrentDisk().Exists(ResolveLocalPath(path));
  }

  std::vector<platform::FolderEntry> List(std::string_view folder) override {
    std::vector<platform::FolderEntry> entries = CurrentDisk().List(ResolveLocalPath(folder));
    for (platform::FolderEntry& entry : entries) entry.name = Utf8ToOwnText(entry.name);
    return entries;
  }

  bool Remove(std::string_view path) override {
    const std::string local = ResolveLocalPath(path);
    return CurrentDisk().Remove(local) && CurrentDisk().SyncFolder(ParentFolder(local));
  }

  bool Rename(std::string_view from, std::string_view to) override {
    const std::string source = ResolveLocalPath(from);
    const std::string target = ResolveLocalPath(to);
    platform::Disk& disk = CurrentDisk();
    if (!disk.Rename(source, target) || !disk.SyncFolder(ParentFolder(target))) return false;
    return ParentFolder(source) == ParentFolder(target) || disk.SyncFolder(ParentFolder(source));
  }

  bool MakeFolder(std::string_view path) override {
    const std::string local = ResolveLocalPath(path);
    return !local.empty() && MakeFolders(local);
  }
};

FileStore* server_files = nullptr;

}  // namespace

FileStore& LocalFiles() {
  // Never destroyed: the destructors of other globals may still close files.
  static FileStore& store = *new LocalStore;
  return store;
}

FileStore& SiteFiles() { return server_files ? *server_files : LocalFiles(); }

void UseServerFiles(FileStore* server) { server_files = server; }
