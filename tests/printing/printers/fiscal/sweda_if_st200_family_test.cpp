/*
 * Checks a driver whose printer answers each frame twice, first with an acknowledgement byte and
 * then with a status, and which needs both before it sends the next frame. The fixture starts the
 * driver in its constructor, so a test only queues sales and scripts the answers. What is lost
 * decides the recovery: a lost status lets the receipt go on, a lost acknowledgement has the
 * command or the whole receipt sent again, and a refusal cancels it with "08". Problems reach the
 * user as queued texts, which the tests read along with the recorded commands.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "core/format.h"
#include "core/log.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "support/paths.h"
#include "support/scripted_fiscal_printer.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kArea = 3;
constexpr int kTable = 12;

const std::string kTimeout = "Printer Sweda IF ST200 not responding. Error: Timeout";

// The driver is already running when a test begins, so a test that needs a silent or refusing
// printer sets that up before it queues its first sale.
class SwedaIfSt200 : public FiscalPrinterOn<ScriptedSwedaIfSt200> {
 protected:
  SwedaIfSt200() : FiscalPrinterOn(10) {
    AddTable(kTable, kArea);
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    AddProduct(7, "Coffee", "T18,00%");
    driver().Start();
  }

  // A product on its own VAT code, whose "TIVA" row has the description.
  static void AddProduct(int code, std::string name, std::string tax) {
    EXPECT_TRUE(
        gtrlmart.Insert({.code = code, .name = std::move(name), .unit = "UN", .table_tax = code}));
    EXPECT_TRUE(gtrltprm.Insert(
        {.param_type = "TIVA", .code = std::to_string(code), .description = std::move(tax)}));
  }

  // With paid left at 0 and no payments set, the driver pays the receipt's total by method 1, as
  // the tax code cases show with "06|01|1,00".
  static SaleDocument OnTable(std::vector<LinhaDetalhe> lines, double paid = 0) {
    return {.lines = std::move(lines), .paid = paid, .table = kTable, .area = kArea};
  }

  // 2 x Coffee at 1.25, paid 2.50 by method 1.
  void QueueCoffee() {
    SetPayments({{2.50, 1}});
    Queue(SaleMessage(OnTable({SaleLine(7, "Coffee", 2, 1.25)}, 2.50)));
  }

  // "01" opens the receipt, "02" is an item, "06" a payment and "07" closes it. An item carries
  // quantity, product code, price, unit, tax code and name, with "|" between the fields and a
  // comma before the decimals.
  const std::vector<std::string> coffee_receipt = {"01", "02|2,000|7|1,25|UN|T18,00%|Coffee",
                                                   "06|01|2,50", "07"};
};

TEST_F(SwedaIfSt200, ASaleGoesOneFrameAtATimeEachAfterItsAcknowledgementAndStatus) {
  printer.Serve();
  EXPECT_EQ(printer.received(), "\x06");
  // Without a status the scripted printer does not acknowledge either, so the opening stays
  // unanswered. AnswerOnce with no status differs: there the acknowledgement still comes.
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  Run(5000);
  EXPECT_THAT(printer.commands(), ElementsAre("01"));
  EXPECT_FALSE(driver().Stop(false));

  printer.SendStatus(ScriptedSwedaIfSt200::Status());
  Run(100);
  // The status alone is not enough: the frame was not acknowledged.
  EXPECT_THAT(printer.commands(), ElementsAre("01"));
  // The status sent before is still good: with the acknowledgement the opening is complete, and
  // the rest follows.
  printer.Send("\x06");
  printer.SetStatus(ScriptedSwedaIfSt200::Status());
  Run(100);
  EXPECT_EQ(printer.commands(), coffee_receipt);
  EXPECT_EQ(printer.bad_frames(), 0);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());

  // Each frame its own sequence character, "*" left out.
  for (int i = 0; i < 3; ++i) QueueCoffee();
  Run(1000);
  std::vector<std::uint8_t> expected;
  // Four receipts of four frames make 16. From 0x20 to 0x30 are 17 values, less 0x2A, which is
  // "*".
  for (int sequence = 0x20; sequence <= 0x30; ++sequence) {
    if (sequence != 0x2A) expected.push_back(static_cast<std::uint8_t>(sequence));
  }
  EXPECT_EQ(printer.sequences(), expected);
}

TEST_F(SwedaIfSt200, TaxCodesPricesAndQuantitiesTakeThePrintersForms) {
  struct Case {
    std::string tax;
    std::optional<std::string> sent;  // Empty: the receipt is cancelled.
  };
  // Text after a valid code is cut off, and an empty description falls back to "F1". A code that
  // cannot be sent is found only when its item is due, after "01" has gone out, so the receipt has
  // to be cancelled and not merely skipped.
  const std::vector<Case> cases = {
      {"T18,00%", "T18,00%"}, {"S5,00% reduced", "S5,00%"},
      {"F1", "F1"},           {"07T", "07T"},
      {"15S", "15S"},         {"NS2", "NS2"},
      {"F1X", "F1"},          {"", "F1"},
      {"X1", std::nullopt},   {"16T", std::nullopt},
      {"F4", std::nullopt},
  };
  int product = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tax);
    // Counts from 21, clear of the fixture's product 7, because AddProduct needs a code that is
    // not in use.
    AddProduct(++product, "Tea", c.tax);
    PrintCase({c.tax, OnTable({SaleLine(product, "Tea", 1, 1.00)}), {}, {}}, 1000);
    if (c.sent) {
      EXPECT_EQ(
          printer.commands(),
          std::vector<std::string>(
              {"01", Format("02|1,000|%d|1,00|UN|%s|Tea", product, *c.sent), "06|01|1,00", "07"}));
      EXPECT_THAT(QueuedTexts(), IsEmpty());
    } else {
      EXPECT_THAT(printer.commands(), ElementsAre("01", "08"));
      EXPECT_THAT(QueuedTexts(),
                  ElementsAre("Printer Sweda IF ST200 has a configuration error. It does not "
                              "recognize the vat code. Current receipt has been canceled"));
    }
  }

  // The third decimal counts in the total as well: 0.5 x 1.255 is 0.6275, paid as 0,63. The
  // quantity and price cases sit exactly on their limits, which are themselves refused.
  const std::vector<ReceiptCase> forms = {
      {"a third decimal of the price is kept",
       OnTable({SaleLine(7, "Coffee", 0.5, 1.255)}),
       {},
       {"01", "02|0,500|7|1,255|UN|T18,00%|Coffee", "06|01|0,63", "07"}},
      {"a product missing cancels",
       OnTable({SaleLine(7, "Coffee", 1, 1.00), SaleLine(99, "Cake", 1, 1.00)}),
       {},
       {"01", "02|1,000|7|1,00|UN|T18,00%|Coffee", "08"}},
      {"so does a sale whose table is gone",
       {.lines = {SaleLine(7, "Coffee", 1, 1.00)}, .table = 31},
       {},
       {"01", "08"}},
      {"a quantity of 10000", OnTable({SaleLine(7, "Coffee", 10000, 1.00)}), {}, {"01", "08"}},
      {"a price of 100000", OnTable({SaleLine(7, "Coffee", 1, 100000)}), {}, {"01", "08"}},
  };
  for (const ReceiptCase& c : forms) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 1000);
    EXPECT_EQ(printer.commands(), c.expected);
  }
  // Four of the five forms are cancelled but three texts are queued: the missing product and the
  // missing table leave one VAT code text between them.
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Printer Sweda IF ST200 has a configuration error. It does not "
                          "recognize the vat code. Current receipt has been canceled",
                          "Printer Sweda IF ST200 requires quantity to be lower than 10000. "
                          "Current receipt has been canceled.",
                          "Printer Sweda IF ST200 requires item price to be lower than "
                          "100.000,00. Current receipt has been canceled."));
}

// The starter site's tax rows begin with codes that the printers take: the printer's tax number
// in two digits, which the families of two characters send, and a "T" after it, which this one
// takes with them.
TEST_F(SwedaIfSt200, TheStarterSitesTaxRowsGiveCodesThatThePrinterTakes) {
  // The starter file replaces the fixture's tax rows, so the products below use VAT codes 1 to 4
  // from that file and the fixture's coffee is left out.
  std::filesystem::copy_file(SourceFolder() + "/assets/starter/files/data/gtrltprm.000",
                             "files/data/gtrltprm.000",
                             std::filesystem::copy_options::overwrite_existing);
  // Opened again after the copy, so that the table holds the rows of the new file.
  ASSERT_TRUE(gtrltprm.Open());
  std::vector<LinhaDetalhe> lines;
  std::vector<std::string> expected = {"01"};
  for (int code = 1; code <= 4; ++code) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(
        gtrlmart.Insert({.code = 20 + code, .name = "Dish", .unit = "UN", .table_tax = code}));
    const std::optional<std::string> description = PrinterTaxCode(code);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->substr(0, 2), Format("%02d", code));
    lines.push_back(SaleLine(20 + code, "Dish", 1, 1.00));
    expected.push_back(Format("02|1,000|%d|1,00|UN|%02dT|Dish", 20 + code, code));
  }
  // Four dishes at 1.00, paid as one sum by method 1.
  expected.insert(expected.end(), {"06|01|4,00", "07"});
  PrintCase({"", OnTable(lines), {}, {}}, 2000);
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(SwedaIfSt200, DiscountsAndPaymentsFollowTheSale) {
  AddProduct(8, "Cake", "T18,00%");
  const std::string coffee = "02|1,000|7|2,00|UN|T18,00%|Coffee";
  const std::string cake = "02|1,000|8|3,00|UN|T18,00%|Cake";
  // The form of the discount depends on the lines. One line at 0.20 off 2.00 gets its own
  // "04|10,00%"; the same 10% on both lines goes once on the subtotal as "55|10,00%"; a line given
  // away goes as the amount "55|2,00". Payments are fitted to the total: for 5.00, payments of
  // 1.00 and 3.00 become 1.00 and 4.00, while a second 5.00 is left out. Method 0 is sent as "09".
  const std::vector<ReceiptCase> cases = {
      {"each line its own percentage",
       OnTable({SaleLine(7, "Coffee", 1, 2.00, 0.20), SaleLine(8, "Cake", 1, 3.00)}),
       {{4.80, 0}},
       {"01", coffee, "04|10,00%", cake, "06|09|4,80", "07"}},
      {"a uniform discount on the subtotal",
       OnTable({SaleLine(7, "Coffee", 1, 2.00, 0.20), SaleLine(8, "Cake", 1, 3.00, 0.30)}),
       {{4.50, 1}},
       {"01", coffee, cake, "55|10,00%", "06|01|4,50", "07"}},
      {"a line given away comes off the subtotal as an amount",
       OnTable({SaleLine(7, "Coffee", 1, 2.00, 2.00), SaleLine(8, "Cake", 1, 3.00)}),
       {{3.00, 1}},
       {"01", coffee, cake, "55|2,00", "06|01|3,00", "07"}},
      {"nothing but a line given away is cancelled",
       OnTable({SaleLine(7, "Coffee", 1, 2.00, 2.00)}),
       {{0, 1}},
       {"01", coffee, "08"}},
      {"payments that fall short are raised on the last, and none goes past the total",
       OnTable({SaleLine(7, "Coffee", 1, 2.00), SaleLine(8, "Cake", 1, 3.00)}),
       {{1.00, 1}, {3.00, 2}},
       {"01", coffee, cake, "06|01|1,00", "06|02|4,00", "07"}},
      {"a sale of 0 closes its receipt",
       OnTable({SaleLine(7, "Note", 1, 0)}),
       {},
       {"01", "06|01|0,00", "07"}},
      {"payments beyond the total are not sent",
       OnTable({SaleLine(7, "Coffee", 1, 2.00), SaleLine(8, "Cake", 1, 3.00)}),
       {{5.00, 1}, {5.00, 2}},
       {"01", coffee, cake, "06|01|5,00", "07"}},
  };
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 1500);
    EXPECT_EQ(printer.commands(), c.expected);
  }
  // Only the receipt whose single item was given away is cancelled. The sale of 0 sends no item
  // and closes with a payment of 0,00.
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Printer Sweda IF ST200 requires receipts to have a total value of at "
                          "least 0,01. Current receipt has been canceled."));
}

TEST_F(SwedaIfSt200, ASalePaidByAMethodThePrinterDoesNotKnowIsRefusedAndTold) {
  SetPayments({{1.00, 1}, {1.50, 21}});
  Queue(SaleMessage(OnTable({SaleLine(7, "Coffee", 2, 1.25)}, 2.50)));
  Run(1000);
  // Not even "01" was sent: the methods of all payments are checked before the receipt is opened,
  // so a valid first payment does not start one and there is nothing to cancel.
  EXPECT_THAT(printer.commands(), IsEmpty());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Fiscal printer Fiscal cannot print the payment method of "
                                         "the sale of process 77. The sale was not printed."));
  EXPECT_TRUE(driver().Stop(false));

  // Method 20 is the printer's last.
  SetPayments({{2.50, 20}});
  Queue(SaleMessage(OnTable({SaleLine(7, "Coffee", 2, 1.25)}, 2.50)));
  Run(1000);
  EXPECT_THAT(printer.commands(), ElementsAre("01", coffee_receipt[1], "06|20|2,50", "07"));
}

TEST_F(SwedaIfSt200, SiteTextsCanNeitherEndTheFrameNorShiftTheFields) {
  EXPECT_TRUE(gtrlmcli.Insert({.code = 41,
                               .name = "Rui|\x03Sousa",
                               .address = "Rua\r1",
                               .city = "Porto|\x02",
                               .tax_number = "50|00"}));
  // The name is split into two literals because a hex escape takes in every hex digit after it:
  // "\x03fee" in one piece would be read as a single character.
  SaleDocument sale = OnTable({SaleLine(7,
                                        "Cof\x03"
                                        "fee|\x02",
                                        1, 1.00)});
  sale.client = 41;
  PrintCase({"", sale, {}, {}}, 1000);
  EXPECT_EQ(printer.bad_frames(), 0);
  // Each control character or "|" in a text becomes one blank, so "|\x03" leaves two. The line
  // feed between address and city is the driver's own. The item takes its name from the sale line,
  // not from the catalogue's "Coffee".
  EXPECT_EQ(printer.commands(),
            std::vector<std::string>({"12|50 00|Rui  Sousa|Rua 1\nPorto  ", "01",
                                      "02|1,000|7|1,00|UN|T18,00%|Cof fee  ", "06|01|1,00", "07"}));
}

TEST_F(SwedaIfSt200, TheBuyerReachesOnlyALogThatTakesTheDetail) {
  std::string everyday;
  std::string detailed;
  // The two targets differ only in their debug level, 1 against 4, so whatever one has and the
  // other lacks comes from the level.
  AddLogTarget({.levels = {{LogClass::kDebug, 1}},
                .write = [&](std::string_view line) { everyday += line; }});
  AddLogTarget({.levels = {{LogClass::kDebug, 4}},
                .write = [&](std::string_view line) { detailed += line; }});
  EXPECT_TRUE(gtrlmcli.Insert(
      {.code = 41, .name = "Rui Sousa", .address = "Rua 1", .tax_number = "500100200"}));
  SaleDocument sale = OnTable({SaleLine(7, "Coffee", 1, 1.00)});
  sale.client = 41;
  // Refused three times, the buyer's command is also logged as tried again and given up.
  printer.RefuseNext(4);
  PrintCase({"", sale, {}, {}}, 1000);
  // Makes sure the buyer's command was sent at all; otherwise the check that the everyday log
  // lacks the buyer's data would prove nothing.
  ASSERT_THAT(printer.commands(), testing::Contains(testing::StartsWith("12|")));
  EXPECT_THAT(everyday, testing::HasSubstr("Fiscal: send to printer: 12|..."));
  EXPECT_THAT(everyday, testing::HasSubstr("Giving up on sending message '12|...'"));
  for (const std::string_view data : {"Rui Sousa", "500100200", "Rua 1"}) {
    EXPECT_THAT(everyday, testing::Not(testing::HasSubstr(data)));
    EXPECT_THAT(detailed, testing::HasSubstr(data));
  }
  EXPECT_THAT(everyday, testing::HasSubstr("send to printer: 01"));
}

TEST_F(SwedaIfSt200, ASilentPrinterIsToldOnceAndEachCommandIsWrittenAgainAfterTenSeconds) {
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  Run(9900);
  EXPECT_THAT(printer.commands(), ElementsAre("01"));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  // 34.9 seconds in all, so the opening is written at the start and again after about 10, 20 and
  // 30 seconds. The timeout is told at the first of these and not repeated.
  Run(25'000);
  EXPECT_THAT(printer.commands(), ElementsAre("01", "01", "01", "01"));
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
  EXPECT_FALSE(driver().Stop(false));

  printer.SetStatus(ScriptedSwedaIfSt200::Status());
  // Up to ten seconds can pass before the opening is written again and finds the printer
  // answering. The first receipt then runs to its end and is cleared from the record.
  Run(10'000);
  printer.Clear();
  QueueCoffee();
  Run(1000);
  EXPECT_EQ(printer.commands(), coffee_receipt);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(SwedaIfSt200,
       AStatusLostAfterTheAcknowledgementHoldsTheReceiptTenSecondsAndPrintsNoItemTwice) {
  // Only the status of the item is lost; its acknowledgement still arrives. That is why the driver
  // waits out the ten seconds and then goes on with the payment instead of writing the item again.
  printer.AnswerOnce("02|", std::nullopt);
  QueueCoffee();
  Run(9000);
  EXPECT_THAT(printer.commands(), ElementsAre("01", coffee_receipt[1]));
  EXPECT_FALSE(driver().Stop(false));
  Run(2000);
  // The printer acknowledged the item: it has it.
  EXPECT_EQ(printer.commands(), coffee_receipt);
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(SwedaIfSt200, ACommandWithoutAnyAnswerInTheMiddleOfAReceiptCancelsItAndSendsItWhole) {
  AddProduct(8, "Cake", "T18,00%");
  SetPayments({{4.00, 1}});
  // The prefix reaches up to product code 8, so the coffee before it is answered and only the cake
  // is left without acknowledgement and status.
  printer.LoseAnswersTo("02|1,000|8|");
  Queue(SaleMessage(OnTable({SaleLine(7, "Coffee", 1, 1.00), SaleLine(8, "Cake", 1, 3.00)})));
  Run(12'000);
  const std::string coffee = "02|1,000|7|1,00|UN|T18,00%|Coffee";
  const std::string cake = "02|1,000|8|3,00|UN|T18,00%|Cake";
  // Whether the printer took the cake or not, the receipt that it holds goes, and the next
  // has each item once.
  EXPECT_THAT(printer.commands(),
              ElementsAre("01", coffee, cake, "08", "01", coffee, cake, "06|01|4,00", "07"));
  EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
  EXPECT_TRUE(driver().Stop(false));

  // A lost opening is asked again, as the printer refuses an opening twice.
  printer.Clear();
  printer.LoseAnswersTo("01");
  QueueCoffee();
  Run(12'000);
  // No "08" here, unlike after a lost item: the opening is simply written again and the receipt
  // follows.
  std::vector<std::string> expected = {"01"};
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(printer.commands(), expected);
}

TEST_F(SwedaIfSt200, PaperIsToldOnEveryTerminalUnderTheModelsName) {
  // The bits of the last argument choose the text: 0x40 brings "Paper out" and 0x20 "low on
  // paper". Several frames of each receipt carry the same bit, yet each text is queued once.
  printer.SetStatus(ScriptedSwedaIfSt200::Status('+', "0000", 'A', 'A', 0x80 | 0x40));
  QueueCoffee();
  Run(1000);
  printer.SetStatus(ScriptedSwedaIfSt200::Status('+', "0000", 'A', 'A', 0x80 | 0x20));
  QueueCoffee();
  Run(1000);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Sweda IF ST200 not responding. Error: Paper out",
                                         "Printer Sweda IF ST200 is low on paper."));
}

TEST_F(SwedaIfSt200, ACommandThePrinterRefusesCancelsTheRestOfTheReceipt) {
  EXPECT_TRUE(gtrlmcli.Insert({.code = 41, .name = "Rui", .tax_number = "5000"}));
  // An error status counts as an answer, so the receipt is cancelled and given up. It is not sent
  // again, unlike one whose item got no answer at all.
  printer.AnswerOnce("02|", ScriptedSwedaIfSt200::Status('-', "1234", 'A', 'C'));
  QueueCoffee();
  // The next receipt keeps its buyer.
  SaleDocument next = OnTable({SaleLine(7, "Coffee", 2, 1.25)}, 2.50);
  next.client = 41;
  Queue(SaleMessage(next));
  Run(2000);
  // The buyer's "12" goes before the opening of its own receipt, after the "08" that ends the
  // refused one. With no address or city its last field is just the line feed.
  std::vector<std::string> expected = {"01", coffee_receipt[1], "08", "12|5000|Rui|\n"};
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Sweda IF ST200 gives error code '1234'. Current "
                                         "receipt has been canceled."));
}

TEST_F(SwedaIfSt200, ARefusedOpeningIsAskedOnceMoreAfterTheCancelAndThenDropped) {
  const std::string refusal = ScriptedSwedaIfSt200::Status('-', "1234", 'A', 'C');
  const std::string cancelled =
      "Printer Sweda IF ST200 gives error code '1234'. Current receipt has been canceled.";
  // A receipt left open, as after a stop by force, refuses the opening once.
  printer.AnswerOnce("01", refusal);
  QueueCoffee();
  Run(2000);
  // The "08" clears the receipt that the printer still held, and the second opening is then
  // accepted, so the sale is not lost.
  std::vector<std::string> expected = {"01", "08"};
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_THAT(QueuedTexts(), ElementsAre(cancelled));

  // One that refuses everything has the receipt dropped, and the queue goes on.
  printer.Clear();
  printer.SetStatus(refusal);
  QueueCoffee();
  Run(2000);
  // Two openings, each followed by a cancel, are the limit. Without it a printer that refuses
  // everything would hold up the sales behind this one for good.
  EXPECT_THAT(printer.commands(), ElementsAre("01", "08", "01", "08"));
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), ElementsAre(cancelled));

  printer.Clear();
  printer.SetStatus(ScriptedSwedaIfSt200::Status());
  QueueCoffee();
  Run(1000);
  EXPECT_EQ(printer.commands(), coffee_receipt);
}

TEST_F(SwedaIfSt200, AFrameRefusedFourTimesIsAnsweredAsATimeOutAndItsReceiptDropped) {
  struct Case {
    char substate;
    std::vector<std::string> after;
  };
  // Cancelled while the printer holds it open; simply dropped while it is idle.
  for (const Case& c : {Case{'B', {"08", "01"}}, Case{'A', {"01"}}}) {
    SCOPED_TRACE(c.substate);
    printer.Clear();
    printer.SetStatus(ScriptedSwedaIfSt200::Status('+', "0000", 'A', c.substate));
    QueueCoffee();
    // Just long enough for the opening to be answered before the refusals are set, so that they
    // fall on the item and not on "01".
    Run(20);
    printer.RefuseNext(4);
    QueueCoffee();
    Run(1000);
    // The item is written once and tried three more times. Its receipt is then dropped, and the
    // "01" at the end of the case's list already belongs to the second sale.
    std::vector<std::string> expected = {"01", coffee_receipt[1], coffee_receipt[1],
                                         coffee_receipt[1], coffee_receipt[1]};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    expected.insert(expected.end(), coffee_receipt.begin() + 1, coffee_receipt.end());
    EXPECT_EQ(printer.commands(), expected);
    EXPECT_THAT(QueuedTexts(), ElementsAre(kTimeout));
    EXPECT_TRUE(driver().Stop(false));
  }
}

TEST_F(SwedaIfSt200, ThePrintersStatesAreShownAndAReductionItAsksForGoesFirst) {
  printer.AnswerOnce("01", ScriptedSwedaIfSt200::Status('-', "0000", 'C', 'A'));
  QueueCoffee();
  Run(1000);
  // The opening that met the request is not lost: "16" makes the reduction, then the receipt
  // starts again from "01".
  std::vector<std::string> expected = {"01", "16"};
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(printer.commands(), expected);

  const std::vector<std::pair<char, std::string>> states = {
      {'B', "Printer Sweda IF ST200 is in passive state."},
      {'D', "Printer Sweda IF ST200 is in Technical Intervention Mode."},
      {'E', "Printer Sweda IF ST200 is defective. Please call technical support."},
  };
  for (const auto& [state, text] : states) {
    // These states arrive with the answer to "07", the last command of a receipt, so each sale is
    // already complete when its text is queued.
    printer.AnswerOnce("07", ScriptedSwedaIfSt200::Status('-', "0000", state, 'A'));
    QueueCoffee();
    Run(1000);
  }
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Printer Sweda IF ST200 requires a Z Reduction to be done. It will "
                          "perform one now",
                          states[0].second, states[1].second, states[2].second));
}

TEST_F(SwedaIfSt200, TheReadingAndTheReductionFollowTheSalesBeforeThemAndHoldTheStop) {
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  // This message brings the "15" and the one below, beginning with 5, the "16". Both are queued
  // behind a sale that is still waiting for its first answer.
  Queue(std::vector<std::uint8_t>{2});
  ByteWriter close;
  close.U8(5).Zeros(3).I32(300);
  Queue(close.Take());
  Run(100);
  EXPECT_FALSE(driver().Stop(false));
  printer.SetStatus(ScriptedSwedaIfSt200::Status());
  // The opening is written again only when its ten seconds are up, which accounts for the extra
  // "01" at the head of the expected commands.
  Run(12'000);
  std::vector<std::string> expected = {"01"};
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  expected.push_back("15");
  expected.push_back("16");
  EXPECT_EQ(printer.commands(), expected);
  EXPECT_TRUE(driver().Stop(false));

  // A stop by force keeps the receipt begun, and the next driver sends it whole.
  printer.SetStatus(std::nullopt);
  QueueCoffee();
  Run(100);
  EXPECT_FALSE(driver().Stop(false));
  EXPECT_TRUE(driver().Stop(true));
  // Removes the first driver's "01", so that what follows comes from the new driver alone.
  printer.Clear();
  printer.SetStatus(ScriptedSwedaIfSt200::Status());
  ReplaceDriver();
  Run(1000);
  EXPECT_EQ(printer.commands(), coffee_receipt);
  EXPECT_TRUE(driver().Stop(false));
}

TEST_F(SwedaIfSt200, TheDrawerIsOpenedBeforeTheNextCommandAndToldItsState) {
  auto drawer = std::make_shared<BiDirBuffer>();
  // The driver takes the provider's side of the buffer and the test plays the consumer, writing
  // requests to to_provider and reading answers from to_consumer.
  driver().outputs()[0].emplace(drawer, DeviceLink::Side::kProvider);
  printer.SetStatus(ScriptedSwedaIfSt200::Status('+', "0000", 'A', 'A', 0x80 | 0x04));
  QueueCoffee();
  QueueCoffee();
  // Lets the opening and the item of the first receipt go out, so that the requests arrive in the
  // middle of it.
  Run(30);
  const std::uint8_t requests[] = {0x02, 0x01};
  drawer->to_provider.Write(requests, nullptr, nullptr);
  Run(2000);
  // "11" goes between the item and the payment: an opening of the drawer does not wait for the end
  // of the receipt or for the sale queued behind it.
  std::vector<std::string> expected = {"01", coffee_receipt[1], "11"};
  expected.insert(expected.end(), coffee_receipt.begin() + 2, coffee_receipt.end());
  expected.insert(expected.end(), coffee_receipt.begin(), coffee_receipt.end());
  EXPECT_EQ(printer.commands(), expected);
  // The 0x04 in the status is passed on as a 1. The two requests bring a single answer, so nothing
  // more is left to read.
  EXPECT_EQ(drawer->to_consumer.ReadByte(), 1);
  EXPECT_EQ(drawer->to_consumer.ReadByte(), kNoByte);
}

TEST_F(SwedaIfSt200, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  printer.SetStatus(std::nullopt);
  SendNoise(
      23, [this] { QueueCoffee(); }, "\x03");
  printer.SetStatus(ScriptedSwedaIfSt200::Status());
  // A command left without an answer can hold the queue for ten seconds, so the run is long enough
  // for several such waits before the queue must be empty.
  Run(200'000);
  EXPECT_TRUE(driver().jobs().empty());
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
