/*
 * Checks how money amounts are rounded, written and configured. The functions under test read the
 * global Money, so a test sets its fields first and the calls after it see them. The configuration
 * test puts a map in memory behind the key accessors, loads formats from it, saves them into an
 * empty map and loads them back from there.
 */
#include "core/money.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

TEST(Money, EveryHalfCentGoesAwayFromZero) {
  // Walks cent by cent near zero and near a billion, where a double has far fewer digits to spare.
  // With cents = 1 the three checks take 0.015 to 0.02, -0.015 to -0.02 and 0.01499 to 0.01.
  for (const std::int64_t start : {0LL, 99'999'000'000LL}) {
    for (std::int64_t cents = start; cents < start + 20'000; ++cents) {
      ASSERT_EQ(RoundMoneyAmount((cents * 10 + 5) / 1000.0), (cents + 1) / 100.0) << cents;
      ASSERT_EQ(RoundMoneyAmount(-(cents * 10 + 5) / 1000.0), -(cents + 1) / 100.0) << cents;
      ASSERT_EQ(RoundMoneyAmount((cents * 1000 + 499) / 100000.0), cents / 100.0) << cents;
    }
  }
  // The difference inherits the error of 1000.005 as a double, much larger than that of a literal
  // 0.005, and must still count as a half.
  EXPECT_EQ(RoundMoneyAmount(1000.005 - 1000), 0.01);
  // Minus zero compares equal to zero, so the sign has to be tested by itself.
  EXPECT_FALSE(std::signbit(RoundMoneyAmount(-0.001)));
}

TEST(Money, OtherRoundings) {
  Money.round_to_four_decimals = true;
  EXPECT_EQ(RoundMoneyAmount(1.00005), 1.0001);
  EXPECT_EQ(RoundToMultiple(0.25, 0.1), 0.3);
  EXPECT_EQ(RoundToMultiple(1.23, 0), 1.23);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  // Casting a double that an int cannot hold is undefined in C++, so the result is clamped, and
  // NaN becomes 0.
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
  // 10 euro are 2004.8 national units, as the next check shows, and the format's 0 decimals round
  // that to 2 005. An explicit count of decimals overrides the format.
  EXPECT_EQ(FormatShownMoney(10), "$2 005");
  EXPECT_EQ(FormatMoneyInCurrency(Currency::kNational, 10, 1), "$2 004.8");
  // Writes the number as it is, without converting it.
  EXPECT_EQ(FormatMoneyAsCurrency(Currency::kNational, 10), "$10");

  Money.base = Currency::kNational;
  EXPECT_EQ(FormatMoneyOtherCurrencyDefault(1000), "4,99 EUR");
}

}  // namespace

namespace {

// Configuration keys as rows of a number and a text.
struct KeyRows {
  std::map<std::string, std::pair<int, std::string>, std::less<>> rows;

  // The accessors capture this, so the rows must outlive them and stay in place. An absent key
  // gives nullopt, which differs from a key that holds 0 or an empty text.
  CurrencyKeys Access() {
    return {.number = [this](std::string_view key) -> std::optional<int> {
              const auto row = rows.find(key);
              if (row == rows.end()) return std::nullopt;
              return row->second.first;
            },
            .text = [this](std::string_view key) -> std::optional<std::string> {
              const auto row = rows.find(key);
              if (row == rows.end()) return std::nullopt;
              return row->second.second;
            },
            .write =
                [this](std::string_view key, int number, std::string_view text) {
                  rows[std::string(key)] = {number, std::string(text)};
                }};
  }
};

TEST(Money, FormatsComeFromConfigurationKeysAndGoBack) {
  KeyRows keys;
  keys.rows = {{"ESMON", {0, "EUR"}},  {"ESMWHR", {3, ""}},    {"ESDEC", {0, ","}},
               {"EDCDIG", {2, ""}},    {"ESGRP", {0, "\xFE"}}, {"EGRDIG", {3, ""}},
               {"GSMON", {0, "Esc."}}, {"GSMWHR", {0, ""}}};
  const CurrencyFormat national_before = Money.format(Currency::kNational);
  LoadCurrencyFormats(keys.Access());

  EXPECT_EQ(Money.format(Currency::kEuro).Write(1234567.891), "1 234 567,89 EUR");
  CurrencyFormat national = national_before;
  national.symbol = "Esc.";
  EXPECT_EQ(Money.format(Currency::kNational), national) << "absent keys keep the format";

  KeyRows saved;
  SaveCurrencyFormats(saved.Access());
  EXPECT_EQ(saved.rows.at("ESGRP").second, "\xFE") << "a blank is stored so that it survives";
  EXPECT_EQ(saved.rows.at("ESMWHR").first, 3);
  const MoneySettings before = Money;
  // Clears the formats so that the second load can restore them from the saved keys alone.
  Money = {};
  LoadCurrencyFormats(saved.Access());
  EXPECT_EQ(Money.formats, before.formats);
}

}  // namespace
