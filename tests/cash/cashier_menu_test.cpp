/*
 * Checks which commands of the cashier menu an employee may use and that its window starts other
 * windows and comes back. Ana may act for anybody and Rui only for himself, so the same command
 * can differ between them. Whether a command is allowed depends on access rights, on the
 * employee's clock-in and on the terminal.
 */
#include "cash/cashier_menu.h"

#include <gtest/gtest.h>

#include "cash/clock_in.h"
#include "core/settings.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/dictionary/people.h"

namespace {

using enum CashierMenuCommand;

class CashierMenu : public CashSite {
 protected:
  CashierMenu() {
    Open(1, kAna);
    // Rui may open and close only his own session.
    for (const int option : {502, 511}) gtrlaccs.Insert({.group_code = 2, .access_id = option});
  }
};

TEST_F(CashierMenu, TheSessionButtonsFollowTheEmployeesOwnClockIn) {
  EXPECT_TRUE(CashierMenuAllows(kRui, kOpenSession));
  EXPECT_FALSE(CashierMenuAllows(kRui, kCloseSession));
  // Clocking in swaps Rui's two buttons: opening is no longer allowed and closing now is.
  ASSERT_EQ(ClockInEmployee(kRui, 1, false, 0, 0, false), ClockInResult::kDone);
  EXPECT_FALSE(CashierMenuAllows(kRui, kOpenSession));
  EXPECT_TRUE(CashierMenuAllows(kRui, kCloseSession));
  // Whoever may clock anybody in or out is not bound to his own state.
  EXPECT_TRUE(CashierMenuAllows(kAna, kOpenSession));
  EXPECT_TRUE(CashierMenuAllows(kAna, kCloseSession));
}

TEST_F(CashierMenu, TheDayClosesOnlyOnTheServerAndTheClockNeedsSomebody) {
  EXPECT_TRUE(CashierMenuAllows(kAna, kCloseDay));
  // Employee 0 stands for nobody being identified.
  EXPECT_FALSE(CashierMenuAllows(0, kTimeClock));
  // Moves the test from the server to terminal 2. Only the close of the day is lost; closing a
  // cashier stays allowed.
  ApplyTerminalSettings(2);
  EXPECT_FALSE(CashierMenuAllows(kAna, kCloseDay));
  EXPECT_TRUE(CashierMenuAllows(kAna, kCloseCashier));
}

TEST_F(CashierMenu, TheWindowRunsItsWindowsUntilItIsLeft) {
  Operator ana([] { CashierOperationsMenu(kAna); });
  EXPECT_EQ(ana.Title(), "Cashier operations");
  ana.Press("Shopping");
  EXPECT_EQ(ana.Title(), "Purchases");
  ana.Press("Cancel");
  EXPECT_EQ(ana.Title(), "Cashier operations");
  ana.PressKey(key::kEscape);
  EXPECT_TRUE(ana.Finished());
  // Leaving the menu by Escape can leave an exit request behind, which would reach the windows of
  // later tests.
  ClearExitRequest();
}

TEST_F(CashierMenu, OtherReportsAndTheDirectButtonsOpenTheSavedReports) {
  site.Write("files/reports/till.rtm",
             "<report><properties><name>Till</name></properties><parameters/>"
             "<sub-reports/></report>");
  // The button on the menu carries the name of this saved configuration, not of the report. Both
  // files are written before the menu opens, so that it finds them.
  site.Write("files/reports/till.rtc",
             "<config><cfg><name>Quick till</name><data><direct_button>1</direct_button></data>"
             "</cfg></config>");
  Operator ana([] { CashierOperationsMenu(kAna); });
  ana.Press("...");
  EXPECT_EQ(ana.Title(), "Report List");
  EXPECT_TRUE(ana.Shows("Till"));
  ana.PressKey(key::kEscape);
  ASSERT_EQ(ana.Title(), "Cashier operations");
  ana.Press("Quick till");
  EXPECT_EQ(ana.Title(), "Report data");
  ana.Press("Cancel").PressKey(key::kEscape);
  EXPECT_TRUE(ana.Finished());
  ClearExitRequest();
}

}  // namespace
