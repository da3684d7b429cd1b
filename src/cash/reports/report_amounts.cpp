#include "cash/reports/report_amounts.h"

#include "core/format.h"
#include "core/money.h"
#include "tabledb/config_keys.h"

ReportCurrencyMode CurrentReportCurrencyMode = ReportCurrencyMode::kBase;

int IsAfterEuroChangeover(DayNumber day) {
  const std::optional<DayNumber> changeover = ParseDmyDate(GetConfigText("EURDAT", "01/01/2002"));
  const DayNumber first_day = changeover.value_or(-1);
  return day >= first_day ? 1 : 0;
}

void SetReportCurrencyMode(DayNumber day) {
  if (GetConfigInt("DOCOPM") != 0) {
    CurrentReportCurrencyMode = ReportCurrencyMode::kOtherConverted;
  } else if (IsAfterEuroChangeover(day) != GetConfigInt("BASCUR")) {
    CurrentReportCurrencyMode = ReportCurrencyMode::kOtherFormat;
  } else {
    CurrentReportCurrencyMode = ReportCurrencyMode::kBase;
  }
}

std::string FormatReportAmount(double amount) {
  switch (CurrentReportCurrencyMode) {
    case ReportCurrencyMode::kOtherFormat:
      return FormatMoneyAsCurrency(CurrencyFromIndex(1 - GetConfigInt("BASCUR")), amount);
    case ReportCurrencyMode::kOtherConverted: return FormatMoneyOtherCurrencyDefault(amount);
    case ReportCurrencyMode::kBase: break;
  }
  return FormatMoney(amount);
}

std::string FormatPlainAmount(double amount) { return Format("%.2f", amount); }
