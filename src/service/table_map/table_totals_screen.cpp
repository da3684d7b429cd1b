/*
 * Adds up the money, people and counts of the open tables and of the received documents, for one
 * area or for the whole site, and presents them on paper or in a window. Both outputs take their
 * figures from ComputeTableTotals, which scans the tables, the document headers and the detail
 * rows anew on each call and keeps nothing in between. The report calls it once for each printed
 * area and once more for the site, while the window calls it once and can start the report.
 */
#include <set>

#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "screen/widgets.h"
#include "service/lines/line_data.h"
#include "service/table_map_screen.h"
#include "service/tables/mesa.h"
#include "shop/document_types.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/site.h"

TableTotals ComputeTableTotals(int area) {
  TableTotals totals;
  ForEachMesa([&](Mesa& table) {
    if (!table.is_open() || table.self_consumption) return;
    if (area != 0 && table.area() != area) return;
    totals.people_on_hold += table.opening.persons;
    totals.tables_on_hold += 1;
    totals.on_hold_without_tax += table.lines.ValueWithoutTaxTotal();
    totals.on_hold_with_tax += table.total();
  });
  // Detail rows are matched to an area only through their process number, so the headers have to
  // be read before the details. For area 0 the set stays empty and is not consulted.
  std::set<int> processes_of_area;
  for (const DocumentHeaderRow& header : fdocheader) {
    if (area != 0 && header.local == area) processes_of_area.insert(header.process);
    if (header.canceled || !IsReceivedDocumentType(header.doc_type)) continue;
    if (area != 0 && header.local != area) continue;
    totals.people_of_receipts += header.persons;
    totals.receipts += 1;
  }
  for (const DetailRow& row : fdocdetail) {
    if (!IsSaleOperation(row.operation_type)) continue;
    if (area != 0 && !processes_of_area.contains(row.process)) continue;
    // A temporary line lets NetValueOf value a stored row; these five fields are filled and the
    // others keep their defaults.
    LineData line;
    line.qnt = row.qnt;
    line.base_price = row.base_price;
    line.discount = row.discount;
    line.offer = row.offer;
    line.tax = row.tax;
    const double net = NetValueOf(line);
    totals.receipts_with_tax += net;
    // As the receipts print their bases, so that the sums are theirs to the cent.
    totals.receipts_without_tax += net - IncludedTaxOf(net, row.tax);
  }
  return totals;
}

void PrintTotalsSection(PrintJob& job, const std::string& title, const TableTotals& totals) {
  job.AddDoubleLine(title);
  // The heading is cut to the width of the rows, 13 + 3 * 9 = 40 characters, which drops whatever
  // follows in the text. Its columns end at 22, 31 and 40, as the numbers below do, and a
  // translation has to keep those positions.
  job.SetTableHeader(
      TranslateText("               receipt  on hold    total\aLEN40").substr(0, 40));
  const auto counts = [&](const char* caption, int receipts, int on_hold) {
    job.AddTableRow(
        Format("%-13s%9d%9d%9d", TranslateText(caption), receipts, on_hold, receipts + on_hold));
  };
  const auto money = [&](const char* caption, double receipts, double on_hold) {
    job.AddTableRow(Format("%-13s%9s%9s%9s", TranslateText(caption), FormatMoney(receipts),
                           FormatMoney(on_hold), FormatMoney(receipts + on_hold)));
  };
  counts("Tables\achair", totals.receipts, totals.tables_on_hold);
  counts("Clients", totals.people_of_receipts, totals.people_on_hold);
  money("Total w\\oVAT", totals.receipts_without_tax, totals.on_hold_without_tax);
  money("Total w\\VAT", totals.receipts_with_tax, totals.on_hold_with_tax);
  job.EndTable();
  job.AddCode(PrintJobCode::kLineFeed);
}

void PrintTotalsReport() {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (const AreaRow& area : gtrltloc) {
    if (area.mloc_autf.Has(AreaOption::kSelfConsumptionArea)) continue;
    PrintTotalsSection(job, area.description, ComputeTableTotals(area.code));
  }
  job.AddCode(PrintJobCode::kLineFeed);
  // Computed with area 0 instead of summed from the sections above, so it is not limited to the
  // areas that were printed.
  PrintTotalsSection(job, TranslateText("TOTALS"), ComputeTableTotals(0));
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(GetSystemPrinter(), nullptr);
}

void TableTotalsWindow() {
  constexpr CommandCode kPrint = 1;
  const TableTotals totals = ComputeTableTotals(0);
  Window window({8, 10, 48, 28}, "Totals");
  const char* columns[] = {"Receipt", "On hold", "Total"};
  for (int column = 0; column < 3; ++column) {
    window.Add<Texto>(
        CellPoint{17 + 10 * column, 1}, columns[column],
        TextoOptions{.font = FontSize::kNormal, .width = 9, .justify = Justify::kRight});
  }
  int row = 4;
  // Each call moves the row on by 4, so the four calls below land on rows 4, 8, 12 and 16, and
  // their order is the order on the screen.
  const auto line = [&](const char* caption, const std::string& receipts,
                        const std::string& on_hold, const std::string& sum) {
    window.Add<Texto>(CellPoint{1, row}, caption,
                      TextoOptions{.font = FontSize::kNormal, .width = 15});
    const std::string values[] = {receipts, on_hold, sum};
    for (int column = 0; column < 3; ++column) {
      window.Add<Texto>(
          CellPoint{17 + 10 * column, row}, values[column],
          TextoOptions{.font = FontSize::kNormal, .width = 9, .justify = Justify::kRight});
    }
    row += 4;
  };
  const auto count = [](int value) { return std::to_string(value); };
  line("Tables\achair", count(totals.receipts), count(totals.tables_on_hold),
       count(totals.receipts + totals.tables_on_hold));
  line("Clients", count(totals.people_of_receipts), count(totals.people_on_hold),
       count(totals.people_of_receipts + totals.people_on_hold));
  line("Total w\\oVAT", FormatMoney(totals.receipts_without_tax),
       FormatMoney(totals.on_hold_without_tax),
       FormatMoney(totals.receipts_without_tax + totals.on_hold_without_tax));
  line("Total w\\VAT", FormatMoney(totals.receipts_with_tax), FormatMoney(totals.on_hold_with_tax),
       FormatMoney(totals.receipts_with_tax + totals.on_hold_with_tax));
  window.Add<Botao>(CellRect{36, 21, 11, 6}, "Print", kPrint, ButtonFace{Icon::kPrint});
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // Printing does not end the loop and leaves the shown figures as they were, even when the
    // report has counted newer ones.
    if (pressed == kPrint) PrintTotalsReport();
    // The absence of a command is not enough to leave; an exit must have been requested too.
    if (pressed == kNoCommand && ExitRequested()) break;
  }
  ClearEscape();
}
