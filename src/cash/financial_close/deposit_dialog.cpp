/*
 * Lets the user divide the balance of each payment method into deposits. The window works on
 * copies: `remaining` holds what is left of each method and `deposits` the rows, while `fechofin`
 * is read at the start and rewritten on leaving. Adding a deposit asks CommissionOf for its cost
 * and lowers the balance; removing one gives the value back. The result tells the caller to go
 * forward (1) or back (-1).
 */
#include <optional>
#include <vector>

#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/step_buttons_screen.h"
#include "core/money.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/financial_close_methods.h"

namespace {

constexpr CommandCode kBalanceItem = 14;
// From this method on, a method without a commission is a foreign currency.
constexpr int kFirstForeignCurrency = 33;

// Any other mode opens the commission window and accepts only an amount near the expected one.
enum class CommissionMode { kAutomatic = 2, kTypedFreely = 3 };

// The rows that the window lists as deposits, and so replaces when it is left.
bool IsDepositRow(const FinancialCloseRow& row) {
  return row.codigo >= movement_code::kDeposits && row.codigo <= movement_code::kDeposits + 1000;
}

std::string DepositLine(const FinancialCloseRow& deposit) {
  // The method is read back from the code, as (codigo - kDeposits) / 10.
  std::string line = PayMethodNameOrInvalid((deposit.codigo - movement_code::kDeposits) / 10) +
                     "\t" + FormatMoney(deposit.valor);
  if (IsNonZeroAmount(deposit.valor2)) line += "\t" + FormatMoney(deposit.valor2);
  return line;
}

// A method with a tax is handled as a commission even when its code is 33 or more; the currency
// window opens only for those without one. The remaining methods cost nothing.
double CommissionOf(const PaymentMethodRow& method, double value) {
  if (IsNonZeroAmount(method.tax)) {
    // The mode arrives by import as a number, though the screens write only 0 or 1.
    if (method.suggest == static_cast<int>(CommissionMode::kAutomatic)) {
      // The commission is computed without a window: a tax of 2 on 150 gives 3.
      return method.tax * value * 0.01;
    }
    return CommissionDialog(value, method.tax, method.name,
                            method.suggest == static_cast<int>(CommissionMode::kTypedFreely));
  }
  if (method.code >= kFirstForeignCurrency)
    return ChangeDifferenceDialog(value, method.rate, method.name);
  return 0;
}

}  // namespace

int DepositDialog(const StepPlace& place, const Balances& balances) {
  enum Command : CommandCode {
    kOk = 1,
    kAdd = 2,
    kRemove = 3,
    kBack = 5,
    kPick = 6,
    kMethod = 7,
    kEdited = 8
  };
  Window window({0, 0, 66, 35}, "Deposit");
  window.Centre();
  Lista balance_list(window, {1, 1, 24, 27}, "Balance", kMethod);
  balance_list.SetStyle(ListStyle::kAmounts);
  Lista deposit_list(window, {27, 1, 38, 20}, "Payment Method\tValue\tComission", kPick);
  deposit_list.SetColumns({{0}, {27 * 8, Justify::kRight}, {37 * 8, Justify::kRight}});
  TextBox value(window, {1, 29, 24}, "Value",
                {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 16});
  Botao add(window, {27, 22, 10, 6}, "", kAdd, {Icon::kAllRight});
  Botao remove(window, {38, 22, 10, 6}, "", kRemove, {Icon::kDelete});
  StepButtons steps(window, {55, 22}, place, kBack);
  steps.back.SetGeometry({55, 29, 10, 6});

  Balances remaining = balances;
  for (const PaymentMethodRow& method : GetFinancialClosePayMethods()) {
    // The code indexes `remaining` below, so a method outside its slots is not offered.
    if (method.code < 1 || method.code >= kPayMethodSlots) continue;
    balance_list.AddItem({.text = method.name,
                          .code = method.code * 16 + kBalanceItem,
                          .amount = remaining[method.code]});
  }
  std::vector<FinancialCloseRow> deposits;
  for (const FinancialCloseRow& row : fechofin) {
    if (IsDepositRow(row)) deposits.push_back(row);
  }
  const auto selected_method = [&balance_list] { return balance_list.SelectedCode() / 16; };
  const auto set_balance = [&](int method) {
    const int index = balance_list.IndexOfCode(method * 16 + kBalanceItem);
    // A deposit may belong to a method that the close does not list; its balance then changes in
    // `remaining` without a line to show it.
    if (index < 0) return;
    ListItem item = *balance_list.ItemAt(index);
    item.amount = remaining[method];
    balance_list.SetItem(index, item);
  };
  const auto suggest = [&] {
    const int method = selected_method();
    // The whole remaining balance is proposed, except for method 1, where the user has to type the
    // amount.
    value.SetNumber(balance_list.empty() || method == 1 ? 0 : remaining[method]);
  };
  suggest();

  int direction = 0;
  while (direction == 0) {
    // The list is rebuilt on each turn, so the selection is kept by its index. When that index is
    // gone, as after removing the last line, the new last line is selected.
    const int selected = deposit_list.selected_index();
    deposit_list.Clear();
    for (std::size_t i = 0; i < deposits.size(); ++i) {
      deposit_list.AddItem(DepositLine(deposits[i]), static_cast<CommandCode>(i + 1));
    }
    if (!deposit_list.SelectIndex(selected)) deposit_list.SelectIndex(deposit_list.size() - 1);
    // Checked again after each command, so that editing the value to or from zero switches the
    // button.
    add.SetEnabled(!balance_list.empty() && IsNonZeroAmount(value.GetNumber()));
    remove.SetEnabled(!deposits.empty());
    const CommandCode pressed = window.Run();
    if (pressed == kMethod) suggest();
    if (pressed == kAdd && add.enabled()) {
      const int method = selected_method();
      const double amount = value.GetNumber();
      const std::optional<PaymentMethodRow> row = FindFinancialClosePayMethod(method);
      const double commission = row ? CommissionOf(*row, amount) : 0;
      deposits.push_back({.codigo = DepositCode(method), .valor = amount, .valor2 = commission});
      // The whole amount leaves the balance and the commission is not taken off again: 500 less a
      // deposit of 200 with 4 of commission leaves 300.
      remaining[method] -= amount;
      set_balance(method);
      value.SetNumber(0);
      deposit_list.SelectIndex(static_cast<int>(deposits.size()));
    }
    if (pressed == kRemove && deposit_list.selected_index() >= 0) {
      // The list's index serves for the vector because the lines were added in the vector's order
      // on this turn.
      const FinancialCloseRow removed = deposits[deposit_list.selected_index()];
      const int method = (removed.codigo - movement_code::kDeposits) / 10;
      // A row of no payment method's slot has no balance to go back to.
      if (method >= 0 && method < kPayMethodSlots) {
        // Only `valor` returns, mirroring what adding took away.
        remaining[method] += removed.valor;
        set_balance(method);
        balance_list.SelectCode(method * 16 + kBalanceItem);
      }
      deposits.erase(deposits.begin() + deposit_list.selected_index());
    }
    if (pressed == kOk) direction = 1;
    // Going back keeps the edits too: both ways out reach the rewriting of the rows below.
    if (pressed == kBack) direction = -1;
  }
  ClearExitRequest();
  // Every row that was listed is written again from the list, so each one listed goes first:
  // one left behind would be doubled.
  for (const FinancialCloseRow& row : fechofin.Rows()) {
    if (IsDepositRow(row)) fechofin.Erase(row);
  }
  for (const FinancialCloseRow& deposit : deposits) {
    // An empty `ndoc` is passed as no value, and one that the row already had is handed on so that
    // the rewriting keeps it.
    static_cast<void>(SetFinancialCloseRow(
        deposit.codigo, -1, deposit.valor, 0, deposit.valor2,
        deposit.ndoc.empty() ? std::nullopt : std::optional<std::string_view>(deposit.ndoc)));
  }
  return direction;
}
