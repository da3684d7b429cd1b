#include "core/format.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, WritesNumbersAsPrintfDoes) {
  EXPECT_EQ(Format("%02d:%-4d|%+.2f|%04X|%c|100%%", 7, 12, 1.5, 0xbeef, 'A'),
            "07:12  |+1.50|BEEF|A|100%");
  EXPECT_EQ(Format("%0*Ld %.*f", 12, std::int64_t{9876543210}, 1, 2), "009876543210 2.0");
}

TEST(Format, CountsWidthsInBytes) {
  // Two letters of the program's page that would be one character in UTF-8.
  EXPECT_EQ(Format("%-4s|%3.1s", "\xC7\x80", "\xC7\x80"), "\xC7\x80  |  \xC7");
}

TEST(Format, LeavesAConversionThatItCannotFill) {
  EXPECT_EQ(Format("%d of %d", "text"), "%d of %d");
  EXPECT_EQ(Format("%n 5%"), "%n 5%");
}

}  // namespace
