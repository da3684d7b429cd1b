/*
 * Checks how a value is shown under a format letter with its options and a width, and which kind
 * of value each format reads. The letter comes first, then an optional alignment after a colon,
 * then further options after dots.
 */
#include "tabledb/query/value_format.h"

#include <gmock/gmock.h>

#include "core/dates.h"

namespace {

TEST(FormatValueBySpec, ShowsEachKindInItsColumn) {
  const DayNumber day = *ParseDmyDate("28/12/2026");
  struct Case {
    FieldValue value;
    const char* format;
    // Texts are padded or cut to this width, but numbers are only padded: 123456 in 3 columns
    // stays whole.
    int width;
    const char* shown;
  };
  // Whole-number formats round halves away from zero, so 2.5 gives 3 and -2.5 gives -3. F and M
  // show two decimals unless told otherwise, and day 0 is blank. L compares the value with its
  // first option: 2 shows Sem, another number shows Com, or the number itself where no second text
  // is given.
  const Case cases[] = {
      {"abc", "C", 5, "abc  "},
      {"abcdef", "C:R", 4, "abcd"},
      {"ab", "C:R", 4, "  ab"},
      {"ab", "c:c", 5, " ab  "},
      {"text", "T", 2, "te"},
      {std::int64_t{5}, "C", 3, "5  "},
      {2.5, "C", 4, "2.5 "},
      {std::int64_t{42}, "I", 5, "   42"},
      {std::int64_t{42}, "I:L", 5, "42   "},
      {2.5, "I", 3, "  3"},
      {-2.5, "X", 3, " -3"},
      {"17", "I", 3, " 17"},
      {std::int64_t{123456}, "I", 3, "123456"},
      {1.5, "F:R.2", 7, "   1.50"},
      {1.5, "F:L.0", 3, "2  "},
      {std::int64_t{2}, "F", 5, " 2.00"},
      {3.456, "M:R", 9, "     3.46"},
      {-1.0, "M", 0, "-1.00"},
      {std::int64_t{day}, "D", 12, "28/12/2026  "},
      {std::int64_t{0}, "D", 3, "   "},
      {std::int64_t{999999}, "L:R.999999.Eventual", 9, " Eventual"},
      {std::int64_t{42}, "L:R.999999.Eventual", 9, "       42"},
      {std::int64_t{2}, "L:L.2.Sem.Com", 4, "Sem "},
      {std::int64_t{3}, "L:L.2.Sem.Com", 4, "Com "},
      {std::int64_t{3}, "S", 3, "   "},
      {std::int64_t{3}, "N", 0, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.width);
    EXPECT_EQ(FormatValueBySpec(c.value, c.format, c.width), c.shown);
  }
}

TEST(FormatValueBySpec, SaysWhatKindOfValueEachFormatReads) {
  EXPECT_EQ(ValueKindOfFormat("C:L"), ValueKind::kText);
  EXPECT_EQ(ValueKindOfFormat("T"), ValueKind::kText);
  EXPECT_EQ(ValueKindOfFormat("F:R.2"), ValueKind::kDouble);
  EXPECT_EQ(ValueKindOfFormat("M"), ValueKind::kDouble);
  // L shows texts but reads a whole number, the one it compares.
  EXPECT_EQ(ValueKindOfFormat("L:L.2.Sem.Com"), ValueKind::kInteger);
  EXPECT_EQ(ValueKindOfFormat("D"), ValueKind::kInteger);
}

}  // namespace
