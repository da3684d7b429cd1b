/*
 * Checks a driver that sends a receipt one command at a time and holds the next until the printer
 * replies or ten seconds have passed. The fixture fills the tables and each test starts the driver
 * itself, because some need the printer silent or of another family from the first command on. A
 * scripted printer records the commands and answers as told, so a test steers the driver by
 * changing, losing or withholding replies. Status replies and timeouts come back as texts queued
 * for the user.
 */
#include <gmock/gmock.h>

#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kSwedaMicropos = 2;
constexpr int kSwedaLabor = 4;
constexpr int kIcs = 8;
constexpr int kArea = 3;
constexpr int kTable = 12;

// Gives the line a VAT rate for products without a catalogue row. The driver then finds the code
// through the "TIVA" rows: 23 gives R1, 13 gives R2, and a rate of 0 gives R0.
LinhaDetalhe TaxedLine(int product, std::string description, double qnt, double price,
                       double discount, double tax) {
  LinhaDetalhe line = SaleLine(product, std::move(description), qnt, price, discount);
  line.tax = tax;
  return line;
}

class Sweda : public FiscalPrinterOn<ScriptedSweda> {
 protected:
  Sweda() : FiscalPrinterOn(kSwedaMicropos) {
    AddTable(kTable, kArea);
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 5, .name = "Coffee", .table_tax = 1}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "1", .param_value = 23}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 13}));
  }

  // Started, with the start's "KXCL" answered and forgotten.
  void StartPrinter(int family = kSwedaMicropos) {
    // The family has to be set before Start. The test of the families calls this again on the same
    // driver to switch from one to the next.
    driver().settings.SetInt("PRINTERTYPE", family);
    driver().Start();
    Run(100);
    printer.Clear();
  }

  // 2 x Coffee at 1.50, VAT code 1 from its product, paid 3.00 by method 1.
  void QueueCoffee() {
    Paid(0, 3.00, 1);
    Queue(SaleMessage(
        {.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .paid = 3.00, .table = kTable, .area = kArea}));
  }

  // Prices are in hundredths and the payment method goes one up, so 3.00 by method 1 becomes
  // "KX300T2". The multiplier is a command of its own, sent just before the item.
  const std::vector<std::string> kCoffee = {"KXCL", "KX2* ", "KX150R1Coffee", "KXST", "KX300T2"};
};

TEST_F(Sweda, ASaleGoesOutOneCommandAtATimeEachOnceTheOneBeforeWasAnswered) {
  printer.SetReply(std::nullopt);
  driver().Start();
  QueueCoffee();

  std::vector<std::string> expected = {"KXCL"};
  expected.insert(expected.end(), kCoffee.begin(), kCoffee.end());
  for (std::size_t sent = 1; sent <= expected.size(); ++sent) {
    // Five seconds is half the time after which the driver goes on without a reply, so only the
    // Reply below can release the next command.
    Run(5000);
    ASSERT_EQ(printer.commands().size(), sent);
    if (sent < expected.size()) {
      EXPECT_FALSE(driver().Stop(false));
    }
    printer.Reply();
  }
  Run(5000);
  EXPECT_EQ(printer.commands(), expected);
  // The raw bytes show that each command ends in a carriage return and that the start and the
  // receipt each send their own "KXCL".
  EXPECT_EQ(printer.received(), "KXCL\rKXCL\rKX2* \rKX150R1Coffee\rKXST\rKX300T2\r");
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Sweda, QuantitiesDiscountsTaxesAndPaymentsFollowTheSale) {
  // A fractional quantity is multiplied out: 1.5 x 1.50 gives one item of 225. The discount
  // follows the subtotal as one amount: 0.5 x 1.00 gives "KX50GE", 3 x 0.10 gives "KX30GE". Method
  // 0 counts as 9 and goes one up to T10. A single payment may exceed the total, as 10.00 for a
  // sale of 6.00 does.
  const std::vector<ReceiptCase> cases = {
      {"a part of a unit goes as one item at its whole price, the code of its rate",
       {.lines = {TaxedLine(8, "Tea", 1.5, 1.50, 0, 13)}, .paid = 2.25},
       {{2.25, 1}},
       {"KX225R2Tea", "KXST", "KX225T2"}},
      {"half a unit at half price stays on the receipt, its discount at the end",
       {.lines = {TaxedLine(8, "Cake", 0.5, 2.00, 1.00, 0)}, .paid = 0.50},
       {{0.50, 1}},
       {"KX100R0Cake", "KXST", "KX- ", "KX50GE", "KX50T2"}},
      {"a whole quantity goes with its multiplier, the discount of every unit",
       {.lines = {TaxedLine(8, "Tea", 3, 1.00, 0.10, 23)}, .paid = 2.70},
       {{2.70, 1}},
       {"KX3* ", "KX100R1Tea", "KXST", "KX- ", "KX30GE", "KX270T2"}},
      {"a product missing on a known table keeps the line's name and the code of its rate",
       {.lines = {SaleLine(5, "Coffee", 1, 1.50), TaxedLine(6, "Scone", 1, 2.00, 0, 13)},
        .paid = 3.50,
        .table = kTable,
        .area = kArea},
       {{3.50, 1}},
       {"KX150R1Coffee", "KX200R2Scone", "KXST", "KX350T2"}},
      {"lines of no net value leave nothing to print",
       {.lines = {SaleLine(8, "Free", 1, 1.00, 1.00), SaleLine(9, "Note", 1, 0)}},
       {{0, 1}},
       {}},
      {"several payments go each above zero, the method one up and 0 as 9",
       {.lines = {SaleLine(8, "Tea", 1, 6.00)}, .payments = 3, .paid = 6.00},
       {{4.00, 1}, {0, 2}, {2.00, 0}},
       {"KX600R0Tea", "KXST", "KX400T2", "KX200T10"}},
      {"one payment is what was paid, by the first row's method",
       {.lines = {SaleLine(8, "Tea", 1, 6.00)}, .paid = 10.00},
       {{10.00, 0}},
       {"KX600R0Tea", "KXST", "KX1000T10"}},
  };
  StartPrinter();
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 1000);
    std::vector<std::string> expected = {"KXCL"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(printer.commands(), expected);
  }
}

TEST_F(Sweda, OnlySwedaLaborSendsTheTaxNumberAndOnlyIcsItsOwnCharacters) {
  struct Case {
    int family;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {kSwedaMicropos, {"KXCL", "KX150R0Caf\xC7\xE7", "KXST", "KX150T2"}},
      {kSwedaLabor, {"KXCL", "KX150R0Caf\xC7\xE7", "KXST", "KXFC123456789", "KX150T2"}},
      {kIcs, {"KXCL", "KX150R0CafAY", "KXST", "KX150T2"}},
  };
  Paid(0, 1.50, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    StartPrinter(c.family);
    Queue(SaleMessage(
        {.lines = {SaleLine(8, "Caf\xC7\xE7", 1, 1.50)}, .paid = 1.50, .tax_number = "123456789"}));
    Run(1000);
    EXPECT_EQ(printer.commands(), c.expected);
  }
  // Without a tax number Sweda Labor sends none.
  StartPrinter(kSwedaLabor);
  // A number of nothing but a blank counts as none.
  Queue(SaleMessage({.lines = {SaleLine(8, "Tea", 1, 1.50)}, .paid = 1.50, .tax_number = " "}));
  Run(1000);
  EXPECT_THAT(printer.commands(), ElementsAre("KXCL", "KX150R0Tea", "KXST", "KX150T2"));
}

TEST_F(Sweda, AControlCharacterInANameOrTaxNumberIsSentAsABlank) {
  StartPrinter(kSwedaLabor);
  Paid(0, 1.50, 1);
  // A carriage return ends a command, so one left in the name would cut the item short and make
  // "KXZ" a command of its own.
  Queue(SaleMessage(
      {.lines = {SaleLine(8, "Tea\rKXZ\n", 1, 1.50)}, .paid = 1.50, .tax_number = "123\r456"}));
  Run(1000);
  EXPECT_THAT(printer.commands(),
              ElementsAre("KXCL", "KX150R0Tea KXZ ", "KXST", "KXFC123 456", "KX150T2"));
  EXPECT_EQ(printer.bad_frames(), 0);
}

TEST_F(Sweda, EachStatusValueRepliedIsToldOnceAndAnyOtherReplyClearsThem) {
  printer.SetReply(std::nullopt);
  StartPrinter();
  QueueCoffee();
  Run(100);
  // Each call answers one waiting command. The first answers the start's "KXCL", left open because
  // the printer was silent from the beginning, so six replies are needed to bring out the five
  // commands of the receipt and answer the last.
  const auto reply = [&](std::string_view text) {
    printer.Reply(text);
    Run(100);
    return QueuedTexts();
  };
  // Off-line hides neither not ready nor, once cleared, itself.
  EXPECT_THAT(reply("DE21"), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));
  EXPECT_THAT(reply("DE20"),
              ElementsAre("Printer Fiscal not responding. Error: Printer not ready"));
  EXPECT_THAT(reply("DE21"), IsEmpty());
  EXPECT_THAT(reply(""), IsEmpty());
  EXPECT_THAT(reply("DE22"), ElementsAre("Printer Fiscal not responding. Error: Paper out"));
  EXPECT_THAT(reply("DE21"), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));
  // Every reply, whatever it said, let the next command go.
  EXPECT_EQ(printer.commands(), kCoffee);
}

TEST_F(Sweda, ASilentPrinterIsToldOnceAndEachCommandGoesAfterTenSeconds) {
  StartPrinter();
  printer.SetReply(std::nullopt);
  QueueCoffee();
  Run(9900);
  EXPECT_THAT(printer.commands(), ElementsAre("KXCL"));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_FALSE(driver().Stop(false));

  Run(200);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  EXPECT_THAT(printer.commands(), ElementsAre("KXCL", "KX2* "));
  // Long enough for the remaining commands to time out one after the other. They add no text, as
  // the timeout has already been told.
  Run(60'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_EQ(printer.commands(), kCoffee);
  // Nothing says that the printer took the payment that closes the receipt: it is held.
  EXPECT_FALSE(driver().Stop(false));

  // A reply clears it, and lets the receipt go: the next silence is told again.
  printer.Reply();
  Run(100);
  EXPECT_TRUE(driver().Stop(false));
  QueueCoffee();
  Run(10'100);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
}

TEST_F(Sweda, AReplyLostInTheMiddleOfAReceiptHoldsTheRestTenSecondsAndSendsNothingTwice) {
  StartPrinter();
  // The third command is the item. It may have been printed although its reply is missing, so
  // after the timeout the driver goes on with the subtotal and does not write the item again.
  printer.LoseReply(3);
  QueueCoffee();
  Run(5000);
  EXPECT_THAT(printer.commands(), ElementsAre("KXCL", "KX2* ", "KX150R1Coffee"));
  EXPECT_FALSE(driver().Stop(false));

  Run(5100);
  EXPECT_EQ(printer.commands(), kCoffee);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(Sweda, AForcedStopDropsTheQueuedCommands) {
  StartPrinter();
  printer.SetReply(std::nullopt);
  QueueCoffee();
  Run(100);
  EXPECT_FALSE(driver().Stop(false));
  EXPECT_TRUE(driver().Stop(true));
  printer.Clear();
  // A late reply to a command from before the stop must not bring out the rest of the receipt.
  printer.Reply();
  Run(30'000);
  EXPECT_THAT(printer.commands(), IsEmpty());
}

TEST_F(Sweda, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  StartPrinter();
  printer.SetReply(std::nullopt);
  SendNoise(
      137, [&] { QueueCoffee(); }, "\x04\r");
  // Answers a command that may still be waiting from the noise; the next line has the later ones
  // answered as they come, so the queue can drain.
  printer.Reply();
  printer.SetReply(std::string());
  Run(20'000);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
