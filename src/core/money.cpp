/*
 * Rounds amounts, converts them between the two currencies and writes them as text. The formatting
 * functions pick a CurrencyFormat from the global Money, convert the amount where their contract
 * asks for it, and leave the layout to CurrencyFormat::Write. The formats are loaded and saved
 * through the functions in CurrencyKeys, and the calls without an argument use the set that
 * SetCurrencyKeys stored.
 */
#include "core/money.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text.h"

MoneySettings Money;

namespace {

constexpr int kMostDecimals = 15;
// Stands for a blank in a separator key, whose text would be trimmed.
constexpr char kStoredBlank = '\xFE';
constexpr int kBlankBetweenBit = 1;
constexpr int kSymbolAfterBit = 2;

std::string KeyOf(Currency currency, std::string_view name) {
  return (currency == Currency::kNational ? "G" : "E") + std::string(name);
}

// Only the first character counts, and an empty text means no separator. SeparatorText is the
// inverse.
char SeparatorOf(std::string_view text) {
  if (text.empty()) return 0;
  return text.front() == kStoredBlank ? ' ' : text.front();
}

std::string SeparatorText(char separator) {
  if (separator == 0) return "";
  return std::string(1, separator == ' ' ? kStoredBlank : separator);
}

// Binary arithmetic leaves a decimal half a hair short, which must not decide the rounding.
constexpr double kAbsoluteSlack = 1e-8;
// The spacing of doubles grows with their size, so the slack does too, up to the fixed limit
// below.
constexpr double kRelativeSlack = 4 * std::numeric_limits<double>::epsilon();
constexpr double kLargestSlack = 1e-3;

}  // namespace

double RoundToWhole(double value) {
  const double size = std::abs(value);
  const double slack = std::min(kAbsoluteSlack + size * kRelativeSlack, kLargestSlack);
  const double rounded = std::round(size + slack);
  return value < 0 && rounded != 0 ? -rounded : rounded;
}

// 1.005 times 100 is 100.49999999999999 in binary; the slack lifts it over the half, so it becomes
// 101 and then 1.01. A value that is not finite once scaled comes back unchanged, and negative
// decimals count as 0.
double RoundToDecimals(double value, int decimals) {
  double scale = 1;
  for (int i = 0; i < std::min(decimals, kMostDecimals); ++i) scale *= 10;
  const double scaled = value * scale;
  return std::isfinite(scaled) ? RoundToWhole(scaled) / scale : value;
}

double RoundMoneyAmount(double amount) {
  return RoundToDecimals(amount, Money.round_to_four_decimals ? 4 : 2);
}

// 7.3 in steps of 0.25 is 29.2 steps, so 29, which gives 7.25. A step of 0 means no rounding.
double RoundToMultiple(double value, double step) {
  constexpr int kStepDecimals = 9;  // 3 steps of 0.1 are 0.3, not 0.30000000000000004.
  return step == 0 ? value : RoundToDecimals(RoundToWhole(value / step) * step, kStepDecimals);
}

// Casting NaN or a number beyond the range of int is undefined, so NaN becomes 0 and the rest is
// clamped before the cast.
int RoundToInt(double value) {
  using Limits = std::numeric_limits<int>;
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp<double>(RoundToWhole(value), Limits::min(), Limits::max()));
}

std::string CurrencyFormat::Write(double amount) const {
  std::string digits = FormatDecimal(amount, std::clamp(decimals, 0, kMostDecimals));
  const std::string sign = digits.starts_with('-') ? "-" : "";
  digits.erase(0, sign.size());

  const std::size_t point = std::min(digits.find('.'), digits.size());
  if (point < digits.size() && decimal_separator != 0) digits[point] = decimal_separator;
  if (grouping_separator != 0 && group_size > 0) {
    // Goes from right to left, so that an insertion does not shift the places still to come. With
    // the point at 7 they are 4 and 1; with three digits the first is 0 and nothing is inserted.
    // The index is signed because it may drop below zero.
    for (int at = static_cast<int>(point) - group_size; at > 0; at -= group_size) {
      digits.insert(at, 1, grouping_separator);
    }
  }

  const std::string gap = blank_between && !symbol.empty() ? " " : "";
  return sign + (symbol_after ? digits + gap + symbol : symbol + gap + digits);
}

// The rate counts national units for one euro, so the way to national multiplies and the way to
// euro divides. At a rate of 200, 1000 national units are 5 euro. A rate of practically zero gives
// 0 instead of a division by it.
double ConvertFromBaseCurrency(Currency currency, double amount) {
  if (currency == Money.base) return amount;
  if (currency == Currency::kNational) return amount * Money.exchange_rate;
  return IsNonZeroAmount(Money.exchange_rate) ? amount / Money.exchange_rate : 0;
}

std::string FormatMoney(double amount) { return FormatMoneyAsCurrency(Money.base, amount); }

std::string FormatShownMoney(double amount) { return FormatMoneyInCurrency(Money.shown, amount); }

std::string FormatMoneyInCurrency(Currency currency, double amount, int decimals) {
  // A copy, so that the decimals given for this call do not change the settings. As 0 stands for
  // the format's own, a call cannot ask for no decimals.
  CurrencyFormat format = Money.format(currency);
  if (decimals != 0) format.decimals = decimals;
  return format.Write(ConvertFromBaseCurrency(currency, amount));
}

std::string FormatMoneyOtherCurrencyDefault(double amount) {
  return FormatMoneyInCurrency(OtherCurrency(Money.base), amount);
}

std::string FormatMoneyAsCurrency(Currency currency, double amount) {
  return Money.format(currency).Write(amount);
}

void LoadCurrencyFormats(const CurrencyKeys& keys) {
  for (const Currency currency : {Currency::kNational, Currency::kEuro}) {
    CurrencyFormat& format = Money.format(currency);
    const auto text = [&](std::string_view name) { return keys.text(KeyOf(currency, name)); };
    const auto number = [&](std::string_view name) { return keys.number(KeyOf(currency, name)); };
    if (const auto symbol = text("SMON")) format.symbol = StrTrim(*symbol);
    // A stored 3 means symbol after the amount with a blank between, 2 after it without one, and 0
    // before it without one.
    if (const auto where = number("SMWHR")) {
      format.blank_between = (*where & kBlankBetweenBit) != 0;
      format.symbol_after = (*where & kSymbolAfterBit) != 0;
    }
    // An empty text leaves the decimal separator as it is, whereas an empty SGRP below turns
    // grouping off.
    if (const auto separator = text("SDEC"); separator && !separator->empty()) {
      format.decimal_separator = SeparatorOf(*separator);
    }
    if (const auto decimals = number("DCDIG"))
      format.decimals = std::clamp(*decimals, 0, kMostDecimals);
    if (const auto separator = text("SGRP")) format.grouping_separator = SeparatorOf(*separator);
    if (const auto size = number("GRDIG")) format.group_size = std::max(*size, 0);
  }
}

namespace {

// Built on first use, so it is there whichever static object asks for it first.
CurrencyKeys& SiteCurrencyKeys() {
  static CurrencyKeys keys;
  return keys;
}

}  // namespace

void SetCurrencyKeys(CurrencyKeys keys) { SiteCurrencyKeys() = std::move(keys); }

void LoadCurrencyFormats() {
  // One function is tested for the whole set: keys with `number` need `text` as well, since
  // calling an empty std::function throws.
  if (SiteCurrencyKeys().number) LoadCurrencyFormats(SiteCurrencyKeys());
}

void SaveCurrencyFormats() {
  if (SiteCurrencyKeys().write) SaveCurrencyFormats(SiteCurrencyKeys());
}

// Writes each key in the form that LoadCurrencyFormats reads: a number with an empty text, or a
// text with 0 as its number. Change the two together.
void SaveCurrencyFormats(const CurrencyKeys& keys) {
  for (const Currency currency : {Currency::kNational, Currency::kEuro}) {
    const CurrencyFormat& format = Money.format(currency);
    const int where =
        (format.blank_between ? kBlankBetweenBit : 0) | (format.symbol_after ? kSymbolAfterBit : 0);
    keys.write(KeyOf(currency, "SMON"), 0, format.symbol);
    keys.write(KeyOf(currency, "SMWHR"), where, "");
    keys.write(KeyOf(currency, "SDEC"), 0, SeparatorText(format.decimal_separator));
    keys.write(KeyOf(currency, "DCDIG"), format.decimals, "");
    keys.write(KeyOf(currency, "SGRP"), 0, SeparatorText(format.grouping_separator));
    keys.write(KeyOf(currency, "GRDIG"), format.group_size, "");
  }
}
