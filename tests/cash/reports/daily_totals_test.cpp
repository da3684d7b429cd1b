/*
 * Checks blocks of the daily report one at a time: the tax table, the sales per hour and the
 * document number ranges. A test stores documents on one fixed day, then a fixture helper reads
 * that day's tables, runs one print function into a local job and hands back its lines of text.
 * The tables are read anew on each call, so a document added between two calls shows in the
 * second. Row positions matter: the lowest rate of a tax table is expected at index 3, below the
 * title and headings.
 */
#include "cash/reports/daily_totals.h"

#include <gmock/gmock.h>

#include "cash/reports/report_amounts.h"
#include "core/settings.h"
#include "printing/print_job.h"
#include "report_site.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;

class DailyTotals : public ReportSite {
 protected:
  DailyTotals() { SetReportCurrencyMode(Today()); }
  // ProgramSettings outlives the test, so a VATRoundPeriod left at 1 would change the rounding in
  // whatever test runs next.
  ~DailyTotals() override { ProgramSettings.Remove("VATRoundPeriod"); }

  static DayNumber Today() { return DateToDayNumber({2026, 3, 14}); }

  PrintedJob TaxTable(bool from_discounts = false) {
    PrintJob job;
    PrintTaxTable(job, ReadDayTables(Today()), false, from_discounts, false);
    return Lines(job);
  }
  // Takes the print function as a pointer, so blocks that share this signature need no helper of
  // their own.
  PrintedJob Block(void (*print)(PrintJob&, const DayTables&, bool)) {
    PrintJob job;
    print(job, ReadDayTables(Today()), false);
    return Lines(job);
  }
  PrintedJob Ranges() {
    PrintJob job;
    PrintDocumentNumberRanges(job, ReadDayTables(Today()));
    return Lines(job);
  }
};

TEST_F(DailyTotals, RoundsTheTaxPerLineOrOncePerRate) {
  // At 23 %, 0.10 holds 0.0813 net, rounded to 0.08, and 0.02 of tax. Ten lines rounded one by one
  // make 0.80 and 0.20.
  std::vector<SoldLine> lines(10, {.product = kCoffee, .qnt = 1, .price = 0.10});
  Document(kRoom, kAna, lines, {{1, 1.00}});
  const PrintedJob per_line = TaxTable();
  EXPECT_EQ(per_line.at(0), "TAX TABLE");
  EXPECT_EQ(per_line.at(1), "Tax          Base        VAT       Total");
  EXPECT_EQ(per_line.at(3), "23.0         0.80       0.20        1.00");
  // A single rate is its own total.
  EXPECT_EQ(std::ranges::count_if(per_line,
                                  [](const std::string& line) {
                                    return line.starts_with("Total") &&
                                           !line.starts_with("Total without");
                                  }),
            0);
  EXPECT_EQ(AmountAfter(per_line, "Grand Total"), "1.00");

  // Now the tax is worked out once on the rate's whole 1.00: 1.00 / 1.23 = 0.813, so 0.81 and
  // 0.19.
  ProgramSettings.SetInt("VATRoundPeriod", 1);
  EXPECT_EQ(TaxTable().at(3), "23.0         0.81       0.19        1.00");
}

TEST_F(DailyTotals, KeepsARowForEachExactRateUpToTwenty) {
  // The 6.5 line is stored before the 6 one, so the rows must be sorted by rate; rates cut to
  // whole percents would merge the two.
  std::vector<SoldLine> lines = {{.product = kSoup, .qnt = 1, .price = 1.00, .tax = 6.5},
                                 {.product = kSoup, .qnt = 1, .price = 1.00, .tax = 6}};
  // Adds the rates 11 to 29, which with 6 and 6.5 make 21 rates on 21 lines of 1.00.
  for (int rate = 1; rate <= 19; ++rate) {
    lines.push_back({.product = kTea, .qnt = 1, .price = 1.00, .tax = 10.0 + rate});
  }
  Document(kRoom, kAna, lines, {{1, 21.00}});
  const PrintedJob table = TaxTable();
  EXPECT_THAT(table.at(3), testing::StartsWith("6.0 "));
  EXPECT_THAT(table.at(4), testing::StartsWith("6.5 "));
  // The 21st rate (29 %) has no row and is left out of the grand total, not of the day's sales.
  EXPECT_FALSE(JobHas(table, "29.0"));
  EXPECT_EQ(AmountAfter(table, "Total without discounts"), "21.00");
  EXPECT_EQ(AmountAfter(table, "Grand Total"), "20.00");
  // The blanks after the label keep it from matching "Total without discounts".
  EXPECT_EQ(AmountAfter(table, "Total   "), "20.00");
}

TEST_F(DailyTotals, CountsALineGivenAwayWholeAmongTheOffersAtItsPrice) {
  // Discount and offer are per unit: the coffee's 0.40 + 0.60 use up its price of 1.00, so both
  // units, 2.00, count as offers and its 0.40 is not among the discounts. That leaves 6.00 - 0.50
  // - 2.00 = 3.50.
  Document(kRoom, kAna,
           {{.product = kSoup, .qnt = 1, .price = 4.00, .discount = 0.50, .tax = 13},
            {.product = kCoffee, .qnt = 2, .price = 1.00, .discount = 0.40, .offer = 0.60}},
           {{1, 3.50}});
  const PrintedJob table = TaxTable();
  EXPECT_EQ(AmountAfter(table, "Total without discounts"), "6.00");
  EXPECT_EQ(AmountAfter(table, "Discounts"), "0.50");
  EXPECT_EQ(AmountAfter(table, "Offers"), "2.00");
  EXPECT_EQ(AmountAfter(table, "Grand Total"), "3.50");
  EXPECT_FALSE(JobHas(table, "23.0"));
  // The offered coffees appear in this map instead: 2.00 at 23 % is 1.63 net and 0.37 of tax.
  const PrintedJob from_discounts = TaxTable(true);
  EXPECT_EQ(from_discounts.at(0), "VAT MAP FROM DISCOUNTS");
  EXPECT_EQ(from_discounts.at(3), "23.0         1.63       0.37        2.00");
  EXPECT_FALSE(JobHas(from_discounts, "Grand Total"));
}

TEST_F(DailyTotals, PrintsTheHoursThatSoldFromTheMorningOn) {
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 1, .price = 8.00}}, {{1, 8.00}}, 1, 1, "23:10");
  // Hours past midnight belong to the end of the day, so 01 follows 23. Hour 00 sold nothing but
  // lies between the two and keeps its row. The best hour gets 24 marks and the others their
  // share: 4.00 of 8.00 gives 12.
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 1, .price = 4.00}}, {{1, 4.00}}, 1, 1, "01:40");
  EXPECT_THAT(Block(PrintSalesPerHour),
              ElementsAre("", "SALES PER HOUR", "", "23         8.00 ########################",
                          "00         0.00", "01         4.00 ############"));

  Document(kRoom, kAna, {{.product = kSoup, .qnt = 1, .price = 4.00}}, {{1, 4.00}}, 1, 1, "05:30");
  // The day runs from hour 06 to hour 05, so sales in both stretch the block to 24 rows below its
  // three heading lines.
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 1, .price = 4.00}}, {{1, 4.00}}, 1, 1, "06:10");
  const PrintedJob day = Block(PrintSalesPerHour);
  ASSERT_EQ(day.size(), 3u + 24u);
  EXPECT_THAT(day.at(3), testing::StartsWith("06 "));
  EXPECT_THAT(day.back(), testing::StartsWith("05 "));
}

TEST_F(DailyTotals, GivesAnHourOfCreditNotesAnEmptyBar) {
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 1, .price = 8.00}}, {{1, 8.00}}, 1, 1, "12:10");
  Document(kRoom, kAna, {{.product = kSoup, .qnt = -1, .price = 4.00}}, {{1, -4.00}}, 1, 18,
           "13:10");
  // A negative hour still has its row, but the line ends after the amount, with no trailing blank.
  EXPECT_THAT(Block(PrintSalesPerHour),
              ElementsAre("", "SALES PER HOUR", "", "12         8.00 ########################",
                          "13        -4.00"));
}

TEST_F(DailyTotals, PrintsTheNumberRangeOfEachGroupOfDocuments) {
  EXPECT_THAT(Ranges(), testing::IsEmpty());
  // The five documents are numbered in the order stored. The first two fall in the receipts'
  // range, types 17 and 18 in the credit notes', and the fifth, of type 7, in neither.
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}});
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}}, 1, 3);
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}}, 1, 17);
  Document(kRoom, kAna, {{.product = kTea, .qnt = -1, .price = 1.50}}, {{1, -1.50}}, 1, 18);
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}}, 1, 7);
  EXPECT_THAT(Ranges(),
              ElementsAre("Receipt                    1 to        2",
                          "Credit note                3 to        4", std::string(40, '-')));
}

}  // namespace
