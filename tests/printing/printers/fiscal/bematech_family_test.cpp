/*
 * Runs a fiscal printer driver against a simulated printer and compares the commands that arrive.
 * A test queues sales and other messages, sets what the printer answers to a status request, lets
 * time run, and then reads the commands, the messages for the user and the jobs left. The driver
 * sends a job once a good status has come back, so most tests hold the queue with a bad or absent
 * answer and then release it. A job must neither be lost nor printed twice, even when the driver
 * is stopped by force and replaced.
 */
#include <gmock/gmock.h>

#include "devices/device_driver.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Built byte by byte, since many of these strings hold zero bytes, at which a string made from a
// plain literal would end.
std::string Text(std::initializer_list<int> bytes) {
  std::string text;
  for (const int byte : bytes) text += static_cast<char>(byte);
  return text;
}

const std::string kStatus = "\x13";
// The quote in front is the command byte 0x22 and not punctuation. This command closes each
// receipt.
const std::string kEnd = std::string("\"Obrigado, volte sempre!\r\n\xFF");

// The sell item command: code and name padded to 13 and 29, the tax code, then the quantity in
// thousandths, the price in cents and the discount in hundredths of a percent.
std::string Item(std::string_view code, std::string_view name, std::string_view tax,
                 std::string_view quantity, std::string_view price, std::string_view discount) {
  // Resizing pads a short text and cuts a long one. Positions count the command byte: 1 + 13 = 14,
  // then 14 + 29 = 43. With 2, 7, 8 and 4 more characters an item has 64 bytes.
  std::string item = "\x09" + std::string(code);
  item.resize(14, ' ');
  item += name;
  item.resize(43, ' ');
  return item + std::string(tax) + std::string(quantity) + std::string(price) +
         std::string(discount);
}

class Bematech : public FiscalPrinterTest {
 protected:
  Bematech() : FiscalPrinterTest(1) {}

  // Has the payment names sent and then forgets them, so the tests see only what comes after the
  // start.
  void StartPrinter() {
    driver().Start();
    printer.Serve();
    printer.Clear();
  }

  // The commands after the status requests.
  std::vector<std::string> Printed() const {
    std::vector<std::string> printed;
    for (const std::string& command : printer.commands()) {
      if (command != kStatus) printed.push_back(command);
    }
    return printed;
  }

  // One sale of 2 x 1.50 "Coffee", paid in one payment of method 1.
  void QueueCoffee() {
    // Goes out as H, the method in 2 digits and the amount in cents in 14 digits:
    // H0100000000000300.
    Paid(0, 3.00, 1);
    Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .paid = 3.00}));
  }
};

TEST_F(Bematech, StartsByNamingThePaymentMethodsTwoToEight) {
  EXPECT_TRUE(paymentmethod.Insert({.code = 2, .name = "Visa"}));
  EXPECT_TRUE(paymentmethod.Insert({.code = 8, .name = "A name longer than sixteen"}));
  driver().Start();
  printer.Serve();

  const std::string blank(16, ' ');
  // Seven fields of 16 characters, for methods 2 to 8. Those without a row, 3 to 7, are sent
  // blank, and the long name is cut. Method 1 has no field.
  EXPECT_THAT(printer.commands(),
              ElementsAre("I" + std::string("Visa") + std::string(12, ' ') + blank + blank + blank +
                          blank + blank + "A name longer th"));
  EXPECT_EQ(printer.bad_frames(), 0);
}

TEST_F(Bematech, ASaleWaitsWhilePaperIsOutAndGoesOutFramedOnceThereIsPaper) {
  StartPrinter();
  // The first status byte 0x80 means that the paper is out.
  printer.SetStatus(Text({0x80, 0x00}));
  QueueCoffee();
  Run(3000);

  EXPECT_GT(printer.status_requests(), 1);
  EXPECT_THAT(Printed(), IsEmpty());
  // Several requests got the same bad answer, but it is told once.
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Paper out"));
  // A stop without force is refused while a sale waits.
  EXPECT_FALSE(driver().Stop(false));

  printer.Clear();
  printer.SetStatus(Text({0x00, 0x00}));
  Run(100);

  // The status request, then the open receipt's frame and six blanks.
  const std::string open = Text({0x02, 0x04, 0x00, 0x1B, 0x00, 0x1B, 0x00}) + "      ";
  // The length, low byte first, counts 0x1B, the command and the two bytes of the sum: 4. The sum
  // runs over 0x1B and the command, here 0x1B + 0x13 = 0x2E.
  const std::string status = Text({0x02, 0x04, 0x00, 0x1B, 0x13, 0x2E, 0x00}) + "      ";
  EXPECT_EQ(printer.received().substr(0, 2 * open.size()), status + open);
  // The order of a receipt is open, items, closing with the discount, payment, end. Product 5 has
  // no row here and goes as 1005 with tax code 01.
  EXPECT_THAT(Printed(), ElementsAre(std::string(1, '\0'),
                                     Item("1005", "Coffee", "01", "0002000", "00000150", "0000"),
                                     " D0000", "H0100000000000300", kEnd));
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Bematech, AKnownProductGoesOutWithItsOwnCodeNameAndPrinterTaxCode) {
  constexpr int kArea = 3;
  AddTable(12, kArea);
  EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
  // The sale is for table 12, and of the two tax codes the table's, 2, is taken. The TIVA row for
  // 2 begins with T1, and those two characters go to the printer. The order code 42 takes the
  // place of 1005.
  EXPECT_TRUE(gtrlmart.Insert(
      {.code = 5, .order_code = 42, .name = "Espresso coffee", .table_tax = 2, .direct_tax = 3}));
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .description = "T1 normal"}));
  StartPrinter();

  // The payment recorded is 3.00, yet H09 carries 5.00, which both the message and the lines add
  // up to.
  Paid(0, 3.00, 0);
  Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50), SaleLine(6, "Cake", 1, 2.00)},
                     .paid = 5.00,
                     .table = 12,
                     .area = kArea}));
  Run(100);

  // The cake has no product row: its own code and name, at tax code 01. A method 0 goes as 9.
  EXPECT_THAT(Printed(),
              ElementsAre(std::string(1, '\0'),
                          Item("42", "Espresso coffee", "T1", "0002000", "00000150", "0000"),
                          Item("1006", "Cake", "01", "0001000", "00000200", "0000"), " D0000",
                          "H0900000000000500", kEnd));
}

TEST_F(Bematech, DiscountsAndPaymentsFollowTheSale) {
  // The discount given to SaleLine is an amount for one unit: 0.20 of 2.00 and 0.40 of 4.00 are
  // both 10 percent, sent as 1000. A line given away goes at price 0 and not at 100 percent,
  // because 10000 would need five digits in a field of four and make the item 65 bytes long.
  const std::vector<ReceiptCase> cases = {
      {"a uniform discount goes once at the closing",
       {.lines = {SaleLine(5, "Coffee", 1, 2.00, 0.20), SaleLine(6, "Cake", 1, 4.00, 0.40)},
        .paid = 5.40},
       {{5.40, 1}},
       {Item("1005", "Coffee", "01", "0001000", "00000200", "0000"),
        Item("1006", "Cake", "01", "0001000", "00000400", "0000"), " D1000", "H0100000000000540"}},
      {"each item carries its own percentage otherwise",
       {.lines = {SaleLine(5, "Coffee", 1, 2.00, 0.20), SaleLine(6, "Cake", 1, 4.00)},
        .paid = 5.80},
       {{5.80, 2}},
       {Item("1005", "Coffee", "01", "0001000", "00000200", "1000"),
        Item("1006", "Cake", "01", "0001000", "00000400", "0000"), " D0000", "H0200000000000580"}},
      {"one payment takes the larger of the total paid and the lines",
       {.lines = {SaleLine(5, "Coffee", 1, 2.00)}, .paid = 1.00},
       {{1.00, 3}},
       {Item("1005", "Coffee", "01", "0001000", "00000200", "0000"), " D0000",
        "H0300000000000200"}},
      {"several payments go each above zero, method 0 as 9",
       {.lines = {SaleLine(5, "Coffee", 1, 6.00)}, .payments = 3, .paid = 6.00},
       {{4.00, 1}, {0, 2}, {2.00, 0}},
       {Item("1005", "Coffee", "01", "0001000", "00000600", "0000"), " D0000", "H0100000000000400",
        "H0900000000000200"}},
      {"a sale without a priced line pays by method 1",
       {.lines = {SaleLine(5, "Note", 1, 0)}, .paid = 0},
       {},
       {" D0000", "H0100000000000000"}},
      {"a line given away among others goes at 0 in its 64 bytes",
       {.lines = {SaleLine(5, "Coffee", 1, 2.00, 2.00), SaleLine(6, "Cake", 1, 4.00)},
        .paid = 4.00},
       {{4.00, 1}},
       {Item("1005", "Coffee", "01", "0001000", "00000000", "0000"),
        Item("1006", "Cake", "01", "0001000", "00000400", "0000"), " D0000", "H0100000000000400"}},
      {"a bill given away whole is charged 0",
       {.lines = {SaleLine(5, "Coffee", 1, 2.00, 2.00), SaleLine(6, "Cake", 2, 4.00, 4.00)}},
       {{0, 1}},
       {Item("1005", "Coffee", "01", "0001000", "00000000", "0000"),
        Item("1006", "Cake", "01", "0002000", "00000000", "0000"), " D0000", "H0100000000000000"}},
  };
  // Started once for all the cases, so each receipt also shows that the one before left nothing
  // behind.
  StartPrinter();
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 100);
    std::vector<std::string> expected = {std::string(1, '\0')};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back(kEnd);
    EXPECT_EQ(Printed(), expected);
  }
}

TEST_F(Bematech, ANumberThatItsFieldCannotSayRefusesTheSaleAndTellsIt) {
  // In thousandths, 10000 becomes 10000000, eight digits for a field of seven. A price of 1000000
  // becomes 100000000 cents, nine digits for a field of eight.
  const std::vector<ReceiptCase> cases = {
      {"quantity", {.lines = {SaleLine(5, "Coffee", 10000, 1.00)}}, {{10000, 1}}, {}},
      {"price", {.lines = {SaleLine(5, "Coffee", 1, 1'000'000)}}, {{1'000'000, 1}}, {}},
  };
  StartPrinter();
  ExpectRefused(cases, 100, [this] { return Printed(); });
}

TEST_F(Bematech, ASilentPrinterIsReportedOnceAndGetsTheSaleWhenItAnswers) {
  StartPrinter();
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  // The time-out is told between 14 and 16 seconds of silence, hence the check on either side of
  // it.
  Run(14'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  Run(2000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  Run(30'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_THAT(Printed(), IsEmpty());
  EXPECT_FALSE(driver().Stop(false));

  // The request in flight went unanswered: the next one, after its time-out, is.
  printer.SetStatus(Text({0x00, 0x00}));
  Run(16'000);
  // Five commands are one whole receipt of a single item: nothing was sent twice after the wait.
  EXPECT_EQ(Printed().size(), 5u);
  EXPECT_TRUE(driver().Stop(false));

  // Reported again after a good answer cleared it.
  printer.SetStatus(std::nullopt);
  Run(20'000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
}

TEST_F(Bematech, AStatusReplyCutShortBetweenTwoReceiptsHoldsTheSecondUntilAWholeOne) {
  StartPrinter();
  QueueCoffee();
  Queue(SaleMessage({.lines = {SaleLine(6, "Cake", 1, 2.00)}, .paid = 2.00}));
  // Long enough for the first receipt's five commands but not for the second receipt, so the cut
  // reply falls between the two.
  Run(20);
  ASSERT_EQ(Printed().size(), 5u);

  // The first two bytes alone are not a reply, so this request times out. The next one gets a
  // whole answer saying that the paper is out. The two reasons differ, and each is told.
  printer.CutNextReply(2);
  printer.SetStatus(Text({0x80, 0x00}));
  Run(16'000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout",
                                         "Printer Fiscal not responding. Error: Paper out"));
  EXPECT_EQ(Printed().size(), 5u);

  printer.SetStatus(Text({0x00, 0x00}));
  Run(100);
  const std::vector<std::string> printed = Printed();
  ASSERT_EQ(printed.size(), 10u);
  // Commands 0 to 4 are the first receipt and 5 opens the second, which puts its item at 6.
  EXPECT_EQ(printed[6], Item("1006", "Cake", "01", "0001000", "00000200", "0000"));
  EXPECT_TRUE(driver().jobs().empty());
}

TEST_F(Bematech, TheReadingAndTheReductionWaitBehindTheSalesBeforeThem) {
  StartPrinter();
  printer.SetStatus(Text({0x80, 0x00}));
  QueueCoffee();
  // Goes out as command 05, and the test page after it as 06. Neither may pass the sale queued
  // before them, whose five commands come first.
  Queue(AsBytes(Text({static_cast<int>(PrinterMessage::kDayClose), 0, 0, 0, 1, 2, 0, 0})));
  Queue(AsBytes(Text({static_cast<int>(PrinterMessage::kTestPage)})));
  Run(1000);
  EXPECT_THAT(Printed(), IsEmpty());
  EXPECT_FALSE(driver().Stop(false));

  printer.SetStatus(Text({0x00, 0x00}));
  Run(100);
  const std::vector<std::string> printed = Printed();
  ASSERT_EQ(printed.size(), 7u);
  EXPECT_EQ(printed[4], kEnd);
  EXPECT_EQ(printed[5], "\x05");
  EXPECT_EQ(printed[6], "\x06");
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(Bematech, SalesAndTheReductionStoppedByForceGoOutInOrderOnceFromTheNextDriver) {
  StartPrinter();
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  Queue(SaleMessage({.lines = {SaleLine(8, "Tea", 1, 2.00)}, .paid = 2.00}));
  Queue(AsBytes(Text({static_cast<int>(PrinterMessage::kDayClose), 0, 0, 0, 1, 2, 0, 0})));
  Run(5000);
  EXPECT_THAT(Printed(), IsEmpty());
  EXPECT_FALSE(driver().Stop(false));
  // Force stops the driver at once, and the jobs still waiting go to the disk, where the next
  // driver finds them.
  EXPECT_TRUE(driver().Stop(true));

  printer.SetStatus(Text({0x00, 0x00}));
  printer.Clear();
  ReplaceDriver();
  Run(2000);
  const std::vector<std::string> printed = Printed();
  // One command of names, two receipts of five commands, and the reduction.
  ASSERT_EQ(printed.size(), 12u);
  EXPECT_EQ(printed[0].front(), 'I');  // The payment methods' names, at every start.
  EXPECT_EQ(printed[2], Item("1005", "Coffee", "01", "0002000", "00000150", "0000"));
  EXPECT_EQ(printed[5], kEnd);
  EXPECT_EQ(printed[7], Item("1008", "Tea", "01", "0001000", "00000200", "0000"));
  EXPECT_EQ(printed[10], kEnd);
  EXPECT_EQ(printed[11], "\x05");
  EXPECT_TRUE(driver().Stop(false));

  // Taken, they are gone from the disk.
  printer.Clear();
  ReplaceDriver();
  Run(2000);
  // Only the names again. Had the jobs stayed on disk, the receipts would be printed a second
  // time.
  EXPECT_EQ(Printed().size(), 1u);
}

TEST_F(Bematech, OnlyTheDrawersOpeningByteOpensItEvenWhileASaleWaits) {
  auto drawer_pipe = std::make_shared<BiDirBuffer>();
  // The driver holds the provider's end of the pipe, so the test plays the drawer's side by
  // writing to to_provider.
  driver().outputs()[0].emplace(drawer_pipe, DeviceLink::Side::kProvider);
  StartPrinter();
  printer.SetStatus(Text({0x80, 0x00}));
  QueueCoffee();

  // Three requests and one opening: 0x01 gives the command 16 F0, while 0x02 before and after it
  // gives nothing. The opening does not wait for paper as the sale does.
  for (const std::uint8_t request : {0x02, 0x01, 0x02}) {
    const std::uint8_t byte[] = {request};
    drawer_pipe->to_provider.Write(byte, nullptr, nullptr);
  }
  Run(100);
  EXPECT_THAT(Printed(), ElementsAre("\x16\xF0"));
}

TEST_F(Bematech, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  StartPrinter();
  // With the printer's own answers turned off, the driver has no whole status to go by while the
  // noise comes in.
  printer.SetStatus(std::nullopt);
  SendNoise(29, [&] { QueueCoffee(); });
  // Whatever the noise did, whole answers empty the queue.
  printer.SetStatus(Text({0x00, 0x00}));
  Run(2000);
  EXPECT_TRUE(driver().jobs().empty());
  // The noise must not spoil what the driver sends either: each frame that reached the printer was
  // well formed.
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
