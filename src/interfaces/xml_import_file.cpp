#include "interfaces/xml_import_file.h"

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/sml.h"

int ImportXmlFile(const std::string& path) {
  SMLnode document;
  if (!document.LoadFile(path, SmlErrors::kReport)) {
    const std::string kept = path + ".bad";
    if (NetFileExists(kept)) NetRemoveFile(kept);
    if (!NetRenameFile(path, kept)) NetRemoveFile(path);
    LogMessage(LogClass::kFile, 1, Format("Unreadable import file kept as %s", kept));
    return 0;
  }
  NetRemoveFile(path);
  return document.ChildCount() > 0 ? ImportDataPacket(document) : 0;
}
