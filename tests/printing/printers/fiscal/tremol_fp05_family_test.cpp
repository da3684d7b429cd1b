/*
 * Runs a fiscal printer driver against a scripted printer and compares the commands it sends, the
 * texts it queues for the staff and its readiness to stop. The fixture fills the catalogue, tax
 * and date tables, sets the passcode and starts the driver. The tests then queue sales or closing
 * messages, let time pass with Run and read what the printer received. Most receipt tests first
 * call Started, so that the start's commands do not mix with their own. The printer's replies are
 * scripted as a standing result, as a single answer to one command, or as bytes sent by hand. The
 * last test leaves the printer aside and drives the settings dialog.
 */
#include <gmock/gmock.h>

#include "devices/device_settings_dialog.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "shop/business_day.h"
#include "support/operator.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kArea = 3;
constexpr int kTable = 12;
constexpr int kCoffee = 5;  // VAT code 1, group "A".
constexpr int kWine = 6;    // VAT code 2, group "E".
constexpr int kCake = 7;    // VAT code 3, without its row.
constexpr int kBread = 8;   // VAT code 4, which names no group.

// The second field is the passcode the fixture sets, and the last turns to 1 when buyer fields
// follow.
const std::string kOpen = "020;1234;0;1;0";
// Written out by hand, so that one expected item does not depend on Item: 30 spaces and the 6
// letters of Coffee fill the 36 characters of the name field.
const std::string kCoffeeItem = "1" + std::string(30, ' ') + "Coffee;\xF0;1.50*2.000";
const std::string kTimeout = "Printer Tremol FP05 not responding. Error: Timeout";

// Builds an expected item command with the name right-aligned in 36 characters, so "Wine" gets 32
// spaces before it. The name must not exceed 36 characters: the subtraction is unsigned and would
// wrap to a huge count.
std::string Item(std::string_view name, char group, std::string_view rest) {
  return "1" + std::string(36 - name.size(), ' ') + std::string(name) + ";" + group + ";" +
         std::string(rest);
}

class Tremol : public FiscalPrinterOn<ScriptedTremol> {
 protected:
  Tremol() : FiscalPrinterOn(11) {
    AddTable(kTable, kArea);
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    EXPECT_TRUE(gtrlmart.Insert({.code = kCoffee, .name = "Coffee", .table_tax = 1}));
    EXPECT_TRUE(gtrlmart.Insert({.code = kWine, .name = "Wine", .table_tax = 2}));
    EXPECT_TRUE(gtrlmart.Insert({.code = kCake, .name = "Cake", .table_tax = 3}));
    EXPECT_TRUE(gtrlmart.Insert({.code = kBread, .name = "Bread", .table_tax = 4}));
    // The description's letter picks the group byte counted from 0xF0: "A" gives 0xF0 and "E",
    // four letters on, gives 0xF4. Code 3 gets no row on purpose, and the "I" of code 4 is the one
    // that gets a sale cancelled.
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "1", .description = "A"}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .description = "E"}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "4", .description = "I"}));
    // The business day is set one day behind the clock, so a test can tell which of the two a
    // command uses: the printer is given 05-03-26, the business day, with the clock's 09:07.
    EXPECT_EQ(SetLogicDate(DateToDayNumber({2026, 3, 5})), SetLogicDateResult::kSet);
    clock.SetNow({2026, 3, 6}, {9, 7});
    // Set before Start, because the start's third command and the opening of each receipt carry
    // this passcode.
    driver().settings.SetText("OPERATORPW", "1234");
    driver().Start();
  }

  // The start's commands, taken.
  void Started() {
    // Long enough for the four start commands and their replies. Clearing afterwards lets a test
    // compare the whole command list with its receipt alone.
    Run(3000);
    ASSERT_EQ(printer.commands().size(), 4u);
    printer.Clear();
  }

  // 2 x Coffee at 1.50, paid 3.00 by method 1.
  void QueueCoffee() {
    // The payment rows are set apart from the sale message and have to be there before it is
    // queued.
    SetPayments({{3.00, 1}});
    Queue(SaleMessage({.lines = {SaleLine(kCoffee, "Coffee", 2, 1.50)},
                       .paid = 3.00,
                       .table = kTable,
                       .area = kArea}));
  }
};

TEST_F(Tremol, AtStartThePrinterGetsItsDateItsOperatorAndACancelInOrder) {
  Run(3000);
  EXPECT_THAT(printer.commands(), ElementsAre("H05-03-26 09:07", "P         1;9999999999",
                                              "J20;            Operator;1234", "9"));
  // The counter goes up by 2 a frame; "9" is the fourth.
  EXPECT_THAT(printer.sequences(), ElementsAre(0x22, 0x24, 0x26, 0x28));
  // The tail is the whole last frame. 0x28 is its counter, 0x39 the "9", and 0x33 0x32 spell the
  // hex digits of 0x23 ^ 0x28 ^ 0x39 = 0x32.
  EXPECT_TRUE(printer.received().ends_with("\x02\x23\x28\x39\x33\x32\x0A"));
  EXPECT_EQ(printer.bad_frames(), 0);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Tremol, ThePrintersOwnAnswersToTheDateAndTheProgrammingAreTaken) {
  // A result other than "00" does not always mean refusal: "03" to the date and "F0" to the
  // programming let the start go on to its fourth command, while during a receipt an unexpected
  // result cancels it.
  printer.AnswerOnce("H", ScriptedTremol::Acknowledgement("03"));
  Run(300);
  printer.AnswerOnce("P", ScriptedTremol::Acknowledgement("F0"));
  Run(2500);
  EXPECT_EQ(printer.commands().size(), 4u);
  EXPECT_EQ(printer.commands().back(), "9");
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Tremol, ASaleGoesOutOneCommandAtATimeEachAfterItsAcknowledgement) {
  Started();
  // No standing result means the printer stays silent, which holds the driver at its first
  // command.
  printer.SetResult(std::nullopt);
  QueueCoffee();
  Run(3000);
  EXPECT_THAT(printer.commands(), ElementsAre(kOpen));
  // An unforced stop is turned down while a receipt is still under way.
  EXPECT_FALSE(driver().Stop(false));

  // The missing reply is given by hand, since the opening command has already been sent. The
  // standing result then answers the commands that follow.
  printer.Send(ScriptedTremol::Acknowledgement("00"));
  printer.SetResult("00");
  Run(5000);
  EXPECT_THAT(printer.commands(), ElementsAre(kOpen, kCoffeeItem, "31;1", "50;0;3.00", "6"));
  EXPECT_EQ(printer.bad_frames(), 0);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Tremol, ItemsBuyersAndPaymentsGoOutAsTheirFields) {
  Started();
  // Discount and offer add up per unit: (0.50 + 0.50) * 3 = 3.00 comes off the line's 30.00, which
  // leaves 27.00 to pay.
  LinhaDetalhe offered = SaleLine(kCoffee, "Coffee", 3, 10.00, 0.50);
  offered.offer = 0.50;
  // Each case gives a sale, its payment rows and the exact commands. Without rows the whole total
  // goes to method 1 as "50"; method 2 is "51", method 3 "52" and method 4 "53". In the site texts
  // each ";", CR or LF becomes one space, so the length stays the same: "Pie;\r2" turns into "Pie
  // 2". Buyer fields are padded on the left to fixed widths, "Ana  Lda" to 26 and then to 16.
  const std::vector<ReceiptCase> cases = {
      {"discount and offer are per unit, on the item and off the total",
       {.lines = {offered}, .table = kTable, .area = kArea},
       {},
       {kOpen, Item("Coffee", '\xF0', "10.00*3.000:-3.00"), "31;1", "50;0;27.00", "6"}},
      {"a tax group by its letter, and F0 without the row, the product or the table",
       {.lines = {SaleLine(kWine, "Wine", 1, 4.00), SaleLine(kCake, "Cake", 1, 2.00),
                  SaleLine(99, "Tea", 1, 1.00)},
        .table = kTable,
        .area = kArea},
       {{7.00, 2}},
       {kOpen, Item("Wine", '\xF4', "4.00*1.000"), Item("Cake", '\xF0', "2.00*1.000"),
        Item("Tea", '\xF0', "1.00*1.000"), "31;1", "51;0;7.00", "6"}},
      {"a line without quantity or price is left out",
       {.lines = {SaleLine(kCake, "Cake", 0, 2.00), SaleLine(kCake, "Free", 1, 0),
                  SaleLine(kCake, "Cake", 0.5, 2.00)}},
       {},
       {kOpen, Item("Cake", '\xF0', "2.00*0.500"), "31;1", "50;0;1.00", "6"}},
      {"site texts lose what would shift the fields",
       {.lines = {SaleLine(kCake, "Pie;\r2", 1, 2.00)},
        .client_name = "Ana; Lda",
        .tax_number = "PT\n123",
        .address = "Rua 1;2"},
       {},
       {"020;1234;0;1;1;" + std::string(18, ' ') + "Ana  Lda;" + std::string(8, ' ') + "Ana  Lda;" +
            std::string(7, ' ') + "PT 123;" + std::string(7, ' ') + "PT 123;" +
            std::string(23, ' ') + "Rua 1 2",
        Item("Pie  2", '\xF0', "2.00*1.000"), "31;1", "50;0;2.00", "6"}},
      {"the last payment takes what the others leave; none below a cent, nor of a method the "
       "printer lacks",
       {.lines = {SaleLine(kCake, "Cake", 1, 10.00)}},
       {{3.00, 0}, {5.00, 1}, {0.001, 2}, {1.00, 6}, {1.00, 3}},
       {kOpen, Item("Cake", '\xF0', "10.00*1.000"), "31;1", "50;0;5.00", "52;0;1.00", "6"}},
      {"the payments stop once they reach the amount to pay",
       {.lines = {SaleLine(kCake, "Cake", 1, 10.00)}},
       {{10.00, 4}, {2.00, 5}},
       {kOpen, Item("Cake", '\xF0', "10.00*1.000"), "31;1", "53;0;10.00", "6"}},
  };
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 6000);
    EXPECT_EQ(printer.commands(), c.expected);
    EXPECT_EQ(printer.bad_frames(), 0);
  }
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Tremol, ALineThePrinterCannotTakeCancelsTheReceiptBegunAndSaysWhy) {
  Started();
  // The limits are exclusive, so each upper bound itself is refused. The discount limit applies to
  // the whole line: 5000 a unit on 2 units makes 10000, while the price of 6000 stays inside its
  // own limit.
  const std::vector<std::tuple<std::string, LinhaDetalhe, std::string>> cases = {
      {"a tax row that names no group", SaleLine(kBread, "Bread", 1, 1.00),
       "Printer Tremol FP05: invalid vat code. Current receipt has been canceled."},
      {"a quantity of 10000", SaleLine(kCake, "Cake", 10000, 1.00),
       "Printer Tremol FP05 requires quantity to be lower than 10000. Current receipt has been "
       "canceled."},
      {"a price of 100000", SaleLine(kCake, "Cake", 1, 100000),
       "Printer Tremol FP05 requires item price to be lower than 100000. Current receipt has been "
       "canceled."},
      {"a price below a cent", SaleLine(kCake, "Cake", 1, 0.005),
       "Printer Tremol FP05 requires item price to be lower than 100000. Current receipt has been "
       "canceled."},
      {"a discount of 10000", SaleLine(kCake, "Cake", 2, 6000, 5000),
       "Printer Tremol FP05 requires item discount to be lower than 10000. Current receipt has "
       "been canceled."},
  };
  for (const auto& [name, line, text] : cases) {
    SCOPED_TRACE(name);
    // Told every time.
    for (int round = 0; round < 2; ++round) {
      PrintCase(
          {"",
           {.lines = {SaleLine(kWine, "Wine", 1, 4.00), line}, .table = kTable, .area = kArea},
           {},
           {}},
          4000);
      // The good wine line goes first so that a receipt is already open when the bad line turns
      // up. The bad line is never sent, a single "9" closes the receipt, and the sale is not tried
      // again.
      EXPECT_THAT(printer.commands(), ElementsAre(kOpen, Item("Wine", '\xF4', "4.00*1.000"), "9"));
      EXPECT_THAT(QueuedTexts(), ElementsAre(text));
    }
  }
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(Tremol, ARefusalCancelsTheReceiptAndTellsItsResult) {
  Started();
  // The two characters are the result within the acknowledgement. Different results can share one
  // text, and a result without a text of its own is quoted as it came, as with '7Q'.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1A", "Printer Tremol FP05 not responding. Error: Paper out"},
      {";0", "Printer Tremol FP05 requires a Z Reduction to be done"},
      {"B0", "Printer Tremol FP05 requires a Z Reduction to be done"},
      {"<0", "Printer Tremol FP05: Overheated printer thermal head"},
      {"C1", "Printer Tremol FP05: Overheated printer thermal head"},
      {"7Q", "Printer Tremol FP05 gives error code '7Q'. Current receipt has been canceled."},
  };
  for (const auto& [result, text] : cases) {
    SCOPED_TRACE(result);
    printer.Clear();
    // Armed before the sale is queued, so the opening command passes and the item is the one
    // refused.
    printer.AnswerOnce("1", ScriptedTremol::Acknowledgement(result));
    QueueCoffee();
    Run(5000);
    EXPECT_THAT(printer.commands(), ElementsAre(kOpen, kCoffeeItem, "9"));
    EXPECT_THAT(QueuedTexts(), ElementsAre(text));
    // A refused sale counts as finished: nothing is resent and the driver may stop, unlike after a
    // silence.
    EXPECT_TRUE(driver().Stop(false));
  }
}

TEST_F(Tremol, ASilentPrinterIsToldOnceAndTheReceiptCancelledAndSentAgainFourTimesAtMost) {
  Started();
  printer.SetResult(std::nullopt);
  QueueCoffee();
  // The wait for a reply ends between 10'000 and 12'000. Until then nothing is told and the sale
  // stays pending.
  Run(10'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_FALSE(driver().Stop(false));
  Run(2000);
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
  EXPECT_THAT(printer.commands(), ElementsAre(kOpen, "9"));

  // Each cancel unanswered is not sent again: the receipt follows it, four times in all.
  Run(100'000);
  // The timeout is not told again for the later attempts. After the fourth the sale is given up
  // with its own text, which frees the queue.
  EXPECT_THAT(printer.commands(), ElementsAre(kOpen, "9", kOpen, "9", kOpen, "9", kOpen, "9"));
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Fiscal printer Fiscal did not print the sale of process 77."));
  EXPECT_TRUE(driver().Stop(false));

  // The next sale is told again.
  QueueCoffee();
  Run(12'000);
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
}

TEST_F(Tremol, AReplyLostInTheMiddleOfAReceiptCancelsItAndSendsItWhole) {
  Started();
  const std::vector<std::string> receipt = {kOpen, kCoffeeItem, "31;1", "50;0;3.00", "6"};
  // The reply to the item is lost, not the item, so the driver cannot know whether the printer
  // took it. Resuming there could print the line twice, hence the cancel and the full receipt.
  printer.AnswerOnce("1", std::nullopt);
  QueueCoffee();
  Run(15'000);
  std::vector<std::string> expected = {kOpen, kCoffeeItem, "9"};
  expected.insert(expected.end(), receipt.begin(), receipt.end());
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
  EXPECT_TRUE(driver().Stop(false));

  // A NAK too leaves unknown what the printer holds.
  printer.Clear();
  // This recovery fits in Run(8000), less than the wait for a silent printer, so the NAK is acted
  // on without waiting for the timeout. The text appears again because a receipt succeeded in
  // between.
  printer.AnswerOnce("31", "\x15");
  QueueCoffee();
  Run(8000);
  expected = {kOpen, kCoffeeItem, "31;1", "9"};
  expected.insert(expected.end(), receipt.begin(), receipt.end());
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));

  // A late answer that came while nothing was asked is no answer to the next command.
  printer.Clear();
  // Sent while the driver is idle. Were it kept, it would be taken as the reply to the next
  // opening command and cancel a good receipt.
  printer.Send("\x15");
  Run(1000);
  QueueCoffee();
  Run(5000);
  EXPECT_EQ(printer.commands(), receipt);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Tremol, TheReadingAndTheReductionWaitBehindTheSalesBeforeThem) {
  Started();
  QueueCoffee();
  // Short enough that the first receipt is still unfinished when the next messages arrive.
  Run(700);
  // Asked while the receipt is printed.
  Queue(std::vector<std::uint8_t>{2});
  QueueCoffee();
  ByteWriter close;
  // The message with 5 and the business day comes out as "|Z", and the single byte 2 queued above
  // as "|X". Both keep their place between the sales.
  close.I32(5).I32(GetLogicDate());
  Queue(close.bytes());
  EXPECT_FALSE(driver().Stop(false));
  Run(15'000);
  const std::vector<std::string> receipt = {kOpen, kCoffeeItem, "31;1", "50;0;3.00", "6"};
  std::vector<std::string> expected = receipt;
  expected.push_back("|X");
  expected.insert(expected.end(), receipt.begin(), receipt.end());
  expected.push_back("|Z");
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(Tremol, SalesAndTheReductionStoppedByForceGoOutInOrderOnceFromTheNextDriver) {
  Started();
  printer.SetResult(std::nullopt);
  // Without payment rows, each is paid by method 1.
  SetPayments({});
  // The count tells the two sales apart: 1 gives 1.50*1.000 and 1.50 to pay, 2 gives 1.50*2.000
  // and 3.00.
  const auto coffees = [&](int count) {
    Queue(SaleMessage(
        {.lines = {SaleLine(kCoffee, "Coffee", count, 1.50)}, .table = kTable, .area = kArea}));
  };
  coffees(1);
  coffees(2);
  ByteWriter close;
  close.I32(5).I32(GetLogicDate());
  Queue(close.bytes());
  // The first receipt was begun, and the printer is silent.
  Run(3000);
  EXPECT_THAT(printer.commands(), ElementsAre(kOpen));
  EXPECT_FALSE(driver().Stop(false));
  // A forced stop succeeds despite the pending receipt and keeps the unsent work for the next
  // driver. Afterwards an unforced stop succeeds too.
  EXPECT_TRUE(driver().Stop(true));
  EXPECT_TRUE(driver().Stop(false));
  // Polled on, it has nothing left to send.
  Run(11'000);
  EXPECT_THAT(printer.commands(), ElementsAre(kOpen));

  printer.Clear();
  printer.SetResult("00");
  ReplaceDriver();
  Run(20'000);
  // The new driver's start ends with "9", which cancels the receipt left open. The first sale can
  // therefore be sent whole, with no line printed twice.
  std::vector<std::string> expected = {"H05-03-26 09:07", "P         1;9999999999",
                                       "J20;            Operator;1234", "9"};
  expected.insert(expected.end(),
                  {kOpen, Item("Coffee", '\xF0', "1.50*1.000"), "31;1", "50;0;1.50", "6"});
  expected.insert(expected.end(), {kOpen, kCoffeeItem, "31;1", "50;0;3.00", "6", "|Z"});
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_TRUE(driver().Stop(false));

  // Taken, they are gone from the disk.
  printer.Clear();
  ReplaceDriver();
  Run(5000);
  // Just the four start commands: a driver that left the entries on disk would print the sales a
  // second time here.
  EXPECT_EQ(printer.commands().size(), 4u);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Tremol, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  Started();
  printer.SetResult(std::nullopt);
  const std::string acknowledgement = ScriptedTremol::Acknowledgement("00");
  SendNoise(
      143, [&] { QueueCoffee(); }, acknowledgement);
  printer.SetResult("00");
  // Long enough for whatever the noise left pending to be printed or given up before the check
  // with a new sale.
  Run(60'000);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_EQ(printer.bad_frames(), 0);
  printer.Clear();
  QueueCoffee();
  Run(5000);
  EXPECT_EQ(printer.commands().back(), "6");
}

TEST_F(Tremol, TheDialogEditsThePasscodeMaskedAndOnlyForThisFamily) {
  // Captured by reference in the dialog's function, so it must outlive the Operator below.
  DriverInfo info;
  info.SetText("OPERATORPW", "1234");
  info.SetInt("PRINTERTYPE", 1);
  {
    Operator person([&] { ConfigureDeviceSettings(kLegalPrinterType, info); });
    EXPECT_FALSE(person.Find("Passcode")->enabled());
    person.Choose("Tremol FP05");
    ASSERT_TRUE(person.Find("Passcode")->enabled());
    EXPECT_THAT(person.Sees(), testing::Not(testing::HasSubstr("1234")));
    person.Press("Passcode").Type("4321").PressKey(key::kEnter);
    EXPECT_THAT(person.Sees(), testing::Not(testing::HasSubstr("4321")));
    person.Press("OK");
    EXPECT_TRUE(person.Finished());
  }
  EXPECT_EQ(info.GetText("OPERATORPW"), "4321");
  // The type the dialog stores is the same 11 that the fixture passes to its base.
  EXPECT_EQ(info.GetInt("PRINTERTYPE"), 11);

  // Another family leaves it as it was; there is none by default.
  {
    Operator person([&] { ConfigureDeviceSettings(kLegalPrinterType, info); });
    person.Choose("Bematech").Press("OK");
  }
  EXPECT_EQ(info.GetText("OPERATORPW"), "4321");
  DriverInfo fresh;
  {
    Operator person([&] { ConfigureDeviceSettings(kLegalPrinterType, fresh); });
    person.Choose("Tremol FP05").Press("OK");
  }
  // The field may be absent or empty; what must not appear is a passcode nobody typed.
  EXPECT_FALSE(fresh.Has("OPERATORPW") && !fresh.GetText("OPERATORPW").empty());
}

}  // namespace
