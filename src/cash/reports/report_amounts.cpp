/*
 * Picks one way of writing money per report day and applies it to each amount. The choice stays in
 * a global, so SetReportCurrencyMode has to run before a report's first FormatReportAmount, or the
 * previous report's mode still applies.
 */
#include "cash/reports/report_amounts.h"

#include "core/format.h"
#include "core/money.h"
#include "tabledb/config_keys.h"
#include "tabledb/money_display.h"

ReportCurrencyMode CurrentReportCurrencyMode = ReportCurrencyMode::kBase;

void SetReportCurrencyMode(DayNumber day) {
  if (GetConfigInt("DOCOPM") != 0) {
    CurrentReportCurrencyMode = ReportCurrencyMode::kOtherConverted;
  } else if ((IsAfterEuroChangeover(day) ? 1 : 0) != GetConfigInt("BASCUR")) {
    // With BASCUR 0, a day after the change-over compares 1 with 0 and takes the other format.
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
