#include "core/money.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace {

TEST(Money, EveryHalfCentGoesAwayFromZero) {
  for (const std::int64_t start : {0LL, 99'999'000'000LL}) {
    for (std::int64_t cents = start; cents < start + 20'000; ++cents) {
      ASSERT_EQ(RoundMoneyAmount((cents * 10 + 5) / 1000.0), (cents + 1) / 100.0) << cents;
      ASSERT_EQ(RoundMoneyAmount(-(cents * 10 + 5) / 1000.0), -(cents + 1) / 100.0) << cents;
      ASSERT_EQ(RoundMoneyAmount((cents * 1000 + 499) / 100000.0), cents / 100.0) << cents;
    }
  }
  EXPECT_EQ(RoundMoneyAmount(1000.005 - 1000), 0.01);
  EXPECT_FALSE(std::signbit(RoundMoneyAmount(-0.001)));
}

TEST(Money, OtherRoundings) {
  Money.round_to_four_decimals = true;
  EXPECT_EQ(RoundMoneyAmount(1.00005), 1.0001);
  EXPECT_EQ(RoundToMultiple(0.25, 0.1), 0.3);
  EXPECT_EQ(RoundToMultiple(1.23, 0), 1.23);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToInt(NAN), 0);
}

TEST(Money, IsWrittenInEitherCurrency) {
  Money.format(Currency::kNational) = {.symbol = "$", .decimals = 0, .grouping_separator = ' '};
  Money.format(Currency::kEuro) = {"EUR", true, true, ',', 2, '.', 3};
  Money.base = Currency::kEuro;
  Money.shown = Currency::kNational;

  EXPECT_EQ(FormatMoney(-123456.785), "-123.456,79 EUR");
  EXPECT_EQ(FormatMoney(-0.001), "0,00 EUR");
  EXPECT_EQ(FormatShownMoney(10), "$2 005");
  EXPECT_EQ(FormatMoneyInCurrency(Currency::kNational, 10, 1), "$2 004.8");
  EXPECT_EQ(FormatMoneyAsCurrency(Currency::kNational, 10), "$10");

  Money.base = Currency::kNational;
  EXPECT_EQ(FormatMoneyOtherCurrencyDefault(1000), "4,99 EUR");
}

}  // namespace
