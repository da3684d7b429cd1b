/*
 * Tests the conversion between a record and its fixed-width line in a table file, in both
 * directions, and the turning of table names into file paths. FormatTableLine gives no line when a
 * number does not fit and can tell which field was at fault; ParseTableLine returns false for a
 * line it cannot read. ItemRow serves for whole lines, and small schemas made in the test serve
 * for single field types.
 */
#include "tabledb/table_line.h"

#include <gmock/gmock.h>

#include "item_table.h"

namespace {

struct LineCase {
  ItemRow row;
  std::string line;
};

TEST(TableLine, WritesFixedWidthFieldsAndReadsThemBack) {
  const DayNumber day = DateToDayNumber({2026, 3, 14});
  // Columns are code 4, name 8, price 7, group 1, changed 1 and day 10. So "0.803F" reads as price
  // 0.80, group 3 and F, and "-1.500T" as price -1.50, group 0 and T. Day 0 is written as blanks.
  const LineCase cases[] = {
      {{1, "Coffee", 0.8, 3, false, day}, "   1Coffee     0.803F14/03/2026"},
      {{-12, "", -1.5, 0, true, 0}, " -12          -1.500T          "},
      // A one-column packed field holds up to 99: its first character carries two digits.
      {{9999, "Eight ch", 9999.99, 42, false, day},
       "9999Eight ch9999.99" + std::string(1, 58 + 42) + "F14/03/2026"},
  };
  for (const LineCase& test : cases) {
    const Record record = ToRecord(test.row);
    EXPECT_EQ(FormatTableLine(record), test.line);
    Record read(SchemaOf<ItemRow>());
    ASSERT_TRUE(ParseTableLine(test.line, read)) << test.line;
    EXPECT_EQ(FromRecord<ItemRow>(read), test.row) << test.line;
  }
}

TEST(TableLine, RefusesANumberThatDoesNotFit) {
  // Each second number is the field that fails. The minus sign takes a column, so -1000 needs five
  // of the four; 10000.00 needs eight of seven; a one-column group ends at 99. The last row fits
  // and names no field.
  const std::pair<ItemRow, int> cases[] = {
      {{10000, "", 0, 0, false, 0}, 0},         {{-1000, "", 0, 0, false, 0}, 0},
      {{1, "", 10000, 0, false, 0}, 2},         {{1, "", 0, 100, false, 0}, 3},
      {{1, "", -99.99, 9, false, 0}, kNoField},
  };
  for (const auto& [row, field] : cases) {
    int unfit = kNoField;
    EXPECT_EQ(FormatTableLine(ToRecord(row), &unfit).has_value(), field == kNoField);
    EXPECT_EQ(unfit, field);
  }
}

TEST(TableLine, WritesDecimalsAsTheyRoundInDecimal) {
  const SchemaPtr schema = MakeSchema({{"value", field::N(12, 3)}});
  // Halves round away from zero, a value that rounds to nothing loses its minus sign, and an empty
  // text means that no line is expected.
  const std::pair<double, std::string> cases[] = {{1.0005, "1.001"},
                                                  {-1.0005, "-1.001"},
                                                  {-0.0001, "0.000"},
                                                  {0.07, "0.070"},
                                                  {123456789012.5, "123456789012.500"},
                                                  {-5, "-5.000"},
                                                  {1e15, ""}};
  for (const auto& [value, text] : cases) {
    Record record(schema);
    record.SetDouble(0, value);
    const std::optional<std::string> line = FormatTableLine(record);
    if (text.empty()) {
      EXPECT_FALSE(line) << value;
    } else {
      ASSERT_TRUE(line) << value;
      // N(12, 3) takes 12 + 1 + 3 = 16 columns, which 123456789012.500 fills exactly.
      EXPECT_EQ(*line, std::string(16 - text.size(), ' ') + text) << value;
    }
  }
}

TEST(TableLine, PackedFieldsCarryTheirLeadingValueInTheFirstCharacter) {
  const SchemaPtr schema = MakeSchema({{"value", field::E(9)}});
  Record record(schema);
  record.SetInt(0, 0x3FFFFFFF);
  const std::optional<std::string> line = FormatTableLine(record);
  ASSERT_TRUE(line);
  // 0x3FFFFFFF is 1073741823, ten digits for nine columns. The leading 10 becomes the character 58
  // + 10, and the other eight digits follow. 58 is the code just after '9', so such a character
  // cannot be taken for a digit.
  EXPECT_EQ(*line, std::string(1, 58 + 10) + "73741823");
  Record read(schema);
  ASSERT_TRUE(ParseTableLine(*line, read));
  EXPECT_EQ(read.view().Int(0), 0x3FFFFFFF);
}

TEST(TableLine, ReadsDatesInThreeFormsAndTenDigitNumbersWhole) {
  const SchemaPtr schema = MakeSchema({{"day", field::D()}, {"big", field::N(10)}});
  const DayNumber day = DateToDayNumber({2026, 3, 14});
  for (const std::string& date :
       {std::string("14/03/2026"), std::string("2026-03-14"), std::to_string(day)}) {
    Record read(schema);
    // Dates shorter than ten columns are padded on the left. The number follows with no blank
    // between, so the widths alone separate the two.
    const std::string line = std::string(10 - date.size(), ' ') + date + "9876543210";
    ASSERT_TRUE(ParseTableLine(line, read)) << line;
    EXPECT_EQ(read.view().Int(0), day);
    // This value is beyond 32 bits and would be cut in a narrower integer.
    EXPECT_EQ(read.view().Int(1), 9876543210);
  }
  // A date that does not exist and a text that is no date both give 0, the value of an empty day.
  EXPECT_EQ(ParseDateField("31/02/2026"), 0);
  EXPECT_EQ(ParseDateField("tomorrow"), 0);
}

TEST(TableLine, TellsDamagedLines) {
  Record read(SchemaOf<ItemRow>());
  for (const std::string_view line : {
           "   1Coffee     0.803F14/03/202",    // short
           "   1Coffee     0.803F14/03/20266",  // long
           "  x1Coffee     0.803F14/03/2026",   // not a number
           "   1Coffee     0.803X14/03/2026",   // not logical
           "   1Coffee     0.803F14/13/2026",   // no such day
       }) {
    EXPECT_FALSE(ParseTableLine(line, read)) << line;
  }
}

TEST(TableLine, TextIsCutToItsWidthAndCannotBreakTheLine) {
  Record record(SchemaOf<ItemRow>());
  record.SetText(1, "A\r\nB long name");
  // The carriage return and the line feed each become a blank before the text is cut to eight
  // characters; left in, they would split the line in the file.
  EXPECT_EQ(record.view().Text(1), "A  B lon");
  record.SetText(1, "  lead  ");
  // Trailing blanks look the same as padding and are dropped, while leading ones belong to the
  // text.
  EXPECT_EQ(record.view().Text(1), "  lead");
}

TEST(TableLine, NamesBecomePaths) {
  EXPECT_EQ(TableFilePath("files.data.param"), "files\\data\\param.000");
  // A name ending in _dat gets the extension .dat in place of the usual .000.
  EXPECT_EQ(TableFilePath("files.fps_dat"), "files\\fps.dat");
  EXPECT_EQ(TableFilePath("files.data.fcbalance"), "files\\data\\fcbalance.000");
}

}  // namespace
