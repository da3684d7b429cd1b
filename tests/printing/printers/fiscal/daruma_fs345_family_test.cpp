/*
 * Runs a fiscal printer driver against a scripted printer and compares the commands the printer
 * received, byte for byte, with strings built by small helpers. A test sets how the printer
 * replies, queues sales, lets time pass with Run and then reads the commands and the texts the
 * driver queued for its users. Status requests are filtered out of most comparisons, because how
 * many there are depends on the time that passed. The command sequence of one plain sale serves as
 * the yardstick in most tests: if it comes out whole and once, the driver has recovered from
 * whatever the test did to it.
 */
#include <gmock/gmock.h>

#include "core/code_page.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "support/scripted_fiscal_printer.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kStatus = "\x1D\xFF";
const std::string kOpen = "\x1B\xC8";
// The literal is split because a hex escape takes every hex digit that follows it: the F of "Fim"
// would otherwise become part of \xF3.
const std::string kEnd =
    "\x1B\xF3"
    "Fim de documento\r\n\xFF";
// Holds no line end, so a test that sends it by hand must add the CR itself.
const std::string kReady = ":000004";

// The item without a tax row: code, four zeros, discount, price and quantity, description.
std::string Item(std::string_view tax, std::string_view code, std::string_view discount,
                 std::string_view price, std::string_view quantity, std::string_view name) {
  // Item("TA", "5", "0000", "000000150", "2", "Coffee") gives the two command bytes, "TA", the 5
  // after five blanks, eight zeros, the price in cents and the 2 after four blanks. A code may
  // have at most 6 characters and a quantity 5, as the unsigned subtraction would otherwise wrap
  // round.
  std::string item = "\x1B\xCA" + std::string(tax) + std::string(6 - code.size(), ' ') +
                     std::string(code) + "0000" + std::string(discount) + std::string(price) +
                     std::string(5 - quantity.size(), ' ') + std::string(quantity) +
                     std::string(name);
  // The fields before the name take 32 characters, so this pads the name to 16 or cuts it there.
  item.resize(48, ' ');
  return item;
}

// The discount is in hundredths of a percent: "1000" stands for 10 %.
std::string Subtotal(std::string_view discount) {
  return "\x1B\xF1"
         "0" +
         std::string(discount) + std::string(12, '0');
}

// Method 1 goes as A and method 3 as C, while method 0 is expected as I. The amount is filled with
// zeros to 12 digits, so "300" becomes 000000000300.
std::string Payment(char letter, std::string_view cents) {
  return "\x1B\xF2" + std::string(1, letter) + std::string(12 - cents.size(), '0') +
         std::string(cents) + "\xFF";
}

// Starts the driver before the test body runs, so whatever a test queues is taken up as soon as
// Run lets time pass.
class DarumaFs345 : public FiscalPrinterOn<ScriptedDarumaFs345> {
 protected:
  DarumaFs345() : FiscalPrinterOn(6) { driver().Start(); }

  // The commands but the status requests.
  std::vector<std::string> Printed() const { return CommandsBut(kStatus); }

  // One sale of 2 x 1.50 "Coffee", paid 3.00 in one payment of method 1.
  void QueueCoffee() {
    Paid(0, 3.00, 1);
    Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .paid = 3.00}));
  }

  // The item goes as TA because product 5 has no row in the tables unless a test inserts one.
  // Tests that insert product 5 with a tax row must not compare with this receipt.
  const std::vector<std::string> coffee_receipt = {
      kOpen, Item("TA", "5", "0000", "000000150", "2", "Coffee"), Subtotal("0000"),
      Payment('A', "300"), kEnd};
};

TEST_F(DarumaFs345, ASaleFollowsAGoodStatusOneCommandForEachReplyLine) {
  // With neither a status nor an answer set, the printer stays silent and the test plays each
  // reply itself.
  printer.SetStatus(std::nullopt);
  printer.SetAnswer(std::nullopt);
  QueueCoffee();
  Run(1000);
  // The sale is already queued, yet nothing but the status request may go out until the printer
  // has answered it.
  EXPECT_THAT(printer.commands(), ElementsAre(kStatus));

  printer.Send(kReady + "\r");
  // Each reply line releases exactly one command. After the status reply the count is 2, the
  // request and kOpen, and it grows by one each round up to 6.
  for (std::size_t sent = 1; sent <= coffee_receipt.size(); ++sent) {
    Run(1000);
    EXPECT_EQ(printer.commands().size(), 1 + sent);
    printer.Send(":\r");
  }
  Run(1000);
  EXPECT_EQ(Printed(), coffee_receipt);
  EXPECT_EQ(printer.bad_frames(), 0);
  // Stop(false) serves as a probe in these tests: it returns false while a job is still waiting
  // and true once nothing is left.
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(DarumaFs345, ItemsDiscountsAndPaymentsFollowTheSale) {
  constexpr int kArea = 3;
  AddTable(12, kArea);
  EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
  // The product's name replaces the line's and loses its accent on the way to the printer. Its
  // table_tax 2 leads to the TIVA row with code 2, whose description gives the tax code T1; the 9
  // of product 6 finds no row, hence TA.
  EXPECT_TRUE(gtrlmart.Insert({.code = 5, .name = "Café curto"_own, .table_tax = 2}));
  EXPECT_TRUE(gtrlmart.Insert({.code = 6, .name = "Cake", .table_tax = 9}));
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .description = "T1 normal"}));

  // Each case holds its name, the sale, the payments as amount and method, and the commands
  // between kOpen and kEnd. A quantity of 2.4 at 1.50 goes as one item at 3.60. Discounts of 0.20
  // on 2.00 and 0.40 on 4.00 are both 10 %, so they move to the subtotal and the items keep their
  // full price. A line given away goes at price 0 instead of with a percentage. Payments of 0 are
  // skipped, except when the whole bill comes to 0: then one still goes.
  const std::vector<ReceiptCase> cases = {
      {"a known product goes with its tax code, and the TA form without its tax row",
       {.lines = {SaleLine(5, "Coffee", 2, 1.50), SaleLine(6, "Torte", 1, 2.00)},
        .paid = 5.00,
        .table = 12,
        .area = kArea},
       {{5.00, 0}},
       {Item("T1", "5", "0000", "000000150", "2", "Cafe curto"),
        Item("TA", "6", "0000", "000000200", "1", "Cake"), Subtotal("0000"), Payment('I', "500")}},
      {"a line without its product goes with its own code and description",
       {.lines = {SaleLine(7, "Water", 1, 1.00)}, .paid = 1.00, .table = 12, .area = kArea},
       {{1.00, 1}},
       {Item("TA", "7", "0000", "000000100", "1", "Water"), Subtotal("0000"), Payment('A', "100")}},
      {"a quantity that is not whole goes as one item at the line's price",
       {.lines = {SaleLine(7, "Wine", 2.4, 1.50), SaleLine(8, "Ham", 0.4, 1.50),
                  SaleLine(9, "Oil", 2.5, 1.50)},
        .paid = 7.95},
       {{7.95, 1}},
       {Item("TA", "7", "0000", "000000360", "1", "Wine"),
        Item("TA", "8", "0000", "000000060", "1", "Ham"),
        Item("TA", "9", "0000", "000000375", "1", "Oil"), Subtotal("0000"), Payment('A', "795")}},
      {"a uniform discount goes once at the subtotal",
       {.lines = {SaleLine(7, "Wine", 1, 2.00, 0.20), SaleLine(8, "Ham", 1, 4.00, 0.40)},
        .paid = 5.40},
       {{5.40, 1}},
       {Item("TA", "7", "0000", "000000200", "1", "Wine"),
        Item("TA", "8", "0000", "000000400", "1", "Ham"), Subtotal("1000"), Payment('A', "540")}},
      {"each item carries its own percentage otherwise",
       {.lines = {SaleLine(7, "Wine", 1, 2.00, 0.20), SaleLine(8, "Ham", 1, 4.00)}, .paid = 5.80},
       {{5.80, 1}},
       {Item("TA", "7", "1000", "000000200", "1", "Wine"),
        Item("TA", "8", "0000", "000000400", "1", "Ham"), Subtotal("0000"), Payment('A', "580")}},
      {"several payments go each above zero with the letter of its method",
       {.lines = {SaleLine(7, "Wine", 1, 6.00)}, .payments = 3, .paid = 6.00},
       {{4.00, 1}, {0, 2}, {2.00, 3}},
       {Item("TA", "7", "0000", "000000600", "1", "Wine"), Subtotal("0000"), Payment('A', "400"),
        Payment('C', "200")}},
      {"a line given away among others goes at 0",
       {.lines = {SaleLine(7, "Wine", 1, 2.00, 2.00), SaleLine(8, "Ham", 1, 4.00)}, .paid = 4.00},
       {{4.00, 1}},
       {Item("TA", "7", "0000", "000000000", "1", "Wine"),
        Item("TA", "8", "0000", "000000400", "1", "Ham"), Subtotal("0000"), Payment('A', "400")}},
      {"a bill given away whole is charged 0, not 90 %",
       {.lines = {SaleLine(7, "Wine", 1, 2.00, 2.00), SaleLine(8, "Ham", 2, 4.00, 4.00)}},
       {{0, 1}},
       {Item("TA", "7", "0000", "000000000", "1", "Wine"),
        Item("TA", "8", "0000", "000000000", "2", "Ham"), Subtotal("0000"), Payment('A', "0")}},
  };
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 500);

    // The opening and the end are the same for all cases, so the table leaves them out.
    std::vector<std::string> expected = {kOpen};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back(kEnd);
    EXPECT_EQ(Printed(), expected);
  }
}

TEST_F(DarumaFs345, ANumberThatItsFieldCannotSayRefusesTheSaleAndTellsIt) {
  // 100'000 has six digits for a field of five, and 10'000'000 is 1000000000 cents, ten digits for
  // a field of nine. The expected lists are empty: not even the opening may reach the printer, or
  // a document would be left open.
  const std::vector<ReceiptCase> cases = {
      {"quantity", {.lines = {SaleLine(7, "Wine", 100'000, 1.00)}}, {{100'000, 1}}, {}},
      {"price", {.lines = {SaleLine(7, "Wine", 1, 10'000'000)}}, {{10'000'000, 1}}, {}},
  };
  ExpectRefused(cases, 500, [this] { return Printed(); });
  // The queue goes on.
  QueueCoffee();
  Run(500);
  EXPECT_EQ(Printed(), coffee_receipt);
}

TEST_F(DarumaFs345, TheBuyerGoesBeforeTheEndAndItsTextsCannotBreakTheCommand) {
  // The name carries a CR and an ESC and the tax number a 0xFF, the byte that also ends kEnd and
  // the payments. Each must arrive as a blank, while the 0xF3 after the ESC stays as an ordinary
  // character.
  EXPECT_TRUE(gtrlmcli.Insert({.code = 41, .name = "Rui\r\x1B\xF3", .tax_number = "5000\xFF"}));
  Paid(0, 3.00, 1);
  // Client 999999 has no row, so the second sale must print without a buyer instead of being
  // refused.
  for (const int client : {41, 999999}) {
    Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .paid = 3.00, .client = client}));
  }
  Run(1000);

  std::string buyer =
      "\x1B\xC9"
      "Rui  \xF3";
  // After the two command bytes come four lines of 42 characters with the name at the start, so
  // the tax number's label begins at offset 170.
  buyer.resize(2 + 4 * 42, ' ');
  buyer += "CPF/CNPJ: 5000 ";
  // The label takes 10 characters and the number 32, which fills a fifth line. A blank sixth one
  // brings the command to 254 bytes.
  buyer.resize(2 + 4 * 42 + 10 + 32 + 42, ' ');
  std::vector<std::string> expected = coffee_receipt;
  expected.insert(expected.end() - 1, buyer);
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(printer.bad_frames(), 0);
}

TEST_F(DarumaFs345, WhatTheStatusAsksForGoesFirstAndTheSaleAfterTheNextStatus) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {":000000", "\x1B\xCF"},  // The daily reading.
      {":020004", "\x1B\xD0"},  // The reduction.
      {":000404", kEnd},        // A document left open.
  };
  for (const auto& [status, command] : cases) {
    SCOPED_TRACE(status);
    printer.Clear();
    printer.SetStatus(status);
    QueueCoffee();
    Run(500);
    // The first status has been answered by now, so just that one asks for something and the next
    // finds the printer ready.
    printer.SetStatus(kReady);
    ASSERT_EQ(Printed().size(), 1u);
    // Only the start is compared, as the reduction goes on with a date and a time.
    EXPECT_TRUE(Printed()[0].starts_with(command));

    // The driver gives such a command time to finish: 19'500 after the start there is still no
    // second status request, and by 21'500 the whole receipt is out.
    Run(19'000);
    EXPECT_THAT(printer.commands(), ElementsAre(kStatus, Printed()[0]));
    Run(2000);
    std::vector<std::string> expected = {Printed()[0]};
    expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
    EXPECT_EQ(Printed(), expected);
  }
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(DarumaFs345, PaperOutOrNotReadyIsToldOnceAndTheSaleIsBuiltAgainWhenReady) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {":100004", "Printer Fiscal not responding. Error: Paper out"},
      {":000006", "Printer Fiscal not responding. Error: Printer not ready"},
  };
  for (const auto& [status, text] : cases) {
    SCOPED_TRACE(status);
    printer.Clear();
    printer.SetStatus(status);
    QueueCoffee();
    Run(60'000);
    // The driver keeps asking at intervals while the sale waits. QueuedTexts hands out each text
    // once, so a single element after all these requests means the trouble was told a single time.
    EXPECT_GE(printer.status_requests(), 5);
    EXPECT_THAT(Printed(), IsEmpty());
    EXPECT_THAT(QueuedTexts(), ElementsAre(text));
    EXPECT_FALSE(driver().Stop(false));

    printer.SetStatus(kReady);
    Run(12'000);
    EXPECT_EQ(Printed(), coffee_receipt);
    EXPECT_TRUE(driver().Stop(false));
  }
}

TEST_F(DarumaFs345, AnOffLinePrinterIsToldOnceAndAskedAgainUntilItIsBack) {
  printer.SetStatus(":080004");
  QueueCoffee();
  Run(60'000);
  EXPECT_GE(printer.status_requests(), 5);
  EXPECT_THAT(Printed(), IsEmpty());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));

  // Run must cover the pause between two status requests, because the driver learns of the change
  // only when it asks again.
  printer.SetStatus(kReady);
  Run(11'000);
  EXPECT_EQ(Printed(), coffee_receipt);

  // The good status cleared it: told again when it comes back.
  printer.SetStatus(":080004");
  QueueCoffee();
  Run(1000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));
}

TEST_F(DarumaFs345, ASilentPrinterIsToldOnceAndGetsTheSaleWhenItAnswers) {
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  // The limit for a reply lies between 9000 and 11'000: nothing is told before it and one text
  // after it.
  Run(9000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  Run(2000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  Run(50'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_GE(printer.status_requests(), 6);
  EXPECT_THAT(Printed(), IsEmpty());

  printer.SetStatus(kReady);
  Run(11'000);
  EXPECT_EQ(Printed(), coffee_receipt);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(DarumaFs345, AReplyLostInTheMiddleOfAReceiptIsToldAndNothingIsSentTwice) {
  // The printer received the item and only its reply is lost. Sending the item again could print
  // it twice, so the driver waits without a limit instead of repeating it.
  printer.LoseAnswerTo("\x1B\xCA");
  QueueCoffee();
  Run(9000);
  EXPECT_THAT(Printed(), ElementsAre(coffee_receipt[0], coffee_receipt[1]));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  Run(2000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  Run(60'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_EQ(Printed().size(), 2u);
  EXPECT_FALSE(driver().Stop(false));

  // The line comes late: the receipt goes on where it stood.
  printer.Send(":\r");
  Run(1000);
  EXPECT_EQ(Printed(), coffee_receipt);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(DarumaFs345, TheDayCloseReductionFollowsTheSalesQueuedBeforeIt) {
  const std::string kReductionOf31December =
      "\x1B\xD0"
      "311213";
  const auto day_close = [] {
    // The message is its type byte, three zero bytes and the closed day as a 32-bit day number.
    ByteWriter close;
    close.U8(static_cast<std::uint8_t>(PrinterMessage::kDayClose))
        .Zeros(3)
        .I32(DateToDayNumber({2013, 12, 31}));
    return close.Take();
  };
  // The closed day, and the time at which the reduction is written.
  clock.SetNow({2014, 1, 1}, {23, 59, 58});
  Queue(day_close());
  Run(100);
  EXPECT_THAT(Printed(), ElementsAre(kReductionOf31December + "235958"));

  printer.Clear();
  for (int sale = 0; sale < 10; ++sale) QueueCoffee();
  Queue(day_close());
  EXPECT_FALSE(driver().Stop(false));
  Run(25'000);

  std::vector<std::string> expected;
  for (int sale = 0; sale < 10; ++sale) {
    expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  }
  expected.push_back(kReductionOf31December);
  std::vector<std::string> printed = Printed();
  // Stops the test before back() is called on an empty list.
  ASSERT_EQ(printed.size(), expected.size());
  // Written at a later second.
  printed.back().resize(kReductionOf31December.size());
  EXPECT_EQ(printed, expected);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(DarumaFs345, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  printer.SetStatus(std::nullopt);
  printer.SetAnswer(std::nullopt);
  SendNoise(
      6, [this] { QueueCoffee(); }, "\r");
  // Whatever the noise did, whole answers empty the queue.
  printer.SetStatus(kReady);
  printer.SetAnswer(":");
  // Ends a line that the noise may have left half received, so the next reply is read from its
  // start.
  printer.Send("\r");
  Run(60'000);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
