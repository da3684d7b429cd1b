/*
 * Drives one fiscal printer driver against a scripted printer and checks what reaches the paper
 * commands, the operator's texts and the queue file. A sale goes in as message bytes through
 * Queue, waits in the driver's jobs, and comes out as commands that Frames reads while Run lets
 * time pass. SetStatus(std::nullopt) silences the printer so that work stays queued, and a status
 * of two zero bytes lets it go on. The helpers that read sales, discounts, buyers and queue bytes
 * are also called directly, without a started driver. The last fixture adds a disk that can refuse
 * writes.
 */
#include "printing/printers/fiscal/legal_printer.h"

#include <gmock/gmock.h>

#include "core/digest.h"
#include "core/file.h"
#include "devices/device_settings_dialog.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "printing/printers/fiscal/fiscal_queue_file.h"
#include "support/operator.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LegalPrinter : public FiscalPrinterTest {
 protected:
  // Family 1 sets the commands looked for below: a lone zero byte opens a receipt, and "H", two
  // digits of method and fourteen digits of cents pay it.
  LegalPrinter() : FiscalPrinterTest(1) {}

  // Serve comes first so that the printer takes what is still waiting on the port; the clearing
  // makes each call return only the commands since the last one.
  std::vector<std::string> Frames() {
    printer.Serve();
    std::vector<std::string> commands = printer.commands();
    printer.Clear();
    return commands;
  }
};

TEST_F(LegalPrinter, ReadsTheSaleThatTableServiceSends) {
  // The table lies in area 1 while the message says 6, so the check of area_code() shows that the
  // message decides.
  AddTable(9, 1);
  LinhaDetalhe soup = SaleLine(3, "Soup", 2, 4.00);
  LineData bread;
  bread.process = kSaleProcess;
  bread.product_code = 4;
  bread.description = "Bread";
  bread.qnt = 1;
  bread.base_price = 0.50;
  // The addon travels inside its parent line but is read as a line of its own right after it, so
  // two lines sent become three.
  soup.addons.push_back(bread);
  const Bytes message = SaleMessage({.lines = {soup, SaleLine(5, "Coffee", 1, 1.20, 0.20)},
                                     .payments = 2,
                                     .paid = 10.00,
                                     .table = 9,
                                     .area = 6,
                                     .client = 40,
                                     .client_name = "Rita",
                                     .tax_number = "123456789",
                                     .footer = {"Thank you"}});

  const std::optional<FiscalSaleMessage> sale = ReadFiscalSaleMessage(message);
  ASSERT_TRUE(sale.has_value());
  EXPECT_EQ(sale->kind, PrinterMessage::kFiscalSale);
  EXPECT_EQ(sale->process(), kSaleProcess);
  EXPECT_TRUE(sale->table_found);
  EXPECT_FALSE(sale->single_payment());
  // The document total is the 10.00 paid, not the sum of the lines, which NetTotal() gives below
  // as 9.50.
  EXPECT_DOUBLE_EQ(sale->document_total(), 10.00);
  EXPECT_EQ(sale->area_code(), 6);
  EXPECT_EQ(sale->record.client_number, 40);
  EXPECT_EQ(sale->record.client_tax_number, "123456789");
  ASSERT_EQ(sale->lines.size(), 3u);
  EXPECT_EQ(sale->lines[0].description, "Soup");
  EXPECT_EQ(sale->lines[0].order_code, 1003);
  EXPECT_EQ(sale->lines[1].description, "Bread");
  EXPECT_TRUE(sale->lines[1].addon);
  EXPECT_DOUBLE_EQ(sale->lines[2].discount, 0.20);
  EXPECT_DOUBLE_EQ(sale->NetTotal(), 8.00 + 0.50 + 1.00);
  EXPECT_THAT(sale->footer.RenderTextLines(), ElementsAre("Thank you"));

  // No table of the number: nothing is looked up. A refund reads alike.
  EXPECT_FALSE(ReadFiscalSaleMessage(SaleMessage({.table = 31}))->table_found);
  EXPECT_EQ(ReadFiscalSaleMessage(SaleMessage({}, 7))->kind, PrinterMessage::kFiscalRefund);
  // Cut anywhere, or of another kind, it is no sale.
  for (const std::size_t size : {std::size_t{3}, std::size_t{500}, message.size() - 1}) {
    SCOPED_TRACE(size);
    // The last size lacks a single byte, so a reader that stops caring once it has the lines would
    // fail here.
    EXPECT_FALSE(ReadFiscalSaleMessage(ByteSpan(message).first(size)).has_value());
  }
  Bytes other = message;
  other[0] = 3;
  EXPECT_FALSE(ReadFiscalSaleMessage(other).has_value());
}

// Discounts are money per unit and are compared as percentages: 20.01 on 200 is 10.005 %, within a
// hundredth of 10 %, while 10.01 on 100 is 10.01 % and already too far. The value expected for the
// first pair is 10, not the average 10.0025.
TEST_F(LegalPrinter, AUniformDiscountIsOneThatEveryPricedLineSharesWithinAHundredth) {
  struct Case {
    std::string name;
    std::vector<FiscalSaleLine> lines;
    std::optional<double> uniform;
  };
  const auto line = [](double price, double discount, double offer = 0) {
    return FiscalSaleLine{.qnt = 1, .base_price = price, .discount = discount, .offer = offer};
  };
  // 0.0 and std::nullopt differ here: priced lines that all have no discount share one of zero,
  // while a sale with no priced line shares none.
  const std::vector<Case> cases = {
      {"10.00 and 10.005 count as one", {line(10, 1), line(200, 20.01)}, 10.0},
      {"10.00 and 10.01 do not", {line(10, 1), line(100, 10.01)}, std::nullopt},
      {"discount and offer add up", {line(10, 0.5, 0.5), line(20, 2)}, 10.0},
      {"a line without price is left out", {line(0, 0), line(10, 0), line(5, 0)}, 0.0},
      {"no priced line, no uniform discount", {line(0, 1)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> uniform = UniformDiscount(c.lines);
    // Both must agree on having a value before either is dereferenced below.
    ASSERT_EQ(uniform.has_value(), c.uniform.has_value());
    if (uniform) {
      EXPECT_NEAR(*uniform, *c.uniform, 1e-9);
    }
  }
  // A price of zero gives 0 % instead of a division by zero.
  EXPECT_EQ(LineDiscountPercentage(line(0, 1)), 0);
}

TEST_F(LegalPrinter, TheBuyerIsTheClientOnlyWhenItHasATaxNumber) {
  // A tax number of one blank counts as none, so client 40 falls back to the name and number typed
  // into the message.
  EXPECT_TRUE(gtrlmcli.Insert({.code = 40, .name = "Rita", .tax_number = " "}));
  EXPECT_TRUE(gtrlmcli.Insert(
      {.code = 41, .name = "Rui", .address = "Rua 1", .city = "Porto", .tax_number = "5000"}));
  const auto buyer = [](int client) {
    return SaleBuyer(*ReadFiscalSaleMessage(
        SaleMessage({.client = client, .client_name = "Typed", .tax_number = "999"})));
  };
  EXPECT_EQ(buyer(40).name, "Typed");
  EXPECT_EQ(buyer(40).tax_number, "999");
  // Client 41 has a tax number, so the stored record replaces everything typed, the "999"
  // included.
  EXPECT_EQ(buyer(41).name, "Rui");
  EXPECT_EQ(buyer(41).tax_number, "5000");
  EXPECT_EQ(buyer(41).city, "Porto");
  EXPECT_EQ(buyer(0).name, "Typed");
  // Method 0 goes out as 9; the day close test below relies on this to spot a payment without a
  // method.
  EXPECT_EQ(SentPaymentMethod(0), 9);
  EXPECT_EQ(SentPaymentMethod(3), 3);
}

TEST_F(LegalPrinter, EachStatusValueIsReportedOnceUntilItIsClearedAndHidesNoOther) {
  // Values that share bits are each told: off-line, not ready, then paper out.
  for (const int value : {21, 20, 22, 21}) driver().ReportStatusValue(value, true);
  // In binary 21 is 10101 and 20 is 10100, so values remembered as bit masks would take 20 as told
  // already. The second 21 adds no text.
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line",
                                         "Printer Fiscal not responding. Error: Printer not ready",
                                         "Printer Fiscal not responding. Error: Paper out"));
  // Clearing one clears no other.
  driver().ReportStatusValue(20, false);
  EXPECT_TRUE(driver().StatusValueReported(21));
  EXPECT_TRUE(driver().StatusValueReported(22));
  driver().ReportStatusValue(20, true);
  // QueuedTexts hands over only the texts since its last call, so this list holds the repeated 20
  // alone.
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Printer Fiscal not responding. Error: Printer not ready"));
  driver().ClearStatusValues();
  driver().ReportStatusValue(21, true);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));

  // Pairs of a status value and the error code it must give. Several values share a code, so a
  // code does not lead back to one value: 2, 3, 5 and 0 all give 1.
  const std::vector<std::pair<int, int>> codes = {{1, 0}, {22, 0}, {2, 1},  {3, 1},  {5, 1},
                                                  {0, 1}, {4, 4},  {10, 4}, {20, 2}, {21, 5},
                                                  {6, 2}, {11, 2}, {19, 2}, {23, 2}, {40, 2}};
  for (const auto& [value, code] : codes) {
    SCOPED_TRACE(value);
    EXPECT_EQ(StatusValueErrorCode(value), code);
  }
}

TEST_F(LegalPrinter, ACodeIsReportedOnceUntilCleared) {
  driver().ReportCode(5, true);
  driver().ReportCode(5, true);
  driver().ReportCode(4, true);
  driver().ReportCode(64, true);
  driver().ReportCode(-1, true);
  // Five calls leave two texts: the second 5 is a repeat, and 64 and -1 are accepted without a
  // text.
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line",
                                         "Printer Fiscal is low on paper."));
  driver().ReportCode(5, false);
  driver().ReportCode(5, true);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: printer off-line"));
}

TEST_F(LegalPrinter, IgnoreDropsEverySaleWhileHoldPrintsIt) {
  driver().settings.SetInt("STATUS", 1);
  driver().Start();
  // Drops what the start itself sent, so that the opening found at the end can only belong to the
  // sale.
  static_cast<void>(Frames());
  Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 1, 1.50)}}));
  // Checked before any Run: the sale is refused on arrival, not queued and quickly printed.
  EXPECT_TRUE(driver().jobs().empty());

  // Changed without a new Start, so the setting must be read as each sale comes.
  driver().settings.SetInt("STATUS", 2);
  Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 1, 1.50)}}));
  Run(100);
  EXPECT_TRUE(driver().jobs().empty());
  // The string is built by length because the literal "\0" would convert to an empty string.
  EXPECT_THAT(Frames(), testing::Contains(std::string(1, '\0')));
}

TEST_F(LegalPrinter, WithoutAFamilyItSendsNothingAndKeepsNoSale) {
  driver().settings.SetInt("PRINTERTYPE", 0);
  driver().Start();
  Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 1, 1.50)}}));
  Run(10'000);
  EXPECT_THAT(Frames(), IsEmpty());
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_TRUE(driver().Stop(false));
  // Type 0 is a valid choice that leaves the device ready, unlike the unknown type 12 in the next
  // test, which fails the start.
  EXPECT_EQ(driver().state, device_state::kReady);
}

TEST_F(LegalPrinter, AFamilyThatIsNotBuiltInFailsToStartAndSaysSo) {
  driver().settings.SetInt("PRINTERTYPE", 12);
  driver().Start();
  EXPECT_EQ(driver().state, device_state::kFailed);
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Fiscal printer Fiscal: the printer type 12 is not supported."));
}

TEST_F(LegalPrinter, IsBusyWhileWorkIsQueuedUnlessForced) {
  driver().Start();
  printer.SetStatus(std::nullopt);
  Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 1, 1.50)}}));
  Queue(SaleMessage({}, 7));
  // The refund, kind 7, is not queued: only the sale counts.
  EXPECT_EQ(driver().jobs().size(), 1u);
  Run(100);
  EXPECT_FALSE(driver().Stop(false));
  // A refused stop must leave the job where it was, since the driver goes on working after it.
  EXPECT_EQ(driver().jobs().size(), 1u);
  EXPECT_TRUE(driver().Stop(true));
  EXPECT_TRUE(driver().jobs().empty());
}

// The day close archives the day's payments while a silent printer still holds its sales: each
// sale goes out paid as it was when it was queued, also after a restart.
TEST_F(LegalPrinter, ASaleQueuedBeforeTheDayCloseKeepsItsPayments) {
  printer.SetStatus(std::nullopt);
  driver().Start();
  SetPayments({{2.00, 1}, {1.00, 3}});
  Queue(SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .payments = 2, .paid = 3.00}));
  const Bytes day_close = {5, 0, 0, 0, 0x10, 0x27, 0, 0};
  Queue(day_close);
  Run(2000);
  // With the payments gone from the tables, the amounts expected below can come only from what was
  // stored with the sale.
  SetPayments({});
  // The new driver has no jobs in memory, so it must take the sale and its payments from the queue
  // file.
  ReplaceDriver();
  printer.SetStatus(std::string(2, '\0'));
  Run(2000);
  const std::vector<std::string> commands = Frames();
  // 2.00 by method 1 is "H", "01" and 200 cents in fourteen digits.
  EXPECT_THAT(commands, testing::Contains("H0100000000000200"));
  EXPECT_THAT(commands, testing::Contains("H0300000000000100"));
  // A payment of method 0 would go out as method 9, so none may appear.
  EXPECT_THAT(commands, testing::Not(testing::Contains(testing::StartsWith("H09"))));
}

TEST_F(LegalPrinter, TheQueueOnDiskIsReadOnlyWhole) {
  FiscalWork sale{SaleMessage({.lines = {SaleLine(5, "Coffee", 1, 1.50)}}), 4};
  sale.payments = {{{1.50, 1}, {0.25, 0}}};
  // The day close has no payments at all, and must come back as std::nullopt rather than as an
  // empty list.
  FiscalWork close{{5, 0, 0, 0, 1, 2, 0, 0}, 1};
  const std::vector<const FiscalWork*> works = {&sale, &close};
  const Bytes bytes = EncodeFiscalQueue(works);
  const std::optional<std::vector<FiscalWork>> read = DecodeFiscalQueue(bytes);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].message, sale.message);
  EXPECT_EQ((*read)[0].attempts, 4);
  ASSERT_TRUE((*read)[0].payments.has_value());
  ASSERT_EQ((*read)[0].payments->size(), 2u);
  EXPECT_DOUBLE_EQ((*read)[0].payments->front().value, 1.50);
  EXPECT_EQ((*read)[0].payments->back().method, 0);
  EXPECT_EQ((*read)[1].message, close.message);
  EXPECT_FALSE((*read)[1].payments.has_value());
  // Size 0 is refused too: an empty file is not an empty queue.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{7}, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(DecodeFiscalQueue(ByteSpan(bytes).first(size)).has_value());
  }
  Bytes flipped = bytes;
  // One changed bit leaves every length as it was or breaks the layout; either way the checksum
  // over the preceding bytes must refuse the file.
  flipped[20] ^= 1;
  EXPECT_FALSE(DecodeFiscalQueue(flipped).has_value());

  // A queue kept before the payments were has none: its sale reads them when it is taken.
  ByteWriter old;
  // The older layout is the mark "GFQ1", the count 1, then for the work its 4 attempts and its
  // message, with no field for payments.
  old.Append(AsBytes("GFQ1")).U32(1).I32(4).Block(sale.message);
  // The checksum covers everything written so far, so it must be computed before it is appended
  // itself.
  old.U32(Crc32OfBuffer(old.bytes()));
  const std::optional<std::vector<FiscalWork>> old_read = DecodeFiscalQueue(old.Take());
  ASSERT_TRUE(old_read.has_value());
  ASSERT_EQ(old_read->size(), 1u);
  EXPECT_EQ(old_read->front().message, sale.message);
  EXPECT_FALSE(old_read->front().payments.has_value());
}

TEST_F(LegalPrinter, AQueueOnDiskThatCannotBeReadIsToldAndSetAside) {
  const std::string path = FiscalQueuePath(driver().instance_id);
  // Written before Start, which reads the file. The mark is right but what follows is no queue, so
  // recognising the mark is not enough.
  ASSERT_TRUE(ReplaceFile(path, "GFQ1 and no more", FileFlag::kLocal));
  driver().Start();
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Fiscal printer Fiscal: the sales kept for it could not "
                                         "be read and will not be printed."));
  // The last four characters of the path, its extension, give way to ".bad", and the unreadable
  // bytes are kept unchanged.
  EXPECT_EQ(ReadWholeFile(path.substr(0, path.size() - 4) + ".bad", FileFlag::kLocal),
            "GFQ1 and no more");
  // The original must be gone, or the next start would find the same unreadable file again.
  EXPECT_FALSE(NetFileExists(path));
}

// The disk comes first: the site's files are opened on it.
struct DiskFirst {
  TestDisk disk;
};

// Bases are built in the order named and destroyed in reverse, so DiskFirst must stay first: a
// disk held as a member would be built after FiscalPrinterTest.
class LegalPrinterOnTestDisk : protected DiskFirst, public FiscalPrinterTest {
 protected:
  LegalPrinterOnTestDisk() : FiscalPrinterTest(1) {}

  // Gives std::nullopt when the queue cannot be loaded, so a check for 0 also demands a file that
  // reads well.
  std::optional<std::size_t> KeptWorks() {
    const std::optional<std::vector<FiscalWork>> kept = LoadFiscalQueue(driver().instance_id);
    return kept ? std::optional(kept->size()) : std::nullopt;
  }
};

TEST_F(LegalPrinterOnTestDisk, AQueueTheDiskRefusedIsKeptOnceTheDiskTakesItAgain) {
  printer.SetStatus(std::nullopt);
  driver().Start();
  Paid(0, 3.00, 1);
  const Bytes sale = SaleMessage({.lines = {SaleLine(5, "Coffee", 2, 1.50)}, .paid = 3.00});

  // Refused when the sale came, the disk would hold no sale at a stop by force.
  disk.FailAfter(0);
  Queue(sale);
  Run(100);
  disk.Repair();
  // No new sale comes after the repair: the driver must retry the failed write on its own.
  Run(100);
  EXPECT_EQ(KeptWorks(), 1u);

  // Refused when the printer took it, the disk would give the sale again to the next start.
  printer.SetStatus(std::string(2, '\0'));
  disk.FailAfter(0);
  Run(20'000);
  // The failing disk does not hold up printing; only the file is behind, still listing the printed
  // sale until it can be written.
  EXPECT_TRUE(driver().jobs().empty());
  disk.Repair();
  Run(100);
  EXPECT_EQ(KeptWorks(), 0u);
}

TEST_F(LegalPrinter, ASaleThatCannotBeReadIsToldAndDropped) {
  driver().Start();
  Bytes message = SaleMessage({.lines = {SaleLine(5, "Coffee", 1, 1.50)}});
  // The cut leaves the kind at the front intact, so the message is still taken for a sale and
  // fails only when its contents are read.
  message.resize(900);
  Queue(message);
  Run(100);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Fiscal printer Fiscal: a sale could not be read and was not printed."));
}

TEST_F(LegalPrinter, TheDialogStoresTheNameAndTheChosenFamily) {
  DriverInfo info;
  info.SetText("NAME", "Till");
  info.SetInt("PRINTERTYPE", 1);
  {
    Operator person([&] { ConfigureDeviceSettings(kLegalPrinterType, info); });
    ASSERT_EQ(person.Title(), "Legal Printer");
    // Both the family and the name are changed before Cancel, and neither may reach the settings.
    person.Choose("Fasy").Press("Till").Type("Front").PressKey(key::kEnter).Press("Cancel");
    EXPECT_TRUE(person.Finished());
  }
  EXPECT_EQ(info.GetText("NAME"), "Till");
  EXPECT_EQ(info.GetInt("PRINTERTYPE"), 1);
  {
    Operator person([&] { ConfigureDeviceSettings(kLegalPrinterType, info); });
    person.Choose("Tremol FP05").Press("OK");
    EXPECT_TRUE(person.Finished());
  }
  EXPECT_EQ(info.GetInt("PRINTERTYPE"), 11);

  DriverInfo fresh;
  {
    Operator person([&] { ConfigureDeviceSettings(kLegalPrinterType, fresh); });
    person.Press("OK");
  }
  // Accepting the dialog on empty settings picks no family: type 0, with which the driver sends
  // nothing.
  EXPECT_EQ(fresh.GetInt("PRINTERTYPE"), 0);
}

}  // namespace
