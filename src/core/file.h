#pragma once

// Files of the site. Paths take "\" or "/" and resolve without regard to case. On a terminal that
// works on the server's files, every operation here goes to the server.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/flags.h"

enum class FileMode {
  kUpdate = 0,  // Reads and writes in place; created when missing.
  kRead = 1,
  kCreate = 2,
  kAppend = 3,
};

enum class FileFlag {
  kReportFailure = 2,  // A failed open is shown to the operator.
  kGzip = 4,           // Written compressed. Reading finds that out by itself.
  kLocal = 8,          // This machine's file, never the server's.
};

// A buffered file, closed when destroyed.
class File {
 public:
  File(std::string_view path, FileMode mode, Flags<FileFlag> flags = {});
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  ~File();

  bool is_open() const;
  // Uncompressed.
  std::int64_t size() const;

  // The count read: short only at the end.
  std::size_t Read(std::span<std::uint8_t> buffer);
  // Without its line end. Empty at the end of the file.
  std::optional<std::string> ReadLine();
  void Seek(std::int64_t position);

  [[nodiscard]] bool Write(ByteSpan bytes);
  [[nodiscard]] bool WriteLine(std::string_view text);  // Adds CR LF.
  [[nodiscard]] bool Truncate(std::int64_t size);
  [[nodiscard]] bool Flush();
  // When this returns true, a power cut loses neither the contents nor the file's name.
  [[nodiscard]] bool Commit();
  [[nodiscard]] bool Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::optional<std::string> ReadWholeFile(std::string_view path, Flags<FileFlag> flags = {});
// Replaces the file through a temporary one: after a power cut it is either old or new, and when
// this returns true it is new.
[[nodiscard]] bool ReplaceFile(std::string_view path, std::string_view contents,
                               Flags<FileFlag> flags = {});

enum class EntryKind { kFiles = 1, kFolders = 2 };

bool NetFileExists(std::string_view path);
bool NetRemoveFile(std::string_view path);
[[nodiscard]] bool NetRenameFile(std::string_view from, std::string_view to);
bool NetMakeDir(std::string_view path);
// The lower-cased names that match "*" and "?", sorted, each with the pattern's folder in front.
std::vector<std::string> NetListDirectory(std::string_view pattern,
                                          Flags<EntryKind> kinds = EntryKind::kFiles);
