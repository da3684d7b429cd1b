#include <gmock/gmock.h>

#include "backoffice/catalogue/daily_plan.h"
#include "backoffice/catalogue/dailys_menu_screen.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "support/operator.h"
#include "support/restaurant.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

using testing::ElementsAre;

constexpr int kLentils = 120;
constexpr int kSoupsFamily = 210;  // The sub-family of the restaurant's Soup.
const DayNumber kTuesday = DateToDayNumber({2030, 1, 1});

class DailyMeals : public Restaurant {
 protected:
  DailyMeals() {
    EXPECT_EQ(WeekdayOfDayNumber(kTuesday), 2);
    EXPECT_EQ(SetLogicDate(kTuesday), SetLogicDateResult::kSet);
    ProductRow lentils = gtrlmart.RowOrEmpty(kSoup);
    lentils.code = kLentils;
    lentils.name = lentils.short_name = "Lentils";
    lentils.price1 = 5.00;
    lentils.family_code = 0;  // a dish, not a placeholder
    EXPECT_TRUE(gtrlmart.Insert(lentils) && gtrlmart.Save());
  }

  // A plan of `period` days from 1 January 1970 with `meals` a day, the soup standing for the
  // lentils in `slot`.
  static void Plan(int period, int meals, int slot) {
    ASSERT_TRUE(WriteDailyConfig(period, kFirstDayOf1970, kSoupsFamily, meals));
    ASSERT_TRUE(gtrldiar.Insert({.days = slot, .source_product = kSoup, .dest_product = kLentils}));
    ASSERT_TRUE(gtrldiar.Save());
  }
};

TEST(DailyMealSlot, FollowsThePeriodAndTheMeal) {
  const DayNumber march_first = DateToDayNumber({2025, 3, 1});
  struct Case {
    DailyConfig config;
    DayNumber today;
    int slot;
  };
  const Case cases[] = {
      {{.period_days = 7, .meals = 2, .current_meal = 1}, DateToDayNumber({2030, 1, 1}), 5},
      {{.period_days = 10, .first_day = march_first, .meals = 1}, march_first + 14, 4},
      {{.period_days = 10, .first_day = march_first, .meals = 1}, march_first - 4, 6},
      {{.period_days = 1, .meals = 3, .current_meal = 2}, march_first, 2},
      {{}, march_first, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDailyMealSlot(c.config, c.today), c.slot) << c.slot;
}

TEST_F(DailyMeals, ChoosingTheMealSellsItsDishOnEveryTerminal) {
  Plan(7, 2, 5);
  {
    Operator manager([] { DailysMenu(); });
    manager.Choose("Meal 2").Press("OK");
    EXPECT_TRUE(manager.Finished());
  }
  EXPECT_EQ(GetCurrentDailyMeal(), 1);
  // Stored, as every terminal reads it, and not only changed here.
  ASSERT_TRUE(gtrltaut.Open());
  const std::vector<AutoProductRow> placed = gtrltaut.RowsWithKey(kSoup + kDailyPlaceholderOffset);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].product_code, kLentils);

  waiter.OpenTable(5).Press("Dishes").Press("Soup").Request();
  const Mesa& table = site.Table(5);
  ASSERT_EQ(table.lines.size(), 1);
  EXPECT_EQ(table.lines.lines[0].product_code, kLentils);
  EXPECT_DOUBLE_EQ(table.total(), 5.00);
}

TEST_F(DailyMeals, AnEmptySlotTakesThePlaceholdersDishAway) {
  Plan(1, 2, 0);
  ASSERT_TRUE(gtrldiar.Insert({.days = 1, .source_product = kSoup, .dest_product = 0}));
  // Outside a transaction too, as after an import of the plan, the change is stored.
  ASSERT_TRUE(ApplyDailyProductsForCurrentMeal());
  ASSERT_TRUE(gtrltaut.Open());
  EXPECT_TRUE(gtrltaut.ExistsByKey(kSoup + kDailyPlaceholderOffset, kLentils));
  ASSERT_TRUE(SetCurrentDailyMeal(1));
  EXPECT_FALSE(gtrltaut.ExistsByKey(kSoup + kDailyPlaceholderOffset));
}

TEST_F(DailyMeals, APeriodOfNoDaysIsRefusedAndAStoredOneReadsAsOneDay) {
  EXPECT_FALSE(WriteDailyConfig(0, kFirstDayOf1970, kSoupsFamily, 1));
  ASSERT_TRUE(gtrldiar.Insert({.days = kPeriodRow, .source_product = 0, .dest_product = 0}));
  EXPECT_EQ(GetDailyConfig().period_days, 1);
  EXPECT_EQ(GetDailyMealSlot(), 0);

  // The configuration window keeps the operator on it.
  Operator manager([] { EXPECT_EQ(DailyConfigurationScreen(), 0); });
  manager.Press("Type")
      .Choose("Variable")
      .Press("Days")
      .Type("0")
      .PressKey(key::kEnter)
      .Press("OK");
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("at least one day"));
  manager.PressKey(key::kEnter).Press("Cancel");
  EXPECT_TRUE(manager.Finished());
}

TEST_F(DailyMeals, ThePlanScreenShowsThePeriodsDaysAndWritesTheChosenDish) {
  Plan(7, 1, 3);
  DailySlotItem wednesday = DailySlotItems(GetDailyConfig(), kTuesday)[3];
  EXPECT_EQ(wednesday.slot, 3);
  Operator manager([] { DailyPlanScreen(); });
  manager.Choose("Wednesday");
  EXPECT_THAT(manager.Rows("Soup\tLentils"), ElementsAre("Soup\tLentils"));
  manager.Choose("Thursday");
  EXPECT_THAT(manager.Rows("Soup\t(empty)"), ElementsAre("Soup\t(empty)"));
  manager.Choose("Soup\t(empty)").Choose("Coffee").Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(gtrldiar.RowOrEmpty(4, kSoup).dest_product, kCoffee);
}

TEST(DailyPlanTexts, AVariablePeriodListsTheDaysOfThePeriodThatHoldsToday) {
  const DayNumber first = DateToDayNumber({2025, 3, 1});
  const DailyConfig config{.period_days = 3, .first_day = first, .meals = 2};
  const std::vector<DailySlotItem> items = DailySlotItems(config, first + 4);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].text, "1: 04/03 Tuesday");
  EXPECT_EQ(items[5].text, "2: 06/03 Thursday");
  EXPECT_EQ(items[5].slot, 5);
  EXPECT_EQ(FormatMealLabel("2: 06/03 Thursday"), "Meal 2: 06/03 Thursday");
  EXPECT_EQ(FormatMealLabel("Today"), "Today");
}

}  // namespace
