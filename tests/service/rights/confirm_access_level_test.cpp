#include "service/rights/confirm_access_level_dialog.h"

#include <gtest/gtest.h>

#include "screen/card_read.h"
#include "shop/access_rights.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

class ConfirmAccess : public testing::Test {
 protected:
  ConfirmAccess() {
    gtrltprm.Insert({.param_type = "NACS", .code = "1", .description = "Manager"});
    gtrltprm.Insert({.param_type = "NACS", .code = "2", .description = "Waiter"});
    gtrlmemp.Insert(
        {.code = 1, .card_number = 5001, .category = 1, .passwfo = EncodeEmployeePin(4321)});
    gtrlmemp.Insert(
        {.code = 2, .card_number = 5002, .category = 2, .passwfo = EncodeEmployeePin(1111)});
    gtrlaccs.Insert({.group_code = 2, .access_id = 1, .allow = kConditionedAccess});
  }

  static void Type(Operator& person, std::string_view pin) {
    person.Press("Password").Type(pin).PressKey(key::kEnter);
  }

  TemporarySite site;
  bool confirmed = false;
};

TEST_F(ConfirmAccess, ALevelWithoutASuperiorNeedsNoConfirmation) {
  EXPECT_TRUE(ConfirmAccessLevel(1));
  gtrlaccs.Insert({.group_code = 3, .access_id = 0, .allow = kConditionedAccess});
  gtrlaccs.Insert({.group_code = 4, .access_id = 9, .allow = kConditionedAccess});
  EXPECT_TRUE(ConfirmAccessLevel(3));
  EXPECT_TRUE(ConfirmAccessLevel(4));
}

TEST_F(ConfirmAccess, TheSuperiorsPinOrCardConfirms) {
  Operator waiter([&] { confirmed = ConfirmAccessLevel(2); });
  EXPECT_EQ(waiter.Title(), "Confirmation");
  EXPECT_TRUE(waiter.Shows("access level is Manager"));
  Type(waiter, "4321");
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_TRUE(confirmed);

  Operator again([&] { confirmed = ConfirmAccessLevel(2); });
  Type(again, "1111");
  again.Press("OK");
  ASSERT_TRUE(again.Finished());
  EXPECT_FALSE(confirmed);

  Operator by_card([&] { confirmed = ConfirmAccessLevel(2); });
  by_card.Do([] { DeliverCardRead(";5002?", CardKind::kMagnetic); });
  EXPECT_FALSE(by_card.Finished());
  by_card.Do([] { DeliverCardRead(";5001?", CardKind::kMagnetic); });
  ASSERT_TRUE(by_card.Finished());
  EXPECT_TRUE(confirmed);

  Operator left([&] { confirmed = ConfirmAccessLevel(2); });
  left.PressKey(key::kEscape);
  ASSERT_TRUE(left.Finished());
  EXPECT_FALSE(confirmed);
}

}  // namespace
