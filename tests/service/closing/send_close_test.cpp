/*
 * Closes tables and checks both sides of the result: the message a close sends, and the documents
 * and balances it leaves behind. Some tests store the message in `sent` instead of having it
 * handled; the others leave the handler alone and read the document tables. Where a bill is
 * divided, the test does by hand what comes before the send: it locks the table, moves lines into
 * parts and recomputes the totals, and afterwards it unlocks and lets everything settle before
 * looking.
 */
#include "network/dispatch.h"
#include "service/closing/close_message.h"
#include "service/closing/regista_mesa.h"
#include "shop/cashier_movements.h"
#include "support/closing_fixture.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;

class SendClose : public ClosingTest {
 protected:
  // Keeps what the server receives instead of handling it.
  void CaptureCloses() {
    // Call this before the close under test, since only messages that arrive later reach the
    // handler. The bytes are copied because the tests read them after the handler has returned.
    SetNetHandler(NetMessageType::kRegistaMesa, [this](const NetMessage& message) {
      sent.emplace_back(message.body.begin(), message.body.end());
    });
  }

  std::vector<Bytes> sent;
};

TEST_F(SendClose, OneMessageCarriesTheTableAndItsPart) {
  CaptureCloses();
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));

  ASSERT_EQ(sent.size(), 1u);
  // The header is three little-endian 32-bit words; the second is table 5 and the third the number
  // of parts, 1.
  EXPECT_THAT(Bytes(sent[0].begin(), sent[0].begin() + 12),
              ElementsAre(0x24, 0, 0, 0, 0x05, 0, 0, 0, 0x01, 0, 0, 0));
  const std::optional<CloseMessage> message = DecodeCloseMessage(sent[0]);
  ASSERT_TRUE(message);
  ASSERT_EQ(message->parts.size(), 1u);
  ASSERT_EQ(message->parts[0].record.payments.size(), 1u);
  const PaymentLine& payment = message->parts[0].record.payments[0];
  EXPECT_DOUBLE_EQ(payment.amount, 3.00);
  EXPECT_EQ(payment.method, 1);
  EXPECT_EQ(payment.dscr, "Payment table 5");
  EXPECT_FALSE(table.is_open()) << "every line was paid";

  Bytes damaged = sent[0];
  damaged.pop_back();
  EXPECT_FALSE(DecodeCloseMessage(damaged));
  damaged = sent[0];
  damaged[8] = 9;  // More parts than the message holds.
  EXPECT_FALSE(DecodeCloseMessage(damaged));
}

TEST_F(SendClose, APaymentTableWithoutLinesStillSendsItsPart) {
  CaptureCloses();
  // Nothing is ordered at table 8, so the payment of 20.00 is all the part has; an empty list of
  // lines must not make the close skip it.
  Mesa& table = *FindMesa(8);
  ASSERT_TRUE(Close(table, Record(1, {{.amount = 20.00, .method = 1}})));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(DecodeCloseMessage(sent[0])->parts.size(), 1u);
}

TEST_F(SendClose, ADivisionLeavesTheRemainderOnTheTable) {
  CaptureCloses();
  constexpr int kTea = 104;
  Product(kTea, 1.20);
  Mesa& table = Ordered(5, {{kCoffee, 1}, {kSoup, 1}, {kTea, 1}, {kWine, 3}});
  ASSERT_EQ(table.RetryLockWhileShort(0), 0);
  std::vector<fac_rec> parts = MakeDocumentParts(4);
  // Slot 0 stays as it was made and is not counted: four slots give a message of three parts. Each
  // part takes over the table's opening and state and gets one line. Its total is recomputed
  // before the record is made, because the payment is that total.
  for (int index = 1; index <= 3; ++index) {
    fac_rec& part = parts[index];
    part.table.Reset(5, kArea, true);
    part.table.opening = table.opening;
    part.table.state = table.state;
    part.table.lines.lines.push_back(table.lines.lines[index - 1]);
    part.table.RecomputeTotal();
    part.record = Record(1, {{.amount = part.table.total(), .method = 1}});
  }
  // Erased only after the loop, which finds the lines by index. The three wines stay, so the table
  // must remain open.
  table.lines.lines.erase(table.lines.lines.begin(), table.lines.lines.begin() + 3);
  table.RecomputeTotal();
  ASSERT_TRUE(table.SendClose(parts));
  table.Unlock(true);
  Settle();

  ASSERT_EQ(sent.size(), 1u);
  const std::optional<CloseMessage> message = DecodeCloseMessage(sent[0]);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->parts.size(), 3u);
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair(kWine, 3.0)));
}

TEST_F(SendClose, AFailedElectronicPaymentGivesTheLinesBackAndSendsNothing) {
  CaptureCloses();
  EXPECT_TRUE(paymentmethod.Insert({.code = 4, .name = "Card", .autopay = true}));
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  bool closed = true;
  // The close waits on a dialog, so it runs inside Operator while the test presses the button.
  // `closed` starts as true so that the false below can only come from Close, and it is read after
  // Finished.
  Operator cashier([&] { closed = Close(table, Record(1), 4); });
  EXPECT_TRUE(cashier.Shows("Device not found"));
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Finished());
  EXPECT_FALSE(closed);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair(kCoffee, 2.0)));
}

TEST_F(SendClose, ARefundAreaWritesACreditDocumentWithEverythingNegated) {
  AreaRow area = gtrltloc.RowOrEmpty(kArea);
  area.mloc_aut2.Set(AreaOption2::kRefund);
  EXPECT_TRUE(gtrltloc.Update(area));
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  FechoMesa record = Record(1, {{.amount = 3.00, .method = 1}});
  // The change must not reduce the payment: the footer still expects the whole 3.00, negated.
  record.change = 2;
  ASSERT_TRUE(Close(table, record));

  ASSERT_EQ(fdocheader.size(), 1);
  EXPECT_EQ(fdocheader.GetRowCopyAt(0).doc_type, 9);
  EXPECT_DOUBLE_EQ(fdocheader.GetRowCopyAt(0).total, -3.00);
  EXPECT_DOUBLE_EQ(fdocdetail.GetRowCopyAt(0).qnt, -2);
  EXPECT_DOUBLE_EQ(fdocfooter.GetRowCopyAt(0).pay_value, -3.00);
  EXPECT_EQ(fdochash.GetRowCopyAt(0).gross_total, "3.00") << "a refund's gross is its opposite";
  EXPECT_EQ(fdochash.GetRowCopyAt(0).invoice_type, "TD");
}

// However a bill is paid, its documents add up to it to the cent and the money is where it went.
TEST_F(SendClose, EveryWayOfPayingAddsUpToTheBill) {
  const auto documents_of = [](int table) {
    double total = 0;
    for (const DocumentHeaderRow& row :
         fdocheader.RowsByFields(&DocumentHeaderRow::table_id, table)) {
      total += row.total;
    }
    return total;
  };

  // In cash with change: the till keeps the bill, not what was handed over.
  FechoMesa cash = Record(1, {{.amount = 8.00, .method = 1}});
  cash.change = 1.00;
  // The bill is 2 x 1.50 + 4.00 + 0.6667 x 1.50 = 8.00005, so the header and the payment have to
  // round to the same 8.00.
  ASSERT_TRUE(Close(Ordered(5, {{kCoffee, 2}, {kSoup, 1}, {kCoffee, 0.6667}}), cash));
  EXPECT_DOUBLE_EQ(documents_of(5),
                   fdocfooter.RowsWithKey(fdocheader.GetRowCopyAt(0).process).front().pay_value);

  // In two methods.
  ASSERT_TRUE(Close(Ordered(6, {{kWine, 1}}),
                    Record(1, {{.amount = 4.00, .method = 1}, {.amount = 6.00, .method = 3}})));
  EXPECT_DOUBLE_EQ(documents_of(6), 10.00);

  // Divided in three, and a part of another.
  Mesa& divided = Ordered(7, {{kWine, 1}, {kSoup, 1}, {kCoffee, 1}});
  ASSERT_EQ(divided.RetryLockWhileShort(0), 0);
  std::vector<fac_rec> parts = MakeDocumentParts(4);
  for (int index = 1; index <= 3; ++index) {
    parts[index].table.Reset(7, kArea, true);
    parts[index].table.opening = divided.opening;
    parts[index].table.opening.process = 900000 + index;  // As each part opens.
    parts[index].table.state = divided.state;
    parts[index].table.lines.lines.push_back(divided.lines.lines[index - 1]);
    parts[index].table.RecomputeTotal();
    parts[index].record = Record(1, {{.amount = parts[index].table.total(), .method = 1}});
  }
  // Every line has gone into a part, so the emptied table must close, unlike the division that
  // left wine behind.
  divided.lines.FreeLines();
  ASSERT_TRUE(divided.SendClose(parts));
  divided.Unlock(true);
  Settle();
  EXPECT_EQ(fdocheader.RowsByFields(&DocumentHeaderRow::table_id, 7).size(), 3u);
  EXPECT_DOUBLE_EQ(documents_of(7), 15.50);
  EXPECT_FALSE(divided.is_open());

  Mesa& partly = Ordered(8, {{kWine, 1}, {kSoup, 1}});
  ASSERT_EQ(partly.RetryLockWhileShort(0), 0);
  Mesa part;
  part.Reset(8, kArea, true);
  part.opening = partly.opening;
  part.opening.process = 900010;
  part.state = partly.state;
  // The soup, 4.00, moves into the part and the wine, 10.00, stays, so a mix-up of the two would
  // show in the amounts.
  part.lines.lines.push_back(partly.lines.lines[1]);
  part.RecomputeTotal();
  partly.lines.lines.erase(partly.lines.lines.begin() + 1);
  partly.RecomputeTotal();
  ASSERT_TRUE(partly.ClosePartAsPayment(Record(1), part, kCashPayMethod));
  partly.Unlock(true);
  Settle();
  EXPECT_DOUBLE_EQ(documents_of(8), 4.00);
  EXPECT_TRUE(partly.is_open());
  EXPECT_DOUBLE_EQ(partly.total(), 10.00);

  // On a client's account: the till does not see it, the account does.
  const double till = EntityBalance(CashierEntity::kCashier, kCashier);
  Mesa& account = *FindMesa(9);
  account.opening.client_code = kClient;
  Ordered(9, {{kSoup, 2}});
  ASSERT_TRUE(Close(account, Record(2, {{.amount = 8.00, .method = 0, .client = kClient}})));
  EXPECT_DOUBLE_EQ(documents_of(9), 8.00);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, kCashier), till);
  EXPECT_DOUBLE_EQ(std::abs(EntityBalance(CashierEntity::kClientAccount, kClient)), 8.00);

  // 37.50 in all: both payment methods of table 6 count, the 1.00 of change is not taken off
  // again, and the 8.00 on account is left out.
  EXPECT_DOUBLE_EQ(till, 8.00 + 10.00 + 15.50 + 4.00);
}

}  // namespace
