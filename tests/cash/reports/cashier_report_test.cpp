/*
 * Books movements and sales on a till, prints the cashier report or the count comparison, and
 * checks the printed lines. The fixture's constructor leaves cashier 1 with 70.00 in cash, and
 * most expected amounts are that base plus what a test adds. Report and Print run the printing
 * call and then fetch the last job of the counter printer. Amounts are looked up from a heading's
 * line onward, because the same label can occur in several blocks.
 */
#include "cash/reports/cashier_report.h"

#include <gmock/gmock.h>

#include "report_site.h"
#include "shop/cashier_movements.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CashierReport : public ReportSite {
 protected:
  // Cashier 1 opened with 50.00 brought over, 30.00 of cash sales and a 10.00 purchase.
  CashierReport() {
    Open(1, kAna);
    // The first entity and code receive the amount, the second pair gives it. Here the till
    // receives 50.00; in the purchase below it stands second and pays.
    Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 2, 50.00,
             "Bal. transported");
    // 5 x 4.00 = 20.00 and, below, 2 x 5.00 = 10.00, both paid with method 1, cash. They make up
    // the 30.00 of sales.
    Document(kRoom, kAna, {{.product = kSoup, .qnt = 5, .price = 4.00}}, {{1, 20.00}});
    Document(kRoom, kAna, {{.product = kSoup, .qnt = 2, .price = 5.00}}, {{1, 10.00}});
    Movement(kTillOutgoing, CashierEntity::kOther, 1, CashierEntity::kCashier, 1, 10.00, "Bread");
  }

  PrintedJob Report(int cashier_code, bool totals, bool documents, bool factor = false,
                    bool closing = false, int shift = 1) {
    // A refused report prints nothing, and the caller then gets an empty job.
    PrintCashierReport(Today(), shift, cashier_code, totals, documents, factor, closing, -1);
    return LastPrinted(kCounterPrinter);
  }

  static DayNumber Today() { return DateToDayNumber({2026, 3, 14}); }
};

TEST_F(CashierReport, TotalsTheReceiptsAndOutgoingsOfAnOpenCashier) {
  const PrintedJob report = Report(1, true, false);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.at(0), DoubleSize("CASHIER REPORT"));
  EXPECT_TRUE(JobHas(report, "Main"));
  EXPECT_TRUE(JobHas(report, "Date 14/03/2026    Shift 1"));
  EXPECT_EQ(FindLine(report, "Open 12:00"), FindLine(report, "Open"));
  EXPECT_FALSE(JobHas(report, "Close"));

  // Receipts are 50.00 + 20.00 + 10.00 = 80.00. The headings are matched with their padding, so
  // the column width is checked as well.
  const int receipts = FindLine(report, DoubleSize("RECEIPTS       80.00"));
  const int outgoings = FindLine(report, DoubleSize("OUTGNG         10.00"));
  ASSERT_GE(receipts, 0);
  ASSERT_GT(outgoings, receipts);
  EXPECT_EQ(AmountAfter(report, "SALES", receipts), "30.00");
  EXPECT_EQ(AmountAfter(report, "TRANSPORT", receipts), "50.00");
  EXPECT_EQ(AmountAfter(report, "Bal. transported", receipts), "50.00");
  EXPECT_EQ(AmountAfter(report, "PURCHASE", outgoings), "10.00");
  EXPECT_EQ(AmountAfter(report, "Bread", outgoings), "10.00");
  // Sales are never itemized.
  EXPECT_FALSE(JobHas(report, "Sale "));
  // 80.00 received less 10.00 paid out leaves 70.00, all of it cash.
  const int on_till = FindLine(report, DoubleSize("ON TILL        70.00"));
  ASSERT_GT(on_till, outgoings);
  EXPECT_EQ(AmountAfter(report, "Cash", on_till), "70.00");
  EXPECT_FALSE(JobHas(report, "OTHER"));
}

TEST_F(CashierReport, ListsTheMovementsOfEachPayMethodButCash) {
  Document(kRoom, kAna, {{.product = kTea, .qnt = 2, .price = 1.50}}, {{2, 3.00}});
  // The card takes 2 x 1.50 = 3.00 from the sale and pays this 1.00 fee, so its total below is
  // 2.00.
  Movement(kTransfer, CashierEntity::kOther, 3, CashierEntity::kCashier, 1, 1.00, "Card fee", 2);
  const PrintedJob report = Report(1, false, true);
  const int documents = FindLine(report, "DOCUMENTS");
  ASSERT_GE(documents, 0);
  EXPECT_EQ(AmountAfter(report, "Cash", documents), "70.00");
  // The purchase was paid in cash, and cash shows its total without the single movements.
  EXPECT_FALSE(JobHas(report, "Bread"));
  const int card = FindLine(report, "Card", documents);
  ASSERT_GE(card, 0);
  EXPECT_EQ(AmountAfter(report, "Card", documents), "2.00");
  // The two lines right after the card's total are its movements, with the sign at the end. The
  // fee stands above the sale although it was booked later.
  EXPECT_THAT(std::vector(report.begin() + card + 1, report.begin() + card + 3),
              ElementsAre("Card fee                         1.00 -",
                          "Sale                             3.00 +"));
  EXPECT_FALSE(JobHas(report, "PARTIAL TOTALS"));
}

TEST_F(CashierReport, CountsTransfersOnBothSidesAndRefundsAsCancellations) {
  Open(2, kRui);
  // Cashier 2 receives the 15.00 and cashier 1 gives it, so this single row is an outgoing in one
  // report and a receipt in the other.
  Movement(kTransfer, CashierEntity::kCashier, 2, CashierEntity::kCashier, 1, 15.00, "To bar");
  Movement(kTillOutgoing, CashierEntity::kOther, 0, CashierEntity::kCashier, 1, 4.00, "Refund");
  const PrintedJob main = Report(1, true, false);
  // 10.00 for bread, 15.00 transferred and 4.00 refunded make 29.00, which leaves 80.00 - 29.00 =
  // 51.00 on the till.
  const int outgoings = FindLine(main, DoubleSize("OUTGNG         29.00"));
  ASSERT_GE(outgoings, 0);
  EXPECT_EQ(AmountAfter(main, "CASHIERS", outgoings), "15.00");
  EXPECT_EQ(AmountAfter(main, "CANCELATIONS", outgoings), "4.00");
  EXPECT_FALSE(JobHas(main, "Refund"));
  EXPECT_TRUE(JobHas(main, DoubleSize("ON TILL        51.00")));

  const PrintedJob bar = Report(2, true, false);
  EXPECT_TRUE(JobHas(bar, DoubleSize("RECEIPTS       15.00")));
  EXPECT_EQ(AmountAfter(bar, "CASHIERS"), "15.00");
}

TEST_F(CashierReport, AKnownClientsSaleIsASaleButAPaymentOnAccountIsTheClients) {
  constexpr int kClient = 40;
  constexpr int kCashSaleOperation = 17;
  // The card sale to the client, as a close writes it: the till receives it from the client's
  // account, which the sale charges.
  Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kClientAccount, kClient, 12.00,
           "Payment Table 7", 2);
  // The 12.00 comes with this charge to the same client, amount and text. The 5.00 below has no
  // such partner, and is reported under CLIENTS instead of SALES.
  Movement(kCashSaleOperation, CashierEntity::kClientAccount, kClient, CashierEntity::kOther, 0,
           12.00, "Payment Table 7", 2);
  // A payment of the client's debt at the till.
  Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kClientAccount, kClient, 5.00,
           "Account 40", 2);
  const PrintedJob report = Report(1, true, false);
  // The base of 80.00 plus 12.00 and 5.00 makes 97.00; sales are 30.00 + 12.00 = 42.00.
  const int receipts = FindLine(report, DoubleSize("RECEIPTS       97.00"));
  ASSERT_GE(receipts, 0);
  EXPECT_EQ(AmountAfter(report, "SALES", receipts), "42.00");
  EXPECT_EQ(AmountAfter(report, "CLIENTS", receipts), "5.00");
  EXPECT_EQ(AmountAfter(report, "Account 40", receipts), "5.00");
  EXPECT_FALSE(JobHas(report, "Payment Table 7"));
}

TEST_F(CashierReport, ConvertsOnlyPayMethodsWithARate) {
  // The factor is asked for, but no method has a rate yet, so the row of equal signs that opens
  // the converted block is missing.
  const PrintedJob unconverted = Report(1, true, false, true);
  EXPECT_FALSE(JobHas(unconverted, std::string(40, '=')));

  // Amounts are divided by the rate: 10.00 / 0.5 = 20.00.
  paymentmethod.Insert({.code = 3, .parent = 3, .rate = 0.5, .name = "Dollar"});
  Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 0, 10.00, "Dollars", 3);
  const PrintedJob converted = Report(1, true, false, true);
  const int rule = FindLine(converted, std::string(40, '='));
  ASSERT_GE(rule, 0);
  // Cash counts nothing in the converted block, the dollars twice their value.
  EXPECT_TRUE(JobHas(converted, DoubleSize("RECEIPTS       20.00")));
  // The search starts at the rule, because the unconverted part above it has an ON TILL line of
  // its own.
  EXPECT_EQ(AmountAfter(converted, "Dollar", FindLine(converted, DoubleSize("ON TILL"), rule)),
            "20.00");
}

TEST_F(CashierReport, TitlesAClosedCashierAndItsClose) {
  CloseCashier(1, kAna);
  const PrintedJob closed = Report(1, true, false);
  EXPECT_EQ(closed.at(0), DoubleSize("CLOSED CASHIER REP."));
  EXPECT_TRUE(JobHas(closed, "Open 12:00   Close 12:00"));
  // The closing flag decides the title even though this cashier is already closed.
  EXPECT_EQ(Report(1, true, false, false, true).at(0), DoubleSize("CASHIER CLOSE"));
}

TEST_F(CashierReport, AddsTheWholeDaysSalesWhenAsked) {
  Open(2, kRui);
  // The last argument books the sale on cashier 2. With GAP25 set, cashier 1's report gives the
  // day's sales as 30.00 + 1.50 = 31.50.
  Document(kRoom, kRui, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}}, 2);
  ASSERT_TRUE(SetConfigInt("GAP25", 1));
  // Cashier 2's sale counts too.
  EXPECT_TRUE(JobHas(Report(1, true, false), DoubleSize("SALES         31.50")));
}

TEST_F(CashierReport, RefusesAnUnknownOrUnusedCashier) {
  EXPECT_EQ(Report(9, true, true), PrintedJob{});
  EXPECT_THAT(Queued(), ElementsAre("Unknown cashier."));
  EXPECT_EQ(Report(1, true, true, false, false, 2), PrintedJob{});
  // The list holds the second message alone, so reading the queue above has emptied it.
  EXPECT_THAT(Queued(), ElementsAre("Cashier 1 was not used on shift 2 of day 14/03/2026."));
}

// Builds on the fixture above, whose constructor has already put 70.00 on the till. The count rows
// have the count entity on both sides, so they leave that amount as it is.
class ActualValues : public CashierReport {
 protected:
  ActualValues() {
    // Counted at the close: 68.00 in cash, and a cancelled safebag's count that is left out.
    Movement(kTransfer, CashierEntity::kCashierCount, 1, CashierEntity::kCashierCount, 1, 68.00,
             "Count: Cash");
    Movement(kTransfer, CashierEntity::kCashierCount, 1, CashierEntity::kCashierCount, 1, 5.00,
             "123456");
  }

  PrintedJob Print(bool theoretical, int employee) {
    PrintActualValues(1, theoretical, employee);
    return LastPrinted(kCounterPrinter);
  }
};

TEST_F(ActualValues, ComparesTheCountWithWhatTheTillShouldHold) {
  // The name printed at the signature comes from this row.
  gtrltprm.Insert({.param_type = "NACS", .code = "1", .description = "Manager"});
  const PrintedJob report = Print(true, kAna);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.at(0), DoubleSize("ACTUAL VALUES"));
  const int cash = FindLine(report, DoubleSize("Cash"));
  ASSERT_GE(cash, 0);
  EXPECT_EQ(AmountAfter(report, "Theoretical", cash), "70.00");
  EXPECT_EQ(AmountAfter(report, "Cashier", cash), "68.00");
  // The difference is counted less theoretical: 68.00 - 70.00 = -2.00, negative when money is
  // missing.
  EXPECT_EQ(AmountAfter(report, "Difference", cash), "-2.00");
  // No card movement exists, so that method gets no block, and the total repeats the cash figures.
  EXPECT_FALSE(JobHas(report, DoubleSize("Card")));
  const int total = FindLine(report, DoubleSize("TOTAL"));
  ASSERT_GT(total, cash);
  EXPECT_EQ(AmountAfter(report, "Difference", total), "-2.00");
  EXPECT_TRUE(JobHas(report, "Manager"));
  EXPECT_TRUE(JobHas(report, "Ass.____________________________________"));
  EXPECT_TRUE(JobHas(report, "Ana Silva"));
}

TEST_F(ActualValues, ShowsOnlyTheCountAndAlwaysCash) {
  // This empties the movements, the count included. Cash is still printed, with 0.00, and employee
  // 0 leaves out the signature.
  cashier.Clear();
  const PrintedJob report = Print(false, 0);
  ASSERT_FALSE(report.empty());
  EXPECT_TRUE(JobHas(report, DoubleSize("Cash")));
  EXPECT_FALSE(JobHas(report, "Theoretical"));
  EXPECT_FALSE(JobHas(report, "Difference"));
  EXPECT_EQ(AmountAfter(report, "Cashier"), "0.00");
  EXPECT_FALSE(JobHas(report, "Ass."));
}

}  // namespace
