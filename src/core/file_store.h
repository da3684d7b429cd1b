#pragma once

// Where the files of core/file.h live: on this machine, or with the server.

#include <memory>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "platform/disk.h"

// Paths and names are the program's own (core/path.h). Compression, buffering, patterns and the
// setting ReadOnly are dealt with above this.
class FileStore {
 public:
  virtual ~FileStore() = default;

  // Null on failure. The file's Sync makes its name durable too.
  virtual std::unique_ptr<platform::DiskFile> Open(std::string_view path, FileMode mode) = 0;
  virtual bool Exists(std::string_view path) = 0;
  virtual std::vector<platform::FolderEntry> List(std::string_view folder) = 0;
  // These are durable when they return true.
  virtual bool Remove(std::string_view path) = 0;
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  virtual bool MakeFolder(std::string_view path) = 0;
};

FileStore& LocalFiles();
// The server's files once the network has plugged them in, else this machine's.
FileStore& SiteFiles();
// Null goes back to this machine's files.
void UseServerFiles(FileStore* server);
