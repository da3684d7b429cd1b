/*
 * Loads the whole file into memory, then lets the callback parse it record by record until no
 * bytes remain.
 */
#include "tabledb/record_file.h"

#include <optional>
#include <string>

#include "core/file.h"
#include "core/log.h"

bool ReadRecordFile(std::string_view path, const std::function<bool(ByteReader&)>& read) {
  if (!NetFileExists(path)) return true;
  const std::optional<std::string> file = ReadWholeFile(path);
  if (!file) {
    LogMessage(LogClass::kFile, 1, "%s could not be read", std::string(path));
    return false;
  }
  ByteReader reader(AsBytes(*file));
  while (reader.remaining() > 0) {
    // When `read` returns true it must have consumed something, or the loop would never end.
    if (!read(reader)) {
      LogMessage(LogClass::kFile, 1, "%s is damaged at byte %d", std::string(path),
                 reader.position());
      return false;
    }
  }
  return true;
}
