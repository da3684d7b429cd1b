/*
 * Formats detail records into print jobs by the layout rows in the table gtrltcdc and compares the
 * result as text with the printer codes spelled out. Some tests go through Line, which formats one
 * record with FormatLayoutLine; others give a list to PrintDocumentLayoutFields, which orders,
 * wraps and ends the lines and uses the list up. The fixture opens the table in a temporary site
 * and lays down a 40-column layout, which tests then change. The last tests cover the country
 * rules and the layouts among the starter files.
 */
#include "printing/document_layout.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/country.h"
#include "core/error_queue.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/printing.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The job as text, with each code written as <n>.
std::string Shown(const PrintJob& job) {
  std::string shown;
  PrintItemReader reader(job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    shown +=
        item->is_text() ? item->text : "<" + std::to_string(static_cast<int>(*item->code)) + ">";
  }
  return shown;
}

class DocumentLayoutTest : public testing::Test {
 protected:
  // The quantity takes columns 1 to 4 and the product 6 to 39, so column 5 stays blank between
  // them.
  void SetUp() override {
    ASSERT_TRUE(gtrltcdc.Open());
    Layout(40);
    Field(LayoutField::kQuantity, 1, 4, kAlignRight);
    Field(LayoutField::kProduct, 6, 34, kAlignLeft);
  }

  // Field number 0 marks the row of the layout itself; Field writes its rows under the same first
  // two values with the field's own number.
  static void Layout(int columns, int flags = 0x200) {
    gtrltcdc.InsertOrUpdate({0, 1, 0, columns, 1, flags});
  }
  static void Field(LayoutField field, int column, int size, int flags) {
    gtrltcdc.InsertOrUpdate({0, 1, static_cast<int>(field), column, size, flags});
  }
  static DetailRecord Soup(int order = 0, std::string quantity = "2") {
    DetailRecord record{.order = order};
    record[LayoutField::kQuantity] = quantity;
    record[LayoutField::kProduct] = "Soup";
    return record;
  }
  static std::string Line(const DetailRecord& record, int columns = 40) {
    PrintJob job;
    FormatLayoutLine(job, LayoutType::kRequest, 1, record, columns, record.special);
    return Shown(job);
  }

  TemporarySite site;
};

TEST_F(DocumentLayoutTest, FieldsGoToTheirColumnsPaddedToTheLine) {
  // The quantity ends in column 4 and the product starts in column 6: 9 characters and 31 blanks
  // make 40. With 24 columns the same 9 leave 15.
  EXPECT_EQ(Line(Soup()), "   2 Soup" + std::string(31, ' '));
  // A narrow layout prints the whole line in double size.
  EXPECT_EQ(Line(Soup(), 24), "<2>   2 Soup" + std::string(15, ' ') + "<3>");
}

TEST_F(DocumentLayoutTest, AlignmentAndAttributes) {
  struct Case {
    int flags;
    std::string line;
  };
  // The field is at column 11; the margins take the attributes of the text beside them.
  const auto blanks = [](int n) { return std::string(n, ' '); };
  // Three letters in the ten columns from 11 leave seven blanks. Centred, three go before and four
  // after, so 10 + 3 = 13 blanks lead and 4 + 20 = 24 follow; right-aligned, the seven go before,
  // giving 17 and 20.
  for (const Case& c : {
           Case{kAlignCentred, blanks(13) + "ABC" + blanks(24)},
           Case{kAlignCentred | kFieldDoubleSize, "<2>" + blanks(16) + "ABC" + blanks(18) + "<3>"},
           Case{kAlignRight, blanks(17) + "ABC" + blanks(20)},
           Case{kAlignLeft | kFieldBold, "<0>" + blanks(10) + "ABC" + blanks(27) + "<1>"},
       }) {
    gtrltcdc.EraseByKey(0, 1, 3);
    Field(LayoutField::kQuantity, 11, 10, c.flags);
    DetailRecord record;
    record[LayoutField::kQuantity] = "ABC";
    EXPECT_EQ(Line(record), c.line) << c.flags;
  }
  // On a narrow line the field's double size gives way to the line's.
  Field(LayoutField::kQuantity, 1, 10, kAlignCentred | kFieldDoubleSize);
  DetailRecord record;
  record[LayoutField::kQuantity] = "ABC";
  // The code <2> appears once although both the line and the field ask for double size. The ten
  // columns split into 3 blanks, ABC and 4 blanks.
  EXPECT_EQ(Line(record, 10), "<2>   ABC    <3>");
}

TEST_F(DocumentLayoutTest, ABoldFieldSwitchesOnlyAroundItself) {
  Field(LayoutField::kProduct, 6, 10, kAlignLeft | kFieldBold);
  Field(LayoutField::kCode, 17, 4, kAlignLeft);
  DetailRecord record = Soup();
  record[LayoutField::kCode] = "12";
  // Bold ends straight after Soup in column 9, so the seven blanks up to column 16 print plain
  // before the code starts in column 17.
  EXPECT_EQ(Line(record), "   2 <0>Soup<1>       12" + std::string(22, ' '));

  // Only bold text: the leading blanks are bold too.
  record[LayoutField::kQuantity].clear();
  record[LayoutField::kCode].clear();
  EXPECT_EQ(Line(record), "<0>     Soup" + std::string(31, ' ') + "<1>");
}

TEST_F(DocumentLayoutTest, ASpecialLinePrintsItsProductFromColumnSix) {
  DetailRecord note{.special = true};
  note[LayoutField::kQuantity] = "9";
  note[LayoutField::kProduct] = "No salt";
  // The quantity 9 is left out; 5 blanks, 7 characters and 28 blanks fill the 40 columns. The
  // narrow line gets no double-size codes here.
  EXPECT_EQ(Line(note), "     No salt" + std::string(28, ' '));
  EXPECT_EQ(Line(note, 24), "     No salt" + std::string(12, ' '));
}

TEST_F(DocumentLayoutTest, FramedRecordsGetHeadingsAndAnUnderlinedLastLine) {
  std::vector<DetailRecord> records = {Soup(3, "3"), Soup(1, "1"), Soup(2, "2")};
  PrintJob job;
  PrintDocumentLayoutFields(LayoutType::kRequest, 1, records, job, true);

  const std::string pad(30, ' ');
  // The records went in as 3, 1, 2 and come out by their order. The heading and the last record
  // stand between codes 4 and 5, which switch the underline on and off; each text fills 40 columns
  // before its Line Feed, code 7.
  EXPECT_EQ(Shown(job), "<4> Qty Product" + std::string(28, ' ') + "<5><7><18>" + "   1 Soup" +
                            pad + " <7>" + "   2 Soup" + pad + " <7>" + "<4>   3 Soup" + pad +
                            " <5><7><18>");
  EXPECT_THAT(records, IsEmpty());
}

// A name longer than its field goes on below it between words, with nothing else on those
// lines; an add-on's keeps its indent, and a word longer than the field is cut into pieces.
TEST_F(DocumentLayoutTest, ALongNameGoesOnBelowItsLineRatherThanBeingCut) {
  // With twelve columns "sardines (in" fits exactly, while "  cheese sauce" would need 14 and is
  // split.
  Field(LayoutField::kProduct, 6, 12, kAlignLeft);
  const struct {
    std::string name;
    std::vector<std::string> lines;
  } cases[] = {
      {"Grilled sardines (in season)", {"Grilled", "sardines (in", "season)"}},
      {"  Extra cheese sauce", {"  Extra", "  cheese", "  sauce"}},
      {"Bouillabaisse-marseillaise", {"Bouillabaiss", "e-marseillai", "se"}},
      {"Soup", {"Soup"}},
  };
  for (const auto& c : cases) {
    DetailRecord record = Soup(1, "1");
    record[LayoutField::kProduct] = c.name;
    std::vector<DetailRecord> records = {record};
    PrintJob job;
    PrintDocumentLayoutFields(LayoutType::kRequest, 1, records, job, false);
    std::string expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      std::string name = c.lines[i];
      // Five columns for the quantity and the gap plus 35 make the 40-column line. The quantity
      // stands on the first line alone.
      name.resize(35, ' ');
      expected += (i == 0 ? "   1 " : "     ") + name + "<7>";
    }
    EXPECT_EQ(Shown(job), expected) << c.name;
  }
}

TEST_F(DocumentLayoutTest, TheRecordsAreUsedUpOnEveryPath) {
  std::vector<DetailRecord> records = {Soup()};
  PrintJob job;
  // This layout prints no details, so the job stays empty, yet the list is still emptied.
  Layout(40, 0x200 | static_cast<int>(LayoutOption::kNoDetails));
  PrintDocumentLayoutFields(LayoutType::kRequest, 1, records, job, false);
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(job.empty());

  // Clears messages queued earlier, so that the one taken below comes from the next call, whose
  // number 2 has no layout row.
  while (TakeQueuedMessage()) {
  }
  records = {Soup()};
  PrintDocumentLayoutFields(LayoutType::kRequest, 2, records, job, true);
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(job.empty());
  const std::optional<QueuedMessage> error = TakeQueuedMessage();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error, ErrorType::kDocumentLayout);
  EXPECT_EQ(error->text, "Invalid document type in document configuration.");
}

TEST_F(DocumentLayoutTest, PortugueseRulesTakeThePricesOffProductionTickets) {
  // CountryMask is global and outlives the test, so its value is put back at the end.
  const Flags<CountryFeature> before = CountryMask;
  CountryMask = CountryFeature::kPortugueseRules;
  ApplyCountryDocumentRules();
  std::vector<int> offered;
  for (int field = 1; field <= kLayoutFieldCount; ++field) {
    if (IsLayoutFieldEnabled(LayoutType::kRequest, static_cast<LayoutField>(field))) {
      offered.push_back(field);
    }
  }
  EXPECT_THAT(offered, ElementsAre(1, 2, 3, 4));
  EXPECT_TRUE(IsLayoutFieldEnabled(LayoutType::kBill, LayoutField::kTotalPrice));

  // The rules are applied again after the mask is restored, which brings the price back to
  // requests for the tests that follow.
  CountryMask = before;
  ApplyCountryDocumentRules();
  EXPECT_TRUE(IsLayoutFieldEnabled(LayoutType::kRequest, LayoutField::kTotalPrice));
}

}  // namespace

namespace {

TEST(StarterLayouts, TicketsAndBillsHaveFortyColumnLayouts) {
  TemporarySite site;
  // Has to be in place before Open, so that the table loads these layouts.
  std::filesystem::copy_file(SourceFolder() + "/assets/starter/files/data/gtrltcdc.000",
                             site.path() / "files/data/gtrltcdc.000");
  ASSERT_TRUE(gtrltcdc.Open());
  DetailRecord soup;
  soup[LayoutField::kQuantity] = "2";
  soup[LayoutField::kProduct] = "Soup";
  soup[LayoutField::kTotalPrice] = "5.00";
  for (const LayoutType type : {LayoutType::kRequest, LayoutType::kBill}) {
    std::vector<DetailRecord> records = {soup};
    PrintJob job;
    PrintDocumentLayoutFields(type, 1, records, job, false);
    const std::string line = Shown(job);
    // Shown writes the Line Feed as <7>, three characters on top of the 40.
    EXPECT_EQ(line.size(), 40U + 3) << line;  // And the Line Feed.
    EXPECT_EQ(line.substr(0, 9), "   2 Soup");
    // The same record carries a price for both types; the request's layout leaves it out.
    EXPECT_EQ(line.ends_with("5.00<7>"), type == LayoutType::kBill) << line;
  }
}

}  // namespace
