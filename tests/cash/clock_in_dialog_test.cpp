/*
 * Exercises the windows for clocking in, clocking out and recording attendance. Each dialog runs
 * inside an Operator that chooses, types and presses, after which the tests read session rows,
 * purse balances and shared values. Clock-in writes the session that clock-out later ends, whereas
 * attendance is counted in a table of its own. Some tests insert session rows directly to start
 * from employees already clocked in.
 */
#include "cash/clock_in_dialog.h"

#include <gtest/gtest.h>

#include "cash/attendance_clock_dialog.h"
#include "network/employees/clock_in_record.h"
#include "network/employees/clock_state.h"
#include "shop/cashier_movements.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

class ClockInDialogs : public CashSite {
 protected:
  // Clocking in is refused on a closed cashier, so cashier 1 is opened before every test.
  ClockInDialogs() { Open(1, kAna); }
};

// The fund of 12 ends up both as the balance of Eva's purse and as a shared value, from which the
// window can offer it again. The inner block ends the first Operator before Rui's window is
// opened.
TEST_F(ClockInDialogs, TheWindowRemembersEachEmployeesPurse) {
  {
    Operator ana([] { ClockInDialog(kAna); });
    EXPECT_EQ(ana.Title(), "Clock-in");
    ana.Choose("Eva").Press("With Purse").Press("Handling Fund").Type("12").PressKey(key::kEnter);
    ana.Press("OK");
    ASSERT_TRUE(ana.Finished());
  }
  EXPECT_TRUE(IsEmployeeClockedIn(kEva));
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeePurse, kEva), 12.0);
  EXPECT_DOUBLE_EQ(GetSharedDouble("FME000005"), 12.0);
  EXPECT_EQ(GetSharedInt("CBE000005"), 1);

  // Clocked in, Eva is no longer offered; Rui, who may clock in only himself, sees himself.
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 502}));
  Operator rui([] { ClockInDialog(kRui); });
  EXPECT_FALSE(rui.Shows("Eva"));
  EXPECT_FALSE(rui.Shows("Ana"));
  EXPECT_TRUE(rui.Shows("Rui")) << rui.Sees();
  rui.Press("Cancel");
}

// OK does not clock Rui in yet: he is only noted as pending until the hand-held answers. Leaving
// the connection window must clear that note, or a hand-held connecting later could still find it.
TEST_F(ClockInDialogs, ARemoteClockInWaitsForTheHandheldAndIsDroppedWhenLeft) {
  Operator ana([] { ClockInDialog(kAna); });
  ana.Choose("Rui").Press("With Remote").Press("OK");
  EXPECT_EQ(ana.Title(), "Connection");
  EXPECT_EQ(PendingRemoteClockInState().employee, kRui);
  ana.PressKey(key::kEscape);
  ASSERT_TRUE(ana.Finished());
  EXPECT_EQ(PendingRemoteClockInState().employee, 0);
  EXPECT_FALSE(IsEmployeeClockedIn(kRui));
}

// OK is pressed for the window, for the question and for the final notice. Only after the last one
// does the dialog return, so done is read after Finished.
TEST_F(ClockInDialogs, TheClockOutAsksAndClocksOut) {
  ASSERT_TRUE(gtrlses.Insert({.codigo = kRui, .caixa = 1, .numero = 1}));
  bool done = false;
  Operator ana([&] { done = ClockOutDialog(kAna, false, CloseMode::kManual); });
  EXPECT_EQ(ana.Title(), "Clock-Out");
  ana.Press("OK");
  EXPECT_TRUE(ana.Shows("Are you sure you want to clock-out?")) << ana.Sees();
  ana.Press("OK");
  EXPECT_TRUE(ana.Shows("Employee has clocked-out")) << ana.Sees();
  ana.Press("OK");
  ASSERT_TRUE(ana.Finished());
  EXPECT_TRUE(done);
  EXPECT_FALSE(IsEmployeeClockedIn(kRui));
}

// Two commissions exist, yet the window shows neither while the shared default is 0. Clocking Rui
// out without picking one must leave that default at 0.
TEST_F(ClockInDialogs, TheClockOutOffersNoStandardCommissionUntilOneWasChosen) {
  ASSERT_TRUE(
      gtrltprm.Insert({.param_type = "CMFX", .code = "1", .description = "Bar", .param_value = 5}));
  ASSERT_TRUE(gtrltprm.Insert(
      {.param_type = "CMFX", .code = "2", .description = "Room", .param_value = 8}));
  ASSERT_TRUE(gtrlses.Insert({.codigo = kRui, .caixa = 1, .numero = 1}));
  ASSERT_TRUE(gtrlses.Insert({.codigo = kEva, .caixa = 1, .numero = 1}));
  {
    Operator ana([] { ClockOutDialog(kAna, false, CloseMode::kManual); });
    ana.Choose("Rui").Choose("Rui");
    // Nobody of Rui's category chose one: none is paid unless someone picks it.
    EXPECT_FALSE(ana.Shows("Bar")) << ana.Sees();
    EXPECT_FALSE(ana.Shows("Room"));
    ana.Press("OK").Press("OK").Press("OK");
    ASSERT_TRUE(ana.Finished());
  }
  EXPECT_EQ(GetSharedInt("CMFXDEF000002"), 0);
  // Sets the default by hand to 2, the code of Room, so Eva's window now comes up with that
  // commission.
  SetSharedInt("CMFXDEF000002", 2, Broadcast::kNo);
  Operator ana([] { ClockOutDialog(kAna, false, CloseMode::kManual); });
  ana.Choose("Eva").Choose("Eva");
  EXPECT_TRUE(ana.Shows("Room")) << ana.Sees();
  ana.Press("Cancel");
}

// Ana is clocked in too, so a window that started at anybody but the one asking would clock out
// the wrong person.
TEST_F(ClockInDialogs, TheClockOutOpensOnTheEmployeeWhoAsks) {
  ASSERT_TRUE(gtrlses.Insert({.codigo = kAna, .caixa = 1, .numero = 1}));
  ASSERT_TRUE(gtrlses.Insert({.codigo = kRui, .caixa = 1, .numero = 1}));
  Operator rui([] { ClockOutDialog(kRui, false, CloseMode::kManual); });
  EXPECT_TRUE(rui.Shows("Rui")) << rui.Sees();
  rui.Press("OK").Press("OK").Press("OK");
  ASSERT_TRUE(rui.Finished());
  EXPECT_FALSE(IsEmployeeClockedIn(kRui));
  EXPECT_TRUE(IsEmployeeClockedIn(kAna));
  // Without a window the same employee goes.
  ASSERT_TRUE(gtrlses.Insert({.codigo = kEva, .caixa = 1, .numero = 1}));
  // With true as the second argument the dialog acts on the given employee without a window, so it
  // can be called outside an Operator.
  EXPECT_TRUE(ClockOutDialog(kEva, true, CloseMode::kManual));
  EXPECT_FALSE(IsEmployeeClockedIn(kEva));
  EXPECT_TRUE(IsEmployeeClockedIn(kAna));
}

// In, out and in again give number 2, because only clock-ins are counted, but three session rows,
// because both directions are logged.
TEST_F(ClockInDialogs, TheAttendanceClockCountsTheDaysClockIns) {
  ASSERT_TRUE(RecordAttendance(kEva, true));
  ASSERT_TRUE(RecordAttendance(kEva, false));
  ASSERT_TRUE(RecordAttendance(kEva, true));
  EXPECT_EQ(gtrltclk.FindByKey(kEva)->number, 2);
  EXPECT_EQ(gtrltclk.FindByKey(kEva)->state, 1);
  EXPECT_EQ(session.RowsByFields(&SessionOperation::employee_code, kEva).size(), 3U);
  clock.SetNow({2026, 3, 15});
  ASSERT_TRUE(RecordAttendance(kEva, true));
  // On the next day the count starts over at 1, although the last record of the day before was a
  // clock-in.
  EXPECT_EQ(gtrltclk.FindByKey(kEva)->number, 1);

  // Eva's state is 1, so the dialog offers the opposite, a clock-out, and confirming it sets the
  // state to 0.
  Operator eva([] { ClockInOutDialog(kEva); });
  // Whoever may record anybody's attendance first chooses whose, starting at himself.
  EXPECT_EQ(eva.Title(), "Employees");
  eva.Press("OK");
  EXPECT_TRUE(eva.Shows("Do you want to clock out?")) << eva.Sees();
  eva.Press("OK");
  EXPECT_TRUE(eva.Shows("Clock out recorded.")) << eva.Sees();
  eva.Press("OK");
  EXPECT_EQ(gtrltclk.FindByKey(kEva)->state, 0);
}

}  // namespace
