/*
 * Checks the lookups a terminal makes from its configuration and key tables: store number, toolbar
 * options, hotkeys and startup defaults. The fixture makes this terminal number 2 on a temporary
 * site. Some answers are kept between calls, so the tests change a setting and ask again, or first
 * call the function that refreshes them.
 */
#include <gtest/gtest.h>

#include "core/settings.h"
#include "screen/display.h"
#include "shop/startup_defaults.h"
#include "shop/store_number.h"
#include "shop/terminal_keys.h"
#include "shop/toolbar_options.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

class TerminalHelpers : public testing::Test {
 protected:
  TerminalHelpers() { POSTO = 2; }

  TemporarySite site;
};

TEST_F(TerminalHelpers, TheStoreNumberIsReadAgainOnlyAfterAChange) {
  // Without ZONABO the answer is 2, the number given to POSTO; erasing the key brings it back.
  EXPECT_EQ(GetStoreNumber(), 2);
  ASSERT_TRUE(SetConfigText("ZONABO", "12"));
  EXPECT_EQ(GetStoreNumber(), 12);
  ASSERT_TRUE(SetConfigInt("ZONABO", 7));
  EXPECT_EQ(GetStoreNumber(), 7);
  ASSERT_TRUE(EraseConfigKey("ZONABO"));
  EXPECT_EQ(GetStoreNumber(), 2);
}

TEST_F(TerminalHelpers, ToolbarOptionsFollowTheTerminal) {
  EXPECT_EQ(GetTerminalToolbarOption(3), kAllToolbarFlags);
  ASSERT_TRUE(SetTerminalConfigInt("OPC3", 3));
  // The last argument names terminal 3, so option 4 of this terminal keeps all its flags.
  ASSERT_TRUE(SetTerminalConfigInt("OPC4", 1, 3));
  EXPECT_EQ(GetTerminalToolbarOption(3), 3);
  EXPECT_EQ(GetTerminalToolbarOption(4), kAllToolbarFlags);
  EXPECT_TRUE(ToolbarOptionHas(3, ToolbarOptionFlag::kAsksIdentification));
  EXPECT_FALSE(ToolbarOptionHas(3, ToolbarOptionFlag::kAsksPassword));
  // A terminal for devices only has no options, although OPC3 still holds 3.
  gtrltpos.Insert({.mpos_codg = 2, .mpos_tipo = TerminalRole::kDevicesOnly});
  EXPECT_EQ(GetTerminalToolbarOption(3), 0);
}

TEST_F(TerminalHelpers, TheFirstKeyOfAFunctionIsItsHotkey) {
  // Key 30 has the same function but belongs to terminal 1, so it must be passed over; of 60 and
  // 61 the first wins.
  gtrlttec.Insert({.mtec_post = 1, .mtec_codg = 30, .mtec_func = 13});
  gtrlttec.Insert({.mtec_post = 2, .mtec_codg = 60, .mtec_func = 13});
  gtrlttec.Insert({.mtec_post = 2, .mtec_codg = 61, .mtec_func = 13});
  gtrlttec.Insert({.mtec_post = 2, .mtec_codg = 62, .mtec_func = 2, .mtec_valo = 7});
  EXPECT_EQ(GetTerminalKeyForFunction(KeyFunction::kDrawer), 60);
  EXPECT_EQ(GetTerminalKeyForFunction(KeyFunction::kBill), key::kNone);
  EXPECT_EQ(DrawerKey(), key::kNone);
  // DrawerKey answers from a map that this call sets up; until then it gives kNone even though the
  // row exists.
  WatchTerminalKeyMap();
  EXPECT_EQ(DrawerKey(), 60);
  EXPECT_EQ(EmployeeOfLoginKey(62), 7);
  EXPECT_EQ(EmployeeOfLoginKey(60), 0);
  EXPECT_EQ(KeyFunctionNames().size(), 28u);
}

TEST_F(TerminalHelpers, OnlyAChangeThatShowsRedraws) {
  LoadStartupDefaults();
  // Drawing once clears the pending update, so what is reported later comes from the settings
  // changed below.
  UpdateScreen();
  ASSERT_TRUE(SetConfigText("FCEURO", "200.4820005"));
  LoadStartupDefaults();
  EXPECT_FALSE(ScreenNeedsUpdate());
  ASSERT_TRUE(SetTerminalConfigText("CORFND", "5"));
  LoadStartupDefaults();
  EXPECT_TRUE(ScreenNeedsUpdate());
}

}  // namespace
