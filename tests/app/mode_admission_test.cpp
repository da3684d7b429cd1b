/*
 * Checks who is let into a mode, and what the login says otherwise, on a starter site built by the
 * real script. The fixture moves into that site and opens its tables; each test then changes
 * options or rows, before the loop starts or inside the operator's Do while it runs. The cases
 * cover access levels, terminal exclusions, clock-in, PIN, card, a mode that asks nobody and a
 * login key. The current employee and the inactivity timeout are globals that the tests read to
 * confirm a login or its end.
 */
#include "app/mode_admission.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_mode_loop.h"
#include "core/clock.h"
#include "core/settings.h"
#include "network/employees/password_dialog.h"
#include "screen/card_read.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "shop/startup_defaults.h"
#include "shop/terminal_keys.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/open_tables.h"

namespace {

// A site as scripts/new-site makes it, as the working folder of terminal 1.
class StarterSite : public testing::Test {
 protected:
  StarterSite() : previous_folder_(std::filesystem::current_path()) {
    const std::string site = (folder_.path() / "site").string();
    const std::string command = SourceFolder() + "/scripts/new-site " + site + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The move comes before the tables are opened, because OpenDictionaryTables is given no path.
    std::filesystem::current_path(site);
    POSTO = 1;
    EXPECT_TRUE(OpenDictionaryTables());
    WatchStartupDefaults();
  }
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time folder_ goes.
  ~StarterSite() override { std::filesystem::current_path(previous_folder_); }

  static void EndProgram(Operator& person) {
    person.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
    EXPECT_TRUE(person.Finished());
  }

  TemporaryFolder folder_;
  std::filesystem::path previous_folder_;
};

TEST_F(StarterSite, TypingOneLogsTheManagerInAndAWaiterMayNotOpenTheFiles) {
  // The codes below rest on this: 1 to 3 are taken, so 9 is unknown.
  ASSERT_EQ(gtrlmemp.size(), 3);
  EXPECT_TRUE(PinMatches(1, 0));  // As the README says.
  EXPECT_EQ(GetLogicDate(), GetNowSplit().day);
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("1").Press("Enter");
  // The table map is the mode that the manager asked for.
  EXPECT_EQ(waiter.Title(), "Tables") << waiter.Sees();
  waiter.Do([] { EXPECT_EQ(CurrentEmployee(), 1); });
  waiter.PressKey(key::kEscape);
  // Escape from the table map also logs the employee out.
  EXPECT_EQ(CurrentEmployee(), kNoEmployee);

  waiter.Press("Files").Press("2").Press("Enter");
  EXPECT_EQ(waiter.Title(), "Access Error");
  EXPECT_TRUE(waiter.Shows("Files: not allowed for the access level Waiter.")) << waiter.Sees();
  waiter.Press("OK");
  // A refusal keeps the chosen mode, so the next code typed is again for Files.
  EXPECT_TRUE(waiter.Shows("Files: type your code or pass your card"));

  waiter.Press("9").Press("Enter");
  EXPECT_TRUE(waiter.Shows("Unknown employee"));
  waiter.Press("OK");
  // Kept off this terminal, the manager is not known here, and no PIN is asked.
  waiter.Do([] {
    // The row ties employee 1 to local_code 1, the number that the fixture gave this terminal in
    // POSTO.
    gtrlexcl.Insert({.local_code = 1,
                     .ex_type = ExclusionKind::kTerminal,
                     .entity = 1,
                     .entity_type = ExcludedEntity::kEmployee});
    // With 7 a mode asks for the PIN, as OPC1 does in the PIN test below. Getting "Unknown
    // employee" instead of the password window shows that the exclusion is looked at first.
    ASSERT_TRUE(SetTerminalConfigInt("OPC4", 7));
  });
  waiter.Press("1").Press("Enter");
  EXPECT_TRUE(waiter.Shows("Unknown employee"));
  waiter.Press("OK");
  EndProgram(waiter);
}

TEST_F(StarterSite, RequestsAreForTheClockedInOnly) {
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("Requests").Press("2").Press("Enter");
  EXPECT_TRUE(waiter.Shows("Must clock-in to make requests."));
  waiter.Press("OK");
  // This row is what counts as being clocked in. It is added while the loop waits at the login, so
  // the same code, refused a moment ago, now passes without a restart.
  waiter.Do([] { gtrlses.Insert({.codigo = 2, .numero = 1}); });
  waiter.Press("2").Press("Enter");
  // Admitted: the requests mode goes on to choosing a table.
  EXPECT_FALSE(waiter.Shows("Must clock-in to make requests."));
  EndProgram(waiter);
}

TEST_F(StarterSite, AModeMayAskThePinUnlessACardWasRead) {
  ASSERT_TRUE(SetTerminalConfigInt("OPC1", 7));
  ASSERT_TRUE(SetTerminalConfigInt("TIMEO1", 30));
  // A copy of the row: the card number reaches the table only through Update.
  EmployeeRow manager = *gtrlmemp.FindByKey(1);
  manager.card_number = 8801;
  ASSERT_TRUE(gtrlmemp.Update(manager));
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("1").Press("Enter");
  EXPECT_EQ(waiter.Title(), "Password");
  // The manager's PIN is 0, so 1 is a wrong one.
  waiter.Type("1").PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Shows("Invalid password"));
  waiter.Press("OK");
  // After a wrong PIN the login starts over, and the code has to be typed again before the PIN.
  waiter.Press("1").Press("Enter").Type("0").PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.PressKey(key::kEscape);
  // Giving up at the PIN leads back to the login, not into the tables.
  waiter.Press("1").Press("Enter").PressKey(key::kEscape).PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card"));

  // The card stands in for both code and PIN: the mode opens directly, and the employee's identity
  // counts as confirmed although OPC1 still asks for a PIN.
  waiter.Do([] { DeliverCardRead(";8801?", CardKind::kMagnetic); });
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Do([] {
    EXPECT_EQ(CurrentEmployee(), 1);
    EXPECT_TRUE(EmployeeIdentityConfirmed);
    EXPECT_EQ(InactivityTimeout, 30 * kTicksPerSecond);
  });
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(InactivityTimeout, 0);
  EndProgram(waiter);
}

TEST_F(StarterSite, AModeThatAsksNobodyOpensAtOnce) {
  ASSERT_TRUE(SetTerminalConfigInt("OPC1", 1));
  Operator waiter([] { MainModeLoop(); });
  // Nobody may see the tables of nobody: the table map says so and goes back to the login, where
  // the toolbar's button opens it at once again, and a login opens it for the employee.
  for (int time = 0; time < 2; ++time) {
    EXPECT_TRUE(waiter.Shows("Unknown employee")) << waiter.Sees();
    waiter.Do([] { EXPECT_EQ(CurrentEmployee(), kNoEmployee); });
    waiter.Press("OK");
    EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card")) << waiter.Sees();
    if (time == 0) waiter.Press("Tables");
  }
  waiter.Type("1").PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Do([] { EXPECT_EQ(CurrentEmployee(), 1); });
  EndProgram(waiter);
}

TEST_F(StarterSite, ALoginKeyAndAConfirmedLevel) {
  // The starter site binds F2 to choosing a table; here it logs employee 3 in.
  gtrlttec.InsertOrUpdate({.mtec_post = 1, .mtec_codg = 60, .mtec_func = 2, .mtec_valo = 3});
  // A conditioned right neither admits nor refuses outright: the login stops at a confirmation
  // window.
  gtrlaccs.Insert({.group_code = 2, .access_id = 1, .allow = kConditionedAccess});
  Operator waiter([] { MainModeLoop(); });
  // The same number as mtec_codg in the row above, which makes this key the login of employee 3.
  waiter.PressKey(60);
  EXPECT_EQ(waiter.Title(), "Confirmation");
  EXPECT_TRUE(waiter.Shows("access level is Manager"));
  // Leaving the confirmation unanswered counts as a no, and the login is back.
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card"));
  EndProgram(waiter);
}

}  // namespace
