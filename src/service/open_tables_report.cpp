/*
 * Walks the tables once, prints a row for each open one that passes the filters and sums the same
 * tables for the closing total. The header is set before the rows, and the table is ended before
 * the total so that it prints as a plain line.
 */
#include "service/open_tables_report.h"

#include <algorithm>
#include <optional>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/people.h"

namespace {

std::string OpenerName(int employee) {
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  return row ? row->internal_name : TranslateText("Invalid");
}

std::string OpenRow(const Mesa& table, Seconds now) {
  // An opening time later than now counts as zero instead of giving a negative duration.
  const Seconds open_for = std::max<Seconds>(now - table.state.opened_at, 0);
  // The widths 10 + 13 + 1 + 5 + 11 make up the 40 columns of the headings. A table open for 7500
  // seconds shows 02:05.
  return Format("%-10.10s%-13s %02d:%02d%11.11s", table.DisplayName(),
                OpenerName(table.opening.opening_emp), open_for / kSecondsPerHour,
                open_for % kSecondsPerHour / kSecondsPerMinute, FormatMoney(table.total()));
}

}  // namespace

void PrintOpenTablesReport(int employee, int printer) {
  // An empty result, whether for 999 or for an unknown code, switches the employee filter off
  // below.
  const std::optional<EmployeeRow> chosen =
      employee == kAllEmployees ? std::nullopt : gtrlmemp.FindByKey(employee);
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(chosen ? TranslateText("Tables of %s\aLEN 40", chosen->internal_name)
                            : TranslateText("Open Tables\aLEN 40"));
  job.AddCode(PrintJobCode::kLineFeed);
  job.SetTableHeader(TranslateText("Tbl  Employee      Time            Value\aLEN 40"));
  // The time is taken once, so every row is measured against the same moment.
  const Seconds now = Now();
  double total = 0;
  ForEachMesa([&](Mesa& table) {
    if (!table.is_open() || table.self_consumption) return;
    if (chosen && table.opening.opening_emp != chosen->code) return;
    job.AddTableRow(OpenRow(table, now));
    total += table.total();
  });
  job.EndTable();
  job.AddLine(TranslateText("TOTAL %34s\aLEN 40", FormatMoney(total)));
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer == -1 ? GetSystemPrinter() : printer, nullptr);
}
