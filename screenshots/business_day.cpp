// The windows of the business date.

#include "shop/business_day.h"
#include "cash/cashier_date_dialog.h"
#include "core/clock.h"
#include "screenshot.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

// A Saturday, with Sundays off.
void SetUpDay() {
  gtrldata.Insert({.data = DateToDayNumber({2024, 3, 9})});
  // A header row with default fields, so the table is not empty.
  fdocheader.Insert({});
  gtrlsc01.Insert({.codigo = 0, .tipo = "GDIAFG", .valor = 1});
}

const Screenshot kCashierDate("cashier-date", [] {
  SetUpDay();
  CashierDateDialog();
});
const Screenshot kCashierDateUpdate("cashier-date-update", [] {
  SetUpDay();
  CashierDateUpdateDialog();
});
// SetUpDay stores a fixed past day while the clock shows the day of the run, which gives the
// warning two different dates to report.
const Screenshot kClockDateWarning("clock-date-warning", [] {
  SetUpDay();
  WarnClockDateMismatch();
});

}  // namespace
