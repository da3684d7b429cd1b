/*
 * Writes a transfer or cancellation into the auxiliary tables as one header row and its numbered
 * detail rows, then saves both tables. A failure at one row does not stop the rest: it is
 * remembered, logged once at the end and returned as false, and the rows already put in are not
 * taken back.
 */
#include "service/production/request_history.h"

#include "core/format.h"
#include "core/log.h"
#include "printing/current_date_time.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr std::size_t kMostReasonCharacters = 143;

// The reason on one line: a line break becomes a blank.
std::string OneLine(std::string_view reason) {
  std::string line;
  for (std::size_t at = 0; at < reason.size() && line.size() < kMostReasonCharacters; ++at) {
    const char c = reason[at];
    // Dropping the CR of a CR LF pair makes the pair one blank, not two.
    if (c == '\r' && at + 1 < reason.size() && reason[at + 1] == '\n') continue;
    line += c == '\n' || c == '\r' ? ' ' : c;
  }
  return line;
}

}  // namespace

bool RecordRequestHistory(const Mesa& table, int doc_type, int employee, int origin,
                          const ListaDetalhe& lines, const Mesa* second_table,
                          std::string_view reason) {
  RefreshCurrentDateTime();
  const CurrentDateTime& now = CurrentDate();
  // One more than the last row's id, which relies on the rows standing in id order: after 41 comes
  // 42.
  const int id =
      auxdocheader.size() == 0 ? 1 : auxdocheader.GetRowCopyAt(auxdocheader.size() - 1).id + 1;
  const AuxDocHeaderRow header{
      .id = id,
      .shift = table.opening.shift,
      .source = origin,
      .local_src = table.area(),
      .table_src_id = table.number(),
      .local_dest = second_table ? second_table->area() : 0,
      .table_dest_id = second_table ? second_table->number() : 0,
      .emp = employee,
      .doc_type = static_cast<AuxDocType>(doc_type),
      .reason = OneLine(reason),
      .doc_date = now.business_date,
      .hour = Format("%02d:%02d", now.date_time.hour, now.date_time.minute),
  };
  bool stored = auxdocheader.InsertOrUpdate(header);
  // Counts on through all the lines, so that no two rows of a document share a number.
  int sequence = 0;
  for (const LinhaDetalhe& line : lines.lines) {
    line.ForEachPart([&](const LineData& part) {
      // The insert stands before the &&, so that it runs even after an earlier failure; the two
      // saves below are written the same way.
      stored = auxdocmov.InsertOrUpdate({.doc_id = id,
                                         .seq_number = ++sequence,
                                         .promotion = part.promotion,
                                         .product_code = part.product_code,
                                         .qnt = part.qnt,
                                         .base_price = part.base_price,
                                         .discount = part.discount,
                                         .offer = part.offer}) &&
               stored;
    });
  }
  stored = auxdocheader.Save() && stored;
  stored = auxdocmov.Save() && stored;
  if (!stored) LogMessage(LogClass::kData, 1, "The auxiliary document %d was not stored", id);
  return stored;
}
