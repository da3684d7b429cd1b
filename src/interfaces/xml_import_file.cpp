#include "interfaces/xml_import_file.h"

#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/sml.h"
#include "core/translation.h"
#include "interfaces/data_packet_import.h"

namespace {

// Puts the file where the import does not look for it, in place of an earlier one of that name.
bool SetAside(const std::string& path, const std::string& kept) {
  if (NetFileExists(kept)) NetRemoveFile(kept);
  return NetRenameFile(path, kept);
}

}  // namespace

int ImportXmlFile(const std::string& path) {
  const std::string kept = path + ".bad";
  SMLnode document;
  if (!document.LoadFile(path, SmlErrors::kReport)) {
    if (!SetAside(path, kept)) NetRemoveFile(path);
    LogMessage(LogClass::kFile, 1, Format("Unreadable import file kept as %s", kept));
    return 0;
  }
  // Set aside before any table is written, so that a packet is never imported twice, whatever
  // stops the import; it goes once every table was taken.
  if (!SetAside(path, kept) && !NetRemoveFile(path)) {
    LogMessage(LogClass::kFile, 1, Format("The import file %s could not be taken", path));
    return 0;
  }
  if (document.ChildCount() == 0) {
    NetRemoveFile(kept);
    return 0;
  }
  const DataPacketImport imported = ImportDataPacketTables(document);
  if (imported.ok) {
    NetRemoveFile(kept);
    return 0;
  }
  if (!imported.refused_table.empty()) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("The table %s of the import file %s was refused; the file is "
                                   "kept as %s",
                                   imported.refused_table, path, kept));
  }
  return -1;
}
