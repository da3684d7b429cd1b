#pragma once

// Where each row of a stored table lies in its file, so that a change rewrites only its own line.
// An erased row leaves a blank line, which a later row takes. A table without a key, with only text
// fields, or kept compressed, is always written whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/file.h"
#include "tabledb/row_store.h"

struct LineWrite {
  std::int64_t offset = 0;
  std::string bytes;
};

enum class LineChange { kPut = 1, kErase = 2 };

class TableFile {
 public:
  struct Loaded {
    std::shared_ptr<TableFile> file;
    RowStore rows;
    bool found = false;
    bool sound = true;  // False when it could not be read, or has damaged lines.
  };

  // Reads the file. The damaged lines are reported with their numbers and left where they are.
  static Loaded Load(const std::string& path, SchemaPtr schema);

  const std::string& path() const { return path_; }
  bool writes_in_place() const { return in_place_ && !stale_; }

  // Chooses the lines that the changes take. The writes must then be made, or the file is marked
  // to be written whole next time.
  LineWrite Plan(LineChange change, RowView row, std::string_view line);
  // Not yet durable: see Sync.
  [[nodiscard]] bool Apply(const std::vector<LineWrite>& writes);
  [[nodiscard]] bool Sync();
  bool needs_sync() const { return dirty_; }
  // Forgets the lines; the next save writes the whole file.
  void MarkStale() { stale_ = true; }

  // Through the name with "~", renamed over the file once durable. A damaged file is first kept
  // beside it with ".bad" appended.
  [[nodiscard]] bool WriteWhole(const RowStore& rows);

 private:
  TableFile(std::string path, SchemaPtr schema);
  void MapLines(const RowStore& rows);

  std::string path_;
  SchemaPtr schema_;
  int line_width_ = 0;
  bool in_place_ = false;
  bool gzip_ = false;
  bool damaged_ = false;
  bool stale_ = false;
  bool dirty_ = false;
  bool ends_without_line_end_ = false;
  std::unordered_map<std::string, std::int64_t> line_of_key_;
  std::vector<std::int64_t> blank_lines_;
  std::int64_t end_ = 0;
  std::optional<File> handle_;
};
