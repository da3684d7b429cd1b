#include "service/rights/mode_access.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

using enum ToolbarChoice;

class ModeAccess : public testing::Test {
 protected:
  ModeAccess() {
    POSTO = 2;
    gtrlmemp.Insert({.code = 5, .category = 2});
    gtrlaccs.Insert({.group_code = 2, .access_id = 400, .allow = 0});
  }

  TemporarySite site;
};

TEST_F(ModeAccess, TheToolbarOptionSaysWhatToAsk) {
  ASSERT_TRUE(SetTerminalConfigInt("OPC1", 1));
  ASSERT_TRUE(SetTerminalConfigInt("OPC3", 1));
  ASSERT_TRUE(SetTerminalConfigInt("OPC4", 6));
  EXPECT_FALSE(ModeAsksIdentification(kTableMap));
  EXPECT_FALSE(ModeAsksPassword(kTableMap));
  EXPECT_TRUE(ModeAsksIdentification(kRequests));  // Always.
  EXPECT_TRUE(ModeAsksIdentification(kFiles));
  EXPECT_TRUE(ModeAsksPassword(kFiles));
  EXPECT_TRUE(ModeAsksPassword(kCashier));  // No key: everything.
}

TEST_F(ModeAccess, TheLevelTheTerminalAndTheClockInDecide) {
  ASSERT_TRUE(SetTerminalConfigInt("OPC6", 6));
  EXPECT_EQ(CheckModeAccess(5, kTableMap), ModeRefusal::kNone);
  EXPECT_EQ(CheckModeAccess(5, kFiles), ModeRefusal::kNotAllowed);
  EXPECT_EQ(CheckModeAccess(5, kSystem), ModeRefusal::kNotOffered);
  EXPECT_EQ(CheckModeAccess(5, kRequests), ModeRefusal::kNotClockedIn);
  gtrlses.Insert({.codigo = 5, .numero = 2});
  EXPECT_EQ(CheckModeAccess(5, kRequests), ModeRefusal::kNone);
  EXPECT_EQ(CheckModeAccess(6, kTableMap), ModeRefusal::kUnknownEmployee);
  gtrlexcl.Insert({.local_code = 2,
                   .ex_type = ExclusionKind::kTerminal,
                   .entity = 5,
                   .entity_type = ExcludedEntity::kEmployee});
  EXPECT_EQ(CheckModeAccess(5, kTableMap), ModeRefusal::kUnknownEmployee);
  EXPECT_EQ(ModeRefusalText(ModeRefusal::kNotClockedIn), "Must clock-in to make requests.");
}

TEST_F(ModeAccess, EachModeHasItsOwnTimeOut) {
  EXPECT_EQ(ModeInactivityTimeout(kRequests), 0);
  ASSERT_TRUE(SetTerminalConfigInt("TIMEO3", 45));
  ASSERT_TRUE(SetTerminalConfigInt("TIMEO1", 20, 3));
  EXPECT_EQ(ModeInactivityTimeout(kRequests), 45 * kTicksPerSecond);
  EXPECT_EQ(ModeInactivityTimeout(kTableMap), 0);
}

}  // namespace
