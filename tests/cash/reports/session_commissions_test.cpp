/*
 * Checks how the commission on a sale is divided among the employees clocked in, then printed in
 * their session reports and booked to their accounts. The fixture gives Ana and Rui different
 * rates and opens the cashier, but clocks nobody in. Each test clocks people in and out around a
 * sale of 100.00, and that order decides who shares it. Reports made through Report book nothing;
 * two tests call the printing function themselves to have the commissions booked.
 */
#include "cash/reports/session_commissions.h"

#include <gmock/gmock.h>

#include "report_site.h"
#include "shop/cashier_movements.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::IsEmpty;

// The pay method by which the booking test tells the standard commission's movement from that of
// the sales.
constexpr int kStandardCommissionMethod = 9;

class SessionCommissions : public ReportSite {
 protected:
  SessionCommissions() {
    // The euro is the base currency, so commissions keep their cents. Ana earns 5 % and Rui 10 % of
    // what the soup sells for, and both share with everybody.
    Share(kAna, 1, 3, 3);
    // Commission code 1 goes with the GCOM row "10" and code 2 with "20".
    Share(kRui, 2, 3, 3);
    gtrltprm.Insert({.param_type = "GCOM", .code = "10", .param_value = 5});
    gtrltprm.Insert({.param_type = "GCOM", .code = "20", .param_value = 10});
    // The standard commission of 5 %, used when a report is asked for with 1 as its last argument.
    gtrltprm.Insert({.param_type = "CMFX", .code = "1", .param_value = 5});
    Open(1, kAna);
  }

  // In these tests 3 shares with everybody, a receive_from of 1 takes the employee's own sales and
  // 0 takes none. The other fields of the row are kept.
  static void Share(int employee, int code, int receive_from, int send_to) {
    EmployeeRow row = *gtrlmemp.FindByKey(employee);
    row.comission_code = code;
    row.receive_from = receive_from;
    row.send_to = send_to;
    ASSERT_TRUE(gtrlmemp.Update(row));
  }

  // The price of 100 replaces the soup's usual 4.00 so that a percentage reads directly as an
  // amount. The employee is set on the line as well, which would otherwise be Ana's.
  void SellSoupFor100(int employee) {
    Document(kRoom, employee, {{.product = kSoup, .qnt = 1, .price = 100, .employee = employee}},
             {{1, 100}});
  }

  PrintedJob Report(int employee, bool detailed = false) {
    PrintEmployeeSessionReport(Today(), employee, 1, true, {.commissions = detailed}, nullptr,
                               false, false, kOfficePrinter, 0);
    return LastPrinted(kOfficePrinter);
  }

  static DayNumber Today() { return DateToDayNumber({2026, 3, 14}); }
};

// Ana's 5 % of 100.00 gives 5.00 to share. Divided by the rates 5 and 10, Ana gets 5.00 x 5/15 =
// 1.67 and Rui 5.00 x 10/15 = 3.33.
TEST_F(SessionCommissions, SplitsASaleByTheRatesOfThoseWhoShareIt) {
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  SellSoupFor100(kAna);

  EXPECT_EQ(AmountAfter(Report(kAna), "Comissions"), "1.67");
  EXPECT_EQ(AmountAfter(Report(kRui), "Comissions"), "3.33");

  const PrintedJob detailed = Report(kRui, true);
  const int heading = FindLine(detailed, "COMMISSIONS");
  ASSERT_GE(heading, 0);
  EXPECT_EQ(detailed.at(heading + 1), "Seller        Q Product       Comission");
  EXPECT_EQ(detailed.at(heading + 3), "Ana           1 Soup          2     3.33");
  EXPECT_EQ(AmountAfter(detailed, "Total"), "3.33");
  EXPECT_TRUE(JobHas(detailed, "Origin of comission:   1 : of individual"));
}

TEST_F(SessionCommissions, SharesOnlyTheSalesMadeWhileClockedIn) {
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  // Has to come before the sale: it is what keeps Rui out of the split.
  ClockOut(kRui);
  SellSoupFor100(kAna);
  // Alone, Ana takes the whole commission on her own sale.
  EXPECT_EQ(AmountAfter(Report(kAna), "Comissions"), "5.00");
  // With nothing to pay, the line is missing altogether instead of showing zero.
  EXPECT_FALSE(JobHas(Report(kRui), "Comissions"));
}

TEST_F(SessionCommissions, ReckonsWithoutTaxWhenAsked) {
  ASSERT_TRUE(SetConfigInt("CMSIVA", 1));
  ClockIn(kAna, 1);
  // The tax comes off first: 100.00 / 1.23 = 81.30, and 5 % of that is 4.07.
  SellSoupFor100(kAna);
  // 5 % of 100.00 at 23 % tax.
  EXPECT_EQ(AmountAfter(Report(kAna), "Comissions"), "4.07");
}

TEST_F(SessionCommissions, PaysNobodyWhoTakesNoSharesOfOthers) {
  // Rui takes only his own sales, so Ana's sale pays him nothing.
  Share(kRui, 2, 1, 3);
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  SellSoupFor100(kAna);
  EXPECT_FALSE(JobHas(Report(kRui), "Comissions"));
  // Changed after the sale, so that both settings are tried on the same document.
  Share(kRui, 2, 0, 3);
  EXPECT_FALSE(JobHas(Report(kRui), "Comissions"));
}

TEST_F(SessionCommissions, RoundsTheNationalCurrencyToWholeUnits) {
  ASSERT_TRUE(SetConfigInt("BASCUR", 0));
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  SellSoupFor100(kAna);
  // 1.67 becomes 2.
  const PrintedJob report = Report(kAna);
  // The whole line is searched because a currency symbol can follow the amount when the euro is
  // not the base, and AmountAfter would return that.
  const int line = FindLine(report, "Comissions");
  ASSERT_GE(line, 0);
  EXPECT_THAT(report[line], testing::HasSubstr(" 2.00"));
}

TEST_F(SessionCommissions, BooksTheStandardAndTheSaleCommissionsOnceEachAtTheClockOut) {
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  SellSoupFor100(kAna);
  ClockOut(kAna);

  // Standard commission 1 is 5 % of the 100.00 received; the sale adds 1.67.
  const double total = PrintEmployeeSessionReport(Today(), kAna, 1, true, {}, nullptr, false, true,
                                                  kOfficePrinter, 1);
  // The returned sum keeps the unrounded third, while the paper shows 6.67 and the movement is
  // booked as 1.67.
  EXPECT_DOUBLE_EQ(total, 5.00 + 5.00 / 3);
  const PrintedJob report = LastPrinted(kOfficePrinter);
  EXPECT_TRUE(JobHas(report, "Standard Comiss.  5.00%"));
  EXPECT_EQ(AmountAfter(report, "Standard Comiss."), "5.00");
  EXPECT_EQ(AmountAfter(report, "Comissions"), "6.67");

  double standard = 0;
  double sales = 0;
  // Each transfer goes into one of the two sums by its pay method. A standard commission booked
  // twice would show as 10.00 in the first, and one hidden among the sales as 6.67 in the second.
  for (const CashierMovement& movement : Movements(kTransfer)) {
    EXPECT_EQ(movement.credit_entity_type, CashierEntity::kEmployeeAccount);
    EXPECT_EQ(movement.credit_entity_number, kAna);
    EXPECT_EQ(movement.description, "Comis Ana");
    (movement.pay_method == kStandardCommissionMethod ? standard : sales) += movement.cashier_value;
  }
  // The account is paid the standard commission once, not again inside the sale commissions.
  EXPECT_DOUBLE_EQ(standard, 5.00);
  EXPECT_DOUBLE_EQ(sales, 1.67);
}

TEST_F(SessionCommissions, ALaterReportFindsOnlyTheStandardCommissionAsStandard) {
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  SellSoupFor100(kAna);
  ClockOut(kAna);
  // Booked without a standard commission: only the sale commissions' movement.
  PrintEmployeeSessionReport(Today(), kAna, 1, false, {}, nullptr, false, true, kOfficePrinter, 0);
  ASSERT_EQ(Movements(kTransfer).size(), 1u);
  // Marks the booked report as seen, so that the next look cannot return it in place of the later
  // one.
  LastPrinted(kOfficePrinter);

  const PrintedJob later = Report(kAna);
  // The movement already booked for the sales must not be taken for a standard commission.
  EXPECT_FALSE(JobHas(later, "Standard Comiss."));
  EXPECT_EQ(AmountAfter(later, "Comissions"), "1.67");
}

}  // namespace
