#include "interfaces/xml_import_file.h"

#include <charconv>
#include <optional>
#include <set>
#include <vector>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/sml.h"
#include "core/text.h"
#include "core/translation.h"
#include "interfaces/data_packet_import.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kWorkingSuffix = ".run";

FileWrite ProgressRecord(std::string_view working, int tables_in) {
  const std::string text = Format("%s\n%d\n", working, tables_in);
  const ByteSpan bytes = AsBytes(text);
  return {.path = std::string(kImportProgressPath), .data = Bytes(bytes.begin(), bytes.end())};
}

// The packets of the pattern's files under way.
std::vector<std::string> UnderWay(std::string_view pattern) {
  return NetListDirectory(std::string(pattern) + std::string(kWorkingSuffix));
}

// How many tables of the packet under that working name are in; none when the record speaks of
// another packet.
std::optional<int> TablesIn(std::string_view working) {
  const std::vector<std::string> lines =
      SplitLines(ReadAcknowledgedFile(kImportProgressPath).value_or(""));
  if (lines.size() < 2 || !EqualsIgnoringCase(lines[0], working)) return std::nullopt;
  int tables_in = 0;
  const std::string& count = lines[1];
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), tables_in);
  if (error != std::errc() || end != count.data() + count.size() || tables_in < 0) {
    return std::nullopt;
  }
  return tables_in;
}

// The files that could not be renamed, so that the operator hears of each once a run.
std::set<std::string>& StuckFiles() {
  static std::set<std::string> stuck;
  return stuck;
}

void TellStuck(const std::string& path) {
  LogMessage(LogClass::kFile, 1, "The import file %s could not be set aside and was not imported",
             path);
  if (StuckFiles().insert(ToLower(path)).second) {
    QueueErrorDialog(ErrorType::kFile,
                     TranslateText("The import file %s could not be set aside; it was left where "
                                   "it is and not imported.",
                                   path));
  }
}

// Renames the file `current`, which came in as `path`, to a free ".bad" name beside it; the name
// it is kept under.
std::string SetAside(const std::string& path, const std::string& current) {
  const std::string kept = FreeSetAsideName(path);
  if (NetRenameFile(current, kept)) {
    StuckFiles().erase(ToLower(current));
    return kept;
  }
  TellStuck(current);
  return current;
}

// Writes the tables of the packet, now at `working`, that are not in; removes it once all are.
int TakePacket(SMLnode& document, const std::string& path, const std::string& working,
               int tables_in) {
  const DataPacketImport imported = ImportDataPacketTables(
      document,
      {.tables_in = tables_in, .record = [&](int in) { return ProgressRecord(working, in); }});
  if (imported.ok) {
    if (!NetRemoveFile(working)) {
      LogMessage(LogClass::kFile, 1, "The imported file %s could not be removed", working);
    }
    return 0;
  }
  if (imported.not_stored) {
    // The disk did not take a table, and the operator has heard of that: the packet stays under
    // way, and a later pass goes on with it.
    LogMessage(LogClass::kFile, 1, "The table %s of the import file %s waits for the disk",
               imported.refused_table, path);
    return -1;
  }
  const std::string kept = SetAside(path, working);
  if (!imported.refused_table.empty()) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("The table %s of the import file %s was refused; the file is "
                                   "kept as %s",
                                   imported.refused_table, path, kept));
  }
  return -1;
}

}  // namespace

int ImportXmlFile(const std::string& path) {
  SMLnode document;
  if (!document.LoadFile(path, SmlErrors::kReport)) {
    const std::string kept = SetAside(path, path);
    if (kept != path) LogMessage(LogClass::kFile, 1, "Unreadable import file kept as %s", kept);
    return 0;
  }
  if (document.ChildCount() == 0) {
    NetRemoveFile(path);
    return 0;
  }
  // The record is cleared before the packet takes the working name, so that it never counts the
  // tables of an earlier packet of that name.
  const std::string working = path + std::string(kWorkingSuffix);
  if (!RecordJournalChange(ProgressRecord(working, 0)) || !NetRenameFile(path, working)) {
    TellStuck(path);
    return 0;
  }
  StuckFiles().erase(ToLower(path));
  return TakePacket(document, path, working, 0);
}

bool AnImportIsUnderWay(std::string_view pattern) { return !UnderWay(pattern).empty(); }

bool FinishInterruptedImports(std::string_view pattern) {
  bool finished = true;
  for (const std::string& working : UnderWay(pattern)) {
    const std::string path = working.substr(0, working.size() - kWorkingSuffix.size());
    LogMessage(LogClass::kDebug, 1, "Going on with the import of file '%s'", path);
    SMLnode document;
    const std::optional<int> tables_in = TablesIn(working);
    if (!document.LoadFile(working, SmlErrors::kReport) || !tables_in) {
      // Without its record nobody knows which of its tables are in: it is kept for the operator.
      const std::string kept = SetAside(path, working);
      QueueErrorDialog(ErrorType::kFile,
                       TranslateText("The import of file %s was stopped and cannot go on; the "
                                     "file is kept as %s",
                                     path, kept));
    } else {
      static_cast<void>(TakePacket(document, path, working, *tables_in));
    }
    finished = !NetFileExists(working) && finished;
  }
  return finished;
}
