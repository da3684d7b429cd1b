/*
 * Keeps one display mode for the whole process and formats amounts by it. The mode has to be set
 * before a report's amounts are formatted, and it stays until it is set again.
 */
#include "tabledb/money_display.h"

#include "core/money.h"
#include "tabledb/config_keys.h"

namespace {

MoneyDisplayMode mode = MoneyDisplayMode::kBaseCurrency;

}  // namespace

bool IsAfterEuroChangeover(DayNumber day) {
  const std::optional<DayNumber> changeover = ParseDmyDate(GetConfigText("EURDAT", "01/01/2002"));
  return !changeover || day >= *changeover;
}

void SetMoneyDisplayModeForDay(std::optional<DayNumber> day) {
  // DOCOPM wins over the day. Otherwise, with a euro base and the default date, a day in 2001
  // gives false != true and so the other format; a day in 2003 gives the base currency.
  if (GetConfigInt("DOCOPM") != 0) {
    mode = MoneyDisplayMode::kOtherCurrency;
  } else if (day && IsAfterEuroChangeover(*day) != (Money.base == Currency::kEuro)) {
    mode = MoneyDisplayMode::kOtherFormat;
  } else {
    mode = MoneyDisplayMode::kBaseCurrency;
  }
}

MoneyDisplayMode CurrentMoneyDisplayMode() { return mode; }

std::string FormatMoneyForDisplay(double amount) {
  switch (mode) {
    case MoneyDisplayMode::kOtherFormat:
      return FormatMoneyAsCurrency(OtherCurrency(Money.base), amount);
    case MoneyDisplayMode::kOtherCurrency: return FormatMoneyOtherCurrencyDefault(amount);
    case MoneyDisplayMode::kBaseCurrency: break;
  }
  return FormatMoney(amount);
}
