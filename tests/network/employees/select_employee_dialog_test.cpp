/*
 * Checks whom the employee selection offers and how a choice is made: by button, card, login key
 * or typed code. The fixture makes terminal 2 the current one and adds three employees at two
 * levels, plus a deleted one. The tests then add the rows that narrow the list, such as sessions,
 * exclusions or refusals. An Operator runs the selection, whose return value lands in chosen; -1
 * stands for no choice.
 */
#include "network/employees/select_employee_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "network/employees/clock_state.h"
#include "network/employees/employees_with_access.h"
#include "screen/card_read.h"
#include "screen/grob.h"
#include "screen/input.h"
#include "shop/employee_identification.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using enum AccessOption;

class SelectEmployee : public testing::Test {
 protected:
  SelectEmployee() {
    POSTO = 2;
    AddEmployee(1, "Ana Lima", 1);
    AddEmployee(2, "Bruno", 2);
    AddEmployee(3, "Clara", 2);
    gtrlmemp.Insert({.code = 4, .internal_name = "Dora", .category = 2, .deleted = true});
    // Level 2 may not withdraw.
    gtrlaccs.Insert({.group_code = 2, .access_id = 507, .allow = 0});
  }

  // The level is stored as the category, which the group code of an access row refers to. Card
  // numbers follow the code, so employee 2 has card 7002.
  static void AddEmployee(int code, std::string internal_name, int level) {
    gtrlmemp.Insert({.code = code,
                     .internal_name = std::move(internal_name),
                     .card_number = 7000 + code,
                     .category = level});
  }

  TemporarySite site;
  int chosen = 0;
};

TEST_F(SelectEmployee, OnlyTheClockedInWaitersAreOfferedForRequests) {
  EXPECT_FALSE(IsEmployeeClockedIn(3));
  // A row in this table is not enough: employee 3 with numero 1 counts as clocked in, employee 2
  // with numero 0 does not.
  gtrlses.Insert({.codigo = 3, .numero = 1});
  gtrlses.Insert({.codigo = 2, .numero = 0});
  EXPECT_TRUE(IsEmployeeClockedIn(3));
  EXPECT_FALSE(IsEmployeeClockedIn(2));
  EXPECT_EQ(CountClockedInEmployeesWithOption(kRequests), 1);

  Operator waiter([&] { chosen = SelectEmployeeWithAccess(kRequests); });
  EXPECT_EQ(waiter.Title(), "Employees clocked-in");
  EXPECT_TRUE(waiter.Shows("Clara"));
  EXPECT_FALSE(waiter.Shows("Bruno"));
  waiter.Press("Clara");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 3);
}

TEST_F(SelectEmployee, ALevelWithoutTheOptionIsLeftOut) {
  // The exclusion names terminal 2, the current one, so Clara is left out here whatever her level
  // allows.
  gtrlexcl.Insert({.local_code = 2,
                   .ex_type = ExclusionKind::kTerminal,
                   .entity = 3,
                   .entity_type = ExcludedEntity::kEmployee});
  Operator waiter([&] { chosen = SelectEmployeeWithAccess(kWithdrawal, "Select supervisor"); });
  EXPECT_EQ(waiter.Title(), "Select supervisor");
  EXPECT_TRUE(waiter.Shows("Ana Lima"));
  EXPECT_FALSE(waiter.Shows("Bruno"));
  // A card of somebody who may not: nothing happens.
  waiter.Do([] { DeliverCardRead(";7002?", CardKind::kMagnetic); });
  EXPECT_FALSE(waiter.Finished());
  waiter.Do([] { DeliverCardRead(";7001?", CardKind::kMagnetic); });
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(EmployeeIdentityConfirmed);

  // The card set this flag; it is cleared so that the last check can show that a button press
  // leaves it alone.
  EmployeeIdentityConfirmed = false;
  Operator by_button([&] { chosen = SelectEmployeeWithAccess(std::nullopt); });
  EXPECT_EQ(by_button.Title(), "Employees");
  EXPECT_FALSE(by_button.Shows("Clara"));  // Excluded here.
  EXPECT_FALSE(by_button.Shows("Dora"));
  by_button.Press("Bruno");
  EXPECT_EQ(chosen, 2);
  EXPECT_FALSE(EmployeeIdentityConfirmed);
}

TEST_F(SelectEmployee, ALoginKeyChoosesItsEmployee) {
  // Key 59 stands for employee 2 and key 60 for employee 1. Level 2 may not withdraw, so key 59
  // must leave the selection open.
  gtrlttec.Insert({.mtec_post = 2, .mtec_codg = 59, .mtec_func = 2, .mtec_valo = 2});
  gtrlttec.Insert({.mtec_post = 2, .mtec_codg = 60, .mtec_func = 2, .mtec_valo = 1});
  Operator waiter([&] { chosen = SelectEmployeeWithAccess(kWithdrawal); });
  waiter.PressKey(59).PressKey(30, 'a');
  EXPECT_FALSE(waiter.Finished());
  waiter.PressKey(60);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 1);

  // A digit opens the entry of an employee's code.
  Operator typed([&] { chosen = SelectEmployeeWithAccess(kWithdrawal); });
  typed.Type("2").PressKey(key::kEnter);
  EXPECT_FALSE(typed.Finished());
  typed.Type("1").PressKey(key::kEnter);
  ASSERT_TRUE(typed.Finished());
  EXPECT_EQ(chosen, 1);

  Operator left([&] { chosen = SelectEmployeeWithAccess(kWithdrawal); });
  left.PressKey(key::kEscape);
  ASSERT_TRUE(left.Finished());
  EXPECT_EQ(chosen, -1);
}

TEST_F(SelectEmployee, NobodyWithTheOptionIsAnError) {
  // The fixture refuses level 2 already, so refusing level 1 as well leaves nobody.
  gtrlaccs.Insert({.group_code = 1, .access_id = 507, .allow = 0});
  Operator waiter([&] { chosen = SelectEmployeeWithAccess(kWithdrawal); });
  EXPECT_TRUE(waiter.Shows("There are no employees with access to this option"));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, -1);
}

TEST_F(SelectEmployee, ManyEmployeesArePagedInRowsOfFour) {
  for (int code = 10; code < 37; ++code) AddEmployee(code, "W" + std::to_string(code), 2);
  // 30 employees: two pages of 16 buttons.
  Operator waiter([&] { chosen = SelectEmployeeWithAccess(kRequests); });
  // With nobody clocked in, the requests list offers everyone. The first page holds codes 1 to 3
  // and 10 to 22, which makes 16; the second holds the other 14, 23 to 36.
  EXPECT_TRUE(waiter.Shows("W22"));
  EXPECT_FALSE(waiter.Shows("W23"));
  waiter.Press("Next");
  EXPECT_TRUE(waiter.Shows("W23"));
  EXPECT_TRUE(waiter.Shows("W36"));
  // Paging wraps round: Next on the last page shows the first, and Previous on the first goes back
  // to the last, where W30 is.
  waiter.Press("Next");
  EXPECT_TRUE(waiter.Shows("Ana Lima"));
  waiter.Press("Previous").Press("W30");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 30);
}

}  // namespace
