/*
 * Moves the closed day out of the working tables: sales by sector and financial rows are merged
 * into history tables in the export folder, day files are written, and then the day's tables are
 * emptied. MorvenaCloseExport opens the transaction and runs ExportAndEmptyTheDay inside it. The
 * order matters, because both exports and the printed map need `fechofin` while it still has its
 * rows. Steps that can fail return false up to the caller, which then skips the commit.
 */
#include "cash/financial_close/close_export.h"

#include "cash/financial_close/financial_close_print.h"
#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/module_options.h"
#include "cash/financial_close/morvena_module.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/query/run_query.h"
#include "tabledb/table_file.h"
#include "tabledb/transaction.h"

namespace {

// Day, position and concept form the key, so a day has one row for each pair, with its number of
// transactions and their summed value.
struct SectorSalesRow {
  // clang-format off
  TABLE_FIELDS(SectorSalesRow,
    (int,    dia,      N(8).Key()),  // yyyymmdd
    (int,    pos,      N(6).Key()),  // The area, or the line's source.
    (int,    conceito, N(4).Key()),
    (int,    n_trans,  N(7)),
    (double, valor,    N(8, 2)))
  // clang-format on
};

struct ExportedCloseRow {
  // clang-format off
  TABLE_FIELDS(ExportedCloseRow,
    (int,    dia,    N(8).Key()),  // yyyymmdd
    (int,    codigo, N(6).Key()),
    (int,    nseq,   N(4).Key()),
    (int,    taxa,   N(3).Key()),
    (double, valor,  M(10, 2)),
    (double, valor2, M(10, 2)))
  // clang-format on
};

// Each line of operation type 1 is worth (base_price - offer - discount) * qnt, rounded. The inner
// grouping sums the lines by source and process, and the outer one counts those groups by source.
// A process with three lines of one source therefore counts once there, while a process with lines
// of two sources counts once in each.
constexpr std::string_view kSectorSalesBySource =
    "Group(Group(Select(AddRPNField(Select(Filter(fdocdetail,operation_type,=,1),process,"
    "product_code,qnt,base_price,offer,discount,source),total_mov,base_price,offer,SUB,discount,"
    "SUB,qnt,MUL,ROUNDMONEY),source,process,total_mov),GROUP,GROUP,SUM),GROUP,COUNT,SUM)";

// The table file there, read as a table of its own: a missing file is an empty table.
template <typename Row>
Table<Row> ReadExportTable(const std::string& path) {
  Table<Row> table;
  const TableFile::Loaded loaded = TableFile::Load(path, table.schema());
  for (int index = 0; index < loaded.rows.size(); ++index) table.Append(loaded.rows[index]);
  return table;
}

// Written whole with the open transaction.
bool WriteExportTable(const tabela& table, const std::string& path) {
  const std::optional<std::string> text = table.FileText(path);
  // A table that yields no text fails the export before anything is recorded for that path.
  if (!text) return false;
  if (!NetFileExists(ExportFolder())) NetMakeDir(ExportFolder());
  const ByteSpan bytes = AsBytes(*text);
  return RecordJournalChange({.path = path, .data = Bytes(bytes.begin(), bytes.end())});
}

// Cancelled documents are left out, and so are types 0, 4, 7 and those above 18.
bool IsCountedDocument(const DocumentHeaderRow& header) {
  const int type = header.doc_type;
  return !header.canceled &&
         ((type >= 1 && type <= 3) || type == 5 || type == 6 || (type >= 8 && type <= 18));
}

void AddSectorSalesRow(Table<SectorSalesRow>& table, int day, int pos, int conceito,
                       double amount) {
  SectorSalesRow row = table.FindByKey(day, pos, conceito)
                           .value_or(SectorSalesRow{.dia = day, .pos = pos, .conceito = conceito});
  ++row.n_trans;
  // The amount is rounded before it is added, so the total is a sum of rounded documents and not a
  // rounded sum.
  row.valor += RoundMoneyAmount(amount);
  table.Append(ToRecord(row));
}

std::string DayFilePath(std::string_view folder, char letter) {
  // The name is the letter, the logic date, a 0 and the store number as a three-digit extension:
  // store 2 ends in ".002".
  return Format("%s\\%c%s0.%03d", folder, letter, DateToYymmdd(GetLogicDate()), GetStoreNumber());
}

// The day file, and its copy for the transfer folder where the site asks for one.
bool WriteDayFile(const tabela& table, char letter) {
  // Ahead of the day's archives, which make the folder too.
  if (!NetFileExists("files\\export")) NetMakeDir("files\\export");
  if (!table.SaveTo(DayFilePath("files\\export", letter))) return false;
  if (!IsConfigOn("EXPRT8")) return true;
  if (!NetFileExists("files\\modem")) NetMakeDir("files\\modem");
  return table.SaveTo(DayFilePath("files\\modem", letter));
}

bool ExportFinancialCloseTable() {
  // The day comes from the first row, so `fechofin` must not be empty here; ExportAndEmptyTheDay
  // returns earlier when it is.
  const int today = DayNumberToYyyymmdd(fechofin.GetRowCopyAt(0).dia);
  // The days are subtracted from the day number before the conversion, as yyyymmdd numbers cannot
  // be subtracted across the end of a month.
  const int oldest =
      DayNumberToYyyymmdd(fechofin.GetRowCopyAt(0).dia - MorvenaSettings.GetInt("DIAS_EXPORTADOS"));
  const std::string path = ExportedFinancialClosePath();
  Table<ExportedCloseRow> exported = ReadExportTable<ExportedCloseRow>(path);
  for (const ExportedCloseRow& row : exported.Rows()) {
    // The limit itself goes too: with DIAS_EXPORTADOS at 3, the row of three days ago is erased,
    // and today with the two days before it remain. Today's earlier rows are erased so that a
    // repeated export does not double them.
    if (row.dia <= oldest || row.dia == today) exported.Erase(row);
  }
  for (const FinancialCloseRow& row : fechofin) {
    // A row is left out just when both of its values count as zero; one with only `valor2` is
    // still exported.
    if (!IsNonZeroAmount(row.valor) && !IsNonZeroAmount(row.valor2)) continue;
    exported.Append(ToRecord(ExportedCloseRow{.dia = DayNumberToYyyymmdd(row.dia),
                                              .codigo = row.codigo,
                                              .nseq = row.nseq,
                                              .taxa = row.taxa,
                                              .valor = row.valor,
                                              .valor2 = row.valor2}));
  }
  return WriteExportTable(exported, path);
}

bool ExportAndEmptyTheDay() {
  if (!ExportSalesBySector()) return false;
  // Without financial rows the map is printed and the day counts as done; the balances and the
  // envelope log are left as they are.
  if (fechofin.empty()) {
    PrintFinancialData();
    return true;
  }
  PrintFinancialData();
  // The carried balances are dropped only after the print, and only where the site's setting asks
  // for it.
  if (MorvenaSettings.GetInt("CLEAR_BALANCE") != 0) {
    fcbalance.Clear();
    if (!fcbalance.SaveWholeFile()) return false;
  }
  if (!ExportFinancialCloseTable() || !WriteDayFile(fechofin, 'i')) return false;
  // Emptied after the history table and the day file have been written from it; clearing earlier
  // would export nothing.
  fechofin.Clear();
  if (!fechofin.SaveWholeFile()) return false;
  if (KeepsEnvelopes() && !WriteDayFile(gtrlenvo, 'e')) return false;
  // The envelope log is emptied even where no envelopes are kept and no 'e' file was written.
  gtrlenvo.Clear();
  return gtrlenvo.SaveWholeFile();
}

}  // namespace

std::string SectorSalesPath() {
  return Format("%s\\vndsct.%03d", ExportFolder(), GetStoreNumber());
}

std::string ExportedFinancialClosePath() {
  return Format("%s\\fechofin.%03d", ExportFolder(), GetStoreNumber());
}

bool ExportSalesBySector() {
  // Nothing to export is a success, so that the rest of the close goes on. The check also protects
  // the read of the first `fechofin` row below.
  if (fdocheader.empty() || fechofin.empty()) return true;
  const DayNumber first = fechofin.GetRowCopyAt(0).dia;
  const int day = DayNumberToYyyymmdd(first);
  const int oldest = DayNumberToYyyymmdd(first - MorvenaSettings.GetInt("DIAS_EXPORTADOS"));
  const std::string path = SectorSalesPath();
  Table<SectorSalesRow> sales = ReadExportTable<SectorSalesRow>(path);
  // The day's own rows go too, so that exporting it again replaces them.
  for (const SectorSalesRow& row : sales.Rows()) {
    if (row.dia <= oldest || row.dia == day) sales.Erase(row);
  }
  // The setting chooses what a sector is: the source of each sale line, or else the `local` of
  // each document's header. In both cases the same number fills `pos` and `conceito`.
  if (MorvenaSettings.GetInt("SECTOR_ORIGEM") != 0) {
    const QueryResult result = RunQuery(kSectorSalesBySource);
    if (!result) return false;
    const tabela& groups = *result;
    const int source = groups.FieldIndex("source");
    const int count = groups.FieldIndex("process");
    const int total = groups.FieldIndex("total_mov");
    // The columns are found by name in the result, and a negative index means that one is not
    // there.
    if (source < 0 || count < 0 || total < 0) return false;
    for (const RowView row : groups) {
      const int pos = static_cast<int>(row.Int(source));
      sales.Append(ToRecord(SectorSalesRow{.dia = day,
                                           .pos = pos,
                                           .conceito = pos,
                                           .n_trans = static_cast<int>(row.Int(count)),
                                           .valor = row.Double(total)}));
    }
  } else {
    for (const DocumentHeaderRow& header : fdocheader) {
      if (IsCountedDocument(header)) {
        AddSectorSalesRow(sales, day, header.local, header.local, header.total);
      }
    }
  }
  return WriteExportTable(sales, path);
}

// Everything or nothing: the export tables, the emptied day and the printed map are stored by one
// transaction, so that a failure leaves the day to be exported again as it was.
void MorvenaCloseExport() {
  Transaction transaction;
  // The commit is reached only when all steps succeeded. A failure is just logged, as the function
  // returns nothing to its caller.
  if (!ExportAndEmptyTheDay() || !transaction.Commit()) {
    LogMessage(LogClass::kFlow, 1, "The financial close's export was not stored");
  }
}
