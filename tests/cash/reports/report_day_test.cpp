// One day with sales, a discount, an offer, a cancellation, money movements and two shifts, and
// its reports checked against totals worked out by hand and against one another.

#include <gmock/gmock.h>

#include "cash/reports/cashier_report.h"
#include "cash/reports/daily_report.h"
#include "cash/reports/session_report.h"
#include "cash/reports/shift_report.h"
#include "interfaces/day_close_export.h"
#include "report_site.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "tabledb/dictionary/documents.h"

namespace {

class ReportDay : public ReportSite {
 protected:
  // Shift 1: cashier 1 opens with 50.00 brought over; Ana sells two coffees and a tea for 3.50
  // in cash and cancels a tea; Rui sells a soup at 4.00 less 0.50 and offers a coffee, 3.50 by
  // card; the till buys bread for 10.00; Ana clocks out and the cashier closes. Shift 2: Rui
  // sells a tea for 1.50 in cash, clocks out, and the cashier closes.
  ReportDay() {
    Open(1, kAna);
    Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 2, 50.00,
             "Bal. transported");
    ClockIn(kAna, 1);
    ClockIn(kRui, 1);
    Document(kRoom, kAna,
             {{.product = kCoffee, .qnt = 2, .price = 1.00},
              {.product = kTea, .qnt = 1, .price = 1.50},
              {.product = kTea,
               .qnt = 1,
               .price = 1.50,
               .operation = 2,
               .time = "12:20",
               .relation_time = "12:05"}},
             {{1, 3.50}});
    Document(
        kTerrace, kRui,
        {{.product = kSoup, .qnt = 1, .price = 4.00, .discount = 0.50, .employee = kRui, .tax = 13},
         {.product = kCoffee, .qnt = 1, .price = 1.00, .offer = 1.00, .employee = kRui}},
        {{2, 3.50}});
    Movement(kTillOutgoing, CashierEntity::kOther, 1, CashierEntity::kCashier, 1, 10.00, "Bread");
    ClockOut(kAna);
    CloseCashier(1, kAna);
    Open(1, kRui);
    Document(kRoom, kRui, {{.product = kTea, .qnt = 1, .price = 1.50, .employee = kRui}},
             {{1, 1.50}});
    ClockOut(kRui);
    CloseCashier(1, kRui);
  }

  static DayNumber Day() { return DateToDayNumber({2026, 3, 14}); }

  PrintedJob Session(int employee) {
    PrintEmployeeSessionReport(Day(), employee, 1, true, {.cancellations = true}, nullptr, false,
                               false, kOfficePrinter, 0);
    return LastPrinted(kOfficePrinter);
  }
  PrintedJob Cashier(int shift) {
    PrintCashierReport(Day(), shift, 1, true, true, false, false, kOfficePrinter);
    return LastPrinted(kOfficePrinter);
  }
  PrintedJob Shift(int shift) {
    PrintShiftReport(Day(), shift, true, false, false, kOfficePrinter);
    return LastPrinted(kOfficePrinter);
  }
  PrintedJob Daily(bool discounts_detailed) {
    PrintDailyReport(Day(),
                     {.levels = 2,
                      .area_levels = 1,
                      .discounts_detailed = discounts_detailed,
                      .sales_per_hour = true},
                     false, kOfficePrinter);
    return LastPrinted(kOfficePrinter);
  }

  static double Amount(const PrintedJob& job, const std::string& label, int from = 0) {
    const std::string text = AmountAfter(job, label, from);
    EXPECT_FALSE(text.empty()) << label;
    return text.empty() ? 0 : std::stod(text);
  }
  // The amount of a double-size line, which reads with a blank between its letters.
  static double DoubleAmount(const PrintedJob& job, const std::string& label) {
    const int line = FindLine(job, DoubleSize(label));
    EXPECT_GE(line, 0) << label;
    if (line < 0) return 0;
    std::string digits;
    for (const char c : job[line].substr(DoubleSize(label).size())) {
      if (c != ' ') digits += c;
    }
    return std::stod(digits);
  }
};

TEST_F(ReportDay, TheReportsAgreeWithTheHandWorkedTotalsAndWithOneAnother) {
  const PrintedJob ana = Session(kAna);
  const PrintedJob rui = Session(kRui);
  EXPECT_DOUBLE_EQ(DoubleAmount(ana, "INVOICED"), 3.50);
  EXPECT_DOUBLE_EQ(Amount(ana, "Cash"), 3.50);
  EXPECT_DOUBLE_EQ(Amount(ana, "Total", FindLine(ana, "CANCELATIONS")), 1.50);
  EXPECT_DOUBLE_EQ(DoubleAmount(rui, "INVOICED"), 5.00);
  EXPECT_DOUBLE_EQ(Amount(rui, "Cash"), 1.50);
  EXPECT_DOUBLE_EQ(Amount(rui, "Card"), 3.50);
  EXPECT_FALSE(JobHas(rui, "CANCELATIONS"));

  const PrintedJob first = Cashier(1);
  const PrintedJob second = Cashier(2);
  EXPECT_DOUBLE_EQ(DoubleAmount(first, "RECEIPTS"), 57.00);
  EXPECT_DOUBLE_EQ(Amount(first, "SALES"), 7.00);
  EXPECT_DOUBLE_EQ(Amount(first, "TRANSPORT"), 50.00);
  EXPECT_DOUBLE_EQ(DoubleAmount(first, "OUTGNG"), 10.00);
  EXPECT_DOUBLE_EQ(Amount(first, "PURCHASE"), 10.00);
  EXPECT_DOUBLE_EQ(DoubleAmount(first, "ON TILL"), 47.00);
  const int till = FindLine(first, DoubleSize("ON TILL"));
  EXPECT_DOUBLE_EQ(Amount(first, "Cash", till), 43.50);
  EXPECT_DOUBLE_EQ(Amount(first, "Card", till), 3.50);
  EXPECT_DOUBLE_EQ(DoubleAmount(second, "RECEIPTS"), 1.50);
  EXPECT_DOUBLE_EQ(DoubleAmount(second, "ON TILL"), 1.50);

  // With one cashier, each shift's report is its cashier's.
  const PrintedJob shift1 = Shift(1);
  const PrintedJob shift2 = Shift(2);
  EXPECT_DOUBLE_EQ(DoubleAmount(shift1, "RECEIPTS"), DoubleAmount(first, "RECEIPTS"));
  EXPECT_DOUBLE_EQ(DoubleAmount(shift1, "OUTGNG"), DoubleAmount(first, "OUTGNG"));
  EXPECT_DOUBLE_EQ(DoubleAmount(shift1, "ON TILL"), DoubleAmount(first, "ON TILL"));
  EXPECT_DOUBLE_EQ(Amount(shift1, "SALES"), Amount(first, "SALES"));
  EXPECT_DOUBLE_EQ(Amount(shift2, "SALES"), Amount(second, "SALES"));

  const PrintedJob daily = Daily(true);
  const double net = Amount(daily, "TOTAL NET TOTALS");
  EXPECT_DOUBLE_EQ(net, 8.50);
  // The day's sales are what the sessions received and what the shifts took in as sales.
  EXPECT_DOUBLE_EQ(net, DoubleAmount(ana, "INVOICED") + DoubleAmount(rui, "INVOICED"));
  EXPECT_DOUBLE_EQ(net, Amount(shift1, "SALES") + Amount(shift2, "SALES"));
  EXPECT_DOUBLE_EQ(Amount(daily, "5 Drinks"), 5.00);
  EXPECT_DOUBLE_EQ(Amount(daily, "1 Food"), 3.50);
  const int areas = FindLine(daily, "RESULTS BY AREA");
  EXPECT_DOUBLE_EQ(Amount(daily, "Room", areas), 5.00);
  EXPECT_DOUBLE_EQ(Amount(daily, "Terrace", areas), 3.50);
  const int tax = FindLine(daily, "TAX TABLE");
  ASSERT_GE(tax, 0);
  EXPECT_EQ(daily.at(tax + 3), "13.0         3.10       0.40        3.50");
  EXPECT_EQ(daily.at(tax + 4), "23.0         4.07       0.93        5.00");
  EXPECT_EQ(daily.at(tax + 6), "Total        7.17       1.33        8.50");
  EXPECT_DOUBLE_EQ(Amount(daily, "TOTAL DISCOUNT TOTALS"), 0.50);
  EXPECT_DOUBLE_EQ(Amount(daily, "TOTAL OFFER TOTALS"), 1.00);
  EXPECT_TRUE(JobHas(daily, "12         8.50 ########################"));
  // Without the detailed discounts, the tax table sums them up.
  const PrintedJob summed = Daily(false);
  EXPECT_FALSE(JobHas(summed, "DISCOUNT TOTALS"));
  EXPECT_DOUBLE_EQ(Amount(summed, "Total without discounts"), 10.00);
  EXPECT_DOUBLE_EQ(Amount(summed, "Discounts", FindLine(summed, "TAX TABLE")), 0.50);
  EXPECT_DOUBLE_EQ(Amount(summed, "Offers", FindLine(summed, "TAX TABLE")), 1.00);
  EXPECT_DOUBLE_EQ(Amount(summed, "Grand Total"), net);
}

TEST_F(ReportDay, AClosedDayPrintsTheSameReportsFromItsArchives) {
  const PrintedJob sessions[] = {Session(kAna), Session(kRui)};
  const PrintedJob cashiers[] = {Cashier(1), Cashier(2)};
  const PrintedJob shifts[] = {Shift(1), Shift(2)};
  PrintedJob daily = Daily(true);

  ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
  ASSERT_EQ(SetLogicDate(Day() + 1), SetLogicDateResult::kSet);
  ASSERT_EQ(fdocheader.size(), 0);

  EXPECT_EQ(Session(kAna), sessions[0]);
  EXPECT_EQ(Session(kRui), sessions[1]);
  EXPECT_EQ(Cashier(1), cashiers[0]);
  EXPECT_EQ(Cashier(2), cashiers[1]);
  EXPECT_EQ(Shift(1), shifts[0]);
  EXPECT_EQ(Shift(2), shifts[1]);
  // Only the title tells that the day is over.
  const PrintedJob archived = Daily(true);
  ASSERT_EQ(archived.size(), daily.size());
  EXPECT_EQ(archived.at(0), DoubleSize("REPORT"));
  daily.at(0) = archived.at(0);
  EXPECT_EQ(archived, daily);
}

}  // namespace
