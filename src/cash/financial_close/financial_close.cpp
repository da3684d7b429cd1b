#include <optional>

#include "cash/financial_close/balances.h"
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/module_options.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/sales_rows.h"
#include "core/log.h"
#include "screen/message_dialog.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/transaction.h"

namespace {

int RunStep(const StepPlace& place, const Balances& balances) {
  switch (place.step) {
    case kExternalMovementsStep: return ExternalMovementsDialog(place);
    case kIncomeAdjustStep: return IncomeAdjustDialog(place);
    case kExpensesStep: return ExpensesStep(place);
    case kDepositsStep: return DepositDialog(place, balances);
    default: return 0;
  }
}

}  // namespace

// The whole close is one transaction: stopped anywhere, or not stored, it leaves the balances and
// the day's rows as they were. Run again, it starts from the balance before the day's movements,
// so it gives the same rows.
void MorvenaFinancialClose(int close_mode) {
  Transaction transaction;
  if (!SaveBalances(ComputeBalances(BalanceMoment::kBeforeTheDay), false)) return;
  Balances balances = ComputeBalances(BalanceMoment::kAfterTheDay);
  StepPlace place{.switches = LoadStepOptions()};
  place.step = NextFinancialCloseStep(place.switches, kFirstEnd, 1);
  if (close_mode >= 1) place.step = kLastEnd;

  do {
    const int documents = fdocheader.size();
    RecomputeSalesRows();
    const int direction = RunStep(place, balances);
    place.step = NextFinancialCloseStep(place.switches, place.step, direction);
    balances = ComputeBalances(BalanceMoment::kAfterTheDay);
    if (fdocheader.size() != documents) {
      ShowErrorDialog(ErrorType::kDatabase,
                      "Records have been inserted since the start of the financial balance.");
      place.step = kExternalMovementsStep;
    }
  } while (place.step != kLastEnd && place.step != kFirstEnd);

  if (place.step != kFirstEnd) RecomputeSalesRows();
  if (!SaveBalances(balances, true) || !fechofin.SaveWholeFile() || !transaction.Commit()) {
    LogMessage(LogClass::kFlow, 1, "The financial close was not stored");
  }
}
