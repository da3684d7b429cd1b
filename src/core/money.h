#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The zero test of quantities, prices and amounts.
inline bool IsNonZeroAmount(double amount) { return amount < -1e-6 || amount > 1e-6; }

// Halves go away from zero, as they read in decimal: 1.005 gives 1.01.
double RoundMoneyAmount(double amount);
double RoundToDecimals(double value, int decimals);
double RoundToWhole(double value);
double RoundToMultiple(double value, double step);
int RoundToInt(double value);

enum class Currency { kNational = 0, kEuro = 1 };

// Of a stored number: anything but 0 is the euro.
inline Currency CurrencyFromIndex(int index) {
  return index == 0 ? Currency::kNational : Currency::kEuro;
}
inline Currency OtherCurrency(Currency currency) {
  return currency == Currency::kEuro ? Currency::kNational : Currency::kEuro;
}

struct CurrencyFormat {
  std::string symbol;
  bool blank_between = false;
  bool symbol_after = false;
  char decimal_separator = '.';
  int decimals = 2;
  char grouping_separator = 0;  // 0 for none.
  int group_size = 3;

  std::string Write(double amount) const;
  bool operator==(const CurrencyFormat&) const = default;
};

struct MoneySettings {
  std::array<CurrencyFormat, 2> formats = {
      CurrencyFormat{}, {.symbol = "\x92", .blank_between = true, .symbol_after = true}};
  Currency base = Currency::kNational;   // Every stored amount is in this one.
  Currency shown = Currency::kNational;  // The operator may switch to the other.
  bool may_switch_shown = false;
  double exchange_rate = 200.482;  // National units for one euro.
  bool round_to_four_decimals = false;

  CurrencyFormat& format(Currency currency) { return formats[static_cast<int>(currency)]; }
};

// Filled from the configuration keys.
extern MoneySettings Money;

// An amount of the base currency in `currency`, not rounded.
double ConvertFromBaseCurrency(Currency currency, double amount);

// In the base currency.
std::string FormatMoney(double amount);
// Converted into the currency that is shown.
std::string FormatShownMoney(double amount);
// Converted into `currency`, with its own decimals unless others are given.
std::string FormatMoneyInCurrency(Currency currency, double amount, int decimals = 0);
// Converted into the currency that is not the base.
std::string FormatMoneyOtherCurrencyDefault(double amount);
// Not converted: the amount is in `currency` already.
std::string FormatMoneyAsCurrency(Currency currency, double amount);

// Where the currency formats are kept: global configuration keys, each of the currency's letter
// ("G" national, "E" euro) and SMON, SMWHR, SDEC, DCDIG, SGRP or GRDIG. The table that holds them
// lies above this layer, so it is reached through these.
struct CurrencyKeys {
  std::function<std::optional<int>(std::string_view key)> number;
  std::function<std::optional<std::string>(std::string_view key)> text;
  std::function<void(std::string_view key, int number, std::string_view text)> write;
};

// A key that is not there leaves that part of the format as it is.
void LoadCurrencyFormats(const CurrencyKeys& keys);
void SaveCurrencyFormats(const CurrencyKeys& keys);
// The same with the site's keys, once the program has plugged them in; before, nothing happens.
void SetCurrencyKeys(CurrencyKeys keys);
void LoadCurrencyFormats();
void SaveCurrencyFormats();
