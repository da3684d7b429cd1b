/*
 * Drives the PIN dialogs as an operator would, and checks both the number they return and the PIN
 * that is stored afterwards. Each test starts from employee 4 with PIN 1234. An Operator runs the
 * dialog from a lambda that leaves the return value in the fixture's result, and PinMatches then
 * tells which PIN holds.
 */
#include "network/employees/password_dialog.h"

#include <gtest/gtest.h>

#include "screen/grob.h"
#include "shop/access_rights.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/people.h"

namespace {

class Password : public testing::Test {
 protected:
  // The site member is built before this body runs, so the employee is inserted once the temporary
  // site exists.
  Password() { gtrlmemp.Insert({.code = 4, .name = "Gil", .passwfo = EncodeEmployeePin(1234)}); }

  static void Fill(Operator& person, std::string_view caption, std::string_view pin) {
    person.Press(caption).Type(pin).PressKey(key::kEnter);
  }

  TemporarySite site;
  int result = 0;
};

TEST_F(Password, TheEntryOpensAtOnceAndLeavingGivesMinusOne) {
  Operator waiter([&] { result = PasswordDialog(4); });
  waiter.Type("1234").PressKey(key::kEnter);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, 1234);
  EXPECT_TRUE(PinMatches(4, 1234));
  EXPECT_FALSE(PinMatches(4, 4321));
  EXPECT_FALSE(PinMatches(5, 1234));

  Operator left([&] { result = PasswordDialog(0); });
  left.PressKey(key::kEscape);
  EXPECT_EQ(left.Title(), "Password");
  left.PressKey(key::kEscape);
  ASSERT_TRUE(left.Finished());
  EXPECT_EQ(result, -1);
}

TEST_F(Password, TheKeyButtonChangesThePin) {
  Operator waiter([&] { result = PasswordDialog(4); });
  waiter.PressKey(key::kEscape);  // The number pad that the field opens at once.
  waiter.Press("");
  EXPECT_EQ(waiter.Title(), "Change password");
  Fill(waiter, "Old", "1234");
  Fill(waiter, "New", "5678");
  Fill(waiter, "New (repeat)", "5678");
  waiter.Press("OK");
  EXPECT_TRUE(waiter.Shows("Password successfuly updated."));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  // The new PIN comes back, not the old one, so a caller that checks the result against the stored
  // PIN still succeeds.
  EXPECT_EQ(result, 5678);
  EXPECT_TRUE(PinMatches(4, 5678));
}

TEST_F(Password, AChangeThatFailsLeavesThePin) {
  const struct {
    const char* old_pin;
    const char* new_pin;
    const char* repeated;
    int result;
  } cases[] = {{"1111", "5678", "5678", 1111},  // The caller's check then fails.
               {"1234", "1234", "1234", 1234},
               {"1234", "5678", "5679", -1}};
  // A new PIN equal to the old gives back 1234, while a repeat that differs in one digit gives -1.
  for (const auto& c : cases) {
    Operator waiter([&] { result = ChangePasswordDialog(4); });
    Fill(waiter, "Old", c.old_pin);
    Fill(waiter, "New", c.new_pin);
    Fill(waiter, "New (repeat)", c.repeated);
    waiter.Press("OK");
    ASSERT_TRUE(waiter.Finished());
    EXPECT_EQ(result, c.result) << c.old_pin << " " << c.new_pin << " " << c.repeated;
    EXPECT_TRUE(PinMatches(4, 1234));
  }
  Operator cancelled([&] { result = ChangePasswordDialog(4); });
  cancelled.Press("Cancel");
  EXPECT_EQ(result, -1);
  // No employee has code 99 and no Operator is at work, so the call must return without waiting
  // for a key.
  EXPECT_EQ(ChangePasswordDialog(99), -1);
}

}  // namespace
