#include "interfaces/day_close_export.h"

#include <algorithm>
#include <array>

#include "cash/daily_records.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "interfaces/document_archive.h"
#include "interfaces/export_queries.h"
#include "screen/message_dialog.h"
#include "service/reservations/daily_reservations.h"
#include "shop/business_day.h"
#include "shop/day_close_participants.h"
#include "shop/external_modules.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kExportFolder = "files\\export";
constexpr std::string_view kModemFolder = "files\\modem";

struct MasterTable {
  tabela* table;
  std::string_view kind;
};

std::array<MasterTable, 6> MasterTables() {
  return {{{&gtrlmfam, "mfam"},
           {&gtrlmart, "mart"},
           {&gtrlmemp, "memp"},
           {&gtrlmcli, "mcli"},
           {&gtrlmarm, "marm"},
           {&gtrltprm, "tprm"}}};
}

// The table name of a file: "files\\export\\gtrlmart.002" is "files.export.gtrlmart_002".
std::string TableNameOfPath(std::string_view path) {
  std::string name(path);
  std::ranges::replace(name, '\\', '.');
  const std::size_t point = name.find_last_of('.');
  if (point != std::string::npos) name[point] = '_';
  return name;
}

bool SendsToTransferFolder() { return IsConfigOn("EXPRT8"); }

Flags<FileFlag> ArchiveFlags() {
  return ProgramSettings.GetInt("CompressExport") != 0 ? Flags<FileFlag>(FileFlag::kGzip)
                                                       : Flags<FileFlag>();
}

// The folders are taken as given by outside programs, but a new site may not have them yet.
void MakeFolders() {
  for (const std::string_view folder : {kExportFolder, kModemFolder}) {
    if (!NetFileExists(folder)) NetMakeDir(folder);
  }
}

// Writes until it is wholly written, or the question says stop.
bool WriteTable(const tabela& table, std::string_view path, Flags<FileFlag> flags,
                const RetryQuestion& retry) {
  MakeFolders();
  for (;;) {
    if (table.SaveTo(path, flags)) return true;
    LogMessage(LogClass::kFile, 1, Format("Day close: %s was not written", path));
    if (!retry || !retry(path)) return false;
  }
}

// The rows of the archive already there, with the table's rows added by key.
tabela ArchiveRows(const tabela& live, DayNumber day) {
  tabela rows(live.schema());
  {
    const tabela archived(ArchivedTableName(live, day, GetStoreNumber()), live);
    rows.SyncFrom(archived);
  }
  const bool keyed = !live.schema()->keys().empty();
  for (const RowView row : live) {
    if (!keyed && rows.FindByKeyRow(row)) continue;
    rows.Append(row);
  }
  return rows;
}

}  // namespace

bool AskRetryWriting(std::string_view path) {
  return AskConfirmation(TranslateText("Writing file: %s", path), "Retry", "Stop");
}

bool ExportDayArchives(const RetryQuestion& retry) {
  const DayNumber day = GetLogicDate();
  std::vector<tabela*> written;
  for (tabela* table : DictionaryTables()) {
    if (table->info().archive_letter == 0 || table->empty()) continue;
    const tabela rows = ArchiveRows(*table, day);
    if (!WriteTable(rows, DayArchivePath(*table, day, kExportFolder), ArchiveFlags(), retry)) {
      return false;
    }
    if (SendsToTransferFolder() &&
        !WriteTable(rows, DayArchivePath(*table, day, kModemFolder), ArchiveFlags(), retry)) {
      return false;
    }
    written.push_back(table);
  }
  // Only now that every archive is durable does the day start again with empty tables.
  Transaction transaction;
  for (tabela* table : written) {
    table->Clear();
    if (!table->SaveWholeFile()) return false;
  }
  return transaction.Commit();
}

bool ExportDayFiscalData(const RetryQuestion& retry) {
  Table<FiscalDataRow> used;
  for (const CashierMovement& movement : cashier) {
    if (movement.nif.empty()) continue;
    if (const auto row = fiscaldata.FindByKey(movement.nif)) {
      static_cast<void>(used.InsertOrUpdate(*row, ChangedField::kAsGiven));
    }
  }
  const std::string name = Format("n%s0.%03d", DateToYymmdd(GetLogicDate()), GetStoreNumber());
  // An empty table removes the file.
  if (!WriteTable(used, Format("%s\\%s", kExportFolder, name), ArchiveFlags(), retry)) return false;
  return !SendsToTransferFolder() ||
         WriteTable(used, Format("%s\\%s", kModemFolder, name), ArchiveFlags(), retry);
}

bool ExportChangedMasterRows(int n, const RetryQuestion& retry) {
  const MasterTable master = MasterTables().at(n - 1);
  tabela& table = *master.table;
  const int changed_field = table.FieldIndex("changed");
  if (changed_field == kNoField) return true;
  const std::string path =
      Format("%s\\gtrl%s.%03d", SendsToTransferFolder() ? kModemFolder : kExportFolder, master.kind,
             GetStoreNumber());

  tabela result(table.schema());
  {
    const tabela exported(TableNameOfPath(path), table);
    result.SyncFrom(exported);
  }
  std::vector<Record> changed;
  for (const RowView row : table) {
    if (row.Int(changed_field) == 0) continue;
    result.Append(row);
    changed.emplace_back(table.schema(), row);
  }
  if (changed.empty()) return true;
  if (!WriteTable(result, path, {}, retry)) return false;

  // The file holds them now, so the marks may go.
  Transaction transaction;
  for (Record& row : changed) {
    row.SetInt(changed_field, 0);
    if (!table.InsertOrUpdate(row, ChangedField::kAsGiven)) return false;
  }
  return transaction.Commit();
}

bool ExportChangedMasterData(const RetryQuestion& retry) {
  if (IsConfigOn("DELCCC")) {
    Transaction transaction;
    gtrlmcli.Clear();
    gtrltrct.Clear();
    if (!gtrlmcli.SaveWholeFile() || !gtrltrct.SaveWholeFile() || !transaction.Commit()) {
      return false;
    }
  }
  for (int n = 1; n <= 6; ++n) {
    if (IsConfigOn(Format("EXPRT%d", n)) && !ExportChangedMasterRows(n, retry)) return false;
  }
  ExportPrintedDocuments();
  ExportDailyReservations();
  ExternalModulesOnExport();
  ExportQueries();
  return ExportDayFiscalData(retry) && ExportDayArchives(retry);
}

namespace {

// Unattended, a file that cannot be written stops the close with a warning instead of a window.
RetryQuestion RetryFor(CloseMode mode) {
  if (mode == CloseMode::kManual) return AskRetryWriting;
  return [](std::string_view path) {
    QueueCloseRefusal(TranslateText("Writing file: %s", path));
    return false;
  };
}

const DayCloseParticipant kDayArchives{
    DayCloseStage::kArchive, "Day archives",
    [](const DayClose& close) { return ExportChangedMasterData(RetryFor(close.mode)); }};

}  // namespace
