// No password, PIN or key reaches the log, at any level of any class, on the paths that set or
// check one; nor is one shown outside its masked field.

#include <gtest/gtest.h>

#include "backoffice/people/access_control_screen.h"
#include "backoffice/people/employee_file_screen.h"
#include "backoffice/system/system_menu.h"
#include "core/log.h"
#include "core/settings.h"
#include "network/employees/password_dialog.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

// The secrets differ from one another, so a hit in the log tells which path leaked it. The digits
// of kPin appear again as the number 8264 in the PinMatches check, so the two change together.
constexpr std::string_view kPin = "8264";
constexpr std::string_view kWrongPin = "5093";
constexpr std::string_view kMaster = "7391";
constexpr std::string_view kBlock = "ZEBRAQUILT";
constexpr std::string_view kMaintenance = "QUOKKA";

// Collects everything logged from the start of the fixture, so one search at the end of the test
// covers every screen it opened. The rows inserted here give the screens two employee categories
// and one employee in each.
class Secrets : public SiteTest {
 protected:
  Secrets() {
    std::map<LogClass, int> everything;
    for (const auto& [log_class, name] : LogClassNames())
      everything[log_class] = kMostDetailedLogLevel;
    // The target is added before any key or row is written, so what the set-up itself logs is
    // searched too.
    AddLogTarget({.levels = everything, .write = [this](std::string_view line) {
                    // The stamp's milliseconds may spell a PIN by chance: what follows is searched.
                    const std::size_t stamp_end = line.find(" ms) ");
                    // The marker " ms) " is five characters long, so adding 5 starts the copy just
                    // after it. A line without the marker is kept whole.
                    log += stamp_end == std::string_view::npos ? line : line.substr(stamp_end + 5);
                  }});
    SetConfigInt("EXPRT3", 1);
    for (const auto& [code, name] : {std::pair{"1", "Manager"}, {"2", "Waiter"}}) {
      EXPECT_TRUE(gtrltprm.Insert({.param_type = "NACS", .code = code, .description = name}));
    }
    EXPECT_TRUE(gtrlmemp.Insert({.code = 1, .internal_name = "Rui", .category = 1}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = 2, .internal_name = "Eva", .category = 2}));
  }

  // Enter ends the entry, so the next caption can be pressed straight after the call.
  static void TypeInto(Operator& person, std::string_view caption, std::string_view text) {
    person.Press(caption).Type(text).PressKey(key::kEnter);
  }

  std::string log;
};

// Sets the three access passwords, then Eva's PIN, then types right and wrong ones where they are
// asked for. The order matters: the dialog and the terminal block check what the earlier blocks
// stored.
TEST_F(Secrets, NoneIsLoggedOrShownWhileTheyAreSetAndTyped) {
  {
    Operator manager([] { AccessControlScreen(); });
    TypeInto(manager, "Master Password", kMaster);
    TypeInto(manager, "Block Terminal", kBlock);
    TypeInto(manager, "Maintenance password", kMaintenance);
    manager.Press("OK");
    ASSERT_TRUE(manager.Finished());
  }
  {
    Operator manager([] { EmployeeFileScreen(); });
    manager.Choose("Eva");
    TypeInto(manager, "Password", kPin);
    manager.Press("OK");
    ASSERT_TRUE(manager.Finished());
  }
  // A wrong PIN, the right one and the master password take the dialog through different answers.
  // Escape is pressed only while the dialog is still open, at most twice, so the loop need not
  // know which entries close it.
  for (const std::string_view typed : {kWrongPin, kPin, kMaster}) {
    int result = 0;
    Operator waiter([&] { result = PasswordDialog(2); });
    waiter.Type(typed).PressKey(key::kEnter);
    if (!waiter.Finished()) waiter.PressKey(key::kEscape);
    if (!waiter.Finished()) waiter.PressKey(key::kEscape);
    ASSERT_TRUE(waiter.Finished());
  }
  // Shows that the PIN typed in the employee file really was stored. Without this the log could be
  // free of it merely because nothing had been set.
  EXPECT_TRUE(PinMatches(2, 8264));
  {
    Operator technician([] { SystemMenu(); });
    technician.Press("Block Terminal").Press("OK");
    ASSERT_EQ(technician.Title(), "Blocked Terminal");
    // A wrong entry that is the beginning of the right one. The terminal must still take the full
    // word afterwards, which the title "System" confirms.
    TypeInto(technician, "Password", "ZEBRA");
    TypeInto(technician, "Password", kBlock);
    ASSERT_EQ(technician.Title(), "System");
    technician.Press("Begin");
    ASSERT_EQ(technician.Title(), "Password");
    TypeInto(technician, "Password", "000000");
    // Every screen shown so far, and the access control opened again, keep the secrets masked.
    for (const std::string_view secret : {kPin, kMaster, kBlock, kMaintenance}) {
      EXPECT_FALSE(technician.Shows(secret)) << secret;
    }
    while (!technician.Finished()) technician.PressKey(key::kEscape);
  }
  {
    Operator manager([] { AccessControlScreen(); });
    // Reopened after the passwords were stored, the screen loads them from the site, so this
    // checks the masking of loaded values and not just of typed ones.
    for (const std::string_view secret : {kMaster, kBlock, kMaintenance}) {
      EXPECT_FALSE(manager.Shows(secret)) << secret;
    }
    manager.Press("Cancel");
  }

  // The target took the most detailed lines.
  EXPECT_NE(log.find("DEBUG 10"), std::string::npos);
  // ZEBRA is the start of kBlock, so searching for it catches the wrong attempt and also a block
  // password that was logged cut short.
  for (const std::string_view secret :
       {kPin, kWrongPin, kMaster, kBlock, std::string_view("ZEBRA"), kMaintenance}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " is in the log:\n" << log;
  }
}

}  // namespace
