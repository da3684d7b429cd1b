/*
 * Checks which happy hours are active in which area, the notices when that changes, and the prices
 * that follow from it. UpdateHappyHourState compares the rows of gtrlhapy with the weekday of the
 * business date and the time of the clock, stores the result as a HappyState, and tells the staff
 * which areas entered or left. The query functions answer from that stored state, so they change
 * only with an update. Updates less than a second apart do nothing, which is why the tests set the
 * time through At before they update.
 */
#include "service/happy_hour.h"

#include <gmock/gmock.h>

#include "core/scheduler.h"
#include "screen/screen_saver.h"
#include "screen/toolbar.h"
#include "service/happy_hour/happy_state.h"
#include "service/tables/mesa.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr PackedDate kFriday = {2026, 3, 13};
constexpr PackedDate kSaturday = {2026, 3, 14};
constexpr int kFridayDow = 5;
constexpr int k22h = 79200;
constexpr int k2h = 7200;

// Areas and happy hour numbers are folded modulo 100, so 105 is 5 and 199 is 99. A price level
// becomes an index by taking 1 off and folding modulo 5, so level 2 is index 1. Both adding and
// looking up fold, which is why Contains(105, 101) finds the pair (5, 1).
TEST(HappyStateTest, FoldsAreasNumbersAndPricesAndKeepsTheFirstEntry) {
  HappyState state;
  state.Add(105, 1, 2);
  state.Add(5, 1, 3);  // The same pair: the first price stays.
  state.Add(5, 199, 0);
  state.Add(-1, 2, 6);
  EXPECT_EQ(state.Count(), 3);
  EXPECT_TRUE(state.Contains(5, 1));
  EXPECT_TRUE(state.Contains(105, 101));
  EXPECT_EQ(*state.PriceIndex(5, 1), 1);
  EXPECT_EQ(*state.PriceIndex(5, 99), 4);  // Level 0 is index 4.
  EXPECT_EQ(*state.PriceIndex(99, 2), 0);  // Area -1 is 99, level 6 is index 0.
  EXPECT_EQ(state.PriceIndex(5, 2), nullptr);

  // Built from values already folded and in another order, so equality depends on the resulting
  // entries and not on how they were added.
  HappyState same;
  same.Add(5, 1, 2);
  same.Add(99, 2, 1);
  same.Add(5, 99, 5);
  EXPECT_EQ(state, same);
  same.Add(6, 1, 2);
  EXPECT_NE(state, same);
}

class HappyHourTest : public testing::Test {
 protected:
  HappyHourTest() {
    EXPECT_TRUE(gtrltloc.Insert({.code = 1, .description = "Terrace"}));
    EXPECT_TRUE(gtrltloc.Insert({.code = 2, .description = "Bar"}));
    BusinessDate(kFriday);
  }

  // Leaves exactly one row, so the business date is unambiguous. It is independent of the clock,
  // which may already be past midnight.
  static void BusinessDate(PackedDate date) {
    for (const BusinessDateRow& row : gtrldata.Rows()) EXPECT_TRUE(gtrldata.Erase(row));
    EXPECT_TRUE(gtrldata.Insert({.data = DateToDayNumber(date)}));
  }
  // Start and end are seconds since midnight, and price is a level counted from 1, one more than
  // the index that HappyHourPriceIndex returns.
  static void Row(int code, int area, int dow, int start, int end, int price) {
    EXPECT_TRUE(gtrlhapy.Insert({.code = code,
                                 .local = area,
                                 .dow = dow,
                                 .starttime = start,
                                 .endtime = end,
                                 .price = price}));
  }
  // Moves the clock to the time and on by more than the one second between two looks.
  void At(PackedDate date, HmsTime time) {
    clock.AdvanceMs(1000);
    clock.SetNow(date, time);
  }
  // An update whose notices, when there are any, are read and then left to close by themselves.
  std::string UpdateAndRead(bool expect_changed) {
    std::string seen;
    Operator staff([&] { EXPECT_EQ(UpdateHappyHourState(), expect_changed); });
    while (!staff.Finished()) {
      seen += staff.Sees() + "\n";
      staff.LetTimePass(clock, 30000);
    }
    return seen;
  }

  TemporarySite site;
  TestClock clock;
};

TEST_F(HappyHourTest, APeriodOverMidnightLastsWhileTheBusinessDayIsOpen) {
  // The end is before the start, so the period runs from Friday 22:00 to 2:00 the next morning.
  Row(1, 1, kFridayDow, k22h, k2h, 2);
  ShowToolbar();

  At(kFriday, {21, 59, 59});
  EXPECT_EQ(UpdateAndRead(false), "");
  EXPECT_FALSE(IsAreaInAnyHappyHour(1));

  At(kFriday, {22, 0, 5});
  const std::string notice = UpdateAndRead(true);
  EXPECT_THAT(notice, HasSubstr("The Areas:"));
  EXPECT_THAT(notice, HasSubstr("Terrace"));
  EXPECT_THAT(notice, HasSubstr("entered HappyHour 1"));
  EXPECT_THAT(notice, Not(HasSubstr("Bar")));
  EXPECT_TRUE(IsHappyHourIndicatorOn());
  EXPECT_EQ(StatusIconState(StatusIndicator::kHappyHour), 1);
  EXPECT_TRUE(IsAreaInHappyHour(1, 1));
  EXPECT_EQ(AreaHappyHourNumber(1), 1);
  EXPECT_EQ(HappyHourPriceIndex(1, 1), 1);
  // The Bar has no row of its own and stays out of the happy hour.
  EXPECT_EQ(AreaHappyHourNumber(2), kNoHappyHour);

  // After midnight the business date is still the Friday.
  At(kSaturday, {1, 30, 0});
  EXPECT_EQ(UpdateAndRead(false), "");
  EXPECT_TRUE(IsAreaInHappyHour(1, 1));

  // The end itself still counts, so the period is over one second after 2:00.
  At(kSaturday, {2, 0, 1});
  EXPECT_THAT(UpdateAndRead(true), HasSubstr("left HappyHour 1"));
  EXPECT_FALSE(IsAreaInAnyHappyHour(1));
  EXPECT_FALSE(IsHappyHourIndicatorOn());
  EXPECT_EQ(StatusIconState(StatusIndicator::kHappyHour), 0);

  // Once the day is closed the Saturday has no row, whatever the time.
  BusinessDate(kSaturday);
  At(kSaturday, {23, 0, 0});
  EXPECT_EQ(UpdateAndRead(false), "");
}

TEST_F(HappyHourTest, TheNoticeShowsOverTheOrdinaryScreenSaver) {
  Row(1, 1, kFridayDow, k22h, k2h, 2);
  At(kFriday, {22, 0, 5});
  Operator staff([] {
    // As the periodic look at the happy hours runs while the terminal is idle.
    const SchedulerTask look(
        "Happy hours", [] { return UpdateHappyHourState(); }, {}, 1000);
    StartScreenSaver();
  });
  // The task runs once a second, so 1.5 seconds are enough for one look.
  staff.LetTimePass(clock, 1500);
  EXPECT_THAT(staff.Sees(), HasSubstr("entered HappyHour 1"));
  staff.LetTimePass(clock, 30000);
  EXPECT_THAT(staff.Sees(), Not(HasSubstr("entered HappyHour 1")));
  EXPECT_TRUE(ScreenSaverRunning());
  // The notice closed by itself and left the screen saver running; it takes a key to end that, and
  // with it the operator's function.
  staff.PressKey(key::kEnter);
  EXPECT_TRUE(staff.Finished());
}

TEST_F(HappyHourTest, PeriodsAreInclusiveAndAnEmptyOneIsNeverActive) {
  Row(1, 1, kFridayDow, 3600, 7200, 1);
  // Start and end are equal, so not even 1:00:00 is inside, although both ends of a longer period
  // count.
  Row(2, 1, kFridayDow, 3600, 3600, 1);
  Row(3, 1, kFridayDow + 1, 0, 86399, 1);  // Another weekday.
  struct Case {
    HmsTime time;
    bool active;
  };
  for (const Case& test : {Case{{0, 59, 59}, false}, Case{{1, 0, 0}, true}, Case{{2, 0, 0}, true},
                           Case{{2, 0, 1}, false}}) {
    At(kFriday, test.time);
    // The argument is worked out before the update, from the state of the previous look. A change
    // is expected only where that state differs from the wanted one: at 1:00:00 and at 2:00:01,
    // but not at 2:00:00.
    UpdateAndRead(IsAreaInHappyHour(1, 1) != test.active);
    EXPECT_EQ(IsAreaInHappyHour(1, 1), test.active) << test.time.hour << ":" << test.time.second;
    EXPECT_FALSE(IsAreaInHappyHour(1, 2));
    EXPECT_FALSE(IsAreaInHappyHour(1, 3));
  }
}

TEST_F(HappyHourTest, AnAreaInTwoHappyHoursAnswersTheHighest) {
  Row(3, 1, kFridayDow, 0, 86399, 2);
  Row(7, 1, kFridayDow, 0, 86399, 3);
  At(kFriday, {12, 0, 0});
  const std::string notices = UpdateAndRead(true);
  EXPECT_THAT(notices, HasSubstr("entered HappyHour 3"));
  EXPECT_THAT(notices, HasSubstr("entered HappyHour 7"));
  EXPECT_EQ(CurrentHappyState().Count(), 2);
  // The highest number wins, whatever the prices. Each happy hour still answers with its own
  // price, level 3 as index 2 and level 2 as index 1.
  EXPECT_EQ(AreaHappyHourNumber(1), 7);
  EXPECT_EQ(HappyHourPriceIndex(1, 7), 2);
  EXPECT_EQ(HappyHourPriceIndex(1, 3), 1);
  // Happy hour 4 is not active and gives 0, the same index as price level 1, so the index alone
  // does not tell whether a happy hour is on.
  EXPECT_EQ(HappyHourPriceIndex(1, 4), 0);
}

TEST_F(HappyHourTest, AnswersStayUntilTheNextLookAndAnEmptyTableIsLeftAlone) {
  Row(1, 1, kFridayDow, k22h, 86399, 1);
  At(kFriday, {22, 0, 0});
  UpdateAndRead(true);
  At(kFriday, {22, 0, 1});
  EXPECT_EQ(UpdateAndRead(false), "");

  // Within a second of the last look nothing is looked at, even past a boundary.
  EXPECT_TRUE(gtrlhapy.EraseByKey(1, 1, kFridayDow));
  // Sets the time without advancing the clock, unlike At, so this update still falls within the
  // second and the deleted row goes unnoticed.
  clock.SetNow(kFriday, {22, 0, 1});
  EXPECT_EQ(UpdateAndRead(false), "");
  EXPECT_TRUE(IsAreaInHappyHour(1, 1));

  // The last row deleted: the next look clears the state, the ones after it do nothing.
  At(kFriday, {22, 0, 3});
  // The table is empty now but the stored state is not, so one more look has to run to clear it
  // and to report the area as left.
  EXPECT_THAT(UpdateAndRead(true), HasSubstr("left HappyHour 1"));
  EXPECT_FALSE(IsAreaInAnyHappyHour(1));
  At(kFriday, {22, 0, 5});
  EXPECT_EQ(UpdateAndRead(false), "");
}

TEST_F(HappyHourTest, AnAreaWithoutANameChangesTheStateButShowsNoNotice) {
  // Area 9 has no row in gtrltloc, so there is no name to put in a notice.
  Row(4, 9, kFridayDow, 0, 86399, 1);
  At(kFriday, {12, 0, 0});
  EXPECT_EQ(UpdateAndRead(true), "");
  EXPECT_TRUE(IsAreaInHappyHour(9, 4));
  EXPECT_TRUE(IsHappyHourIndicatorOn());
}

TEST_F(HappyHourTest, TheHappyHourPricesItsOwnProductsOnTheAreasTables) {
  EXPECT_TRUE(gtrltloc.Update({.code = 1, .description = "Terrace", .price_type = 1}));
  EXPECT_TRUE(gtrlmart.Insert({.code = 10, .price1 = 3.00, .price2 = 1.50, .forsale = true}));
  EXPECT_TRUE(gtrlmart.Insert({.code = 11, .price1 = 4.00, .price2 = 2.00, .forsale = true}));
  // This row makes product 10 one of the happy hour's products. Product 11 has none and keeps its
  // ordinary price.
  EXPECT_TRUE(gtrltaut.Insert({.code = -1, .product_code = 10}));
  Row(1, 1, kFridayDow, k22h, k2h, 2);
  auto mesa = std::make_unique<Mesa>();
  mesa->state.number = 5;
  mesa->state.area = 1;
  // The table list takes ownership of the table, and the reference points into it. The list is
  // shared by the whole program, so it is emptied at the end, after the last use of the reference.
  const Mesa& table = AddMesa(std::move(mesa));

  At(kFriday, {21, 0, 0});
  UpdateAndRead(false);
  EXPECT_EQ(table.ProductPrice(0, 10), 3.00);
  At(kFriday, {22, 30, 0});
  UpdateAndRead(true);
  // Price level 2 selects price2, 1.50, in place of the area's own price1.
  EXPECT_EQ(table.ProductPrice(0, 10), 1.50);
  EXPECT_EQ(table.ProductPrice(0, 11), 4.00);  // Not one of the happy hour's products.
  ClearTableList();
}

}  // namespace
