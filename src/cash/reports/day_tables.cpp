/*
 * Loads a day's records into plain vectors of typed rows and finds the rows of one document in
 * them. The lookups use binary search on the process number and rely on the order in which the
 * tables deliver their rows, as nothing here sorts them.
 */
#include "cash/reports/day_tables.h"

#include <algorithm>

#include "cash/daily_records.h"
#include "tabledb/row_codec.h"

namespace {

// Missing records or a missing table give an empty vector, not an error.
template <typename Row>
std::vector<Row> RowsOf(const DailyRecords* records, std::string_view name) {
  std::vector<Row> rows;
  const tabela* table = records ? records->FindTable(name) : nullptr;
  if (table == nullptr) return rows;
  rows.reserve(static_cast<std::size_t>(table->size()));
  for (int index = 0; index < table->size(); ++index) {
    rows.push_back(FromRecord<Row>(table->GetRowAt(index)));
  }
  return rows;
}

// Needs rows in ascending process order. Among 4, 7, 7, 9, asking for 7 gives the middle two and
// asking for 5 an empty span.
template <typename Row>
std::span<const Row> ProcessRange(const std::vector<Row>& rows, int process) {
  const auto found = std::ranges::equal_range(rows, process, {}, &Row::process);
  return {found.begin(), found.end()};
}

}  // namespace

// The pointer leads into documents and is valid only while that vector is unchanged.
const DocumentHeaderRow* DayTables::FindDocument(int process) const {
  const std::span<const DocumentHeaderRow> found = ProcessRange(documents, process);
  return found.empty() ? nullptr : &found.front();
}

std::span<const DetailRow> DayTables::LinesOf(int process) const {
  return ProcessRange(lines, process);
}

std::span<const FooterRow> DayTables::PaymentsOf(int process) const {
  return ProcessRange(payments, process);
}

DayTables ReadDayTables(const DailyRecords* records, DayNumber day) {
  DayTables tables;
  tables.day = day;
  tables.documents = RowsOf<DocumentHeaderRow>(records, "files.data.fdocheader");
  tables.lines = RowsOf<DetailRow>(records, "files.data.fdocdetail");
  tables.payments = RowsOf<FooterRow>(records, "files.data.fdocfooter");
  tables.movements = RowsOf<CashierMovement>(records, "files.data.cashier");
  tables.sessions = RowsOf<SessionOperation>(records, "files.data.session");
  return tables;
}

DayTables ReadDayTables(DayNumber day) {
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(day);
  return ReadDayTables(records.get(), day);
}
