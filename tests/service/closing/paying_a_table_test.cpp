// A bill paid through the payment screens, as a waiter pays it: its documents add up to it to the
// cent, whatever the way of paying.

#include <gmock/gmock.h>

#include "core/money.h"
#include "screen/grob.h"
#include "service/closing/multiple_close_screen.h"
#include "shop/cashier_movements.h"
#include "support/closing_fixture.h"
#include "support/operator.h"
#include "support/restaurant.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Tests that need exact tables, quantities or settings use this fixture and call Mesa directly,
// where those of WaiterPays go through the request screen. Its helpers read the stored documents
// by table number, so a test that makes several bills gives each its own table.
class PayingATable : public ClosingTest {
 protected:
  static constexpr int kSide = 120;  // 2.00 a portion.

  PayingATable() {
    for (const auto& [code, name] : {std::pair{1, "Cash"}, {2, "Card"}}) {
      EXPECT_TRUE(paymentmethod.Insert(
          {.code = code, .parent = code, .rate = 1, .name = name, .psymbol = "@", .forpay = true}));
    }
    EXPECT_TRUE(gtrltloc.InsertOrUpdate(
        {.code = kArea, .tables = "1:50", .price_type = 1, .payment_type = 1}));
    EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));
    Product(kSide, 2.00);
    employee = gtrlmemp.RowOrEmpty(kWaiter);
  }

  // The fiscal documents of the table: a close of type 0 is recorded but documents nothing.
  static std::vector<DocumentHeaderRow> Documents(int table) {
    std::vector<DocumentHeaderRow> documents;
    for (const DocumentHeaderRow& row :
         fdocheader.RowsByFields(&DocumentHeaderRow::table_id, table)) {
      if (row.doc_type != 0) documents.push_back(row);
    }
    return documents;
  }
  static double DocumentTotal(int table) {
    double total = 0;
    for (const DocumentHeaderRow& row : Documents(table)) total += row.total;
    return total;
  }
  // Looks in the footers, joined to each document by its process, because one document may be paid
  // in several lines. Method 0 finds what went on a client's account.
  static double PaidBy(int table, int method) {
    double paid = 0;
    for (const DocumentHeaderRow& row : Documents(table)) {
      for (const FooterRow& footer : fdocfooter.RowsWithKey(row.process)) {
        if (footer.pay_method == method) paid += footer.pay_value;
      }
    }
    return paid;
  }

  // Runs the close of the table through its screens.
  void Pay(Mesa& table, const std::function<void(Operator&)>& act) {
    // The close fills cancelled and change through pointers. Both belong to the fixture, so a test
    // can still read them after Pay returns.
    Operator waiter([&] { table.CloseWithPayment(employee, false, &cancelled, &change); });
    EXPECT_EQ(waiter.Title(), "Payment");
    act(waiter);
    EXPECT_TRUE(waiter.Finished());
    Settle();
  }

  EmployeeRow employee;
  // Starts as true, so EXPECT_FALSE(cancelled) after a payment shows that the close wrote it.
  bool cancelled = true;
  double change = 0;
};

// The same bills, as the waiter pays them from the request screen.
using WaiterPays = Restaurant;

TEST_F(WaiterPays, InCashWithChange) {
  // Two coffees at 1.50 and a soup at 4.00 make 7.00, so a note of 10 gives 3.00 back.
  waiter.OpenTable(5).Press("Coffee").Press("Coffee").Press("Dishes").Press("Soup").Request();
  waiter.Close().Press("Cash").Press("Paid").Type("10").PressKey(key::kEnter);
  EXPECT_THAT(waiter.hands().Find("Change")->ShownText(), HasSubstr(FormatShownMoney(3.00)));
  waiter.Press("OK");

  ASSERT_EQ(site.Documents().size(), 1u);
  EXPECT_DOUBLE_EQ(site.Documents()[0].total, 7.00);
  EXPECT_DOUBLE_EQ(site.PaidIn(kCash), 7.00);
  // The till keeps the bill, not what was handed over.
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier), 7.00);
  EXPECT_FALSE(site.Table(5).is_open());
}

TEST_F(WaiterPays, InTwoMethods) {
  // PayInTwo puts 4 on the first method and leaves the rest of the 10.00, which is 6.00, to the
  // second.
  waiter.OpenTable(6).Press("Wine").Request().Close().PayInTwo(4, "Cash", "Card");

  ASSERT_EQ(site.Documents().size(), 1u);
  EXPECT_DOUBLE_EQ(site.Documents()[0].total, 10.00);
  EXPECT_DOUBLE_EQ(site.PaidIn(kCash), 4.00);
  EXPECT_DOUBLE_EQ(site.PaidIn(kCard), 6.00);
  // EntityBalance also fills the sums by method, which must agree with the payment lines of the
  // document.
  PayMethodAmounts amounts{};
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier, &amounts), 10.00);
  EXPECT_DOUBLE_EQ(amounts[kCash], 4.00);
  EXPECT_DOUBLE_EQ(amounts[kCard], 6.00);
  EXPECT_FALSE(site.Table(6).is_open());
}

TEST_F(WaiterPays, DividedInThree) {
  waiter.OpenTable(7).Press("Coffee").Press("Coffee").Press("Coffee");
  waiter.Press("Dishes").Press("Soup").Request();  // 8.50
  waiter.Close().SplitInto(3);

  const std::vector<DocumentHeaderRow> documents = site.Documents();
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_NE(documents[0].process, documents[1].process);
  EXPECT_NE(documents[1].process, documents[2].process);
  double total = 0;
  for (const DocumentHeaderRow& document : documents) total += document.total;
  // 8.50 does not divide into three equal amounts of whole cents, so the test fixes the sum and
  // not the shares.
  EXPECT_NEAR(total, 8.50, 0.001);
  EXPECT_FALSE(site.Table(7).is_open());
}

TEST_F(WaiterPays, TheBillOfTheTableThatATransferJoined) {
  waiter.OpenTable(5).Press("Coffee").Request();
  waiter.OpenTable(6).Press("Wine").Request();
  waiter.OpenTable(5).TransferAllTo(6);
  EXPECT_FALSE(site.Table(5).is_open());
  // The wine at 10.00 plus the coffee at 1.50 that came from table 5.
  EXPECT_DOUBLE_EQ(site.Table(6).total(), 11.50);
  // The screen follows the lines to the table that took them, and not the emptied one.
  EXPECT_THAT(waiter.Sees(), testing::StartsWith("6 - ")) << waiter.Sees();

  waiter.Close().PayIn("Cash");

  ASSERT_EQ(site.Documents().size(), 1u);
  EXPECT_EQ(site.Documents()[0].table_id, 6);
  EXPECT_DOUBLE_EQ(site.PaidIn(kCash), 11.50);
  EXPECT_FALSE(site.Table(6).is_open());
}

TEST_F(WaiterPays, NotWhileTheTillIsClosed) {
  waiter.OpenTable(5).Press("Coffee").Request();
  site.CloseCashier(kCashier);

  // Takes what was said so far, so that the list below holds the close's message alone.
  site.Messages();
  waiter.Close().Press("OK");

  EXPECT_THAT(site.Messages(), ElementsAre("Employee has clocked-in on a closed cashier."));
  EXPECT_DOUBLE_EQ(site.Table(5).total(), 1.50);
  EXPECT_THAT(site.Documents(), testing::IsEmpty());
}

// Five portions are 10.00. Two of them, 4.00, go into the part, and three, 6.00, stay on the open
// table.
TEST_F(PayingATable, InPart) {
  Mesa& table = Ordered(8, {{kSide, 5}}, 4);
  Pay(table, [](Operator& waiter) {
    waiter.Press("Advanced").Press("Partial");
    EXPECT_EQ(waiter.Title(), "Partial Payment");
    waiter.Press("Qt.").Type("2").PressKey(key::kEnter).PressKey(key::kF2).Press("OK");
    EXPECT_EQ(waiter.Title(), "Payment");
    waiter.Press("OK");
  });
  ASSERT_EQ(Documents(8).size(), 1u);
  EXPECT_DOUBLE_EQ(DocumentTotal(8), 4.00);
  EXPECT_TRUE(table.is_open());
  EXPECT_DOUBLE_EQ(table.total(), 6.00);
  // Four persons sat down and one is counted as gone with the paid part.
  EXPECT_EQ(table.opening.persons, 3);
}

// "Advanced" on the part's payment pays the part in several lines, and does not divide it again.
TEST_F(PayingATable, InPartInTwoMethods) {
  Mesa& table = Ordered(8, {{kSide, 5}}, 4);
  Pay(table, [](Operator& waiter) {
    waiter.Press("Advanced").Press("Partial");
    waiter.Press("Qt.").Type("2").PressKey(key::kEnter).PressKey(key::kF2).Press("OK");
    waiter.Press("Advanced");
    // ASSERT leaves only this lambda. Pay then goes on and reports the unfinished screen as well.
    ASSERT_NE(waiter.Find("Value"), nullptr) << waiter.Sees();
    EXPECT_EQ(waiter.Find("Partial"), nullptr);
    EXPECT_EQ(waiter.Find("Multiple"), nullptr);
    // The typed 1.5 goes on the Cash line, and Card, pressed with no new value, takes the
    // remaining 2.50 of the 4.00.
    waiter.Press("Value").Type("1.5").PressKey(key::kEnter).Press("Cash").Press("Card").Press("OK");
  });
  ASSERT_EQ(Documents(8).size(), 1u);
  EXPECT_DOUBLE_EQ(DocumentTotal(8), 4.00);
  EXPECT_DOUBLE_EQ(PaidBy(8, 1), 1.50);
  EXPECT_DOUBLE_EQ(PaidBy(8, 2), 2.50);
  EXPECT_TRUE(table.is_open());
  EXPECT_DOUBLE_EQ(table.total(), 6.00);
}

TEST_F(PayingATable, OnAClientsAccount) {
  // Reads the stored client first, so that only the credit limit changes. The limit of 100 leaves
  // room for the bill of 10.00.
  ClientRow rita = gtrlmcli.RowOrEmpty(kClient);
  rita.credit_limit = 100;
  EXPECT_TRUE(gtrlmcli.InsertOrUpdate(rita));
  Mesa& table = Ordered(9, {{kWine, 1}});
  Pay(table, [](Operator& waiter) {
    waiter.Press("Regular Client");
    EXPECT_EQ(waiter.Title(), "Clients");
    waiter.Choose("Rita").Press("OK").Press("Client account").Press("OK");
  });
  const std::vector<DocumentHeaderRow> documents = Documents(9);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].client_code, kClient);
  EXPECT_DOUBLE_EQ(DocumentTotal(9), 10.00);
  // A payment on account is stored with method 0, which is neither cash nor card.
  EXPECT_DOUBLE_EQ(PaidBy(9, 0), 10.00);
  // On the client's account, not in the till.
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier), 0.00);
  // Only the size of the balance is checked here, not its sign.
  EXPECT_DOUBLE_EQ(std::abs(EntityBalance(CashierEntity::kClientAccount, kClient)), 10.00);
}

}  // namespace

namespace {

TEST_F(PayingATable, AnExactHalfOfThreeIsOneAndAHalfEach) {
  // Replaces the 2.00 of the fixture: three portions make 9.00, and each of two documents gets
  // 4.50 for 1.5 portions.
  Product(kSide, 3.00);
  Mesa& table = Ordered(10, {{kSide, 3}});
  Pay(table, [](Operator& waiter) {
    waiter.Press("Advanced").Press("Multiple").Press("OK");  // Two documents.
    waiter.Press("Exact Division").Press("OK");
  });
  const std::vector<DocumentHeaderRow> documents = Documents(10);
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_NE(documents[0].process, documents[1].process);
  for (const DocumentHeaderRow& document : documents) {
    EXPECT_DOUBLE_EQ(document.total, 4.50);
    const std::vector<DetailRow> lines = fdocdetail.RowsWithKey(document.process);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].qnt, 1.5);
  }
  EXPECT_FALSE(table.is_open());
}

TEST_F(PayingATable, OkPrintsAReceiptFromTheAreasMinimum) {
  EXPECT_TRUE(SetConfigText("MINFAC", "50", kArea));
  const struct {
    int table;
    double value;
    int doc_type;
  } cases[] = {{11, 49.99, 3}, {12, 50.00, 1}};
  // Both cases sit next to the minimum of 50: 49.99 closes as type 3 and 50.00 as type 1, so the
  // minimum itself counts as reached. The price is set before the order, and each case has its own
  // table because Documents finds by table.
  for (const auto& c : cases) {
    Product(kSide, c.value);
    Mesa& table = Ordered(c.table, {{kSide, 1}});
    Pay(table, [](Operator& waiter) { waiter.Press("OK"); });
    ASSERT_EQ(Documents(c.table).size(), 1u) << c.value;
    EXPECT_EQ(Documents(c.table)[0].doc_type, c.doc_type) << c.value;
  }
}

}  // namespace

namespace {

TEST_F(PayingATable, TablesClosedTogetherMakeOneDocument) {
  Mesa& first = Ordered(13, {{kWine, 1}});
  Mesa& second = Ordered(14, {{kCoffee, 1}});
  bool closed = false;
  // Table 14 is named first, yet the single document is filed under 13, so being first in the list
  // does not decide. It totals 10.00 and 1.50.
  Operator waiter([&] { closed = CloseTablesTogether({14, 13}, employee); });
  EXPECT_THAT(waiter.Find("Total")->ShownText(), HasSubstr(FormatShownMoney(11.50)));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  EXPECT_TRUE(closed);
  ASSERT_EQ(Documents(13).size(), 1u);
  EXPECT_DOUBLE_EQ(DocumentTotal(13), 11.50);
  EXPECT_TRUE(Documents(14).empty());
  EXPECT_FALSE(first.is_open());
  EXPECT_FALSE(second.is_open());
}

TEST_F(PayingATable, TablesThatAreNotClosedTogetherKeepTheirOwnLines) {
  Mesa& first = Ordered(13, {{kWine, 1}});
  Mesa& second = Ordered(14, {{kCoffee, 1}});
  // The returned value is dropped on purpose, since this test looks at the tables.
  Operator waiter([&] { static_cast<void>(CloseTablesTogether({13, 14}, employee)); });
  waiter.PressKey(key::kEscape);
  ASSERT_TRUE(waiter.Finished());
  Settle();
  EXPECT_THAT(Quantities(first), testing::ElementsAre(testing::Pair(kWine, 1.0)));
  EXPECT_THAT(Quantities(second), testing::ElementsAre(testing::Pair(kCoffee, 1.0)));
  // The cancel must also leave the first table without this flag, not only with its own lines.
  EXPECT_FALSE(first.lines.flags.Has(ListFlag::kNoComputedLines));
  EXPECT_TRUE(Documents(13).empty());
}

// A bottle kept on table 40 gives a glass to every bill of the area that closes.
TEST_F(PayingATable, AClosingProductLeavesItsSourceTableOnlyWhenTheBillIsPaid) {
  // Table 40 holds two glasses at 0.50, and the row below names it as their source. The bill of
  // table 5 therefore comes to 1.50 and 0.50, which is 2.00.
  constexpr int kGlass = 301;
  Product(kGlass, 0.50);
  EXPECT_TRUE(
      gtrltaut.Insert({.code = kArea + 100, .product_code = kGlass, .qnt = 1, .table_id = 40}));
  Ordered(40, {{kGlass, 2}});
  Mesa& table = Ordered(5, {{kCoffee, 1}});
  // Loads the stored lines into a fresh Mesa, apart from the one in memory, so that both copies
  // can be checked after each close.
  const auto stored_on_bottle_table = [] {
    Mesa stored;
    stored.Reset(40, kArea, true);
    stored.LoadTempFile();
    return Quantities(stored);
  };

  // Cancelled twice: the bottle is never touched, and is let go.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The second attempt finds whatever the first left behind, such as a lock on table 40 or a
    // glass on the bill.
    Pay(table, [](Operator& waiter) { waiter.PressKey(key::kEscape); });
    EXPECT_TRUE(cancelled);
    EXPECT_THAT(Quantities(*FindMesa(40)), testing::ElementsAre(testing::Pair(kGlass, 2.0)));
    EXPECT_THAT(stored_on_bottle_table(), testing::ElementsAre(testing::Pair(kGlass, 2.0)));
    EXPECT_EQ(FindMesa(40)->LockStatus(), -1);
    EXPECT_THAT(Quantities(table), testing::ElementsAre(testing::Pair(kCoffee, 1.0)));
  }

  Pay(table, [](Operator& waiter) { waiter.Press("Cash").Press("OK"); });
  EXPECT_FALSE(cancelled);
  EXPECT_DOUBLE_EQ(DocumentTotal(5), 2.00);
  EXPECT_THAT(Quantities(*FindMesa(40)), testing::ElementsAre(testing::Pair(kGlass, 1.0)));
  EXPECT_THAT(stored_on_bottle_table(), testing::ElementsAre(testing::Pair(kGlass, 1.0)));
  EXPECT_EQ(FindMesa(40)->LockStatus(), -1);

  // A bill paid in part keeps the glass on it, and the bottle gives its last one.
  Mesa& second = Ordered(6, {{kSide, 2}});
  // Two portions and the glass make 4.50. One portion is paid, 2.00, and 2.50 stays: the other
  // portion and the glass.
  Pay(second, [](Operator& waiter) {
    waiter.Press("Advanced").Press("Partial");
    waiter.Press("Qt.").Type("1").PressKey(key::kEnter).PressKey(key::kF2).Press("OK");
    waiter.Press("OK");
  });
  EXPECT_DOUBLE_EQ(DocumentTotal(6), 2.00);
  EXPECT_TRUE(second.is_open());
  EXPECT_DOUBLE_EQ(second.total(), 2.50);
  // The last glass is gone, so the table is no longer open and its stored lines are empty too.
  EXPECT_FALSE(FindMesa(40)->is_open());
  EXPECT_THAT(stored_on_bottle_table(), testing::IsEmpty());
}

}  // namespace
