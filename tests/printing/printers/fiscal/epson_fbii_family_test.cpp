/*
 * Runs a fiscal printer driver of family 9 against a scripted Epson at the far end of a pipe, with
 * time moved by a test clock. A test sets the printer's status, state and total, queues a sale,
 * lets Run poll both ends in 10 ms steps, then compares the logged commands and the queued texts
 * with what it expects. An undisturbed sale goes as a status, a state query and the receipt's
 * frames in order. Printer, driver and payment rows carry over within a test, so printer.Clear and
 * QueuedTexts, which empties the queue, separate its phases.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>

#include "core/format.h"
#include "printing/printers/fiscal/epson_fbii_frame.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "support/scripted_fiscal_printer.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Commands are compared as text: the command word and the extension word in hexadecimal, then the
// fields, joined by bars. The status frame, 0x0001 with 0x0000, reads 0001|0000.
const std::string kStatus = "0001|0000";
const std::string kStateQuery = "0810|0000";
const std::string kOpen = "0A01|0000||";
const std::string kSubtotal = "0A03|0000";
// The footer has eight fields, which are sent even when all of them are empty.
const std::string kNoFooter = "0A22|0000||||||||";
const std::string kClose = "0A06|0001";

// Quantity is in thousandths and price in cents, so 2 at 1.25 gives 2000 and 125. A sale that
// names no table goes with an empty unit and the tax F1.
std::string Item(std::string_view code, std::string_view name, std::string_view quantity,
                 std::string_view unit, std::string_view price, std::string_view tax) {
  return Format("0A02|0000|%s|%s|%s|%s|%s|%s", code, name, quantity, unit, price, tax);
}

std::string Payment(int method, std::string_view cents) {
  return Format("0A05|0000|%d|%s||", method, cents);
}

class EpsonFbii : public FiscalPrinterOn<ScriptedEpson> {
 protected:
  // The total equals Soup's 10.00, so the recorded payment goes unchanged. A test that needs
  // another total sets it before its sale goes out.
  EpsonFbii() : FiscalPrinterOn(9) {
    printer.SetTotal("1000");
    driver().Start();
  }

  // The commands but the status and the state query.
  std::vector<std::string> Printed() const {
    // The filter works on a copy, so the printer's log keeps the status frames that other checks
    // count.
    std::vector<std::string> commands = printer.commands();
    std::erase_if(commands, [](const std::string& command) {
      return command == kStatus || command == kStateQuery;
    });
    return commands;
  }

  // One sale of 1 x "Soup" at 10.00, paid 10.00 by method 1.
  void QueueSoup() {
    SetPayments({{10.00, 1}});
    Queue(SaleMessage({.lines = {SaleLine(5, "Soup", 1, 10.00)}, .paid = 10.00}));
  }

  // Tests index into this order: 0 opening, 1 item, 2 subtotal, 3 payment, 4 footer, 5 close.
  const std::vector<std::string> soup_receipt = {
      kOpen, Item("5", "Soup", "1000", "", "1000", "F1"), kSubtotal, Payment(1, "1000"), kNoFooter,
      kClose};
};

TEST_F(EpsonFbii, AFrameEscapesItsControlBytesAndEndsInTheHexadecimalSum) {
  // The explicit length 8 keeps the zero bytes in the string. The sum runs from 0x02 through 0x03:
  // 02+81+00+01+1C+00+00+03 is A3, written as four hexadecimal digits.
  EXPECT_EQ(EpsonFrame(0x81, 0x0001, 0x0000),
            std::string("\x02\x81\x00\x01\x1C\x00\x00\x03", 8) + "00A3");
  // The command word escapes too; so does a separator inside a text.
  EXPECT_EQ(EpsonFrame(0x90, 0x0A02, 0x0000, {"a\x1C"}),
            std::string("\x02\x90\x0A\x1B\x02\x1C\x00\x00\x1C"
                        "a\x1B\x1C\x03",
                        13) +
                "018C");
  EXPECT_EQ(NextEpsonSequence(0x81), 0x82);
  EXPECT_EQ(NextEpsonSequence(0xFF), 0x81);
}

TEST_F(EpsonFbii, ASaleFollowsTheStatusAndIsPaidAgainstThePrintersTotal) {
  // A sale goes 100 ms after the last step, in two rounds around the printer's total.
  printer.SetTotal("1200");
  // The recorded payment is 10.00 while the printer's total is 12.00, so the two amounts can be
  // told apart in the payment that is sent.
  QueueSoup();
  Run(90);
  EXPECT_THAT(printer.commands(), IsEmpty());
  Run(2000);
  std::vector<std::string> expected = {kStatus, kStateQuery};
  expected.insert(expected.end(), soup_receipt.begin(), soup_receipt.end());
  // Index 5 is the receipt's payment, its index 3 moved by the status and the state query in
  // front.
  expected[5] = Payment(1, "1200");
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_EQ(printer.bad_frames(), 0);
  EXPECT_TRUE(driver().jobs().empty());
  // Stop(false) is true only when nothing is left to send, so it doubles as the check that the
  // sale is finished.
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  // The status frame on the wire, with its sequence.
  EXPECT_TRUE(printer.received().starts_with(EpsonFrame(printer.sequences()[0], 0x0001, 0)));

  // Without sales the status is asked every 3 s.
  printer.Clear();
  Run(9000);
  EXPECT_EQ(std::count(printer.commands().begin(), printer.commands().end(), kStatus), 3);

  // Every frame takes the next sequence, 0xFF followed by 0x81.
  Run(300'000);
  const std::vector<std::uint8_t>& sequences = printer.sequences();
  // 0x81 to 0xFF are 127 values, so more than 130 frames must pass the wrap at least once.
  ASSERT_GT(sequences.size(), 130u);
  for (std::size_t i = 1; i < sequences.size(); ++i) {
    EXPECT_EQ(sequences[i], NextEpsonSequence(sequences[i - 1]));
  }
}

TEST_F(EpsonFbii, ItemsDiscountsBuyerAndPaymentsFollowTheSale) {
  constexpr int kArea = 3;
  // The table and its area let a sale reach the catalogue: product 7 gives the unit UN and tax
  // code 2, whose row gives T1. Cases that name no table fall back to an empty unit and F1, though
  // product 7 exists. The name sent is the line's Coffee, not the product's Espresso.
  AddTable(12, kArea);
  EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
  EXPECT_TRUE(gtrlmart.Insert({.code = 7, .name = "Espresso", .unit = "UN", .table_tax = 2}));
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .description = "T1 normal"}));
  EXPECT_TRUE(gtrlmcli.Insert(
      {.code = 41, .name = "Rui", .address = "Rua 1", .city = "Porto", .tax_number = "5000"}));
  // Discounts are per unit, and percentages go in hundredths: 0.50 off 2.00 is 25 %, sent as 2500.
  // 0.20 off 2.00 and 0.30 off 3.00 are both 10 %, so a single 1000 after the items covers the
  // sale. The extension word of 0A04 tells the forms apart: 0000 for a line's percentage, 0004 for
  // a line given away, 0002 and 0006 for the same on the whole sale.
  const std::vector<ReceiptCase> cases = {
      {"a known product with its unit and tax code, and the buyer first",
       {.lines = {SaleLine(7, "Coffee", 2, 1.25)},
        .paid = 2.50,
        .table = 12,
        .area = kArea,
        .client = 41},
       {{2.50, 1}},
       {"0A20|0001|5000|Rui|Rua 1|Porto", kOpen, Item("7", "Coffee", "2000", "UN", "125", "T1"),
        kSubtotal, Payment(1, "1500")}},
      {"each line its own discount: a part as a percentage, a whole one as its net value",
       {.lines = {SaleLine(7, "Coffee", 1, 2.00, 0.50), SaleLine(8, "Cake", 1, 3.00, 3.00)},
        .paid = 1.50},
       {{1.50, 0}},
       {kOpen, Item("7", "Coffee", "1000", "", "200", "F1"), "0A04|0000|2500",
        Item("8", "Cake", "1000", "", "300", "F1"), "0A04|0004|0", kSubtotal, Payment(9, "1500")}},
      {"a uniform discount goes once on the sale",
       {.lines = {SaleLine(7, "Coffee", 1, 2.00, 0.20), SaleLine(8, "Cake", 2, 3.00, 0.30)},
        .paid = 7.20},
       {{7.20, 1}},
       {kOpen, Item("7", "Coffee", "1000", "", "200", "F1"),
        Item("8", "Cake", "2000", "", "300", "F1"), "0A04|0002|1000", kSubtotal,
        Payment(1, "1500")}},
      {"payments stop once they reach the total",
       {.lines = {SaleLine(7, "Coffee", 1, 15.00)}, .payments = 3, .paid = 25.00},
       {{10.00, 1}, {10.00, 2}, {5.00, 3}},
       {kOpen, Item("7", "Coffee", "1000", "", "1500", "F1"), kSubtotal, Payment(1, "1000"),
        Payment(2, "1000")}},
      {"a discount beyond the price gives the line away, no more",
       {.lines = {SaleLine(7, "Coffee", 1, 2.00, 2.50), SaleLine(8, "Cake", 1, 3.00)}},
       {},
       {kOpen, Item("7", "Coffee", "1000", "", "200", "F1"), "0A04|0004|0",
        Item("8", "Cake", "1000", "", "300", "F1"), kSubtotal, Payment(1, "1500")}},
      {"a bill given away whole goes item by item at its net value",
       {.lines = {SaleLine(7, "Coffee", 1, 2.00, 2.00), SaleLine(8, "Cake", 1, 3.00, 3.00)}},
       {},
       {kOpen, Item("7", "Coffee", "1000", "", "200", "F1"),
        Item("8", "Cake", "1000", "", "300", "F1"), "0A04|0006|0", kSubtotal, Payment(1, "1500")}},
      {"a line without quantity or price is not sent",
       {.lines = {SaleLine(7, "Coffee", 1, 15.00), SaleLine(9, "Water", 1, 0)}, .paid = 15.00},
       {},
       {kOpen, Item("7", "Coffee", "1000", "", "1500", "F1"), kSubtotal, Payment(1, "1500")}},
  };
  // All cases share a total of 15.00, whatever their lines add up to. A last payment below it is
  // raised to the total, as 2.50 becomes 1500; without payment rows the whole total goes by method
  // 1, and method 0 goes as 9. With 10.00, 10.00 and 5.00 the second payment already passes 15.00,
  // so the third is not sent.
  printer.SetTotal("1500");
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 4000);
    std::vector<std::string> expected = c.expected;
    // The cases leave out the footer and the close, which end each receipt alike.
    expected.push_back(kNoFooter);
    expected.push_back(kClose);
    EXPECT_EQ(Printed(), expected);
  }
}

TEST_F(EpsonFbii, SiteTextsAreEscapedSoThatNoneEndsTheFrameOrAField) {
  SetPayments({{10.00, 1}});
  // The texts hold the frame's own control bytes: 0x03 and 0x1C in the item, 0x02 in the buyer's
  // name, 0x1B in the tax number. The log shows them as they were before escaping, so the expected
  // strings hold them raw.
  Queue(SaleMessage({.lines = {SaleLine(5, "So\x03up\x1C", 1, 10.00)},
                     .client_name = "A\x02|B",
                     .tax_number = "12\x1B",
                     .footer = {"Thank you", "Bye"}}));
  Run(3000);
  EXPECT_EQ(printer.bad_frames(), 0);
  const std::vector<std::string> printed = Printed();
  // The buyer's command precedes the six of a plain receipt, which moves the item to index 2 and
  // the footer to index 5.
  ASSERT_EQ(printed.size(), 7u);
  EXPECT_EQ(printed[0], "0A20|0001|12\x1B|A\x02|B||");
  EXPECT_EQ(printed[2], Item("5", "So\x03up\x1C", "1000", "", "1000", "F1"));
  EXPECT_EQ(printed[5], "0A22|0000|Thank you|Bye||||||");
}

TEST_F(EpsonFbii, ANumberThatItsFieldCannotSayRefusesTheSaleAndTellsIt) {
  // A case's name is part of the refusal text that ExpectRefused builds, so it must be the
  // driver's own word for the field. In the fields' units the values are 10,000,000 thousandths
  // and 100,000,000 cents.
  const std::vector<ReceiptCase> cases = {
      {"quantity", {.lines = {SaleLine(7, "Coffee", 10'000, 1.00)}}, {}, {}},
      {"price", {.lines = {SaleLine(7, "Coffee", 1, 1'000'000.00)}}, {}, {}},
  };
  ExpectRefused(cases, 4000, [this] { return Printed(); });
}

TEST_F(EpsonFbii, ASaleOf0ClosesItsReceipt) {
  printer.SetTotal("0");
  // The only line has no price and is left out, yet the payment of 0 still goes, because the
  // receipt is opened and has to be closed.
  PrintCase({"", {.lines = {SaleLine(9, "Water", 1, 0)}}, {}, {}}, 4000);
  EXPECT_THAT(Printed(), ElementsAre(kOpen, kSubtotal, Payment(1, "0"), kNoFooter, kClose));
  EXPECT_TRUE(driver().jobs().empty());
}

TEST_F(EpsonFbii, AReplyThatAnswersAnotherFrameIsNotTakenForTheOneInFlight) {
  // Holding back the item's reply keeps that frame in flight. The runs of 1 s are short enough
  // that no timeout sends the sale again.
  printer.LoseReplyTo(0x0A02);
  QueueSoup();
  Run(1000);
  ASSERT_EQ(Printed(), std::vector<std::string>(soup_receipt.begin(), soup_receipt.begin() + 2));
  // The opening's reply once more: the item is still unanswered.
  const std::vector<std::uint8_t>& sequences = printer.sequences();
  // The last sequence belongs to the item and the one before it to the opening, so this reply is
  // well formed but carries an old sequence.
  printer.Reply(0x0A01, sequences[sequences.size() - 2]);
  Run(1000);
  EXPECT_EQ(Printed().size(), 2u);
  printer.Reply(0x0A02);
  Run(1000);
  EXPECT_EQ(Printed(), soup_receipt);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(EpsonFbii, ASilentPrinterIsToldOnceAndGetsTheSaleWhenItAnswers) {
  printer.SetAnswering(false);
  QueueSoup();
  Run(20'000);
  EXPECT_THAT(Printed(), IsEmpty());
  // ElementsAre with one text also proves that the 20 s of silence are not reported again and
  // again.
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  EXPECT_FALSE(driver().Stop(false));

  printer.SetAnswering(true);
  Run(6000);
  EXPECT_EQ(Printed(), soup_receipt);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(EpsonFbii, PaperOutOrNotReadyIsToldOnceAndTheSaleWaits) {
  struct Case {
    std::uint16_t printer_status, fiscal_status, third_word;
    std::string text;
  };
  // A status of 0 with 0xC000 lets a sale go. Each row departs from it in one word, and 0x4000 is
  // 0xC000 without its top bit.
  const std::vector<Case> cases = {
      {0x2000, 0xC000, 0, "Printer Fiscal not responding. Error: Paper out"},
      {0x0002, 0xC000, 0, "Printer Fiscal not responding. Error: Paper out"},
      {0, 0xC000, 0x0101, "Printer Fiscal not responding. Error: Printer not ready"},
      {0, 0x4000, 0, "Printer Fiscal not responding. Error: Printer not ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    printer.Clear();
    printer.SetStatus(c.printer_status, c.fiscal_status, c.third_word);
    QueueSoup();
    Run(10'000);
    EXPECT_THAT(printer.commands(), testing::Each(kStatus));
    EXPECT_THAT(QueuedTexts(), ElementsAre(c.text));
    EXPECT_FALSE(driver().Stop(false));

    // Clearing the fault releases the sale within 1 s. It also ends the reported error, so the
    // next case is told again even where its text is the same.
    printer.SetStatus(0, 0xC000);
    Run(1000);
    EXPECT_EQ(Printed(), soup_receipt);
    EXPECT_TRUE(driver().Stop(false));
  }
  // Low on paper is told and the sale goes all the same.
  printer.Clear();
  printer.SetStatus(0x0001, 0xC000);
  QueueSoup();
  Run(1000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal is low on paper."));
  EXPECT_EQ(Printed(), soup_receipt);
}

TEST_F(EpsonFbii, WhatTheFiscalStateAsksForGoesBeforeTheSale) {
  // Each row holds the fiscal status, the state and the command they call for. The first row keeps
  // state 1, in which sales go, and differs in the status alone.
  const std::vector<std::tuple<std::uint16_t, char, std::string>> cases = {
      {0x0001, '1', "0A18|0008|"},
      {0xC000, '2', "0805|0000"},
      {0xC000, '3', "0805|0000"},
      {0xC000, '4', "0801|0000||"},
  };
  for (const auto& [fiscal, state, command] : cases) {
    SCOPED_TRACE(command);
    printer.Clear();
    printer.SetStatus(0, fiscal);
    printer.SetState(state);
    QueueSoup();
    // The state holds for 200 ms only, since the scripted printer does not change it when it
    // receives the command. The command may go several times meanwhile.
    Run(200);
    printer.SetStatus(0, 0xC000);
    printer.SetState('1');
    Run(1000);
    // The command, as often as the state asked for it, then the sale.
    const std::vector<std::string> printed = Printed();
    // At least one command must precede the sale, and the subtraction below needs a list no
    // shorter than the receipt.
    ASSERT_GT(printed.size(), soup_receipt.size());
    const auto sale = printed.end() - static_cast<std::ptrdiff_t>(soup_receipt.size());
    EXPECT_THAT(std::vector<std::string>(printed.begin(), sale), testing::Each(command));
    EXPECT_EQ(std::vector<std::string>(sale, printed.end()), soup_receipt);
  }
  // Drops whatever the rows above queued, so that the last check sees only its own text.
  static_cast<void>(QueuedTexts());
  // A state of no meaning holds the link until it times out, and the sale waits.
  printer.Clear();
  printer.SetState('9');
  QueueSoup();
  Run(10'000);
  EXPECT_THAT(Printed(), IsEmpty());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
}

TEST_F(EpsonFbii, AReplyLostInTheMiddleOfAReceiptSendsTheSaleAgainAndTheThirdFailureIsTold) {
  printer.LoseReplyTo(0x0A02);
  QueueSoup();
  Run(10'000);
  // The first try ends at the item. The second starts from the opening again rather than from the
  // item, which makes eight commands.
  std::vector<std::string> expected = {kOpen, soup_receipt[1]};
  expected.insert(expected.end(), soup_receipt.begin(), soup_receipt.end());
  EXPECT_EQ(Printed(), expected);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  EXPECT_TRUE(driver().jobs().empty());

  printer.Clear();
  // With true, the reply to the subtotal is lost every time, not once. Each try therefore stops
  // there, and three subtotals mean three tries before the sale is dropped.
  printer.LoseReplyTo(0x0A03, true);
  QueueSoup();
  Run(30'000);
  EXPECT_TRUE(driver().jobs().empty());
  const std::vector<std::string> printed = Printed();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), kSubtotal), 3);
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Printer Fiscal not responding. Error: Timeout",
                          "Fiscal printer Fiscal did not print the sale of process 77."));
}

TEST_F(EpsonFbii, ARefusedFrameIsWrittenAgainAndABadReplyIsRefused) {
  printer.RefuseNext(2);
  QueueSoup();
  Run(3000);
  EXPECT_EQ(Printed(), soup_receipt);
  // Two refused frames and the accepted one are all the same status, so a refusal repeats the
  // frame and does not skip ahead.
  EXPECT_THAT(std::vector<std::string>(printer.commands().begin(), printer.commands().begin() + 3),
              ElementsAre(kStatus, kStatus, kStatus));

  // A reply whose sum is wrong is answered with NAK and not taken.
  printer.Clear();
  // The bytes add up to 00E6, so the sum FFFF cannot match.
  printer.Send(std::string("\x02\x85\x40\x00\x1C\x00\x00\x03", 8) + "FFFF");
  Run(20);
  EXPECT_EQ(printer.received(), "\x15");
}

TEST_F(EpsonFbii, InProgressRepliesKeepTheLinkWaiting) {
  printer.LoseReplyTo(0x0001);
  Run(3100);
  ASSERT_THAT(printer.commands(), ElementsAre(kStatus));
  // Each in-progress reply renews the wait, so one status stays in flight for 12 s. A printer that
  // sends nothing usable is reported within 10 s, as the test of the meaningless state shows.
  for (int i = 0; i < 2; ++i) {
    Run(4000);
    printer.Send(ScriptedEpson::kInProgress);
  }
  Run(4000);
  EXPECT_THAT(printer.commands(), ElementsAre(kStatus));
  printer.Reply(0x0001);
  Run(100);
  EXPECT_THAT(printer.commands(), ElementsAre(kStatus, kStateQuery));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(EpsonFbii, TheDayCloseReductionGoesAtTheStopAfterTheSalesQueuedBeforeIt) {
  printer.SetAnswering(false);
  QueueSoup();
  QueueSoup();
  ByteWriter close;
  // The first four bytes are the message's kind, 5 here where a sale has 4.
  close.U8(5).Zeros(3).I32(300);
  Queue(close.Take());
  Run(5000);
  EXPECT_FALSE(driver().Stop(false));
  printer.SetAnswering(true);
  // Stop(false) does not wait: it tells whether the driver is done and has to be asked again while
  // Run moves the clock. The limit of 1000 passes, 50 s of that clock, ends the loop if the driver
  // never finishes.
  int passes = 0;
  while (!driver().Stop(false) && passes++ < 1000) Run(50);
  std::vector<std::string> expected = soup_receipt;
  expected.insert(expected.end(), soup_receipt.begin(), soup_receipt.end());
  expected.push_back("0801|0000||");
  EXPECT_EQ(Printed(), expected);

  // A daily reading goes when idle, and holds the stop until it is sent.
  printer.Clear();
  Queue(std::vector<std::uint8_t>{2});
  EXPECT_FALSE(driver().Stop(false));
  Run(100);
  EXPECT_THAT(printer.commands(), ElementsAre("0802|0000"));
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(EpsonFbii, ADayCloseStoppedByForceIsReducedAtTheNextDriversStop) {
  printer.SetAnswering(false);
  QueueSoup();
  ByteWriter close;
  close.U8(5).Zeros(3).I32(300);
  Queue(close.Take());
  Run(1000);
  EXPECT_FALSE(driver().Stop(false));
  // A forced stop succeeds at once with the sale and the reduction still unsent. Both have to
  // reach the next driver.
  EXPECT_TRUE(driver().Stop(true));

  printer.SetAnswering(true);
  ReplaceDriver();
  Run(3000);
  // Polling for 3 s sends the sale but not the reduction, which waits for the stop below.
  EXPECT_EQ(Printed(), soup_receipt);
  int passes = 0;
  while (!driver().Stop(false) && passes++ < 1000) Run(50);
  std::vector<std::string> expected = soup_receipt;
  expected.push_back("0801|0000||");
  EXPECT_EQ(Printed(), expected);

  // Done, it is gone from the disk.
  printer.Clear();
  ReplaceDriver();
  // A third driver that found the close again would have a reduction to send and would return
  // false here.
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(EpsonFbii, ASaleStoppedByForceGoesOutWholeFromTheNextDriver) {
  printer.SetAnswering(false);
  QueueSoup();
  Run(1000);
  EXPECT_FALSE(driver().Stop(false));
  EXPECT_TRUE(driver().Stop(true));
  EXPECT_TRUE(driver().jobs().empty());
  printer.SetAnswering(true);
  ReplaceDriver();
  Run(3000);
  // The first driver's list of jobs is already empty, so this receipt can only come from what the
  // next driver took over.
  EXPECT_EQ(Printed(), soup_receipt);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(EpsonFbii, TheDrawersAreOpenedWhenIdleAndToldTheirState) {
  std::array<std::shared_ptr<BiDirBuffer>, 2> drawers;
  for (std::size_t slot = 0; slot < 2; ++slot) {
    drawers[slot] = std::make_shared<BiDirBuffer>();
    driver().outputs()[slot].emplace(drawers[slot], DeviceLink::Side::kProvider);
  }
  // The status is set before the wait because the driver learns it from its next status request,
  // due within 3 s.
  printer.SetStatus(0x1000, 0xC000);
  Run(3100);
  printer.Clear();
  for (const auto& drawer : drawers) {
    for (const std::uint8_t request : {0x02, 0x01}) {
      const std::uint8_t byte[] = {request};
      drawer->to_provider.Write(byte, nullptr, nullptr);
    }
  }
  Run(100);
  EXPECT_THAT(printer.commands(), ElementsAre("0707|0000", "0707|0001"));
  for (const auto& drawer : drawers) {
    // Each drawer got two requests but answers with a single byte; the second read proves that
    // nothing follows it.
    EXPECT_EQ(drawer->to_consumer.ReadByte(), 1);
    EXPECT_EQ(drawer->to_consumer.ReadByte(), kNoByte);
  }
}

TEST_F(EpsonFbii, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  printer.SetAnswering(false);
  // The noise runs while the printer itself is silent, and ten sales pile up, one every 20 of 200
  // rounds. The ending is split in two literals because the zeros would otherwise be read as part
  // of the escape \x03.
  SendNoise(
      11, [this] { QueueSoup(); },
      "\x03"
      "0000");
  printer.SetAnswering(true);
  Run(200'000);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
