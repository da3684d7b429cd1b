/*
 * Gives buffered access to files in the site's store or on this machine, and small operations on
 * whole files and folders. A File keeps one position for reading and writing, with a read buffer
 * and a buffer of pending writes in its State; a failed open leaves no State, which every method
 * checks for. Compressed files are held unpacked in a MemoryFile while open, and a new one is
 * packed into its real file on each Flush. Close and the destructor flush too, but only Commit
 * syncs. The setting ReadOnly turns writes into successes without effect.
 */
#include "core/file.h"

#include <algorithm>
#include <utility>

#include "core/compression.h"
#include "core/error_queue.h"
#include "core/file_store.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::array<std::uint8_t, 3> kGzipMagic = {0x1f, 0x8b, 0x08};
constexpr std::size_t kLargestUnpackedFile = 1 << 30;

bool IsReadOnly() { return ProgramSettings.GetInt("ReadOnly") != 0; }

FileStore& StoreFor(Flags<FileFlag> flags) {
  return flags.Has(FileFlag::kLocal) ? LocalFiles() : SiteFiles();
}

// The plain contents of a compressed file, while it is open.
class MemoryFile final : public platform::DiskFile {
 public:
  explicit MemoryFile(Bytes bytes = {}) : bytes_(std::move(bytes)) {}

  std::int64_t Size() override { return std::ssize(bytes_); }
  std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) override {
    if (offset >= Size()) return 0;
    const std::size_t count = std::min<std::size_t>(buffer.size(), Size() - offset);
    std::copy_n(bytes_.begin() + offset, count, buffer.begin());
    return count;
  }
  bool WriteAt(std::int64_t offset, ByteSpan bytes) override {
    // Growing first fills any gap before `offset` with zeros.
    if (!Truncate(std::max(Size(), offset + std::ssize(bytes)))) return false;
    std::ranges::copy(bytes, bytes_.begin() + offset);
    return true;
  }
  bool Truncate(std::int64_t size) override {
    // The cast turns a negative size into a huge one, so that is refused too.
    if (static_cast<std::size_t>(size) > kLargestUnpackedFile) return false;
    bytes_.resize(size);
    return true;
  }
  bool Sync() override { return true; }

 private:
  Bytes bytes_;
};

std::optional<Bytes> ReadAll(platform::DiskFile& file) {
  Bytes bytes(file.Size());
  const std::optional<std::size_t> count = file.ReadAt(0, bytes);
  if (!count) return std::nullopt;
  bytes.resize(*count);
  return bytes;
}

// The file itself, or its plain contents when it is compressed. Null when those are damaged.
std::unique_ptr<platform::DiskFile> Unpacked(std::unique_ptr<platform::DiskFile> file) {
  // A file shorter than the magic leaves zeros at the end of this array, so it does not match and
  // is returned as it is.
  std::array<std::uint8_t, kGzipMagic.size()> start{};
  if (!file->ReadAt(0, start)) return nullptr;
  if (start != kGzipMagic) return file;
  const std::optional<Bytes> packed = ReadAll(*file);
  std::optional<Bytes> plain = packed ? GzipDecompress(*packed, kLargestUnpackedFile) : packed;
  if (!plain) return nullptr;
  return std::make_unique<MemoryFile>(std::move(*plain));
}

}  // namespace

// At most one of the two buffers holds anything.
struct File::State {
  bool Open(std::string_view path, Flags<FileFlag> flags) {
    // Decided once, at opening: a later change of the setting does not affect a file that is
    // already open.
    drops_writes = mode != FileMode::kRead && IsReadOnly();
    if (drops_writes) {
      // An existing file is opened for reading only, so its contents can still be read. A file to
      // be created, or one that cannot be opened, is replaced by an empty one in memory.
      if (mode != FileMode::kCreate) file = StoreFor(flags).Open(path, FileMode::kRead);
      if (!file) file = std::make_unique<MemoryFile>();
      return true;
    }
    file = StoreFor(flags).Open(path, mode);
    if (!file) return false;
    if (mode == FileMode::kRead && !flags.Has(FileFlag::kAsStored)) {
      file = Unpacked(std::move(file));
    } else if (mode == FileMode::kCreate && flags.Has(FileFlag::kGzip)) {
      // From here on reads and writes work on the plain contents in memory, and the real file
      // waits in `packed` for WritePacked.
      packed = std::exchange(file, std::make_unique<MemoryFile>());
    } else if (mode == FileMode::kAppend) {
      position = file->Size();
    }
    return file != nullptr;
  }

  // What is buffered from the position on, after reading more if need be. Empty at the end.
  ByteSpan Readable() {
    // The buffer covers the positions from read_start up to, but not including, read_start plus
    // its size. With 65536 bytes buffered from 0, position 65535 is served from it and 65536 reads
    // on. Seek therefore need not touch the buffer.
    if (position < read_start || position >= read_start + std::ssize(read_buffer)) {
      read_buffer.resize(kBufferSize);
      read_buffer.resize(ReadFromFile(read_buffer));
      read_start = position;
    }
    return ByteSpan(read_buffer).subspan(position - read_start);
  }

  // Reads at the position but does not advance it; that is left to the callers. Pending bytes go
  // out first, or the read would miss what was just written.
  std::size_t ReadFromFile(std::span<std::uint8_t> buffer) {
    WritePending();
    const std::optional<std::size_t> count = file->ReadAt(position, buffer);
    if (!count) read_failed = true;
    return count.value_or(0);
  }

  void WritePending() {
    if (!pending.empty() && !file->WriteAt(pending_start, pending)) write_failed = true;
    // Cleared after a failure too, so the same bytes are not tried again. The flag carries the
    // failure to the next operation that reports an outcome, even when a read caused this write.
    pending.clear();
  }

  void WritePacked() {
    // ReadAll can be dereferenced here because `file` is a MemoryFile whenever `packed` is set,
    // and its reads do not fail. The whole contents are compressed anew each time, so frequent
    // flushes of a large file are costly.
    const Bytes bytes = GzipCompressBuffer(*ReadAll(*file));
    // The cut removes the tail of an earlier, longer result.
    if (!packed->WriteAt(0, bytes) || !packed->Truncate(std::ssize(bytes))) write_failed = true;
  }

  // Reports a failure once and clears it, so a caller that ignores one result will not see that
  // failure in the next.
  bool TakeWriteOutcome() { return !std::exchange(write_failed, false); }
  std::int64_t pending_end() const { return pending_start + std::ssize(pending); }

  // Must stay the first member: File's constructor passes the mode to State by position.
  FileMode mode;
  std::unique_ptr<platform::DiskFile> file;
  std::unique_ptr<platform::DiskFile> packed;  // Takes the contents of `file`, compressed.
  // Shared by reading and writing, so a write continues where the last read stopped.
  std::int64_t position = 0;
  Bytes read_buffer;
  std::int64_t read_start = 0;
  Bytes pending;
  std::int64_t pending_start = 0;
  std::string current_line;
  bool drops_writes = false;
  bool read_failed = false;
  bool write_failed = false;
};

File::File(std::string_view path, FileMode mode, Flags<FileFlag> flags)
    : state_(std::make_unique<State>(mode)) {
  if (state_->Open(path, flags)) return;
  state_.reset();
  if (flags.Has(FileFlag::kReportFailure)) {
    QueueErrorDialog(ErrorType::kFile, TranslateText("Opening file: %s", path));
  }
}

File::File(File&&) noexcept = default;

File& File::operator=(File&& other) noexcept {
  // Without this check, Close would destroy the state that is about to be moved.
  if (this == &other) return *this;
  // Writes out what the old file still has pending. Its outcome is lost, so a caller who needs it
  // calls Close first.
  static_cast<void>(Close());
  state_ = std::move(other.state_);
  return *this;
}

File::~File() { static_cast<void>(Close()); }

bool File::is_open() const { return state_ != nullptr; }

std::int64_t File::size() const {
  if (!state_) return 0;
  // Pending bytes may reach past the stored end: 20 bytes pending at 90 in a file of 100 give 110.
  // With nothing pending, pending_start may be out of date and is not used.
  return std::max(state_->file->Size(), state_->pending.empty() ? 0 : state_->pending_end());
}

std::size_t File::Read(std::span<std::uint8_t> buffer) {
  if (!state_) return 0;
  // A request of at least the buffer's size is read straight into the caller's memory, which saves
  // a copy.
  if (buffer.size() >= kBufferSize) {
    const std::size_t count = state_->ReadFromFile(buffer);
    state_->position += count;
    return count;
  }
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ByteSpan readable = state_->Readable();
    if (readable.empty()) break;
    const std::size_t count = std::min(readable.size(), buffer.size() - done);
    std::copy_n(readable.begin(), count, buffer.begin() + done);
    state_->position += count;
    done += count;
  }
  return done;
}

std::optional<std::string> File::ReadLine() {
  if (!state_) return std::nullopt;
  std::string line;
  while (!line.ends_with('\n')) {
    const std::string_view readable = AsText(state_->Readable());
    if (readable.empty()) break;
    // Takes the line end along: "ab\ncd" gives 2 + 1 = 3. Without one, find returns npos and the
    // whole buffer is taken, so a long line is put together over several rounds.
    const std::size_t count = std::min(readable.find('\n'), readable.size() - 1) + 1;
    line += readable.substr(0, count);
    state_->position += count;
  }
  // Only the end of the file gets here with nothing, as a blank line still holds its "\n".
  if (line.empty()) return std::nullopt;
  if (line.ends_with('\n')) line.pop_back();
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

std::string File::NextConfigLine(bool trim_start) {
  std::string current(kEndOfFileLine);
  while (const std::optional<std::string> line = ReadLine()) {
    // Quotes have no meaning here: a ";" inside a value cuts the line as well.
    const std::string text = line->substr(0, line->find(';'));
    if (StrIsBlank(text)) continue;
    current = trim_start ? StrTrim(text) : StrTrimRight(text);
    break;
  }
  // Kept for ParseNumber. At the end of the file this is kEndOfFileLine, which ParseNumber reports
  // as not being a number.
  if (state_) state_->current_line = current;
  return current;
}

std::optional<int> File::ParseNumber() const {
  const std::string line = state_ ? StrTrim(state_->current_line) : std::string(kEndOfFileLine);
  // The sign is set aside for the check only. A lone "-" leaves no digits and is reported.
  const std::string_view digits = std::string_view(line).substr(line.starts_with('-') ? 1 : 0);
  if (!digits.empty() && StrIsAllDigits(digits)) return ParseInt(line);
  QueueErrorDialog(ErrorType::kFormat,
                   TranslateText("\"%s\": expected %s", line, TranslateText("a numeric value.")));
  return std::nullopt;
}

bool File::read_failed() const { return state_ && state_->read_failed; }

void File::Seek(std::int64_t position) {
  if (state_) state_->position = std::max<std::int64_t>(position, 0);
}

std::int64_t File::position() const { return state_ ? state_->position : 0; }

bool File::Write(ByteSpan bytes) {
  if (!state_ || state_->mode == FileMode::kRead) return false;
  State& state = *state_;
  if (state.drops_writes) return true;
  // Buffered bytes may be about to change, and dropping them keeps to the rule that at most one
  // buffer is filled.
  state.read_buffer.clear();
  // The pending bytes are one unbroken run. After 10 bytes written at 0, a write at 10 joins them,
  // but one at 4 first sends them out and starts a new run.
  if (state.position != state.pending_end()) state.WritePending();
  if (state.pending.empty()) state.pending_start = state.position;
  state.pending.insert(state.pending.end(), bytes.begin(), bytes.end());
  state.position += std::ssize(bytes);
  if (state.pending.size() >= kBufferSize) state.WritePending();
  // A failure here may concern bytes of an earlier call, as they are written late.
  return state.TakeWriteOutcome();
}

bool File::WriteLine(std::string_view text) {
  return Write(AsBytes(text)) && Write(AsBytes("\r\n"));
}

bool File::Truncate(std::int64_t size) {
  if (!state_ || state_->mode == FileMode::kRead) return false;
  if (state_->drops_writes) return true;
  // Has to come before the cut: written afterwards, these bytes could make the file longer again.
  state_->WritePending();
  state_->read_buffer.clear();
  if (state_->file->Truncate(size)) {
    // A position past the new end moves back to it: 500 becomes 200 when the file is cut to 200.
    state_->position = std::min(state_->position, size);
  } else {
    state_->write_failed = true;
  }
  return state_->TakeWriteOutcome();
}

bool File::Flush() {
  if (!state_) return false;
  state_->WritePending();
  // Only after WritePending, which brings the contents in memory up to date.
  if (state_->packed) state_->WritePacked();
  return state_->TakeWriteOutcome();
}

bool File::Commit() {
  // False also for a file that is not open, so the state below is never null.
  if (!Flush()) return false;
  return state_->drops_writes || (state_->packed ? state_->packed : state_->file)->Sync();
}

bool File::Close() {
  // False for a file that is not open or is already closed. The file is closed even when flushing
  // failed.
  const bool flushed = Flush();
  state_.reset();
  return flushed;
}

std::optional<std::string> ReadWholeFile(std::string_view path, Flags<FileFlag> flags) {
  File file(path, FileMode::kRead, flags);
  if (!file.is_open()) return std::nullopt;
  std::string contents(file.size(), '\0');
  contents.resize(file.Read({reinterpret_cast<std::uint8_t*>(contents.data()), contents.size()}));
  // Without this check, a read that broke off would look like a shorter file.
  if (file.read_failed()) return std::nullopt;
  return contents;
}

bool ReplaceFile(std::string_view path, std::string_view contents, Flags<FileFlag> flags) {
  if (IsReadOnly()) return true;
  // The point hides it from listings, and the number keeps two terminals apart.
  const std::string name = ExtractFileName(path);
  // With POSTO 3, "data/menu.sml" gives "data/.menu.sml.3.new", in the same folder as the file it
  // will replace.
  const std::string temporary =
      Format("%s.%s.%d.new", path.substr(0, path.size() - name.size()), name, POSTO);

  // Packed here, as an open compressed file would be written once more on closing.
  const Bytes packed = flags.Has(FileFlag::kGzip) ? GzipCompressBuffer(AsBytes(contents)) : Bytes();
  // The bytes are packed already; with the flag left on, File would compress them a second time.
  flags.Clear(FileFlag::kGzip);
  File file(temporary, FileMode::kCreate, flags);
  // The order matters: the contents are synced before the rename puts them in place of the old
  // file. If any step fails, the rename is not reached or has not succeeded, and the temporary
  // file is removed.
  if (file.Write(packed.empty() ? AsBytes(contents) : packed) && file.Commit() && file.Close() &&
      StoreFor(flags).Rename(temporary, path)) {
    return true;
  }
  StoreFor(flags).Remove(temporary);
  return false;
}

bool CopyFile(std::string_view source, std::string_view destination) {
  // Read as stored, so a compressed file stays compressed in the copy.
  const std::optional<std::string> contents = ReadWholeFile(source, FileFlag::kAsStored);
  return contents && ReplaceFile(destination, *contents);
}

bool NetFileExists(std::string_view path) { return SiteFiles().Exists(path); }

// While ReadOnly is on, this and the two functions below return true without asking the store.
bool NetRemoveFile(std::string_view path) { return IsReadOnly() || SiteFiles().Remove(path); }

bool NetRenameFile(std::string_view from, std::string_view to) {
  return IsReadOnly() || SiteFiles().Rename(from, to);
}

bool NetMakeDir(std::string_view path) { return IsReadOnly() || SiteFiles().MakeFolder(path); }

// Only looks for a name and creates nothing, so a second call gives the same name until a file has
// been moved there.
std::string FreeSetAsideName(std::string_view path) {
  std::string kept = std::string(path) + ".bad";
  for (int copy = 2; NetFileExists(kept); ++copy) {
    kept = std::string(path) + "." + std::to_string(copy) + ".bad";
  }
  return kept;
}

std::vector<std::string> NetListDirectory(std::string_view pattern, Flags<EntryKind> kinds) {
  const std::string name_pattern = ExtractFileName(pattern);
  const bool has_folder = name_pattern.size() < pattern.size();
  // For "docs\*.txt" the prefix is "docs\" and the name pattern "*.txt". Without a folder it is
  // empty, and the current folder is listed.
  const std::string prefix = has_folder ? ExtractFolder(pattern) + "\\" : "";

  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : SiteFiles().List(has_folder ? prefix : ".")) {
    if (entry.name.starts_with('.')) continue;
    if (!kinds.Has(entry.is_folder ? EntryKind::kFolders : EntryKind::kFiles)) continue;
    // "*.*" means everything, names without a point too.
    if (name_pattern == "*.*" || MatchesPattern(entry.name, name_pattern)) {
      names.push_back(prefix + ToLower(entry.name));
    }
  }
  // Sorted after lower-casing, so the order depends neither on the case of the names nor on the
  // order in which the store lists them.
  std::ranges::sort(names);
  return names;
}
