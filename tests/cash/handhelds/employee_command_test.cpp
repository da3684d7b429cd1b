/*
 * Sends the employee sub-commands of a hand-held radio and checks both the answer and the state it
 * leaves in the tables. A test first sets configuration keys or inserts session rows to reach one
 * branch, then calls Command with pairs of a request code and a PIN, and afterwards reads gtrlses
 * directly or through its lookups. The pending remote clock-in is shared state that a command
 * clears, so it is set again before each command that needs it. Expected texts must match to the
 * space, because the first 16 characters form one part of the answer and the rest follows without
 * a separator.
 */
#include "cash/handhelds/employee_command.h"

#include <gmock/gmock.h>

#include <vector>

#include "cash/clock_in.h"
#include "network/employees/clock_in_record.h"
#include "network/employees/clock_state.h"
#include "network/employees/request_codes.h"
#include "shop/access_rights.h"
#include "shop/cashier_movements.h"
#include "support/handheld_employees.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

class EmployeeCommands : public HandheldEmployees {
 protected:
  // Covers the answers that carry kCommandError. A wrong PIN cannot use it, since that answer
  // carries kDone.
  static RadioAnswer Refusal(std::string text) {
    return {std::move(text), RadioResult::kCommandError};
  }
  // Writes the session row directly, without the PIN and setting checks of a clock-in, so a
  // hand-held can be made busy with no configuration. A failed ASSERT_TRUE returns from this
  // helper alone; the calling test goes on.
  static void BindToHandheld(int employee, int handheld) {
    ASSERT_TRUE(gtrlses.Insert({.codigo = employee, .comando = handheld, .caixa = 1, .numero = 1}));
  }
};

TEST_F(EmployeeCommands, AClockInWithSlotCode905AnswersTheShortNameAndBindsTheHandheld) {
  ASSERT_TRUE(SetConfigInt("ASESCM", 1));

  // No comempcode row exists for slot 5, so 905 stands for employee 905 - 900 = 5, who is Eva.
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}}),
            (RadioAnswer{"Clock-in for:   Eva", RadioResult::kDone}));

  const std::optional<ClockInRow> row = gtrlses.FindByKey(kEva);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->comando, kHandheld);
  EXPECT_EQ(row->numero, 1);
  EXPECT_EQ(row->caixa, 1);
  // The lookup from hand-held to employee has to agree with the row found by employee.
  EXPECT_EQ(EmployeeUsingHandheld(kHandheld), kEva);
}

TEST_F(EmployeeCommands, AClockInTakesTheCashierPurseAndFundOfTheSettings) {
  gtrlcaix.Insert({.codigo = 3, .dscr = "Terrace"});
  // The cashier needs to be open as well as present in gtrlcaix; a clock-in on a closed one is
  // refused.
  Open(3, kAna);
  ASSERT_TRUE(SetConfigInt("ASESCM", 1));
  // The last argument makes this Eva's own entry, which replaces the cashier 1 of the plain
  // clock-in with 3.
  ASSERT_TRUE(SetConfigInt("CXDEMP", 3, kEva));
  ASSERT_TRUE(SetConfigInt("GBOLSA", 1));
  // The fund is stored as text and arrives in the purse as the amount 15.0.
  ASSERT_TRUE(SetConfigText("GFMBOL", "15"));

  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}})->result, RadioResult::kDone);
  EXPECT_EQ(gtrlses.FindByKey(kEva)->caixa, 3);
  EXPECT_TRUE(gtrlses.FindByKey(kEva)->bolsa);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeePurse, kEva), 15.0);
}

// ASESCM stays unset throughout, yet only the first request gets the terminal text. The checks of
// the employee, the PIN and the busy hand-held therefore come before that of the setting, and
// changing their order would change these answers.
TEST_F(EmployeeCommands, AClockInIsRefusedWithTheHandheldsTexts) {
  // Without ASESCM a clock-in must be started at a terminal.
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}}),
            Refusal(" Must clock-in    at terminal."));
  EXPECT_FALSE(IsEmployeeClockedIn(kEva));

  // A wrong PIN is informational, so that no slip is printed for it.
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin + 1}}),
            (RadioAnswer{"    INVALID         PASSWORD", RadioResult::kDone}));
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{977, 0}}),
            Refusal("  Employee not     registered"));

  BindToHandheld(kRui, kHandheld);
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}}),
            Refusal("  This command     is in use."));

  // A clock-in prepared at a terminal on a cashier that has since been closed.
  gtrlcaix.Insert({.codigo = 3, .dscr = "Closed"});
  // A matching pending clock-in gets past the unset ASESCM, so the request reaches the check of
  // cashier 3, which has a row but was not opened.
  PendingRemoteClockInState() = {.employee = kEva, .cashier = 3};
  // Sent from hand-held 8, because kHandheld is still bound to Rui and would answer that it is in
  // use.
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}}, 8),
            Refusal("  Cashier 3 is       closed"));
  EXPECT_EQ(PendingRemoteClockInState().employee, 0);
}

TEST_F(EmployeeCommands, AClockInWhileTheTerminalWaitsForAnotherEmployeeIsRefusedAndEndsTheWait) {
  PendingRemoteClockInState() = {.employee = kRui, .cashier = 1};

  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}}),
            Refusal(" Expected other     employee"));
  EXPECT_EQ(PendingRemoteClockInState().employee, 0);
  EXPECT_FALSE(IsEmployeeClockedIn(kEva));
  EXPECT_FALSE(IsEmployeeClockedIn(kRui));
}

TEST_F(EmployeeCommands, AClockInRefusedForItsPinOrABusyHandheldAlsoEndsTheTerminalsWait) {
  PendingRemoteClockInState() = {.employee = kEva, .cashier = 1};
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin + 1}})->text,
            "    INVALID         PASSWORD");
  EXPECT_EQ(PendingRemoteClockInState().employee, 0);

  BindToHandheld(kRui, kHandheld);
  // Set a second time because the wrong PIN above has already cleared it.
  PendingRemoteClockInState() = {.employee = kEva, .cashier = 1};
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{905, kEvaPin}}),
            Refusal("  This command     is in use."));
  EXPECT_EQ(PendingRemoteClockInState().employee, 0);
  EXPECT_FALSE(IsEmployeeClockedIn(kEva));
}

TEST_F(EmployeeCommands, ARequestCodeNamesTheEmployeeOfItsSlotOrItsOwnNumber) {
  ASSERT_TRUE(comempcode.Insert({.slot = 1, .employee = kRui}));
  ASSERT_TRUE(comempcode.Insert({.slot = 3, .employee = 0}));
  // 901 follows its row to Rui and 903 follows its row to 0, nobody. 905 and 902 have no row and
  // fall back to 905 - 900 = 5 and 902 - 900 = 2. A row holding 0 is thus different from a missing
  // row.
  const struct { int code, employee; } cases[] = {{901, kRui}, {905, kEva}, {903, 0}, {902, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(EmployeeFromRequestCode(c.code), c.employee) << c.code;
  }
  // Slot 1 is Rui's: his PIN, not Ana's, opens the hand-held.
  ASSERT_TRUE(SetConfigInt("ASESCM", 1));
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{901, kRuiPin}}),
            (RadioAnswer{"Clock-in for:   Rui", RadioResult::kDone}));
  EXPECT_EQ(Command(EmployeeSubCommand::kClockIn, {{903, 0}}, 8),
            Refusal("  Employee not     registered"));
}

TEST_F(EmployeeCommands, AClockOutChecksTheSettingTheOwnerAndThePin) {
  EXPECT_EQ(Command(EmployeeSubCommand::kClockOut, {{905, kEvaPin}}),
            Refusal("  This command     is unused."));
  // Clocks Eva in by a direct call, which needs no ASESCM, so that the hand-held has an owner when
  // FSESCM is still unset.
  ASSERT_EQ(ClockInEmployee(kEva, 1, false, 0, kHandheld, true), ClockInResult::kDone);
  EXPECT_EQ(Command(EmployeeSubCommand::kClockOut, {{905, kEvaPin}}),
            Refusal(" Must clock-out   at terminal."));

  ASSERT_TRUE(SetConfigInt("FSESCM", 1));
  // The PIN is the right one for employee 2, so what refuses this request is that the hand-held
  // belongs to Eva.
  EXPECT_EQ(Command(EmployeeSubCommand::kClockOut, {{902, kRuiPin}}),
            Refusal("    Invalid         employee"));
  EXPECT_EQ(Command(EmployeeSubCommand::kClockOut, {{905, 0}})->text,
            "    INVALID         PASSWORD");
  EXPECT_TRUE(IsEmployeeClockedIn(kEva));

  EXPECT_EQ(Command(EmployeeSubCommand::kClockOut, {{905, kEvaPin}}),
            (RadioAnswer{"Clock-out to:   Eva", RadioResult::kDone}));
  EXPECT_FALSE(IsEmployeeClockedIn(kEva));
  EXPECT_EQ(EmployeeUsingHandheld(kHandheld), std::nullopt);
}

TEST_F(EmployeeCommands, AQueryNamesTheOwnerOrTellsTheTime) {
  // No employee check: the first pair may name nobody.
  EXPECT_EQ(Command(EmployeeSubCommand::kQuery, {{0, 0}}),
            (RadioAnswer{"Command released", RadioResult::kDone}));
  BindToHandheld(kEva, kHandheld);
  EXPECT_EQ(Command(EmployeeSubCommand::kQuery, {}),
            (RadioAnswer{"Command of empl.Eva", RadioResult::kDone}));
  // Employee 77 has a session but is not registered, so the owner is found and the name is not.
  BindToHandheld(77, 8);
  EXPECT_EQ(Command(EmployeeSubCommand::kQuery, {}, 8), Refusal("  Employee not     registered"));

  clock.SetNow({2026, 3, 14}, {9, 5, 0});
  // The time code wins over the owner: this hand-held is still bound to Eva, and the answer does
  // not name her.
  EXPECT_EQ(Command(EmployeeSubCommand::kQuery, {{kTimeQueryCode, 0}}),
            (RadioAnswer{"Hour: 09:05  SATDate: 14/03/2026", RadioResult::kDone}));
}

TEST_F(EmployeeCommands, ATakeOverBindsAClockedInEmployeeToAFreeHandheld) {
  EXPECT_EQ(Command(EmployeeSubCommand::kTakeOver, {{905, kEvaPin}}),
            Refusal("    You have      clocked-out."));
  // Eva is clocked in on hand-held 3, so the take-over below moves her session to kHandheld
  // instead of creating one.
  BindToHandheld(kEva, 3);
  EXPECT_EQ(Command(EmployeeSubCommand::kTakeOver, {{905, 1}})->text,
            "    INVALID         PASSWORD");

  // Success gives no answer; the changed row is the evidence.
  EXPECT_EQ(Command(EmployeeSubCommand::kTakeOver, {{905, kEvaPin}}), std::nullopt);
  EXPECT_EQ(gtrlses.FindByKey(kEva)->comando, kHandheld);
  // Rui is not clocked in either, but the busy hand-held is reported first.
  EXPECT_EQ(Command(EmployeeSubCommand::kTakeOver, {{902, kRuiPin}}),
            Refusal("  This command     is in use."));
}

TEST_F(EmployeeCommands, OtherSubCommandsAnswerOnlyForKnownEmployees) {
  EXPECT_EQ(Command(EmployeeSubCommand::kInitialise, {{0, 0}}),
            (RadioAnswer{"     Remote       inicialized.", RadioResult::kDone}));
  // The PIN 0 is not Eva's and still draws no refusal: here the employee has to exist, without
  // having to prove it.
  EXPECT_EQ(Command(static_cast<EmployeeSubCommand>(0), {{905, 0}}), std::nullopt);
  EXPECT_EQ(Command(static_cast<EmployeeSubCommand>(9), {{977, 0}}),
            Refusal("  Employee not     registered"));
  // Not an employee command at all.
  EXPECT_EQ(RunEmployeeCommand({.letter = 'P', .aux = 1}, {}), std::nullopt);
}

}  // namespace
