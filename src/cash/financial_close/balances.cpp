/*
 * Turns the stored balance rows into one array slot per payment method, applies the day's
 * `fechofin` rows to it, and writes such an array back as rows. Movements whose code carries a
 * method go to that method's slot; the other counted ones go to the slot that GetCashPayMethod
 * chooses. Computing leaves both tables untouched; SaveBalances alone changes `fcbalance`.
 */
#include "cash/financial_close/balances.h"

#include <cmath>

#include "cash/financial_close/movement_lists.h"
#include "shop/financial_close_methods.h"

int GetCashPayMethod() {
  for (const int preferred : {1, 11}) {
    if (FindFinancialClosePayMethod(preferred)) return preferred;
  }
  for (const PaymentMethodRow& method : GetFinancialClosePayMethods()) {
    if (method.code >= 2 && method.code <= 99) return method.code;
  }
  return 1;
}

Balances StoredBalances() {
  Balances balances{};
  for (const FinancialBalanceRow& row : fcbalance) {
    // A method outside the array is skipped, since it would index past the end; a slot with no row
    // stays 0.
    if (row.mpag >= 0 && row.mpag < kPayMethodSlots) balances[row.mpag] = row.valor;
  }
  return balances;
}

Balances ComputeBalances(BalanceMoment moment) {
  namespace code = movement_code;
  Balances balances = StoredBalances();
  Balances day{};
  const int cash = GetCashPayMethod();
  for (const FinancialCloseRow& row : fechofin) {
    const int codigo = row.codigo;
    if (codigo > code::kDeposits + 9 && codigo < code::kDeposits + 1000) {
      // The tens of the offset carry the method: offset 30 gives 30 / 10 = slot 3, and 999 gives
      // slot 99.
      day[(codigo - code::kDeposits) / 10] -= row.valor;
    } else if (codigo > code::kIncomeDifference + 9 && codigo < code::kIncomeDifference + 1000) {
      day[(codigo - code::kIncomeDifference) / 10] += row.valor;
    } else if (codigo == code::kIncomeDifference || codigo == code::kCashierInput ||
               codigo == code::kOtherInputs) {
      day[cash] += row.valor;
    } else if (codigo == code::kOutputAdjust || codigo == code::kOtherOutputs) {
      day[cash] -= row.valor;
    } else if (codigo == code::kExpense || IsAccountOfUse(codigo, AccountUse::kExpense)) {
      day[cash] -= row.valor + row.valor2;
    }
  }
  // With 100 stored and a day that nets +30, the result is 130 after the day and 70 before it.
  const double sign = moment == BalanceMoment::kAfterTheDay ? 1 : -1;
  for (int method = 0; method < kPayMethodSlots; ++method) balances[method] += sign * day[method];
  return balances;
}

bool SaveBalances(const Balances& balances, bool store) {
  fcbalance.Clear();
  for (int method = 0; method < kPayMethodSlots; ++method) {
    if (std::abs(balances[method]) < 1e-6) continue;
    if (!fcbalance.Insert({.mpag = method, .valor = balances[method]})) return false;
  }
  return !store || fcbalance.SaveWholeFile();
}
