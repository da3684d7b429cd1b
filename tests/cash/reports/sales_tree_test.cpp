/*
 * Checks the sales reports that group a day's lines by main family, family and product, or by
 * area. The tests write documents with the site's helpers, read the day back into tables and
 * compare either the printed lines or the sums at the root of the tree. The currency mode has to
 * be set before amounts are formatted, so the fixture does it in its constructor. The last test
 * covers that choice of currency by itself.
 */
#include "cash/reports/sales_tree.h"

#include <gmock/gmock.h>

#include "cash/reports/report_amounts.h"
#include "core/money.h"
#include "printing/print_job.h"
#include "report_site.h"
#include "service/lines/line_data.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/money_display.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the sum of the latest block beside its printed lines, so that a test can check the two
// separately.
class SalesTree : public ReportSite {
 protected:
  // The mode stays in force between calls, so it is set afresh for each test.
  SalesTree() { SetReportCurrencyMode(GetDay()); }
  // Has to be the logic date that Document writes, or the tables read for it would hold none of
  // the test's sales.
  static DayNumber GetDay() { return DateToDayNumber({2026, 3, 14}); }

  // Prints into a job in memory, not on a printer. The limit is a depth: 1 gives the main families
  // and 3 goes down to the products, while 8 lists the products alone and 0 lists nothing. Each
  // call overwrites total.
  PrintedJob Block(int limit, SalesTreeFilter filter = {}) {
    PrintJob job;
    total = PrintMovementsPerFamily(job, ReadDayTables(GetDay()), limit, filter);
    return Lines(job);
  }

  double total = 0;
};

TEST_F(SalesTree, SumsProductsUnderTheirFamilyAndMainFamily) {
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}});

  // Both family rows repeat the sum of their products: 2 + 1 = 3 pieces and 2.00 + 1.50 = 3.50. As
  // the indent is trimmed, each deeper level shows as a line two characters shorter.
  EXPECT_THAT(Block(3), ElementsAre("NET TOTALS", "", "PER FAMILY", "",          //
                                    "3 Drinks                            3.50",  //
                                    "3 Hot drinks                      3.50",    //
                                    "2 Coffee                        2.00",      //
                                    "1 Tea                           1.50",      //
                                    "", ""));
  EXPECT_DOUBLE_EQ(total, 3.50);
  // An employee's block says whose movements they are; depth 1 shows the main families alone.
  EXPECT_THAT(Block(1, {.employee = kAna}),
              ElementsAre("NET TOTALS", "", "MOVMENTS", "PER FAMILY", "",
                          "3 Drinks                            3.50", ""));
  EXPECT_THAT(Block(8), ElementsAre("NET TOTALS", "", "PER FAMILY", "",
                                    "2 Coffee                        2.00",
                                    "1 Tea                           1.50", "", ""));
  // With no level to list there is no family heading over an empty block.
  EXPECT_THAT(Block(0), ElementsAre("NET TOTALS", "", ""));
  // The total comes from the whole tree, not from the rows listed, so it is the same with nothing
  // printed.
  EXPECT_DOUBLE_EQ(total, 3.50);
}

TEST_F(SalesTree, AnEmptyDayPrintsOnlyItsTitle) {
  // Without sales the family heading is left out, just as at depth 0.
  EXPECT_THAT(Block(3), ElementsAre("NET TOTALS", "", ""));
  EXPECT_EQ(total, 0);
}

TEST_F(SalesTree, CountsLinesOfAMissingProductUnderInvalid) {
  Document(kRoom, kAna, {{.product = 99, .qnt = 2, .price = 3.00}}, {{1, 6.00}});
  const PrintedJob lines = Block(3);
  // This line and the next differ by two blanks, the step between a main family and a family. The
  // missing product must therefore appear at both levels, with 2 x 3.00 = 6.00.
  EXPECT_TRUE(JobHas(lines, "2 Invalid                           6.00"));
  EXPECT_TRUE(JobHas(lines, "2 Invalid                         6.00"));
  EXPECT_DOUBLE_EQ(total, 6.00);
}

TEST_F(SalesTree, CountsASaleWhateverProductionMacroItCarries) {
  // MakeOperation combines the kind of line with a macro number, so the report has to look at the
  // kind and not compare the whole value with a plain sale.
  Document(kRoom, kAna,
           {{.product = kCoffee,
             .qnt = 2,
             .price = 1.00,
             .operation = MakeOperation(LineKind::kSale, 3)}},
           {{1, 2.00}});
  Block(3);
  EXPECT_DOUBLE_EQ(total, 2.00);
}

// The soup is discounted, the coffee is given away in full and the tea has operation 2, which none
// of the modes counts.
TEST_F(SalesTree, ValuesLinesByModeAndCountsGivenAwayLinesAsAsked) {
  Document(kRoom, kAna,
           {{.product = kSoup, .qnt = 2, .price = 4.00, .discount = 0.50},
            {.product = kCoffee, .qnt = 1, .price = 1.00, .offer = 1.00},
            {.product = kTea, .qnt = 1, .price = 1.50, .operation = 2}},
           {{1, 7.00}});
  const DayTables day = ReadDayTables(GetDay());
  struct Case {
    SalesValueMode mode;
    bool zero_value;
    double quantity;
    double value;
  };
  // Net value is 2 x (4.00 - 0.50) = 7.00, as the coffee adds nothing. Its one piece makes the
  // quantity 3, or 2 when zero_value is set and the line is left out. Discounts are 2 x 0.50 =
  // 1.00 and offers 1 x 1.00.
  for (const Case& c :
       {Case{SalesValueMode::kNet, false, 3, 7.00}, Case{SalesValueMode::kNet, true, 2, 7.00},
        Case{SalesValueMode::kDiscounts, false, 2, 1.00},
        Case{SalesValueMode::kOffers, false, 1, 1.00}}) {
    auto root = BuildSalesTree(day, {.mode = c.mode, .zero_value = c.zero_value});
    // The root's quantity and value are read after this summing step. FreeSalesTree then takes the
    // tree over, so the root must not be used after it.
    SumSalesTree(*root);
    EXPECT_DOUBLE_EQ(root->quantity, c.quantity) << static_cast<int>(c.mode);
    EXPECT_DOUBLE_EQ(root->value, c.value) << static_cast<int>(c.mode);
    FreeSalesTree(std::move(root));
  }
}

TEST_F(SalesTree, PrintsEachAreaAsAHeadingToTheAskedLevel) {
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  Document(kTerrace, kAna, {{.product = kCoffee, .qnt = 1, .price = 1.00}}, {{1, 1.00}});
  const DayTables day = ReadDayTables(GetDay());
  PrintJob totals_only;
  // The area itself is the first level: 1 prints the areas alone and 2 adds the main families sold
  // in each.
  PrintResultsByArea(totals_only, day, 1, SalesValueMode::kNet, false);
  EXPECT_THAT(Lines(totals_only),
              ElementsAre("RESULTS BY AREA", "", "Room                                2.00",
                          "Terrace                             1.00", ""));
  PrintJob families;
  PrintResultsByArea(families, day, 2, SalesValueMode::kNet, false);
  EXPECT_THAT(Lines(families),
              ElementsAre("RESULTS BY AREA", "", "Room                                2.00",
                          "2 Drinks                          2.00",
                          "Terrace                             1.00",
                          "1 Drinks                          1.00", ""));
}

// External records are told apart by document type. By default they are left out, and with the
// flag they alone are counted, so the two sales never add up to 3.50.
TEST_F(SalesTree, ReportsTheExternalRecordsApart) {
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}}, 1,
           kExternalRecordType);
  Block(3);
  EXPECT_DOUBLE_EQ(total, 2.00);
  Block(3, {.external_records = true});
  EXPECT_DOUBLE_EQ(total, 1.50);
  // One origin's block ends with its own total.
  const PrintedJob origin = Block(3, {.origin = 0});
  // The total is the last line but one, with a closing line after it.
  EXPECT_EQ(origin.at(origin.size() - 2), DoubleSize("TOTAL           2.00"));
}

// Uses a plain TemporarySite because ReportSite would already have made the euro the base
// currency, and the first checks need it not to be.
TEST(ReportCurrency, ChoosesTheMoneyOfTheReportedDay) {
  TemporarySite site;
  // A plain text symbol makes it visible in the expected strings whether one was added.
  Money.format(Currency::kEuro).symbol = "EUR";
  const DayNumber in_2001 = DateToDayNumber({2001, 6, 1});
  const DayNumber in_2003 = DateToDayNumber({2003, 6, 1});
  EXPECT_FALSE(IsAfterEuroChangeover(in_2001));
  EXPECT_TRUE(IsAfterEuroChangeover(in_2003));

  SetReportCurrencyMode(in_2001);
  EXPECT_EQ(FormatReportAmount(2.5), "2.50");
  // A national site's day after the change-over is shown in euros, as it stands.
  SetReportCurrencyMode(in_2003);
  EXPECT_EQ(FormatReportAmount(2.5), "2.50 EUR");
  ASSERT_TRUE(SetConfigInt("BASCUR", 1));
  SetReportCurrencyMode(in_2003);
  EXPECT_EQ(FormatReportAmount(2.5), "2.50");
  // DOCOPM converts every amount into the other currency, whatever the day.
  ASSERT_TRUE(SetConfigInt("DOCOPM", 1));
  // A day before the change-over is taken on purpose, to show that the conversion does not depend
  // on the date.
  SetReportCurrencyMode(in_2001);
  EXPECT_EQ(FormatReportAmount(1), FormatMoneyOtherCurrencyDefault(1));
  // The plain format neither converts nor adds a symbol, even with DOCOPM on.
  EXPECT_EQ(FormatPlainAmount(1234.5), "1234.50");
  // An unreadable change-over date puts every day after it.
  ASSERT_TRUE(SetConfigText("EURDAT", "junk"));
  EXPECT_TRUE(IsAfterEuroChangeover(in_2001));
}

}  // namespace
