#include "backoffice/people/access_control_screen.h"

#include <gtest/gtest.h>

#include "network/employees/password_dialog.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/stored_password.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

class AccessControl : public SiteTest {
 protected:
  AccessControl() {
    for (const auto& [code, name] : {std::pair{"1", "Manager"}, {"2", "Waiter"}}) {
      EXPECT_TRUE(gtrltprm.Insert({.param_type = "NACS", .code = code, .description = name}));
    }
    EXPECT_TRUE(gtrlmemp.Insert({.code = 5, .internal_name = "Ana", .category = 2}));
  }
  static std::optional<ConfigKeyRow> Key(std::string_view key) {
    return gtrlsc01.FindByKey(kWholeSite, std::string(key));
  }
};

TEST_F(AccessControl, UnmarkingAnOptionRefusesItToTheLevelAndConditionsItsLogins) {
  Operator manager([] { AccessControlScreen(); });
  manager.Press("Access Level").Choose("Waiter");
  manager.Choose("Files").PressKey(key::kSpace, ' ');
  manager.Press("Conditioned Access").Press("Superior").Choose("Manager");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(AccessLevelOptionAllowed(2, AccessOption::kFiles));
  EXPECT_TRUE(AccessLevelOptionAllowed(2, AccessOption::kEmployees));
  // A level that never had rows keeps the default of each option.
  EXPECT_EQ(gtrlaccs.FindByKey(2, 530).value_or(AccessRightRow{}).allow, 0);
  EXPECT_EQ(gtrlaccs.FindByKey(2, 1).value_or(AccessRightRow{}).allow, kConditionedAccess);
  EXPECT_EQ(gtrlaccs.FindByKey(1, 400).value_or(AccessRightRow{}).allow, 1);
}

TEST_F(AccessControl, PasswordsAreStoredHashedAndTheMasterOneOpensAnyLogin) {
  Operator manager([] { AccessControlScreen(); });
  manager.Press("Master Password").Type("4321").PressKey(key::kEnter);
  manager.Press("Block Terminal").Type("shut it").PressKey(key::kEnter);
  manager.Press("Maintenance password").Type("abc").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(Key("PASSBD")->valor, kHashedStoredPassword);
  EXPECT_EQ(Key("PASSBD")->dscr.find("4321"), std::string::npos);
  EXPECT_EQ(Key("PASSBD")->dscr.size(), 20u);
  EXPECT_TRUE(StoredPasswordMatches("PASSBP", "shut it"));
  EXPECT_FALSE(StoredPasswordMatches("PASSBP", "shut"));
  EXPECT_EQ(GetConfigText("PASSBM"), "ABC");
  EXPECT_TRUE(PinMatches(5, 4321));
  EXPECT_FALSE(PinMatches(5, 1234));
}

TEST_F(AccessControl, AClearPasswordStillMatchesAndIsHashedAtTheNextOk) {
  SetConfigText("PASSBD", "77");
  EXPECT_TRUE(StoredPasswordMatches("PASSBD", "77"));
  Operator manager([] { AccessControlScreen(); });
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(Key("PASSBD")->valor, kHashedStoredPassword);
  EXPECT_TRUE(StoredPasswordMatches("PASSBD", "77"));
  EXPECT_FALSE(StoredPasswordMatches("PASSBP", ""));  // No password matches nothing.
}

TEST_F(AccessControl, AMaintenancePasswordWithADigitWarnsAndKeepsTheScreenOpen) {
  SetConfigText("PASSBM", "OLD");
  Operator manager([] { AccessControlScreen(); });
  manager.Press("Maintenance password").Type("ab1").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Password should contain letters from 'A' to 'Z' only."));
  manager.Press("OK").Press("OK");
  EXPECT_TRUE(manager.Shows("Password should contain letters from 'A' to 'Z' only."));
  manager.Press("OK");
  EXPECT_FALSE(manager.Finished());
  EXPECT_EQ(GetConfigText("PASSBM"), "OLD");
  manager.Press("Maintenance password").PressKey(key::kBackspace).PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetConfigText("PASSBM"), "AB");
}

}  // namespace
