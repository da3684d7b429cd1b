// The financial close of the customer's module and its safe envelopes, for a day with sales in
// cash and by card.

#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/new_envelope_dialog.h"
#include "core/clock.h"
#include "screenshot.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

// Builds one closing day in the tables and opens the steps of the financial close and the envelope
// window on it. AddCloseSide stores the day, payment methods, accounts, taxes, employee and
// amounts; AddEnvelopes calls it and adds envelopes with their log. PlaceOf and SomeBalances make
// the arguments that some steps take. The rows are dated with the current day, so the pictures do
// not depend on a fixed date.
void AddCloseSide() {
  gtrldata.Insert({.data = GetNowSplit().day});
  paymentmethod.Insert({.code = 1, .parent = 1, .rate = 1, .name = "Cash", .forfc = true});
  paymentmethod.Insert(
      {.code = 2, .parent = 2, .tax = 2.5, .rate = 1, .name = "Card", .forfc = true});
  paymentmethod.Insert({.code = 3, .parent = 3, .rate = 1, .name = "Meal voucher", .forfc = true});
  // The used value separates the accounts: 1 for the two expenses, 2 for the withdrawal and 3 for
  // the incoming transfer. Codes 61 and 71 return as codigo in the amounts below.
  ccontas_dat.Insert({.code = 61, .name = "Cleaning supplies", .used = 1});
  ccontas_dat.Insert({.code = 62, .name = "Repairs", .used = 1});
  ccontas_dat.Insert({.code = 71, .name = "Owner's withdrawal", .used = 2});
  ccontas_dat.Insert({.code = 72, .name = "Bank transfer in", .used = 3});
  iva_dat.Insert({.code = 1, .tax = 23});
  iva_dat.Insert({.code = 2, .tax = 13});
  gtrlmemp.Insert({.code = 1, .name = "Marta Rocha", .internal_name = "Marta"});
  // Comes after the insert above, so that employee 1 exists when the session is given to him.
  SetSessionEmployee(1, false);
  const DayNumber day = GetNowSplit().day;
  // The amounts agree with each other: 813.01 at the 23 of tax code 1 gives 186.99, together 1000,
  // which is also the sum of 640 and 360 in the next two rows.
  fechofin.Insert({.dia = day, .codigo = 20000, .nseq = 1, .taxa = 1, .valor = 813.01,
                   .valor2 = 186.99});
  fechofin.Insert({.dia = day, .codigo = 30010, .nseq = 1, .valor = 640});
  fechofin.Insert({.dia = day, .codigo = 30020, .nseq = 1, .valor = 360});
  // The 5 is 2.5 percent of 200, the tax of the Card method above.
  fechofin.Insert({.dia = day, .codigo = 40020, .nseq = 1, .valor = 200, .valor2 = 5});
  // Here taxa 1 is again the 23 percent code: 40 x 0.23 = 9.2.
  fechofin.Insert({.dia = day, .codigo = 61, .nseq = 1, .taxa = 1, .ndoc = "FT 2024/118",
                   .valor = 40, .valor2 = 9.2});
  fechofin.Insert({.dia = day, .codigo = 71, .nseq = 1, .valor = 150});
}

StepPlace PlaceOf(int step) {
  StepPlace place{.step = step};
  // Turns every switch on, so the places differ in their step number alone.
  place.switches.fill(true);
  return place;
}

Balances SomeBalances() {
  // The braces set all entries to zero, so those not assigned below stay 0. The 160 at index 2
  // equals the 360 of row 30020 less the 200 of row 40020.
  Balances balances{};
  balances[1] = 640;
  balances[2] = 160;
  balances[3] = 45.5;
  return balances;
}

void AddEnvelopes() {
  AddCloseSide();
  const DayNumber day = GetNowSplit().day;
  gtrlenv.Insert({.envelope_codigo = 1, .envelope_envcode = "A17", .envelope_value = 150,
                  .envelope_dia = day});
  gtrlenv.Insert({.envelope_codigo = 2, .envelope_envcode = "B02-NIGHT", .envelope_value = 1240.5,
                  .envelope_dia = day});
  gtrlenvo.Insert({.envop_operation = EnvelopeOperation::kPlaced, .envop_envcode = "A17",
                   .envop_value = 150, .envop_dia = day, .envop_hora = 36000, .envop_user = 1});
  // Envelope C05 has no row in gtrlenv and user 9 no employee row in this setup, so this log entry
  // stands on its own, unlike the one for A17.
  gtrlenvo.Insert({.envop_operation = EnvelopeOperation::kRemoved, .envop_envcode = "C05",
                   .envop_value = 80, .envop_dia = day, .envop_hora = 37000, .envop_user = 9});
}

const Screenshot kExternalMovements("close-external-movements", [] {
  AddCloseSide();
  ExternalMovementsDialog(PlaceOf(1));
});
const Screenshot kIncomeAdjust("close-income-adjust", [] {
  AddCloseSide();
  // Set before the dialog opens; the settings object is shared, so the value remains after this
  // picture.
  MorvenaSettings.SetInt("REFORCO_CAIXA", 1);
  IncomeAdjustDialog(PlaceOf(2));
});
const Screenshot kExpenses("close-expenses", [] {
  AddCloseSide();
  ExpensesStep(PlaceOf(3));
});
const Screenshot kSimpleExpenses("close-simple-expenses", [] {
  AddCloseSide();
  // Removes the accounts AddCloseSide has just inserted. The call below is the same as in
  // kExpenses, so the empty table is what makes the step differ.
  ccontas_dat.Clear();
  fechofin.Insert({.dia = GetNowSplit().day, .codigo = 45000, .nseq = 1, .valor = 12.5});
  ExpensesStep(PlaceOf(3));
});
const Screenshot kDeposit("close-deposit", [] {
  AddCloseSide();
  DepositDialog(PlaceOf(4), SomeBalances());
});
const Screenshot kCommission("close-commission", [] {
  AddCloseSide();
  // The arguments match row 40020: 2.5 percent of 200 is the 5 stored there.
  CommissionDialog(200, 2.5, "Card", false);
});
const Screenshot kChangeDifference("close-change-difference", [] {
  AddCloseSide();
  ChangeDifferenceDialog(100, 0, "US dollars");
});
const Screenshot kCloseConfiguration("close-configuration", [] {
  AddCloseSide();
  MorvenaConfigScreen();
});
const Screenshot kNewEnvelope("envelope-new", [] {
  AddEnvelopes();
  NewEnvelopeDialog();
});

}  // namespace
