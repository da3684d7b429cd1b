#pragma once

// The data packets that a back office or another site drops into files\import: a root
// "datapacket" or "dataset" holding one signed XML table document per table, and optionally a
// "tableactions" table that says how and where each is written. A packet is taken at most once: it
// is set aside as "<name>.bad" before its tables are written, and removed once all were.

#include <optional>
#include <string>
#include <string_view>

#include "tabledb/query/write_result.h"

class SMLnode;
class tabela;

// The tables that are converted on their way in rather than written as they come.
enum class SpecialImportTable {
  kTableName = 0,
  kLocal = 1,
  kLocalSetting = 2,
  kFastPage = 3,
  kAutoProduct = 4,
  kExclusion = 5,
  kHappyHourProduct = 6,
  kParam = 7,
};

// "TABLENAME", "LOCAL" ... without regard to case.
std::optional<SpecialImportTable> SpecialImportTableOf(std::string_view name);

// On the file holder: import.NNN, then every *.NNN of files\import by name, NNN the store number.
void ImportPendingFiles();
// The tick clock at the end of the last ImportPendingFiles; the automatic imports count from it.
std::optional<long long> LastImportTicks();

// What a packet came to. `refused_table` names the table that stopped it, when one did.
struct DataPacketImport {
  bool ok = false;
  std::string refused_table;
};
DataPacketImport ImportDataPacketTables(SMLnode& root);

// Writes one table of a packet into the target in that mode.
void ImportTable(tabela& table, TableAction mode, std::string_view target);
void ImportSpecialTable(const tabela& table, SpecialImportTable special);
