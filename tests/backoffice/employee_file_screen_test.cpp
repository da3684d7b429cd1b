#include "backoffice/people/employee_file_screen.h"

#include <gtest/gtest.h>

#include "screen/card_read.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "shop/startup_defaults.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kRui = 1;
constexpr int kEva = 2;

class EmployeeFile : public SiteTest {
 protected:
  EmployeeFile() {
    SetConfigInt("EXPRT3", 1);
    for (const auto& [code, name] : {std::pair{"1", "Manager"}, {"2", "Waiter"}}) {
      EXPECT_TRUE(gtrltprm.Insert({.param_type = "NACS", .code = code, .description = name}));
    }
    // Waiters may not open the back office.
    EXPECT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 403, .allow = 0}));
    EXPECT_TRUE(gtrlmemp.Insert(
        {.code = kRui, .name = "Rui Costa", .internal_name = "Rui", .category = 1}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = kEva,
                                 .name = "Eva Lopes",
                                 .internal_name = "Eva",
                                 .card_number = 777,
                                 .category = 2}));
  }
};

TEST_F(EmployeeFile, ANewEmployeeGetsAPinAndARestrictedLevel) {
  Operator manager([] { EmployeeFileScreen(); });
  // The level, password and card come first; "Advanced" turns to the personal data and back.
  EXPECT_EQ(manager.Find("Address"), nullptr);
  manager.Press("Advanced");
  EXPECT_EQ(manager.Find("Password"), nullptr);
  ASSERT_NE(manager.Find("Address"), nullptr);
  manager.Press("Advanced").Press("New");
  EXPECT_EQ(manager.Title(), "New Employee");
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Short Name").Type("Ana").PressKey(key::kEnter);
  manager.Press("Code").Type("5").PressKey(key::kEnter);
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Employee File");
  manager.Press("Access Level").Choose("Waiter");
  manager.Press("Password").Type("1234").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const EmployeeRow ana = *gtrlmemp.FindByKey(5);
  EXPECT_EQ(ana.name, "Ana");  // The full name took the short one.
  EXPECT_EQ(ana.category, 2);
  EXPECT_EQ(DecodeEmployeePin(ana.passwfo), 1234);
  EXPECT_EQ(ana.table_group, "1:99999");
  EXPECT_EQ(ana.button_color, 255);
}

TEST_F(EmployeeFile, ATakenCodeKeepsOkDisabledAndCodeZeroTakesANewKey) {
  Operator manager([] { EmployeeFileScreen(); });
  manager.Press("New");
  manager.Press("Short Name").Type("Ana").PressKey(key::kEnter);
  manager.Press("Code").Type("2").PressKey(key::kEnter);
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Code").PressKey(key::kBackspace).Type("0").PressKey(key::kEnter);
  manager.Press("OK").Press("New");
  manager.Press("Short Name").Type("Rita").PressKey(key::kEnter).Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  int added = 0;
  for (const EmployeeRow& employee : gtrlmemp) {
    if (employee.code <= kEva) continue;
    ++added;
    // Never no level, which would be refused nothing: the level that is refused the most.
    EXPECT_EQ(employee.category, 2) << employee.internal_name;
  }
  EXPECT_EQ(added, 2);
}

TEST_F(EmployeeFile, ACardHeldByAnotherEmployeeIsRefusedWithTheHoldersName) {
  Operator manager([] { EmployeeFileScreen(); });
  manager.Choose("Rui");
  manager.Do([] { DeliverCardRead("777", CardKind::kMagnetic); }).Refresh();
  EXPECT_TRUE(manager.Shows("Card number in use. Employee: Eva"));
  manager.Press("OK");
  manager.Do([] { DeliverCardRead("888", CardKind::kMagnetic); }).Refresh();
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmemp.FindByKey(kRui)->card_number, 888);
}

TEST_F(EmployeeFile, TheLoggedInEmployeeKeepsAccessToTheFileAndCannotBeDeleted) {
  SetSessionEmployee(kRui, false);
  const DayNumber business_day = DateToDayNumber({2024, 3, 15});
  ASSERT_EQ(SetLogicDate(business_day), SetLogicDateResult::kSet);
  Operator manager([] { EmployeeFileScreen(); });
  manager.Choose("Rui").Press("Access Level").Choose("Waiter");
  EXPECT_TRUE(manager.Shows("The current employee must be able to access employee files."));
  manager.Press("OK").Press("Delete");
  EXPECT_TRUE(manager.Shows("Can not delete the current employee."));
  manager.Press("OK");
  // Another employee's level and deletion are accepted.
  manager.Choose("Eva").Press("Access Level").Choose("Manager").Press("Delete").Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmemp.FindByKey(kRui)->category, 1);
  EXPECT_FALSE(gtrlmemp.FindByKey(kRui)->deleted);
  EXPECT_EQ(gtrlmemp.FindByKey(kEva)->category, 1);
  EXPECT_TRUE(gtrlmemp.FindByKey(kEva)->deleted);
  EXPECT_EQ(gtrlmemp.FindByKey(kEva)->deleted_date, business_day);
}

TEST_F(EmployeeFile, AMaintenanceThatAllowsEverythingStillKeepsTheCurrentEmployeesAccess) {
  ASSERT_TRUE(SetConfigInt("MANUTC", 1, POSTO));
  ASSERT_TRUE(SetConfigInt("MNTTOT", 1));
  LoadStartupDefaults();
  ASSERT_TRUE(IsOptionAllowedForLevel(2, AccessOption::kEmployees));
  SetSessionEmployee(kRui, false);
  Operator manager([] { EmployeeFileScreen(); });
  manager.Choose("Rui").Press("Access Level").Choose("Waiter");
  EXPECT_TRUE(manager.Shows("The current employee must be able to access employee files."));
  manager.Press("OK").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmemp.FindByKey(kRui)->category, 1);
}

TEST_F(EmployeeFile, AnInvalidTableGroupKeepsTheOldSetButTheOtherFields) {
  Operator manager([] { EmployeeFileScreen(); });
  manager.Choose("Eva").Press("Advanced").Press("Phone").Type("555").PressKey(key::kEnter);
  manager.Press("Advanced").Press("Tables").Type("abc").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Invalid table group"));
  EXPECT_EQ(manager.Title(), "Format Error");
  manager.Press("OK").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmemp.FindByKey(kEva)->phone, "555");
  EXPECT_EQ(gtrlmemp.FindByKey(kEva)->table_group, "");
}

TEST_F(EmployeeFile, WithoutTheExportFlagOnlyCancelCloses) {
  SetConfigInt("EXPRT3", 0);
  Operator manager([] { EmployeeFileScreen(); });
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
}

}  // namespace
