/*
 * Runs a second fiscal printer driver against its own scripted printer, in which each frame of a
 * sale must be acknowledged before the next one goes out. Helpers build the expected frames, and
 * the tests compare them with what the printer recorded, status requests left out. A sale that
 * loses an acknowledgement starts again from its first frame, so the tests count whole and partial
 * receipts. Other tests cover a reduction the printer asks for, the cash drawers and random input.
 */
#include <gmock/gmock.h>

#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "support/scripted_fiscal_printer.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kStatus = "\x1D\x06";
// The F stands in a literal of its own because it is a hex digit and would be taken into \x1C.
// Item avoids the same trap by writing it as \x46.
const std::string kNoBuyer =
    "\x1C"
    "F\xC8\xFF\xFF\xFF";
// The same for every sale here, as discounts go in the item frames and not at the subtotal.
const std::string kSubtotal =
    "\x1C"
    "F\xCE"
    "0000000000000";
const std::string kNoFooter =
    "\x1C"
    "F\xD2"
    "0\xFF";

// A status line with digits 3 to 7 as given: "10000" is ready.
std::string StatusLine(std::string_view digits) { return ":00" + std::string(digits) + "0000000"; }

// The item frame: tax code, quantity, price, the discount's form, product code, unit and name.
const std::string kNoDiscount = "00000000000015";
std::string Item(std::string_view tax, std::string_view quantity, std::string_view price,
                 std::string_view form, std::string_view code, std::string_view unit,
                 std::string_view name) {
  // The quantity has three decimals and the price is in cents, so 2 x 1.50 goes as 0002000 and
  // 00000150. The code is filled with zeros to 14 digits and the unit with blanks to 3.
  std::string item = std::string("\x1C\x46\xC9") + std::string(tax) + std::string(quantity) +
                     std::string(price) + std::string(form) + std::string(14 - code.size(), '0') +
                     std::string(code) + std::string(3 - unit.size(), ' ') + std::string(unit) +
                     std::string(name);
  // Pads the name to 15 characters or cuts it there. This comes before the closing 0xFF is added,
  // so a long name cannot cut that off.
  item.resize(3 + 2 + 7 + 8 + form.size() + 14 + 3 + 15, ' ');
  return item + "\xFF";
}

// The method goes as two digits, 01 for method 1, while method 0 is expected as 09.
std::string Payment(std::string_view method, std::string_view cents) {
  return "\x1C"
         "F\xD1" +
         std::string(method) + std::string(12 - cents.size(), '0') + std::string(cents) + "\xFF";
}

class DarumaFs600 : public FiscalPrinterOn<ScriptedDarumaFs600> {
 protected:
  DarumaFs600() : FiscalPrinterOn(7) { driver().Start(); }

  std::vector<std::string> Printed() const { return CommandsBut(kStatus); }

  // One sale of 2 x 1.50 "Coffee", paid 3.00 in one payment of method 1.
  void QueueCoffee() {
    Paid(0, 3.00, 1);
    Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .paid = 3.00}));
  }

  // Payment("01", "0") is not a second payment by the customer: such a frame with amount 0 follows
  // the payments of every receipt.
  const std::vector<std::string> coffee_receipt = {
      kNoBuyer,           Item("17", "0002000", "00000150", kNoDiscount, "5", "", "Coffee"),
      kSubtotal,          Payment("01", "300"),
      Payment("01", "0"), kNoFooter};
};

TEST_F(DarumaFs600, ASaleGoesAfterTheStatusOneFrameAtATimeEachWithItsCheck) {
  // The status is still answered, only the frames get no acknowledgement, so the driver must stand
  // still after the first one.
  printer.SetAcknowledging(false);
  QueueCoffee();
  Run(3000);
  // A fresh driver sends nothing for the first 3000, not even a status request, though a sale is
  // waiting.
  EXPECT_THAT(printer.commands(), IsEmpty());
  Run(2000);
  EXPECT_THAT(printer.commands(), ElementsAre(kStatus, kNoBuyer));

  // An acknowledgement made by hand. It ends with 0xC8, the command byte of kNoBuyer, the frame
  // the driver is waiting on.
  printer.Send(std::string(":0000000") + "\xC8" + "\r");
  printer.SetAcknowledging(true);
  Run(1000);
  EXPECT_EQ(Printed(), coffee_receipt);
  EXPECT_EQ(printer.bad_frames(), 0);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(DarumaFs600, ItemsPaymentsAndTheFooterFollowTheSale) {
  constexpr int kArea = 3;
  AddTable(12, kArea);
  EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
  // Product 5 brings its name, its unit and, through the TIVA row with code 2, the tax code T1.
  // Products 6 and 7 have no row and go with the line's own name, no unit and 17.
  EXPECT_TRUE(gtrlmart.Insert({.code = 5, .name = "Espresso", .unit = "UN", .table_tax = 2}));
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .description = "T1 normal"}));
  // A line given away keeps its full price, and its form starts with 1 followed by a net value of
  // 0. In the last case 10.00 and 5.00 are paid on 20.00: the first payment goes as 1000 and the
  // last one as 0.
  const std::vector<ReceiptCase> cases = {
      {"a known product with its unit and tax code, a line without one at 17",
       {.lines = {SaleLine(5, "Coffee", 1, 1.50), SaleLine(6, "Cake", 1, 2.00)},
        .paid = 3.50,
        .table = 12,
        .area = kArea},
       {{3.50, 0}},
       {Item("T1", "0001000", "00000150", kNoDiscount, "5", "UN", "Espresso"),
        Item("17", "0001000", "00000200", kNoDiscount, "6", "", "Cake"), kSubtotal,
        Payment("09", "350")}},
      {"a line discounted wholly goes with its net value",
       {.lines = {SaleLine(6, "Cake", 1, 2.00, 2.00), SaleLine(7, "Tea", 1, 1.00)},
        .payments = 1,
        .paid = 1.00},
       {{1.00, 1}},
       {Item("17", "0001000", "00000200",
             "1"
             "00000000000"
             "15",
             "6", "", "Cake"),
        Item("17", "0001000", "00000100", kNoDiscount, "7", "", "Tea"), kSubtotal,
        Payment("01", "100")}},
      {"a bill given away whole goes item by item at its net value of 0",
       {.lines = {SaleLine(6, "Cake", 1, 2.00, 2.00), SaleLine(7, "Tea", 2, 1.00, 1.00)}},
       {{0, 1}},
       {Item("17", "0001000", "00000200",
             "1"
             "00000000000"
             "15",
             "6", "", "Cake"),
        Item("17", "0002000", "00000100",
             "1"
             "00000000000"
             "15",
             "7", "", "Tea"),
        kSubtotal, Payment("01", "0")}},
      {"payments that fall short leave the rest to the printer",
       {.lines = {SaleLine(7, "Tea", 1, 20.00)},
        .payments = 2,
        .paid = 15.00,
        .footer = {"Thank you", "Come\r\xFF again"}},
       {{10.00, 1}, {5.00, 2}},
       {Item("17", "0001000", "00002000", kNoDiscount, "7", "", "Tea"), kSubtotal,
        Payment("01", "1000"), Payment("02", "0")}},
  };
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 6000);
    std::vector<std::string> expected = {kNoBuyer};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    // Follows even a payment that is 0 itself, so the bill given away ends with two such frames.
    expected.push_back(Payment("01", "0"));
    // The footer's lines end in LF; a CR or FF in them is a blank.
    expected.push_back(c.sale.footer.empty() ? kNoFooter
                                             : "\x1C\x46\xD2"
                                               "0Thank you\nCome   again\n\xFF");
    EXPECT_EQ(Printed(), expected);
  }
}

TEST_F(DarumaFs600, ANumberThatItsFieldCannotSayRefusesTheSaleAndTellsIt) {
  // With three decimals 10'000 becomes 10000000, eight digits for a field of seven. 1'000'000 is
  // 100000000 cents, nine digits for a field of eight.
  const std::vector<ReceiptCase> cases = {
      {"quantity", {.lines = {SaleLine(7, "Tea", 10'000, 1.00)}}, {{10'000, 1}}, {}},
      {"price", {.lines = {SaleLine(7, "Tea", 1, 1'000'000)}}, {{1'000'000, 1}}, {}},
  };
  ExpectRefused(cases, 6000, [this] { return Printed(); });
}

TEST_F(DarumaFs600, ASilentOrNotReadyPrinterIsToldOnceAndKeepsTheSale) {
  // Silence and the status 10020 are told with the same text; 18000 has its own.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, "Printer Fiscal not responding. Error: printer off-line"},
      {StatusLine("10020"), "Printer Fiscal not responding. Error: printer off-line"},
      {StatusLine("18000"), "Printer Fiscal not responding. Error: Printer not ready"},
  };
  for (const auto& [status, text] : cases) {
    SCOPED_TRACE(text);
    printer.Clear();
    printer.SetStatus(status);
    QueueCoffee();
    Run(60'000);
    EXPECT_THAT(Printed(), IsEmpty());
    EXPECT_THAT(QueuedTexts(), ElementsAre(text));
    EXPECT_FALSE(driver().Stop(false));

    // The sale was never begun, so it must now come out whole and once, with no frame left over
    // from the wait.
    printer.SetStatus(StatusLine("10000"));
    Run(15'000);
    EXPECT_EQ(Printed(), coffee_receipt);
    EXPECT_TRUE(driver().Stop(false));
  }
}

TEST_F(DarumaFs600, ASaleWithAnAcknowledgementLostIsBuiltAgainAndDroppedAfterFourTimesWithAWord) {
  // 0xC9 is the command byte of the item, so the first attempt stops after two frames. The second
  // starts from kNoBuyer again and goes through, which makes eight frames in all.
  printer.LoseAcknowledgementOf('\xC9');
  QueueCoffee();
  Run(30'000);
  std::vector<std::string> expected = {coffee_receipt[0], coffee_receipt[1]};
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(Printed(), expected);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));

  printer.Clear();
  // Now no frame is acknowledged: each of the four attempts ends at its first frame, and then the
  // sale leaves the queue so that it cannot block later ones.
  printer.SetAcknowledging(false);
  QueueCoffee();
  Run(120'000);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_EQ(Printed(), std::vector<std::string>(4, kNoBuyer));
  const std::vector<std::string> texts = QueuedTexts();
  ASSERT_FALSE(texts.empty());
  // Only the last text is compared, as the failed attempts may have queued others before it.
  EXPECT_EQ(texts.back(), "Fiscal printer Fiscal did not print the sale of process 77.");
}

TEST_F(DarumaFs600, AReductionThatTheStatusAsksForIsQueuedOnce) {
  // No sale is queued: the driver asks for the status while idle. The status never changes, so
  // each later request sees the same demand, and still just one reduction may go out.
  printer.SetStatus(StatusLine("14000"));
  Run(70'000);
  const std::vector<std::string> printed = Printed();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(
      printed[0].starts_with("\x1C"
                             "F\xEA"));
  EXPECT_GE(printer.status_requests(), 3);
}

TEST_F(DarumaFs600, TheDrawersAreOpenedWhenIdleAndToldTheirState) {
  auto drawer_pipe = std::make_shared<BiDirBuffer>();
  // The driver holds the provider's end of the pipe, so the test writes its requests to
  // to_provider and reads the reply from to_consumer.
  driver().outputs()[1].emplace(drawer_pipe, DeviceLink::Side::kProvider);
  for (const std::uint8_t request : {0x02, 0x01}) {
    const std::uint8_t byte[] = {request};
    drawer_pipe->to_provider.Write(byte, nullptr, nullptr);
  }
  Run(100);
  // The two request bytes give one command to the printer and one byte back. No status request
  // comes before the command, and the second read finds nothing more.
  EXPECT_THAT(printer.commands(), ElementsAre("\x1Bp000"));
  EXPECT_EQ(drawer_pipe->to_consumer.ReadByte(), 1);
  EXPECT_EQ(drawer_pipe->to_consumer.ReadByte(), kNoByte);
}

TEST_F(DarumaFs600, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  printer.SetStatus(std::nullopt);
  printer.SetAcknowledging(false);
  SendNoise(
      7, [this] { QueueCoffee(); }, ":\r");
  printer.SetStatus(StatusLine("10000"));
  printer.SetAcknowledging(true);
  // Long enough for sales whose acknowledgements were spoilt by the noise to be tried again, and
  // printed or dropped.
  Run(200'000);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
