/*
 * Reads a stored table's file into rows and writes changes back, line by line or as a whole. Load
 * parses the file and notes the offset of each key's line and of the blank ones; Plan turns a
 * change into an offset and bytes from that map, Apply writes them, and Sync makes them durable.
 * Plan alters the map before anything reaches the disk, so its results have to go to Apply in the
 * order planned. A failed Apply sets the stale mark, which only WriteWhole clears, rebuilding the
 * map as it does.
 */
#include "tabledb/table_file.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/compression.h"
#include "core/error_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/table_line.h"

namespace {

// The `+ 2` in the offset sums below is the length of this text, so the two must change together.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLargestTable = std::size_t{1} << 31;
constexpr int kDamagedLinesReported = 5;

// The gzip signature followed by the method byte for deflate.
bool IsGzip(std::string_view bytes) { return bytes.starts_with("\x1f\x8b\x08"); }

bool AllText(const Schema& schema) {
  return std::ranges::all_of(schema.fields(),
                             [](const FieldDef& f) { return f.kind() == ValueKind::kText; });
}

// With 8 damaged lines the operator gets five messages with line numbers and a sixth with the
// total.
void ReportDamagedLines(const std::string& path, const std::vector<int>& lines) {
  for (int i = 0; i < std::min<int>(std::ssize(lines), kDamagedLinesReported); ++i) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("Damaged line %d in the table file %s.", lines[i], path));
  }
  if (std::ssize(lines) > kDamagedLinesReported) {
    QueueErrorDialog(ErrorType::kDatabase, TranslateText("The table file %s has %d damaged lines.",
                                                         path, static_cast<int>(lines.size())));
  }
}

}  // namespace

TableFile::TableFile(std::string path, SchemaPtr schema)
    : path_(std::move(path)),
      schema_(std::move(schema)),
      line_width_(LineWidth(*schema_)),
      in_place_(!schema_->keys().empty() && !AllText(*schema_)) {}

namespace {

// The files that tables have open, so that two tables of one file share its lines.
std::map<std::string, std::weak_ptr<TableFile>>& OpenFiles() {
  // Allocated once and never destroyed, so a table that goes away during program exit can still
  // use it. The weak pointers leave ownership with the tables.
  static auto& files = *new std::map<std::string, std::weak_ptr<TableFile>>;
  return files;
}

}  // namespace

TableFile::Loaded TableFile::Load(const std::string& path, SchemaPtr schema) {
  // The lower-case key makes spellings of one path that differ only in case share an entry.
  std::weak_ptr<TableFile>& slot = OpenFiles()[ToLower(path)];
  std::shared_ptr<TableFile> file = slot.lock();
  // A second table of the same file, or a table that opens its file again, shares the lines.
  // What it knows of them comes from the file as it is now: the file may have been put back or
  // replaced since, and a handle from before would write where the file no longer is.
  const bool shared = file && file->schema_->HasLayoutOf(*schema);
  if (!shared) {
    // A live file with another layout only loses its slot here; the tables that hold it keep their
    // own object.
    file.reset(new TableFile(path, schema));
    slot = file;
  }
  file->handle_.reset();
  Loaded loaded{file, RowStore(schema)};

  // Read as stored, so that compression can be seen below and kept when the file is rewritten.
  std::optional<std::string> contents = ReadWholeFile(path, FileFlag::kAsStored);
  loaded.found = contents.has_value();
  if (!contents) {
    // A missing file is a sound, empty table; one that exists but cannot be read is not.
    loaded.sound = !NetFileExists(path);
    file->MapLines(loaded.rows);
    return loaded;
  }
  const bool gzip = IsGzip(*contents);
  if (gzip) {
    std::optional<Bytes> plain = GzipDecompress(AsBytes(*contents), kLargestTable);
    if (!plain) {
      QueueErrorDialog(ErrorType::kDatabase, TranslateText("Damaged table file %s.", path));
      loaded.sound = false;
      // The next save is then a whole one, compressed again, and it copies the damaged file aside
      // first.
      file->gzip_ = file->damaged_ = file->stale_ = true;
      return loaded;
    }
    contents = std::string(AsText(*plain));
  }

  const std::string_view text = *contents;
  const std::size_t width = schema->record_size();
  const int line_width = LineWidth(*schema);
  std::vector<char> records;
  records.reserve((text.size() / (line_width + 2) + 1) * width);
  std::vector<std::int64_t> offsets;
  std::vector<std::int64_t> blank_lines;
  std::vector<int> damaged;
  Record record(schema);
  int line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, newline - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto offset = static_cast<std::int64_t>(start);
    start = newline + 1;
    ++line_number;
    // A full-width line of spaces is the place of an erased row. A line of any other length goes
    // on to ParseTableLine, which refuses it.
    if (std::ssize(line) == line_width && line.find_first_not_of(' ') == line.npos) {
      blank_lines.push_back(offset);
      continue;
    }
    // Starting afresh matters: a line refused halfway leaves its first fields set, and
    // ParseTableLine skips fields of width zero.
    record = Record(schema);
    if (!ParseTableLine(line, record)) {
      damaged.push_back(line_number);
      continue;
    }
    records.insert(records.end(), record.view().bytes().begin(), record.view().bytes().end());
    offsets.push_back(offset);
  }
  // Counted before Assign, which may drop rows with a repeated key; the comparison below depends
  // on it.
  const std::size_t read = offsets.size();

  file->gzip_ = gzip;
  file->in_place_ = file->in_place_ && !gzip;
  file->end_ = static_cast<std::int64_t>(text.size());
  file->ends_without_line_end_ = !text.empty() && !text.ends_with('\n');
  file->blank_lines_ = std::move(blank_lines);
  file->damaged_ = !damaged.empty();
  file->line_of_key_.clear();
  if (file->in_place_) {
    file->line_of_key_.reserve(read);
    for (std::size_t i = 0; i < read; ++i) {
      // For a repeated key the later offset overwrites the earlier one, matching the row that
      // stands.
      file->line_of_key_[KeyBytes(RowView(*schema, records.data() + i * width))] = offsets[i];
    }
  }
  loaded.rows.Assign(std::move(records));
  // Two lines of one key: only the last stands, so the file must be written anew.
  if (static_cast<std::size_t>(loaded.rows.size()) != read) file->stale_ = true;
  if (!damaged.empty()) {
    ReportDamagedLines(path, damaged);
    loaded.sound = false;
  }
  return loaded;
}

// An erase and a later put may get the same offset, since the blank line freed last is taken
// first. Apply has to write them in that order.
LineWrite TableFile::Plan(LineChange change, RowView row, std::string_view line) {
  const std::string key = KeyBytes(row);
  const auto found = line_of_key_.find(key);
  if (change == LineChange::kErase) {
    // A key without a line has nothing to blank, which the offset -1 with no bytes tells.
    if (found == line_of_key_.end()) return {-1, {}};
    const std::int64_t offset = found->second;
    line_of_key_.erase(found);
    blank_lines_.push_back(offset);
    return {offset, std::string(line_width_, ' ') + std::string(kLineEnd)};
  }
  std::string bytes = std::string(line) + std::string(kLineEnd);
  if (found != line_of_key_.end()) return {found->second, std::move(bytes)};
  if (!blank_lines_.empty()) {
    const std::int64_t offset = blank_lines_.back();
    blank_lines_.pop_back();
    line_of_key_[key] = offset;
    return {offset, std::move(bytes)};
  }
  const std::int64_t write_at = end_;
  // The flag is cleared at once, so only the first appended row brings the missing line end.
  if (std::exchange(ends_without_line_end_, false)) bytes.insert(0, kLineEnd);
  // The row's own offset lies past a line end put in front. With end_ 100 and a width of 20, the
  // write of 24 bytes starts at 100, the row is mapped to 102 and end_ becomes 124.
  line_of_key_[key] = write_at + std::ssize(bytes) - std::ssize(line) - std::ssize(kLineEnd);
  end_ += std::ssize(bytes);
  return {write_at, std::move(bytes)};
}

// The handle stays open between calls until Load or WriteWhole drops it.
bool TableFile::Apply(const std::vector<LineWrite>& writes) {
  if (!handle_ || !handle_->is_open()) handle_.emplace(path_, FileMode::kUpdate);
  bool written = handle_->is_open();
  // In file order, so that lines side by side, such as new rows, go out in one write. Two writes
  // of one line keep their order.
  std::vector<const LineWrite*> ordered;
  for (const LineWrite& write : writes) ordered.push_back(&write);
  std::ranges::stable_sort(ordered, {}, &LineWrite::offset);
  for (const LineWrite* write_pointer : ordered) {
    const LineWrite& write = *write_pointer;
    if (!written) break;
    handle_->Seek(write.offset);
    written = handle_->Write(AsBytes(write.bytes));
  }
  written = written && handle_->Flush();
  dirty_ = true;
  // The file may now hold some of the writes while the map describes all of them, so line offsets
  // can't be relied on until a whole write.
  if (!written) stale_ = true;
  return written;
}

bool TableFile::Sync() {
  if (!dirty_) return true;
  if (!handle_ || !handle_->is_open()) handle_.emplace(path_, FileMode::kUpdate);
  // The dirty mark survives a failure, so the next Sync tries again.
  if (!handle_->is_open() || !handle_->Commit()) return false;
  dirty_ = false;
  return true;
}

bool TableFile::WriteWhole(const RowStore& rows) {
  // If the copy fails, the save stops before anything is touched, as the rename would destroy the
  // only copy of the damaged lines.
  if (damaged_ && NetFileExists(path_) && !CopyFile(path_, path_ + ".bad")) return false;
  // The next Apply has to open the new file rather than write through a handle to the replaced
  // one.
  handle_.reset();
  const std::string temporary = path_ + "~";
  bool written;
  {
    File file(temporary, FileMode::kCreate,
              gzip_ ? Flags<FileFlag>(FileFlag::kGzip) : Flags<FileFlag>());
    std::string lines;
    lines.reserve(rows.size() * (line_width_ + 2));
    for (int index = 0; index < rows.size(); ++index) {
      // Every row was checked when it was written into the table.
      lines += FormatTableLine(rows[index]).value_or(std::string(line_width_, ' '));
      lines += kLineEnd;
    }
    // Commit and Close come before the rename, so the name never passes to a file whose contents
    // are not yet durable.
    written = file.is_open() && file.Write(AsBytes(lines)) && file.Commit() && file.Close();
  }
  if (!written || !NetRenameFile(temporary, path_)) {
    NetRemoveFile(temporary);
    stale_ = true;
    return false;
  }
  damaged_ = false;
  stale_ = false;
  dirty_ = false;
  MapLines(rows);
  return true;
}

// Holds only for a file just written from these rows, or for no file and no rows: row i starts at
// i times the line length. With a width of 20, row 3 starts at 66.
void TableFile::MapLines(const RowStore& rows) {
  line_of_key_.clear();
  blank_lines_.clear();
  ends_without_line_end_ = false;
  end_ = static_cast<std::int64_t>(rows.size()) * (line_width_ + 2);
  if (!in_place_) return;
  line_of_key_.reserve(rows.size());
  for (int index = 0; index < rows.size(); ++index) {
    line_of_key_[KeyBytes(rows[index])] = static_cast<std::int64_t>(index) * (line_width_ + 2);
  }
}
