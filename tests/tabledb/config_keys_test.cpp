/*
 * Writes configuration rows through the key functions and checks what they read back. The
 * functions work on the shared table gtrlsc01, which the fixture opens first. A setter saves at
 * once unless an EditSession holds the table, and the tests call Open again where they need to see
 * what was stored rather than what is in memory. A row is found by a number and a key, and holds a
 * text and a whole number side by side.
 */
#include "tabledb/config_keys.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "support/temporary_site.h"
#include "tabledb/edit_session.h"

namespace {

class ConfigKeys : public testing::Test {
 protected:
  ConfigKeys() {
    // The terminal functions fall back on this number when none is passed, so a terminal value set
    // without one belongs to terminal 3.
    POSTO = 3;
    EXPECT_TRUE(gtrlsc01.Open());
  }

  TemporarySite site;
};

TEST_F(ConfigKeys, AMissingKeyIsToldFromZero) {
  EXPECT_EQ(FindConfigInt("BASCUR"), std::nullopt);
  EXPECT_EQ(GetConfigInt("DISKPR", 1), 1);
  EXPECT_EQ(GetConfigText("MAINLG", "en"), "en");

  ASSERT_TRUE(SetConfigInt("BASCUR", 0));
  ASSERT_TRUE(SetConfigInt("DISKPR", 0));
  EXPECT_EQ(FindConfigInt("BASCUR"), 0);
  EXPECT_EQ(GetConfigInt("DISKPR", 1), 0);
  // Setting the number created the whole row, so its text is now found and empty instead of
  // missing.
  EXPECT_EQ(FindConfigText("BASCUR"), "");
}

TEST_F(ConfigKeys, EachSetterKeepsTheOtherValueAndSavesAtOnce) {
  ASSERT_TRUE(SetConfigText("PASSBM", "SECRET"));
  ASSERT_TRUE(SetConfigInt("PASSBM", 4));
  ASSERT_TRUE(SetConfigText("GDIAFG", "65"));
  ASSERT_TRUE(SetConfigInt("GDIAFG", -1));

  ASSERT_TRUE(gtrlsc01.Open());
  EXPECT_EQ(gtrlsc01.RowOrEmpty(0, std::string("PASSBM")),
            (ConfigKeyRow{0, "PASSBM", "SECRET", 4}));
  // The row holds "65" and -1 together: FindConfigInt and GetConfigInt read the whole number,
  // FindConfigNumber parses the text.
  EXPECT_EQ(GetConfigInt("GDIAFG"), -1);
  EXPECT_EQ(FindConfigNumber("GDIAFG"), 65.0);
}

TEST_F(ConfigKeys, TerminalsAreasAndEmployeesHaveKeysOfTheirOwn) {
  ASSERT_TRUE(SetConfigInt("CXFIXA", 9));
  ASSERT_TRUE(SetTerminalConfigInt("CXFIXA", 2));
  ASSERT_TRUE(SetTerminalConfigText("TRSVTM", "30", 5));
  ASSERT_TRUE(SetConfigText("LOCLIM", "150.50", 7));
  ASSERT_TRUE(SetConfigInt("EMPAUT", 1, 123456));

  EXPECT_EQ(GetConfigInt("CXFIXA"), 9);
  EXPECT_EQ(GetTerminalConfigInt("CXFIXA"), 2);
  EXPECT_EQ(GetTerminalConfigInt("CXFIXA", 0, 3), 2);
  EXPECT_EQ(GetTerminalConfigInt("CXFIXA", -1, 4), -1);
  EXPECT_EQ(GetTerminalConfigText("TRSVTM", "0", 5), "30");
  EXPECT_EQ(GetTerminalConfigText("TRSVTM", "0"), "0");
  EXPECT_EQ(FindConfigNumber("LOCLIM", 7), 150.5);
  EXPECT_EQ(FindConfigNumber("LOCLIM", 8), std::nullopt);
  EXPECT_EQ(FindConfigInt("EMPAUT", 123456), 1);
}

TEST_F(ConfigKeys, TextThatIsNotANumberReadsZero) {
  ASSERT_TRUE(SetConfigText("CORBOT", "blue", 1));
  EXPECT_EQ(FindConfigNumber("CORBOT", 1), 0.0);
}

TEST_F(ConfigKeys, ErasedKeyIsMissing) {
  ASSERT_TRUE(SetConfigInt("CARD07", 0, 3));
  ASSERT_TRUE(EraseConfigKey("CARD07", 3));
  // Erasing a key that is already gone counts as success.
  EXPECT_TRUE(EraseConfigKey("CARD07", 3));
  ASSERT_TRUE(gtrlsc01.Open());
  EXPECT_EQ(FindConfigInt("CARD07", 3), std::nullopt);
}

TEST_F(ConfigKeys, ChangesInAnEditSessionWaitForItsCommit) {
  {
    EditSession edit(gtrlsc01);
    ASSERT_TRUE(SetConfigInt("EXPRT5", 1));
    EXPECT_EQ(GetConfigInt("EXPRT5"), 1);
  }
  // The first session ended without Commit, so its change is undone even in memory, although it
  // was readable inside the session.
  EXPECT_EQ(FindConfigInt("EXPRT5"), std::nullopt);

  EditSession edit(gtrlsc01);
  ASSERT_TRUE(SetConfigInt("EXPRT5", 1));
  ASSERT_TRUE(edit.Commit());
  ASSERT_TRUE(gtrlsc01.Open());
  EXPECT_EQ(GetConfigInt("EXPRT5"), 1);
}

}  // namespace
