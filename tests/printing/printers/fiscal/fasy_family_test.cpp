/*
 * Runs a fiscal printer driver of family 5 against a scripted printer that receives whole sales as
 * framed key texts. The driver polls for status while something waits, sends a text after a whole
 * reply frame, and counts the sale as done after a reply to a later poll. Tests queue sales, move
 * the clock with Run and compare the texts, the sequence numbers and the queued messages. The
 * catalogue rows set up by the fixture decide the tax key that ends each item's key sequence.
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
// For 2 x 12.50 the quantity comes first as 50:43:48:48, then 42, then the price as
// 49:50:43:53:48, and 65 for tax code 1. The opening 0;#S3; and the ending #S101:102 frame the
// sale once, however many items it has.
const std::string kSoup = "0;#S3;0;#S50:43:48:48:42:49:50:43:53:48:65;*3;%Soup;*2;#S101:102";

// How many items the texts hold.
std::size_t Items(const std::vector<std::string>& texts) {
  std::size_t items = 0;
  for (const std::string& text : texts) {
    // The step by one after a match moves the search past it; otherwise find would return the same
    // place for ever.
    for (std::size_t at = 0; (at = text.find(";*3;%", at)) != std::string::npos; ++at) ++items;
  }
  return items;
}

class Fasy : public FiscalPrinterOn<ScriptedFasy> {
 protected:
  Fasy() : FiscalPrinterOn(5) {
    AddTable(kTable, kArea);
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 5, .name = "Soup", .table_tax = 1}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 13}));
    driver().Start();
  }

  // One item Soup, 2 x 12.50, with tax code 1 from its product.
  void QueueSoup() {
    Queue(SaleMessage({.lines = {SaleLine(5, "Soup", 2, 12.50)}, .table = kTable, .area = kArea}));
  }
};

TEST_F(Fasy, ASaleWaitsForAWholeReplyFrameAndGoesOutAsOneFramedText) {
  // Polls arrive but get no answer, so the test alone decides when a reply comes.
  printer.SetStatusReply(std::nullopt);
  QueueSoup();
  Run(1000);
  // Only the status poll, about every 100 ms.
  EXPECT_THAT(printer.texts(), IsEmpty());
  EXPECT_GE(printer.status_polls(), 9);
  EXPECT_LE(printer.status_polls(), 11);
  EXPECT_FALSE(driver().Stop(false));

  // An acknowledgement or half a frame is no reply.
  printer.Send("\x06");
  Run(50);
  printer.Send(std::string(ScriptedFasy::kReplyFrame).substr(0, 5));
  Run(50);
  EXPECT_THAT(printer.texts(), IsEmpty());
  // The rest arrives 50 ms after the first part, so the driver has to keep a partial frame from
  // one poll to the next.
  printer.Send(std::string(ScriptedFasy::kReplyFrame).substr(5));
  Run(50);
  EXPECT_THAT(printer.texts(), ElementsAre(kSoup));
  EXPECT_EQ(printer.bad_frames(), 0);
  // The sale is the printer's once it answered the status poll after the text.
  printer.Send(ScriptedFasy::kReplyFrame);
  Run(50);
  EXPECT_FALSE(driver().Stop(false)) << "a reply to a poll before the text";
  // 100 ms let a new status poll go out after the text, and only a reply to that one confirms the
  // sale.
  Run(100);
  printer.Send(ScriptedFasy::kReplyFrame);
  Run(50);
  EXPECT_TRUE(driver().Stop(false));

  // Nothing waits: nothing is asked.
  printer.Clear();
  Run(1000);
  EXPECT_THAT(printer.commands(), IsEmpty());
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Fasy, ItemsGoAsKeySequencesOfTheirNetUnitPriceQuantityAndTaxKey) {
  // Product 6 is not in the catalogue, so the line's rate of 13 is looked up instead and finds tax
  // code 2, whose key is 66. The semicolon separates the parts of a text, so it and the carriage
  // return each become a space.
  LinhaDetalhe scone = SaleLine(6, "Scone; jam\r", 1, 2.00);
  scone.tax = 13;
  // Prices are net per unit: Cake at 2.00 less 1.00 goes as 49:43:48:48. Lines of a sale without a
  // table end in key 64, whatever their product. A line worth nothing leaves only the opening and
  // the ending.
  const std::vector<ReceiptCase> cases = {
      {"one unit goes without its quantity",
       {.lines = {SaleLine(5, "Soup", 1, 12.50)}, .table = kTable, .area = kArea},
       {},
       {"0;#S3;0;#S49:50:43:53:48:65;*3;%Soup;*2;#S101:102"}},
      {"any other quantity with it, and the price net of its discount",
       {.lines = {SaleLine(8, "Cake", 0.5, 2.00, 1.00), SaleLine(8, "Tea", 1.5, 1.00)}},
       {},
       {"0;#S3;0;#S48:43:53:48:42:49:43:48:48:64;*3;%Cake;*2;0;#S49:43:53:48:42:49:43:48:48:64;*3;"
        "%Tea;*2;#S101:102"}},
      {"a line without its product keeps its name, without separators, and its rate's code",
       {.lines = {scone}, .table = kTable, .area = kArea},
       {},
       {"0;#S3;0;#S50:43:48:48:66;*3;%Scone  jam ;*2;#S101:102"}},
      {"a sale of no net value ends at once",
       {.lines = {SaleLine(8, "Free", 1, 1.00, 1.00)}},
       {},
       {"0;#S3;#S101:102"}},
  };
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintCase(c, 1000);
    EXPECT_EQ(printer.texts(), c.expected);
  }
}

TEST_F(Fasy, ALongSaleIsCutIntoTextsThatEachFitTheirLengthByte) {
  const std::string name(40, 'N');
  SaleDocument sale;
  for (int i = 0; i < 12; ++i) sale.lines.push_back(SaleLine(8, name, 1234.5, 9876.54));
  // A name of 300 characters is longer than a whole text may be, so it has to be shortened, while
  // its item must still be counted below.
  sale.lines.push_back(SaleLine(9, std::string(300, 'L'), 1, 1.00));
  PrintCase({"", sale, {}, {}}, 5000);

  const std::vector<std::string> texts = printer.texts();
  ASSERT_GT(texts.size(), 2u);
  for (const std::string& text : texts) EXPECT_LE(text.size(), 208u);
  EXPECT_TRUE(texts.front().starts_with("0;#S3;0;#S"));
  EXPECT_TRUE(texts.back().ends_with(";#S101:102"));
  EXPECT_EQ(Items(texts), sale.lines.size());
  EXPECT_EQ(printer.bad_frames(), 0);
}

TEST_F(Fasy, ASilentPrinterKeepsTheTextsAndIsToldOnce) {
  printer.SetStatusReply(std::nullopt);
  QueueSoup();
  // The two runs lie on either side of a 15 s limit: nothing is told after 14.9 s, one text after
  // 15.1 s.
  Run(14'900);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  Run(200);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  Run(30'000);
  EXPECT_THAT(QueuedTexts(), IsEmpty());
  EXPECT_THAT(printer.texts(), IsEmpty());
  EXPECT_FALSE(driver().Stop(false));

  printer.SetStatusReply(std::string(ScriptedFasy::kReplyFrame));
  Run(200);
  EXPECT_THAT(printer.texts(), ElementsAre(kSoup));
  EXPECT_TRUE(driver().Stop(false));

  // A whole reply cleared it: the next silence is told again, as is a printer that only refuses.
  printer.SetStatusReply("\x15");
  // A sale must be queued again because an idle driver does not poll, and without polls no silence
  // is noticed.
  QueueSoup();
  Run(15'100);
  EXPECT_THAT(QueuedTexts(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
}

TEST_F(Fasy, AReplyLostBetweenTheTextsOfASaleOnlyDelaysTheNext) {
  SaleDocument sale;
  for (int i = 0; i < 12; ++i) sale.lines.push_back(SaleLine(8, std::string(30, 'N'), 2, 3.00));
  printer.LoseReply(2);
  Queue(SaleMessage(sale));
  // 5 s stay below the 15 s limit, so the lost reply must not be reported.
  Run(5000);

  const std::vector<std::string> texts = printer.texts();
  ASSERT_GT(texts.size(), 2u);
  EXPECT_TRUE(texts.back().ends_with(";#S101:102"));
  // An exact count shows that no text of the sale was dropped or sent twice.
  EXPECT_EQ(Items(texts), sale.lines.size());
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_THAT(QueuedTexts(), IsEmpty());
}

TEST_F(Fasy, TheFramesAreNumberedFrom0x20To0x7FAndRoundAgain) {
  // An empty sale still makes one text. 0x20 to 0x7F are 96 numbers, so 120 sales pass the wrap
  // once.
  for (int i = 0; i < 120; ++i) Queue(SaleMessage({}));
  Run(120 * 100);
  const std::vector<int>& sequences = printer.sequences();
  ASSERT_EQ(sequences.size(), 120u);
  for (std::size_t i = 1; i < sequences.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sequences[i], sequences[i - 1] == 0x7F ? 0x20 : sequences[i - 1] + 1);
  }
  EXPECT_THAT(sequences, testing::Contains(0x7F));
}

TEST_F(Fasy, RandomBytesFromThePrinterNeitherCrashNorStopTheQueue) {
  printer.SetStatusReply(std::nullopt);
  // The printer gives no replies of its own here, so a text can go out during the noise only if
  // the noise looks like a reply. The driver must still empty its queue once real replies return.
  SendNoise(
      138, [&] { QueueSoup(); }, "\x04\x03");
  printer.SetStatusReply(std::string(ScriptedFasy::kReplyFrame));
  Run(5000);
  EXPECT_TRUE(driver().Stop(false));
  EXPECT_EQ(printer.bad_frames(), 0);
}

}  // namespace
