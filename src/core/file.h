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
#include "core/path.h"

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
  kAsStored = 16,      // Read without looking for compression.
};

// What File::NextConfigLine gives after the last line.
inline constexpr std::string_view kEndOfFileLine = "[END-OF-FILE]";

// A buffered file, closed when destroyed. Bytes that could not be written are dropped, and the next
// operation that writes says so. While the setting ReadOnly is on, writes succeed and do nothing.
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
  // The next line that is not blank once its ";" comment is cut, trimmed. It stays the current
  // line until the next call.
  std::string NextConfigLine(bool trim_start = true);
  // The current line as a whole number, an optional "-" and digits. Anything else is reported.
  std::optional<int> ParseNumber() const;
  // Whether a read stopped at an error rather than at the end.
  bool read_failed() const;
  // Also past the end; a write there leaves zeros in the gap.
  void Seek(std::int64_t position);
  std::int64_t position() const;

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

// Copies the bytes as they are stored, and replaces the destination as ReplaceFile does.
[[nodiscard]] bool CopyFile(std::string_view source, std::string_view destination);

enum class EntryKind { kFiles = 1, kFolders = 2 };

// A file or a folder.
bool NetFileExists(std::string_view path);
// These three are durable when they return true. A rename replaces a file that is in the way, and
// NetMakeDir also makes the folders above, and accepts one that exists.
bool NetRemoveFile(std::string_view path);
[[nodiscard]] bool NetRenameFile(std::string_view from, std::string_view to);
bool NetMakeDir(std::string_view path);
// Where a file that is kept for someone to look at goes: its name with ".bad" appended, or, when an
// earlier one of that name is kept already, with ".2.bad", ".3.bad" and so on.
std::string FreeSetAsideName(std::string_view path);
// The lower-cased names that match "*" and "?", sorted, each with the pattern's folder in front.
// Names that begin with a point are left out.
std::vector<std::string> NetListDirectory(std::string_view pattern,
                                          Flags<EntryKind> kinds = EntryKind::kFiles);
