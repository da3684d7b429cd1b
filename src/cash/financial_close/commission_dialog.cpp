/*
 * Two modal windows that ask for what a deposit costs: the commission of a payment method, or the
 * loss when foreign currency is changed. Both show the value being deposited and return the amount
 * to be recorded beside it; neither writes to a table. They offer no cancel, so each ends with OK,
 * except where CommissionDialog returns 0 without opening.
 */
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/morvena_module.h"
#include "screen/widgets.h"

namespace {

// A percentage from here up is treated like 0: no window and no commission.
constexpr double kNoCommissionPercentage = 99.999999;

}  // namespace

double CommissionDialog(double value, double percentage, std::string_view label,
                        bool always_accept) {
  enum Command : CommandCode { kOk = 1, kEdited = 2 };
  if (percentage >= kNoCommissionPercentage || percentage == 0 || value == 0) return 0;
  const double expected = percentage * value * 0.01;
  // For 200 at 2.5% the expected commission is 5.00; with a TOL_COMISSAO of 0.05 the accepted
  // range is 4.94 to 5.06.
  const double tolerance = MorvenaSettings.GetDouble("TOL_COMISSAO") + 0.01;
  Window window({0, 0, 34, 29}, "Comission");
  window.Centre();
  Texto name(window, {1, 1}, label, {.width = 32});
  TextBox total(window, {1, 5, 20}, "Total", {.format = FieldFormat::kAmount, .editable = false});
  total.SetNumber(value);
  TextBox rate(window, {1, 12, 20}, "Com.(%)", {.format = FieldFormat::kNumber, .editable = false});
  rate.SetNumber(percentage, 2);
  TextBox commission(window, {1, 19, 20}, "Comission",
                     {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 32});
  commission.SetNumber(0);
  OkButton ok(window, {23, 19}, kOk);
  for (;;) {
    const double typed = commission.GetNumber();
    ok.SetEnabled(always_accept ||
                  (typed >= expected - tolerance && typed <= expected + tolerance));
    // An OK that arrives while the button is disabled is ignored, and an edit goes round the loop
    // to judge the new amount.
    if (window.Run() == kOk && ok.enabled()) return commission.GetNumber();
  }
}

double ChangeDifferenceDialog(double value, double rate, std::string_view label) {
  enum Command : CommandCode { kOk = 1 };
  Window window({0, 0, 34, 29}, "Change Difference");
  window.Centre();
  Texto name(window, {1, 1}, label, {.width = 32});
  TextBox original(window, {1, 5, 20}, "Original Value",
                   {.format = FieldFormat::kAmount, .editable = false});
  original.SetNumber(value);
  TextBox foreign(window, {1, 12, 20}, "Foreign Currency", {.format = FieldFormat::kNumber});
  // A rate of 0 would divide by zero, so the value is then shown unconverted.
  foreign.SetNumber(rate != 0 ? value / rate : value, 2);
  TextBox deposit(window, {1, 19, 20}, "Deposit",
                  {.format = FieldFormat::kAmount, .max_length = 16});
  deposit.SetNumber(value);
  OkButton ok(window, {23, 19}, kOk);
  while (window.Run() != kOk) {
  }
  // The result is what did not reach the deposit: 100 with 97 deposited gives 3, and a larger
  // deposit gives a negative number.
  return value - deposit.GetNumber();
}
