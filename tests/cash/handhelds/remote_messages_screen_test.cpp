/*
 * Drives the window that shows the hand-helds at work and their last order, and the screen opened
 * from it that assigns request codes to employees. ShowRemoteCommand keeps the last request in
 * global state and updates the window if it is open, so an order can arrive before or during its
 * display. Operator runs a screen and acts as its user; Do executes code while that screen is up.
 * Tests end by closing the window and checking that the screen function has returned.
 */
#include "cash/handhelds/remote_messages_screen.h"

#include "cash/handhelds/employee_request_codes_screen.h"

#include <gmock/gmock.h>

#include <vector>

#include "cash/clock_in.h"
#include "network/employees/request_codes.h"
#include "screen/widgets/text_box.h"
#include "service/handhelds/last_radio_request.h"
#include "support/handheld_employees.h"
#include "support/operator.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;

class Receiver : public HandheldEmployees {
 protected:
  Receiver() {
    AddCoffee(11);
    EXPECT_TRUE(gtrlses.Insert({.codigo = kEva, .comando = kHandheld, .caixa = 1, .numero = 1}));
  }
  // Replaces the remembered request with an empty one, as it would otherwise fill in the window of
  // the next test.
  ~Receiver() override { ShowRemoteCommand({}, {}); }

  // Each pair is a product's request code and a quantity. The count in the header is taken from
  // the list, so the two cannot disagree.
  static void Order(int letter, int table, const std::vector<RadioPair>& pairs) {
    ShowRemoteCommand({.letter = letter,
                       .handheld = kHandheld,
                       .pair_count = static_cast<int>(pairs.size()),
                       .table = table},
                      pairs);
  }
  // The cast to a reference throws std::bad_cast if the caption belongs to another kind of widget,
  // which fails the test instead of reading a wrong object.
  static std::string Field(const Operator& manager, std::string_view caption) {
    return dynamic_cast<const TextBox&>(*manager.Find(caption)).text();
  }
};

TEST_F(Receiver, TheWindowListsTheHandheldsAtWorkAndFillsInTheirLastOrder) {
  Operator manager([] { RemoteMessagesScreen(); });
  ASSERT_EQ(manager.Title(), "Receiver");
  EXPECT_THAT(manager.Rows("Active employees"), ElementsAre("R\tE\tName\tShift", "7\t5\tEva\t1"));
  EXPECT_THAT(manager.Rows("Last Message"), ElementsAre());

  manager.Do([] { Order('P', 12, {{11, 2}, {99, 1}}); });
  // Code 99 belongs to no product; its line stays, with dashes for the name.
  EXPECT_THAT(manager.Rows("Last Message"), ElementsAre("2 Coffee", "1 ----"));
  EXPECT_EQ(Field(manager, "Table"), "12");
  EXPECT_EQ(Field(manager, "Employee"), "Eva");

  // A subtotal is remembered but not shown; the order stays.
  manager.Do([] { Order('S', 4, {}); });
  EXPECT_EQ(LastShownRadioRequest()->header.letter, 'S');
  EXPECT_THAT(manager.Rows("Last Message"), ElementsAre("2 Coffee", "1 ----"));

  // A clock-in at a terminal joins the list as it happens.
  manager.Do([] { ASSERT_EQ(ClockInEmployee(kRui, 1, false, 0, 0, true), ClockInResult::kDone); });
  // Rui clocked in without a hand-held, so his row shows 0 in the first column.
  EXPECT_THAT(manager.Rows("Active employees"),
              ElementsAre("R\tE\tName\tShift", "0\t2\tRui\t1", "7\t5\tEva\t1"));
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
}

TEST_F(Receiver, AnOrderThatCameWhileTheWindowWasClosedIsShownWhenItOpensWith36Pairs) {
  std::vector<RadioPair> pairs(40, {11, 1});
  Order('P', 3, pairs);
  // The list is cut to 36 pairs when it is remembered, before any window exists, so 4 of the 40
  // are gone.
  EXPECT_EQ(LastShownRadioRequest()->pairs.size(), 36U);

  Operator manager([] { RemoteMessagesScreen(); });
  EXPECT_EQ(manager.Rows("Last Message").size(), 36U);
  EXPECT_EQ(Field(manager, "Table"), "3");
  // Without a remote network there are no text messages to offer.
  EXPECT_FALSE(manager.Shows("Remote Messages"));
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
}

TEST_F(Receiver, TheRequestCodesScreenStoresEverySlotAndAnEmptiedOneNamesNobody) {
  Operator manager([] { RemoteMessagesScreen(); });
  manager.Press("Set employee codes");
  ASSERT_EQ(manager.Title(), "Employee Request Codes");
  // The screen offers all 91 slots even though comempcode has no rows yet.
  ASSERT_EQ(manager.Rows("slot employee").size(), 91U) << manager.Sees();
  EXPECT_EQ(manager.Rows("slot employee")[4], "5\t(empty)");

  manager.Choose("Rui").Choose("3\t(empty)").PressCode(3);
  EXPECT_EQ(manager.Rows("slot employee")[2], "3\tRui");
  manager.Choose("5\t(empty)").PressCode(4).Press("OK");
  EXPECT_EQ(manager.Title(), "Receiver");
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());

  EXPECT_EQ(comempcode.size(), 91);
  EXPECT_EQ(comempcode.FindByKey(3)->employee, kRui);
  EXPECT_EQ(comempcode.FindByKey(5)->employee, 0);
  EXPECT_EQ(EmployeeFromRequestCode(903), kRui);
  // Before the screen was stored, 905 fell back to employee 5. Now slot 5 has a row holding 0, and
  // that row turns the fallback off.
  EXPECT_EQ(EmployeeFromRequestCode(905), 0);
}

TEST_F(Receiver, CancellingTheRequestCodesWritesNothing) {
  Operator manager([] { EmployeeRequestCodesScreen(); });
  manager.Choose("Rui").Choose("1\t(empty)").PressCode(3).Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  // The choice lived in the screen alone; OK is what writes the rows.
  EXPECT_EQ(comempcode.size(), 0);
}

}  // namespace
