/*
 * Gathers the reservations and use of the daily products into an overview, and prints that
 * overview and a list of clients with unused reservations. The overview is built once and then
 * passed to the heads and the report, so both work from the same days and figures. The client list
 * does not use it: it runs its own query for the current business date and the meal it is given.
 * Both reports open with the same heading and end through Send.
 */
#include "backoffice/catalogue/reservation_overview.h"

#include <cmath>

#include "cash/product_sales.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "service/reservations/meal_reservations.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/query/run_query.h"

namespace {

// Gives day, month and year with leading zeros, such as 05/03/2020. The text is printed and also
// goes into the date filter of the client query, so a new format here would change what that query
// compares.
std::string DayText(DayNumber day) {
  const PackedDate date = DayNumberToDate(day);
  return Format("%02d/%02d/%04d", date.day, date.month, date.year);
}

// Opens the document that Send closes, so each report calls this first. The title is followed by
// the meal with the business date, and then by the clock's own date and time, which can be a
// different day.
void ReportHeading(PrintJob& job, std::string_view title, int meal) {
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(title);
  job.AddSeparatorLine(1);
  job.AddCentredLine(TranslateText("%s - %s\aLEN 40", GetMealName(meal), DayText(GetLogicDate())));
  job.AddLine("");
  const DayAndTime now = GetNowSplit();
  job.AddCentredLine(TranslateText("Report - date %s  hour %02d:%02d\aLEN 40", DayText(now.day),
                                   now.time.hour, now.time.minute));
  job.AddSeparatorLine(1);
}

// The end code has to be in the job before it goes to the printer, so nothing can be added after
// this call.
void Send(PrintJob& job) {
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(GetSystemPrinter(), nullptr);
}

}  // namespace

ReservationOverview BuildReservationOverview() {
  ReservationOverview overview;
  overview.today = GetLogicDate();
  overview.next = GetNextWorkingDay(overview.today);
  // The second day is counted from the first and not from today, so days that are not worked are
  // skipped both times.
  overview.after = GetNextWorkingDay(overview.next);
  overview.meal = GetCurrentDailyMeal();
  const int family = GetDailyFamily();
  for (const ProductRow& product : gtrlmart) {
    if (product.deleted || !IsInDailyFamily(product.family_code, family)) continue;
    // A placeholder is sold as the dish that its row of the products in automatic names.
    const std::vector<AutoProductRow> dish =
        gtrltaut.RowsWithKey(product.code + kDailyPlaceholderOffset);
    // Reservations are counted under the placeholder's own code, but sales under the dish's code.
    // Without a row the placeholder's code serves for both; with several rows the first one
    // counts.
    const int sold = dish.empty() ? product.code : dish.front().product_code;
    overview.rows.push_back(
        {.product = product.code,
         .name = product.short_name,
         .reserved = ReservedQuantity(product.code, overview.today, overview.meal),
         .used =
             static_cast<int>(std::round(SumProductSalesInDocuments(sold, overview.meal).quantity)),
         .next = ReservedQuantity(product.code, overview.next, overview.meal),
         .after = ReservedQuantity(product.code, overview.after, overview.meal)});
  }
  return overview;
}

std::vector<std::string> ReservationOverviewHeads(const ReservationOverview& overview) {
  // Six columns, six heads: the last two are the days that they count.
  return {TranslateText("Product"),
          TranslateText("Reserved"),
          TranslateText("Used"),
          TranslateText("Difference"),
          WeekdayName(WeekdayOfDayNumber(overview.next)),
          WeekdayName(WeekdayOfDayNumber(overview.after))};
}

void PrintReservationReport(const ReservationOverview& overview) {
  PrintJob job;
  ReportHeading(job, "RESERVATION REPORT", overview.meal);
  const std::vector<std::string> heads = ReservationOverviewHeads(overview);
  job.SetTableHeader(Format("%-13s %5.5s %5.5s %5.5s %3.3s %3.3s", heads[0], heads[1], heads[2],
                            heads[3], heads[4], heads[5]));
  // One total for each figure, in the order of values below. The difference goes negative when
  // more was used than reserved: rows of 12 reserved and 9 used, and 5 and 7, give 3 and -2, and a
  // total of 1, which equals 17 - 16.
  int totals[5] = {};
  for (const ReservationOverviewRow& row : overview.rows) {
    const int values[5] = {row.reserved, row.used, row.reserved - row.used, row.next, row.after};
    for (int column = 0; column < 5; ++column) totals[column] += values[column];
    job.AddTableRow(Format("%-13s%5d%5d%5d%5d%5d", row.name, values[0], values[1], values[2],
                           values[3], values[4]));
  }
  job.EndTable();
  job.AddLine(Format("%-13s%5d%5d%5d%5d%5d", TranslateText("Total"), totals[0], totals[1],
                     totals[2], totals[3], totals[4]));
  Send(job);
}

void PrintClientReservations(int meal) {
  PrintJob job;
  ReportHeading(job, "CLIENT RESERVATIONS", meal);
  job.AddCentredLine(TranslateText("Reservations not used"));
  // The query computes dif as reserved minus consumed and keeps today's rows of the meal where it
  // is above zero, so 4 reserved and 4 consumed drops out. The inner joins add the names and leave
  // out a row whose product or client is not found.
  const QueryResult unused = RunQuery(Format(
      "Sort(Select(InnerJoin(InnerJoin(Filter(Filter(Filter(AddRPNField(gtrltres,dif,qt_res,qt_"
      "cons,SUB),data,=,%s),refeicao,=,%d),dif,>,0),namefields(Select(product,code,name),artcode,"
      "artname),artigo,artcode),namefields(Select(client,code,name),clicode,cliname),cliente,"
      "clicode),cliente,cliname,artigo,artname,qt_res,qt_cons),artigo,asc,cliname,asc)",
      DayText(GetLogicDate()), meal));
  // If the query fails, the report still goes out with its headings alone.
  if (unused) {
    const tabela& rows = unused.table();
    const int client = rows.FieldIndex("cliente");
    const int client_name = rows.FieldIndex("cliname");
    const int product = rows.FieldIndex("artigo");
    const int product_name = rows.FieldIndex("artname");
    std::int64_t previous = -1;
    for (const RowView row : rows) {
      // A product heading is printed whenever the code differs from the row before. This relies on
      // the query sorting by artigo first; in another order the same heading would repeat. The
      // starting value of -1 makes the first row print its heading.
      if (row.Int(product) != previous) {
        previous = row.Int(product);
        job.AddLine("");
        job.AddCode(PrintJobCode::kEmphasis);
        job.AddLine(row.Text(product_name));
        job.AddCode(PrintJobCode::kEmphasisOff);
      }
      job.AddLine(Format("  %6d: %s", row.Int(client), row.Text(client_name)));
    }
  }
  Send(job);
}
