#include "shop/access_rights.h"

#include <gtest/gtest.h>

#include <set>

#include "core/settings.h"
#include "shop/startup_defaults.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using enum AccessOption;

class AccessRights : public testing::Test {
 protected:
  AccessRights() {
    POSTO = 3;
    gtrlmemp.Insert({.code = 12, .name = "Ana", .category = 2});
    gtrlmemp.Insert({.code = 13, .name = "Rui", .category = 5});
  }

  TemporarySite site;
};

TEST_F(AccessRights, ALevelWithoutRowsMayDoAllButCreateCreditNotes) {
  for (const AccessOptionEntry& entry : AccessOptionTable()) {
    EXPECT_EQ(IsOptionAllowedForLevel(2, entry.option), entry.option != kCreateCreditNotes)
        << static_cast<int>(entry.option);
  }
  gtrlaccs.Insert({.group_code = 2, .access_id = 312, .allow = 0});
  gtrlaccs.Insert({.group_code = 2, .access_id = 530, .allow = 1});
  EXPECT_FALSE(IsOptionAllowedForLevel(2, kDeleteRequests));
  EXPECT_TRUE(IsOptionAllowedForLevel(2, kCreateCreditNotes));
  EXPECT_FALSE(IsOptionAllowedForEmployee(12, kDeleteRequests));
  EXPECT_TRUE(IsOptionAllowedForEmployee(13, kDeleteRequests));
  EXPECT_FALSE(IsOptionAllowedForEmployee(99, kMakeRequests));
}

TEST_F(AccessRights, AnOpenMaintenanceWithMnttotAllowsEverything) {
  gtrlaccs.Insert({.group_code = 2, .access_id = 312, .allow = 0});
  ASSERT_TRUE(SetConfigInt("MANUTC", 1, POSTO));
  LoadStartupDefaults();
  // Without MNTTOT the maintenance changes nothing.
  EXPECT_FALSE(IsOptionAllowedForLevel(2, kDeleteRequests));
  ASSERT_TRUE(SetConfigInt("MNTTOT", 1));
  EXPECT_TRUE(IsOptionAllowedForLevel(2, kDeleteRequests));
  EXPECT_TRUE(IsOptionAllowedForEmployee(12, kDeleteRequests));
  EXPECT_TRUE(IsOptionAllowedForEmployee(99, kCreateCreditNotes));
  EXPECT_FALSE(AccessLevelOptionAllowed(2, kDeleteRequests));
  ASSERT_TRUE(SetConfigInt("MANUTC", 0, POSTO));
  LoadStartupDefaults();
  EXPECT_FALSE(IsOptionAllowedForLevel(2, kDeleteRequests));
}

TEST_F(AccessRights, NobodyMayUseTheModesThatTheTerminalOffers) {
  // No OPC key: every mode is offered.
  EXPECT_TRUE(IsOptionAllowedForEmployee(0, kRequests));
  ASSERT_TRUE(SetConfigInt("OPC3", 6, POSTO));
  ASSERT_TRUE(SetConfigInt("OPC4", 1, 4));
  EXPECT_FALSE(IsOptionAllowedForEmployee(0, kRequests));
  EXPECT_TRUE(IsOptionAllowedForEmployee(0, kFiles));
  EXPECT_FALSE(IsOptionAllowedForEmployee(0, kOtherEmployeesTables));
  gtrltpos.Insert({.mpos_codg = 3, .mpos_tipo = TerminalRole::kDevicesOnly});
  EXPECT_FALSE(IsOptionAllowedForEmployee(0, kFiles));
}

TEST_F(AccessRights, AnExclusionHoldsOnItsOwnTerminal) {
  gtrlexcl.Insert({.local_code = 3,
                   .ex_type = ExclusionKind::kTerminal,
                   .entity = 12,
                   .entity_type = ExcludedEntity::kEmployee});
  gtrlexcl.Insert({.local_code = 4,
                   .ex_type = ExclusionKind::kArea,
                   .entity = 12,
                   .entity_type = ExcludedEntity::kEmployee});
  EXPECT_FALSE(HasNoExclusionRow(12, 3));
  EXPECT_TRUE(HasNoExclusionRow(12, 4));
  EXPECT_TRUE(HasNoExclusionRow(13, 3));
}

TEST(EmployeePin, IsScrambledAndComesBackWhole) {
  std::set<int> stored;
  int unchanged = 0;
  for (int pin = 0; pin <= 9999; ++pin) {
    const int encoded = EncodeEmployeePin(pin);
    ASSERT_GE(encoded, 0);
    ASSERT_LE(encoded, 9999);
    ASSERT_EQ(DecodeEmployeePin(encoded), pin);
    stored.insert(encoded);
    unchanged += encoded == pin ? 1 : 0;
  }
  EXPECT_EQ(stored.size(), 10000u);
  EXPECT_LT(unchanged, 10);
  // Fixed for good: the PINs of every site are stored this way.
  EXPECT_EQ(EncodeEmployeePin(1234), 359);
}

}  // namespace
