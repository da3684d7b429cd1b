#pragma once

// The data packets that a back office or another site drops into files\import: a root
// "datapacket" or "dataset" holding one signed XML table document per table, and optionally a
// "tableactions" table that says how and where each is written. Each table is written in one
// transaction, and a packet is taken exactly once whatever stops the program (see
// interfaces/xml_import_file.h): the tables that were in before a stop are not written again,
// and the next pass goes on with the others.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tabledb/query/write_result.h"
#include "tabledb/transaction.h"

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

// What a packet came to. `refused_table` names the table that stopped it, when one did;
// `not_stored` says that the disk did not take that table, so that the packet goes on later.
struct DataPacketImport {
  bool ok = false;
  std::string refused_table;
  bool not_stored = false;
};

// How far a packet's import has come: the number of its table elements, in the order of the
// import, that are in. `record` gives the write that says so, which goes into the transaction of
// each table's rows.
struct PacketProgress {
  int tables_in = 0;
  std::function<FileWrite(int tables_in)> record;
};

// Writes the tables of the packet that are not in yet, in the import order, and stops at the first
// one that is refused; those before it stay written.
DataPacketImport ImportDataPacketTables(SMLnode& root, const PacketProgress& progress = {});

enum class TableImport {
  kWritten,    // Or passed over: a special table sent in a mode that it does not take, or a target
               // that the site does not have, as partners' packets hold such tables.
  kRefused,    // The target refused its rows; nothing of it was written.
  kNotStored,  // The disk did not take it, and the operator was told; nothing of it was written.
};

// Writes one table of a packet into the target in that mode, in one transaction.
[[nodiscard]] TableImport ImportTable(tabela& table, TableAction mode, std::string_view target);
[[nodiscard]] TableImport ImportSpecialTable(const tabela& table, SpecialImportTable special);
