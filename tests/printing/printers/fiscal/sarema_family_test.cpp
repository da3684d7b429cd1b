/*
 * Runs a fiscal printer driver against a scripted printer that records the commands it receives,
 * and compares that record with what a sale should produce. The fixture fills the tables a receipt
 * draws on; a test then queues a sale message, lets time pass with Run and reads the commands and
 * the texts queued for the user. Commands go out here by the clock and not by the printer's
 * replies, so the time given to Run decides how many can have been written.
 */
#include <gmock/gmock.h>

#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kArea = 3;
constexpr int kTable = 12;

// Product 5 brings its own VAT code 1, while the "TIVA" row turns a rate of 13 into code 2, so the
// digit after the "H" of an item shows which of the two was used. Product 8 has no row in the
// catalogue.
class Sarema : public FiscalPrinterOn<ScriptedSarema> {
 protected:
  Sarema() : FiscalPrinterOn(3) {
    AddTable(kTable, kArea);
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 5, .name = "Vegetable soup of the day", .table_tax = 1}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 13}));
  }

  // Started, with the start's "K" written and forgotten.
  void StartPrinter() {
    driver().Start();
    Run(500);
    printer.Clear();
  }
};

TEST_F(Sarema, QuantitiesDiscountsTaxesAndPaymentsFollowTheSale) {
  LinhaDetalhe tea = SaleLine(8, "Tea \"green\"", 1, 1.20);
  tea.tax = 13;
  // Amounts are sent in hundredths. The discounts add up over the quantities: 0.5 x 1.00 and 3 x
  // 0.10 make 0.80, sent as "80*4M", which leaves 0.50 + 2.70 = 3.20 to pay. Payment method 0 is
  // sent as 9.
  const std::vector<ReceiptCase> cases = {
      {"the product's name in upper case, cut to 20, and its VAT code; one payment",
       {.lines = {SaleLine(5, "Soup", 1, 2.50)}, .paid = 2.50, .table = kTable, .area = kArea},
       {{2.50, 1}},
       {"\"VEGETABLE SOUP OF TH\"250H1R", "=", "250H1T"}},
      {"every quantity but 1 goes in the quantity form",
       {.lines = {SaleLine(8, "Soup", 2, 2.50), SaleLine(8, "Soup", 1.5, 2.50),
                  SaleLine(8, "Soup", 0.5, 2.50)},
        .paid = 10.00},
       {{10.00, 2}},
       {"\"SOUP\"2*250H0R", "\"SOUP\"1.5*250H0R", "\"SOUP\"0.5*250H0R", "=", "1000H2T"}},
      {"half a unit at half price stays on the receipt, the discount of every unit at the end",
       {.lines = {SaleLine(8, "Cake", 0.5, 2.00, 1.00), SaleLine(8, "Tea", 3, 1.00, 0.10)},
        .paid = 3.20},
       {{3.20, 1}},
       {"\"CAKE\"0.5*200H0R", "\"TEA\"3*100H0R", "=", "80*4M", "320H1T"}},
      {"a line without its product keeps its name, the code of its rate, a quote as a blank",
       {.lines = {tea}, .paid = 1.20, .table = kTable, .area = kArea},
       {{1.20, 0}},
       {"\"TEA  GREEN \"120H2R", "=", "120H9T"}},
      {"the record's tax number goes with the single payment",
       {.lines = {SaleLine(8, "Tea", 1, 1.00)}, .paid = 1.00, .tax_number = "12\"3\r4"},
       {{1.00, 1}},
       {"\"TEA\"100H0R", "=", "\"12 3 4\"@39F100H1T"}},
      {"or alone before several payments, each above zero",
       {.lines = {SaleLine(8, "Tea", 1, 6.00)}, .payments = 3, .paid = 6.00, .tax_number = "123"},
       {{4.00, 1}, {0, 2}, {2.00, 0}},
       {"\"TEA\"600H0R", "=", "\"123\"@39F", "400H1T", "200H9T"}},
      {"lines of no net value leave the subtotal and the payments",
       {.lines = {SaleLine(8, "Free", 1, 1.00, 1.00)}},
       {{0, 1}},
       {"=", "0H1T"}},
  };
  StartPrinter();
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 5000);
    std::vector<std::string> expected = {"K"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(printer.commands(), expected);
  }
}

TEST_F(Sarema, CommandsArePacedNotAcknowledgedSoASilentPrinterStillGetsThemAll) {
  printer.SetReply(std::nullopt);
  driver().Start();
  Paid(0, 1.00, 1);
  Queue(SaleMessage({.lines = {SaleLine(8, "Tea", 1, 1.00)}, .paid = 1.00}));
  // Each command within half a second of the one before, and none closer than 400 ms.
  for (std::size_t sent = 1; sent <= 5; ++sent) {
    EXPECT_FALSE(driver().Stop(false));
    // Steps of 10 ms stop as soon as the command is there, so the 390 ms that follow measure the
    // gap from its arrival.
    for (int waited = 0; waited < 500 && printer.commands().size() < sent; waited += 10) Run(10);
    EXPECT_EQ(printer.commands().size(), sent);
    Run(390);
    EXPECT_EQ(printer.commands().size(), sent);
  }
  EXPECT_THAT(printer.commands(), ElementsAre("K", "K", "\"TEA\"100H0R", "=", "100H1T"));
  // Let go once the payment has left the port for the pace of the commands.
  Run(100);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Sarema, PaperOutIsToldOnceUntilAWellByteClearsIt) {
  StartPrinter();
  printer.SetReply(0xF5);
  Paid(0, 1.00, 1);
  Queue(SaleMessage({.lines = {SaleLine(8, "Tea", 1, 1.00)}, .paid = 1.00}));
  Run(3000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Paper out"));
  // All four commands were answered with 0xF5, yet a single text was queued.
  EXPECT_EQ(printer.commands().size(), 4u);

  printer.SetReply(0xF0);
  // 0xF0 clears the condition, so the 0xF1 after it is told as new. QueuedTexts returns only what
  // was queued since its last call.
  printer.Send("\xF0");
  Run(100);
  printer.Send("\xF1");
  Run(100);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Paper out"));
}

TEST_F(Sarema, AForcedStopDropsTheQueuedCommands) {
  StartPrinter();
  Queue(SaleMessage({.lines = {SaleLine(8, "Tea", 1, 1.00)}, .paid = 1.00}));
  // Too short for the pace to let the first command out, so the whole receipt is still queued at
  // the stop.
  Run(10);
  EXPECT_FALSE(driver().Stop(false));
  EXPECT_TRUE(driver().Stop(true));
  Run(5000);
  EXPECT_THAT(printer.commands(), IsEmpty());
}

TEST_F(Sarema, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  StartPrinter();
  SendNoise(3, [&] { Queue(SaleMessage({.lines = {SaleLine(8, "Tea", 1, 1.00)}, .paid = 1.00})); });
  Run(20'000);
  EXPECT_TRUE(driver().Stop(false));
  // Ten sales of four commands each. At 400 ms or more apart, 40 commands need at least 16
  // seconds, hence the long run before.
  EXPECT_EQ(printer.commands().size(), 10u * 4u);
}

}  // namespace
