// The day's reports count the documents, payments and movements that closing a table writes.

#include "cash/reports/cashier_report.h"
#include "cash/reports/report_amounts.h"
#include "cash/reports/sales_tree.h"
#include "cash/reports/session_report.h"
#include "core/text.h"
#include "printing/print_job.h"
#include "support/closing_fixture.h"
#include "tabledb/config_keys.h"

namespace {

class ClosingReports : public ClosingTest {};

// One sale of 7.00 has to come out of three separate reports: by product family, by employee and
// from the till.
TEST_F(ClosingReports, AClosedTableIsCountedBySalesTillAndEmployee) {
  ASSERT_TRUE(SetConfigInt("BASCUR", 1));
  Mesa& table = Ordered(5, {{kCoffee, 2}, {kSoup, 1}});
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));
  // Read after the close, because the reports below work from what is read here.
  const DayTables day = ReadDayTables(GetLogicDate());
  SetReportCurrencyMode(day.day);

  PrintJob sales;
  EXPECT_DOUBLE_EQ(PrintMovementsPerFamily(sales, day, 3, {}), 7.00);
  PayMethodAmounts received{};
  EXPECT_DOUBLE_EQ(SessionReceivedAmount(&received, kWaiter, {}, day), 7.00);
  EXPECT_DOUBLE_EQ(received[kCashPayMethod], 7.00);

  PrintJob till;
  PrintPartialTotals(day.movements, kCashier, {}, till, day.lines, false);
  std::vector<std::string> lines;
  for (const std::string& line : till.RenderTextLines()) lines.push_back(StrTrim(line));
  // The space before 7.00 keeps an amount such as 17.00 from matching, and the trim above lets
  // both ends of a padded line be compared.
  EXPECT_THAT(lines, testing::Contains(
                         testing::AllOf(testing::StartsWith("SALES"), testing::EndsWith(" 7.00"))));
}

}  // namespace
