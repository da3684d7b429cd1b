/*
 * Checks how an amount is shown depending on the day it belongs to. SetMoneyDisplayModeForDay
 * picks a mode from the changeover date and the configuration, and FormatValueBySpec then formats
 * under that mode. The fixture sets up both currency formats and the exchange rate in the shared
 * Money object.
 */
#include "tabledb/money_display.h"

#include <gmock/gmock.h>

#include "core/money.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/query/value_format.h"

namespace {

class MoneyDisplay : public testing::Test {
 protected:
  MoneyDisplay() {
    EXPECT_TRUE(gtrlsc01.Open());
    Money.base = Currency::kEuro;
    Money.format(Currency::kEuro) = {.symbol = "EUR", .blank_between = true, .symbol_after = true};
    Money.format(Currency::kNational) = {.symbol = "PTE", .blank_between = true, .decimals = 0};
    Money.exchange_rate = 200.482;
  }
  // The mode outlives the fixture, so it is put back to the one without a day for whatever test
  // runs next.
  ~MoneyDisplay() override { SetMoneyDisplayModeForDay(std::nullopt); }

  static std::string Shown(double amount) { return FormatValueBySpec(amount, "M", 0); }

  TemporarySite site;
};

TEST_F(MoneyDisplay, ADayBeforeTheChangeoverTakesTheOtherCurrencysFormat) {
  const DayNumber before = *ParseDmyDate("31/12/2001");
  const DayNumber after = *ParseDmyDate("01/01/2002");
  EXPECT_FALSE(IsAfterEuroChangeover(before));
  EXPECT_TRUE(IsAfterEuroChangeover(after));

  SetMoneyDisplayModeForDay(after);
  EXPECT_EQ(CurrentMoneyDisplayMode(), MoneyDisplayMode::kBaseCurrency);
  EXPECT_EQ(Shown(1500), "1500.00 EUR");

  SetMoneyDisplayModeForDay(before);
  EXPECT_EQ(CurrentMoneyDisplayMode(), MoneyDisplayMode::kOtherFormat);
  // Only the format changes in this mode: the amount stays 1500 and is not multiplied by the rate.
  EXPECT_EQ(Shown(1500), "PTE 1500");

  SetMoneyDisplayModeForDay(std::nullopt);
  EXPECT_EQ(Shown(1500), "1500.00 EUR");
}

TEST_F(MoneyDisplay, DocumentsInTheOtherCurrencyConvertEveryDay) {
  ASSERT_TRUE(SetConfigInt("DOCOPM", 1));
  SetMoneyDisplayModeForDay(*ParseDmyDate("14/03/2026"));
  EXPECT_EQ(CurrentMoneyDisplayMode(), MoneyDisplayMode::kOtherCurrency);
  // Here the amount is converted too: 10 x 200.482 = 2004.82, rounded to 2005 because this format
  // has no decimals.
  EXPECT_EQ(Shown(10), "PTE 2005");
}

TEST_F(MoneyDisplay, AnUnreadableChangeoverPutsEveryDayAfterIt) {
  ASSERT_TRUE(SetConfigText("EURDAT", "someday"));
  EXPECT_TRUE(IsAfterEuroChangeover(*ParseDmyDate("01/01/1990")));
}

}  // namespace
