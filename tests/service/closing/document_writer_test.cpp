/*
 * Closes tables on a test site and checks what each close leaves behind: document header, detail,
 * footer and fiscal rows, cashier movements, counters, queued messages and the stored table image.
 * In most tests Ordered fills a table, Close settles it with a Record of the wanted document type,
 * and the global tables are then read back. One test skips Close and hands an encoded message
 * straight to HandleRegistaMesa, as the server would receive it. The rows of one sale are tied
 * together by the process number that its table got when it was opened. Expected sums follow from
 * 1.50 for a coffee, 4.00 for a soup and 10.00 for a wine.
 */
#include "service/closing/document_writer.h"

#include <map>

#include "core/money.h"

#include "service/closing/close_message.h"
#include "service/closing/regista_mesa.h"
#include "shop/cashier_movements.h"
#include "support/closing_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DocumentWriter : public ClosingTest {};

TEST_F(DocumentWriter, ACashSaleBecomesOneDocumentWithItsRowsAndItsMoney) {
  // Two coffees at 1.50 and a soup at 4.00 make the 7.00 that the header, footer, fiscal record,
  // cashier movement and day total must all agree on.
  Mesa& table = Ordered(5, {{kCoffee, 2}, {kSoup, 1}});
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));

  ASSERT_EQ(fdocheader.size(), 1);
  const DocumentHeaderRow header = fdocheader.GetRowCopyAt(0);
  EXPECT_EQ(header.doc_type, 1);
  EXPECT_EQ(header.doc_number, 1);
  EXPECT_DOUBLE_EQ(header.total, 7.00);
  EXPECT_EQ(header.closing_emp, kWaiter);
  EXPECT_EQ(header.table_id, 5);
  EXPECT_EQ(header.doc_date, GetLogicDate());
  EXPECT_EQ(header.persons, 2);
  EXPECT_EQ(fdocdetail.size(), 2);
  // The process number is the link from a detail row back to its header; a row with another number
  // would belong to no document here.
  for (const DetailRow& row : fdocdetail.Rows()) {
    EXPECT_EQ(row.process, header.process);
    EXPECT_EQ(row.operation_type, 1);
    EXPECT_DOUBLE_EQ(row.tax, 23);
    EXPECT_EQ(row.request_code, row.product_code) << "the line's order code";
  }
  ASSERT_EQ(fdocfooter.size(), 1);
  EXPECT_DOUBLE_EQ(fdocfooter.GetRowCopyAt(0).pay_value, 7.00);
  ASSERT_EQ(fdochash.size(), 1);
  const FiscalDocRef fiscal = fdochash.GetRowCopyAt(0);
  // Despite its name, this field holds the process number. The printed document number is in
  // invoice_number, and both it and the total are kept as text.
  EXPECT_EQ(fiscal.number, header.process);
  EXPECT_EQ(fiscal.gross_total, "7.00");
  EXPECT_EQ(fiscal.invoice_number, "1");
  ASSERT_EQ(cashier.size(), 1);
  const CashierMovement movement = cashier.GetRowCopyAt(0);
  EXPECT_DOUBLE_EQ(movement.cashier_value, 7.00);
  EXPECT_EQ(movement.pay_method, 1);
  EXPECT_EQ(movement.debt_entity_type, CashierEntity::kCashier);
  EXPECT_EQ(movement.debt_entity_number, kCashier);
  EXPECT_EQ(movement.doc_number, 1);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier), 7.00);

  EXPECT_FALSE(table.is_open());
  EXPECT_TRUE(table.lines.empty());
  // Reading the file back into a separate Mesa proves that the closed state was written out, not
  // just changed in the table held in memory.
  Mesa stored;
  stored.Reset(5, kArea, true);
  ASSERT_TRUE(stored.LoadFromPacked(AsBytes(site.Read("temp/gtrl0005.000"))));
  EXPECT_FALSE(stored.is_open());
  EXPECT_DOUBLE_EQ(stored.state.day_total, 7.00) << "the day's figures reach the stored table";
}

TEST_F(DocumentWriter, DocumentsAreNumberedOneAfterTheOther) {
  for (const int number : {5, 6, 7}) {
    ASSERT_TRUE(Close(Ordered(number, {{kCoffee, 1}}), Record(1), kCashPayMethod));
  }
  std::vector<int> numbers;
  for (const DocumentHeaderRow& row : fdocheader.Rows()) numbers.push_back(row.doc_number);
  // Sorting first keeps the test independent of the order in which the table returns its rows;
  // only the numbers 1, 2 and 3 without a gap matter.
  std::ranges::sort(numbers);
  EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
}

// A close refused on the clock-in returns false before anything is written. The first case has a
// clock-in row with numero 0, the second a row that points to cashier 2 instead of the fixture's
// cashier.
TEST_F(DocumentWriter, ARefusedEmployeeOrCashierKeepsTheBillOpenAndWritesNothing) {
  struct Case {
    int table;
    ClockInRow clock_in;
    std::string_view message;
  };
  for (const Case& c :
       {Case{
            5, {.codigo = kWaiter, .caixa = kCashier, .numero = 0}, "Employee has not clocked-in."},
        Case{6,
             {.codigo = kWaiter, .caixa = 2, .numero = 1},
             "Employee has clocked-in on a closed cashier."}}) {
    SCOPED_TRACE(c.message);
    // The previous case left its bad clock-in row in the table, so a valid one is put back before
    // ordering. The case's own row goes in only once the order is on the table.
    static_cast<void>(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = kCashier, .numero = 1}));
    Mesa& table = Ordered(c.table, {{kCoffee, 2}});
    static_cast<void>(gtrlses.InsertOrUpdate(c.clock_in));
    // Reading the queue empties it, so the check after the close sees only the message that the
    // close itself caused.
    QueuedTexts();

    EXPECT_FALSE(Close(table, Record(1), kCashPayMethod));

    EXPECT_THAT(QueuedTexts(), ElementsAre(c.message));
    EXPECT_TRUE(table.is_open());
    EXPECT_DOUBLE_EQ(table.total(), 3.00);
    EXPECT_EQ(fdocheader.size(), 0);
    EXPECT_EQ(cashier.size(), 0);
  }
}

// The server holds the last word: a close that reaches it for an employee who is no longer clocked
// in is not written, and the lines as received stay on the table.
TEST_F(DocumentWriter, TheServerRefusesAPartAndPutsItsLinesBack) {
  Mesa& table = Ordered(5, {{kCoffee, 2}, {kSoup, 1}});
  // Remembered so that the end of the test can tell the same opening with its lines put back from
  // a table opened anew.
  const int process = table.opening.process;
  std::vector<fac_rec> parts = MakeDocumentParts(1);
  table.CopyTo(parts[0].table);
  parts[0].record = Record(1, {{.amount = 7.00, .method = 1}});
  CloseMessage message{.table_number = 5};
  message.parts.push_back({.record = parts[0].record, .image = *parts[0].table.Pack()});
  // The message's final image is an empty table, as if the one part had taken all the lines. If
  // the handler stored that image as it came, the refused part's lines would be lost.
  Mesa cleared;
  cleared.Reset(5, kArea, true);
  message.final_image = *cleared.Pack();
  // The employee is clocked out only after the order and the message are ready, so the refusal can
  // come from nothing but the handler's own check.
  static_cast<void>(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = kCashier, .numero = 0}));
  QueuedTexts();

  const Bytes body = EncodeCloseMessage(message);
  HandleRegistaMesa({.body = body, .source = 2});

  EXPECT_THAT(QueuedTexts(), ElementsAre("Employee has not clocked-in."));
  EXPECT_EQ(fdocheader.size(), 0);
  EXPECT_EQ(cashier.size(), 0);
  EXPECT_TRUE(table.is_open());
  EXPECT_EQ(table.opening.process, process);
  EXPECT_DOUBLE_EQ(table.total(), 7.00);
  Mesa stored;
  stored.Reset(5, kArea, true);
  ASSERT_TRUE(stored.LoadFromPacked(AsBytes(site.Read("temp/gtrl0005.000"))));
  EXPECT_TRUE(stored.is_open());
  // Memory and file must hold the same lines, or a reload of the table would bring back a
  // different bill.
  EXPECT_EQ(stored.lines, table.lines);
}

// A part whose document cannot be stored (its process has one already) leaves no row, number or
// movement behind, and its lines stay on the table.
TEST_F(DocumentWriter, APartThatCannotBeStoredLeavesNothingBehind) {
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  // Takes the process number of the open table in advance, so the header that the close tries to
  // insert collides with this row.
  EXPECT_TRUE(
      fdocheader.Insert({.process = table.opening.process, .doc_type = 1, .doc_number = 77}));
  QueuedTexts();

  // Close still returns true here. That the part was not stored shows only in the missing rows,
  // the table that stays open and the queued text.
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));

  // The one header is the row planted above, not a document of this close.
  EXPECT_EQ(fdocheader.size(), 1);
  EXPECT_EQ(fdocdetail.size(), 0);
  EXPECT_EQ(fdocfooter.size(), 0);
  EXPECT_EQ(cashier.size(), 0);
  EXPECT_FALSE(doccounter.FindByKey(1, "002")) << "no number was used";
  EXPECT_TRUE(table.is_open());
  EXPECT_DOUBLE_EQ(table.total(), 3.00);
  EXPECT_FALSE(QueuedTexts().empty()) << "the refused row is reported";
}

TEST_F(DocumentWriter, PaymentsOfOneMethodAreOneMovement) {
  Mesa& table = Ordered(5, {{kWine, 1}});
  ASSERT_TRUE(Close(table, Record(1, {{.amount = 3.00, .method = 1},
                                      {.amount = 2.00, .method = 3},
                                      {.amount = 5.00, .method = 1}})));
  EXPECT_EQ(fdocfooter.size(), 3);
  ASSERT_EQ(cashier.size(), 2);
  PayMethodAmounts amounts{};
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier, &amounts), 10.00);
  EXPECT_DOUBLE_EQ(amounts[1], 8.00);
  EXPECT_DOUBLE_EQ(amounts[3], 2.00);
}

// The client's money reaches the till, and the client's account ends where it was.
TEST_F(DocumentWriter, AClientsCashSaleGoesToTheTillAndLeavesTheAccountAsItWas) {
  Mesa& table = Ordered(5, {{kWine, 1}});
  ASSERT_TRUE(Close(table, Record(1, {{.amount = 10.00, .method = 1, .client = kClient}})));
  ASSERT_EQ(cashier.size(), 2);
  // The receipt debits the till and credits the client's account with 10.00. The account can only
  // end at 0.00 because the other movement charges it with the same amount.
  const auto receipt = cashier.FindByKey(kTillReceipt, 1, 1);
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->debt_entity_type, CashierEntity::kCashier);
  EXPECT_EQ(receipt->credit_entity_type, CashierEntity::kClientAccount);
  EXPECT_EQ(receipt->credit_entity_number, kClient);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier), 10.00);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kClientAccount, kClient), 0.00);
  // The balance kept in the client's own row must match the one worked out from the movements.
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(kClient)->balance, 0.00);
}

TEST_F(DocumentWriter, AZeroTotalSaleOfPricedLinesStillRecordsItsCashMovement) {
  Mesa& table = Ordered(5, {{kCoffee, 1}});
  // The offer equals the full price, so the line is worth 1.50 - 1.50 = 0 but still has a price.
  // That sets it apart from a line whose base price is 0, which becomes a document of type 0 in a
  // later test.
  table.lines.lines[0].offer = 1.50;
  // The lines are recomputed before the table, whose total is built on theirs.
  table.lines.Recompute();
  table.RecomputeTotal();
  static_cast<void>(gtrlsc01.InsertOrUpdate({.tipo = "VDZERO", .valor = 1}));
  ASSERT_TRUE(Close(table, Record(1, {{.amount = 0, .method = 1}})));
  ASSERT_EQ(fdocheader.size(), 1);
  ASSERT_EQ(cashier.size(), 1);
  EXPECT_DOUBLE_EQ(cashier.GetRowCopyAt(0).cashier_value, 0);
  EXPECT_DOUBLE_EQ(fdocdetail.GetRowCopyAt(0).tax, 0) << "a line given away carries no tax";

  // Paid with another method, the cash movement of 0 is still recorded.
  Mesa& card = Ordered(6, {{kCoffee, 1}});
  card.lines.lines[0].offer = 1.50;
  card.lines.Recompute();
  card.RecomputeTotal();
  ASSERT_TRUE(Close(card, Record(1, {{.amount = 0, .method = 3}})));
  ASSERT_EQ(cashier.size(), 2);
  // The sale was paid with method 3, yet its movement of 0 is booked under the cash method.
  EXPECT_EQ(cashier.GetRowCopyAt(1).pay_method, kCashPayMethod);
  EXPECT_DOUBLE_EQ(cashier.GetRowCopyAt(1).cashier_value, 0);
}

TEST_F(DocumentWriter, AnEmployeeConsumptionIsDiscountedByTheEmployeesShare) {
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate(
      {.code = kWaiter, .name = "Ana", .table_group = "1:50", .perc_consumption_price = 40}));
  Mesa& table = Ordered(5, {{kWine, 2}});
  ASSERT_TRUE(Close(table, Record(4)));
  ASSERT_EQ(fdocdetail.size(), 1);
  // The 40 is the share of the price that the employee pays, not the reduction. A wine of 10.00
  // costs 4.00, so the discount is 6.00 on each unit, not on the line of two.
  EXPECT_DOUBLE_EQ(fdocdetail.GetRowCopyAt(0).discount, 6.00);
  EXPECT_EQ(fdocheader.GetRowCopyAt(0).doc_type, 4);
  // The counter is not the document type: type 4 takes its number from counter 3.
  EXPECT_EQ(doccounter.FindByKey(3, "002")->value, 1) << "numbered by counter 3";
}

// The same record of type 3 is closed twice, first with the receipt option set on the area and
// then without it, so the option alone decides between types 1 and 3.
TEST_F(DocumentWriter, ASaleTicketBecomesACashSaleWhereTheAreaPrintsReceipts) {
  const AreaRow area = gtrltloc.RowOrEmpty(kArea);
  AreaRow printing = area;
  printing.mloc_autf.Set(AreaOption::kReceiptOnClosing);
  EXPECT_TRUE(gtrltloc.Update(printing));
  ASSERT_TRUE(Close(Ordered(5, {{kCoffee, 1}}), Record(3), kCashPayMethod));
  EXPECT_EQ(fdocheader.GetRowCopyAt(0).doc_type, 1);

  // Puts back the area row as it was read before the option was set.
  EXPECT_TRUE(gtrltloc.Update(area));
  ASSERT_TRUE(Close(Ordered(6, {{kCoffee, 1}}), Record(3), kCashPayMethod));
  // Both sales now have a header, so the second is looked up by its table.
  EXPECT_EQ(fdocheader.RowsByFields(&DocumentHeaderRow::table_id, 6).front().doc_type, 3);
}

// With a base price of 0 and no discount or offer, the close still succeeds and stores a header,
// but with type 0 and without a fiscal record.
TEST_F(DocumentWriter, AZeroValueSaleWithoutDiscountsIsNoDocument) {
  Mesa& table = Ordered(5, {{kCoffee, 1}});
  table.lines.lines[0].base_price = 0;
  table.lines.Recompute();
  table.RecomputeTotal();
  ASSERT_TRUE(Close(table, Record(1)));
  ASSERT_EQ(fdocheader.size(), 1);
  EXPECT_EQ(fdocheader.GetRowCopyAt(0).doc_type, 0);
  EXPECT_EQ(fdochash.size(), 0);
}

TEST(DocumentCounters, SignedCounters) {
  EXPECT_TRUE(IsSignedDocumentCounter(16));
  EXPECT_FALSE(IsSignedDocumentCounter(3));
}

}  // namespace

namespace {

// A menu of 12.00 for a dish of 6.00 at 13 % and a wine of 10.00 at 23 %: its reduction of 4.00
// is shared by the dish and the wine, each at its own rate, and the menu's own row holds nothing.
TEST_F(DocumentWriter, AMenusReductionIsSharedByItsComponentsEachAtItsOwnRate) {
  constexpr int kDish = 104;
  constexpr int kMenu = 59;
  // Tax table 1 gets the rate of 13 that the dish refers to through table_tax; the wine keeps the
  // fixture's 23.
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "1", .param_value = 13}));
  ProductRow dish = Product(kDish, 6.00);
  dish.table_tax = 1;
  Save(dish);
  Menu(kMenu, 12.00, {{{kDish, 0}}, {{kWine, 0}}});
  Mesa& table = *FindMesa(5);
  // The request is added directly, so the test takes the table's lock itself and must release it
  // before the close. A result of 0 means that the lock was obtained.
  ASSERT_EQ(table.RetryLockWhileShort(0), 0);
  ListaDetalhe request;
  // The menu line carries only the difference between the menu's price and its parts: 12.00 -
  // 16.00 = -4.00. Together with the parts at full price, the request is worth 12.00.
  LinhaDetalhe menu = Line(kMenu, 1, 12.00 - 6.00 - 10.00);
  menu.promotion = 1;
  for (const auto& [product, price] : {std::pair{kDish, 6.00}, {kWine, 10.00}}) {
    LineData part = Line(product, 1, price).data();
    part.promotion = 1;
    menu.addons.push_back(part);
  }
  request.AppendAndRecompute(menu);
  ASSERT_EQ(table.AddRequest(request, kWaiter, 0, 0, 1, false), RequestResult::kOk);
  table.Unlock(true);
  Settle();
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));

  ASSERT_EQ(fdocheader.size(), 1);
  EXPECT_NEAR(fdocheader.GetRowCopyAt(0).total, 12.00, 1e-9);
  std::map<int, std::pair<double, double>> rows;  // Product: value, rate.
  for (const DetailRow& row : fdocdetail.Rows()) {
    // The value of a row is what remains after its reductions. The 4.00 is split by price: the
    // dish bears 4.00 x 6 / 16 = 1.50 and keeps 4.50, the wine bears 2.50 and keeps 7.50.
    rows[row.product_code] = {
        RoundMoneyAmount(row.qnt * (row.base_price - row.discount - row.offer)), row.tax};
  }
  EXPECT_NEAR(rows[kMenu].first, 0, 1e-9);
  EXPECT_NEAR(rows[kDish].first, 4.50, 1e-9);
  EXPECT_DOUBLE_EQ(rows[kDish].second, 13);
  EXPECT_NEAR(rows[kWine].first, 7.50, 1e-9);
  EXPECT_DOUBLE_EQ(rows[kWine].second, 23);
}

}  // namespace
