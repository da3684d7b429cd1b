/*
 * Walks through the windows that move the business date and checks which dates they offer, refuse
 * or return. The fixture sets the business date to Saturday 9 March 2024 and each test places the
 * clock around it, since most rules compare the two. The dialogs only return a choice; storing it
 * is a separate call to SetLogicDate. A cancelled or refused dialog returns nullopt.
 */
#include "cash/cashier_date_dialog.h"

#include <gtest/gtest.h>

#include "screen/grob.h"
#include "shop/business_day.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

DayNumber Day(int year, int month, int day) { return DateToDayNumber({year, month, day}); }

class CashierDate : public testing::Test {
 protected:
  CashierDate() {
    EXPECT_TRUE(gtrldata.Open());
    // The starting point for the dates below: the next day is Sunday the 10th and the next working
    // day Monday the 11th.
    gtrldata.Insert({.data = Day(2024, 3, 9)});
    EXPECT_TRUE(gtrldata.Save());
    fdocheader.Insert({});
  }

  TemporarySite site;
  TestClock clock;
  std::optional<DayNumber> chosen;
};

TEST_F(CashierDate, TheDayCloseOffersTheNextDayAndTheNextWorkingDay) {
  // With this at 1 the second choice passes over Sunday and offers Monday. The next test leaves it
  // unset and finds no separate day-off button.
  ASSERT_TRUE(SetConfigInt("GDIAFG", 1));
  Operator manager([&] {
    chosen = CashierDateUpdateDialog();
    if (chosen) {
      // Stores the date inside the operator's run, so the file checked at the end already holds
      // the new day.
      EXPECT_EQ(SetLogicDate(*chosen), SetLogicDateResult::kSet);
    }
  });
  EXPECT_EQ(manager.Title(), "Cashier Date Actualization");
  EXPECT_TRUE(manager.Shows("Next Day: Sunday 10/03/2024")) << manager.Sees();
  manager.Press("Day-off: Monday 11/03/2024");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(chosen, Day(2024, 3, 11));
  EXPECT_EQ(site.Read("files/data/gtrldata.000"), "11/03/2024\r\n");
}

TEST_F(CashierDate, TheDayOffChoiceHidesWhenItIsTheNextDay) {
  Operator manager([&] { chosen = CashierDateUpdateDialog(); });
  EXPECT_EQ(manager.Find("Day-off: Sunday 10/03/2024"), nullptr);
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Confirmation");
  // Cancelling the confirmation goes back to the date window; only OK on it leaves without a date.
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Cashier Date Actualization");
  manager.Press("Cancel").Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(CashierDate, TheDayCloseStopsWhenTheClockIsBehindOrACashierIsOpen) {
  // One day behind the business date of the 9th, which is enough to stop the close.
  clock.SetNow({2024, 3, 8});
  Operator manager([&] { chosen = CashierDateUpdateDialog(); });
  EXPECT_TRUE(manager.Shows("08/03/2024")) << manager.Sees();
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(chosen, std::nullopt);

  // The clock is now past the business date, so the open cashier is the only thing left to stop
  // the close.
  clock.SetNow({2024, 3, 10});
  gtrlcaix.Insert({.codigo = 1, .aberta = 1});
  Operator again([&] { chosen = CashierDateUpdateDialog(); });
  EXPECT_TRUE(again.Shows("Cannot set cashier date."));
  again.Press("OK");
  EXPECT_TRUE(again.Finished());
  EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(CashierDate, ADateSetByHandIsAtMostFiveDaysPastTheClock) {
  clock.SetNow({2024, 3, 10});
  Operator manager([&] { chosen = CashierDateUpdateDialog(); });
  manager.Press("Set Manually");
  EXPECT_EQ(manager.Title(), "Cashier Date");
  EXPECT_FALSE(manager.Find("OK")->enabled());
  // Seven days from the 9th give the 16th, six past the clock. The limit is the 10th + 5 = the
  // 15th, so the date is refused and the window stays open for another try.
  for (int i = 0; i < 7; ++i) manager.Press("Next Day");
  manager.Press("OK");
  EXPECT_TRUE(manager.Shows("Can not advance the date more than 5 days over the system clock."));
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Cashier Date");
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(chosen, std::nullopt);

  Operator again([&] { chosen = CashierDateDialog(); });
  // Six days give the 15th, exactly at the limit. It is accepted, but the jump has to be
  // confirmed; the 6 in the question counts from the business date, not from the clock.
  for (int i = 0; i < 6; ++i) again.Press("Next Day");
  again.Press("OK");
  EXPECT_TRUE(again.Shows("You want to increase date by 6 days (15/03/2024)?"));
  again.Press("OK");
  ASSERT_TRUE(again.Finished());
  EXPECT_EQ(chosen, Day(2024, 3, 15));
}

TEST_F(CashierDate, TheClockAndTheBusinessDateMustAgree) {
  clock.SetNow({2024, 3, 9});
  Operator cashier([] { WarnClockDateMismatch(); });
  // The two dates agree, so no window appears and the call returns at once.
  EXPECT_TRUE(cashier.Finished());

  clock.SetNow({2024, 3, 10});
  Operator warned([] { WarnClockDateMismatch(); });
  EXPECT_TRUE(warned.Shows("Clock: 10/03/2024"));
  EXPECT_TRUE(warned.Shows("Cashier: 09/03/2024"));
  warned.Press("Help");
  EXPECT_EQ(warned.Title(), "Help");
  // Closing the help returns to the warning, which still has to be answered itself.
  warned.Press("OK");
  EXPECT_EQ(warned.Title(), "Warning");
  warned.Press("OK");
  EXPECT_TRUE(warned.Finished());
}

}  // namespace
