/*
 * Lets the user edit the day's expenses as one step of the close and answers 1 for forward or -1
 * for back. ExpensesStep reads the expense accounts and picks one of two windows: a plain one that
 * takes bare amounts, or one that takes an account, a document number and a VAT amount. Both load
 * the stored movements into a working list, redraw from it on each turn of their loop, and change
 * only that list until a direction is chosen. The list is then saved whole, whichever way the user
 * goes.
 */
#include <algorithm>

#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/movement_list_view_screen.h"
#include "cash/financial_close/step_buttons_screen.h"
#include "core/format.h"
#include "core/money.h"
#include "screen/widgets.h"

namespace {

// kPick and kEdited have no branch in either loop: they end window.Run so that the next turn works
// out the rate and the buttons again.
enum Command : CommandCode {
  kForward = StepButtons::kForward,
  kBack = 2,
  kAdd = 3,
  kRemove = 4,
  kPick = 6,
  kEdited = 7,
};

double TotalOf(const std::vector<MovementEntry>& entries) {
  double total = 0;
  for (const MovementEntry& entry : entries) total += entry.amount;
  return total;
}

// Entries made here carry just an amount and kPlainExpenseItem, with no account, tax or document.
// The total is summed from the entries on each turn, so adding and removing need not adjust it.
int SimpleExpensesDialog(const StepPlace& place) {
  Window window({0, 0, 46, 34}, "Expenses");
  window.Centre();
  Lista values(window, {1, 1, 20, 25}, "Values", kPick);
  TextBox total(window, {23, 1, 20}, "Total", {.format = FieldFormat::kAmount, .editable = false});
  TextBox value(window, {23, 8, 20}, "Value",
                {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 12});
  value.SetNumber(0);
  Botao add(window, {23, 15, 10, 6}, "", kAdd, {Icon::kNew});
  Botao remove(window, {34, 15, 10, 6}, "", kRemove, {Icon::kDelete});
  StepButtons steps(window, {1, 27}, place, kBack);
  steps.back.SetGeometry({12, 27, 10, 6});
  std::vector<MovementEntry> entries = LoadMovementList(MovementKind::kExpenses, false).entries;

  int direction = 0;
  while (direction == 0) {
    ShowMovementEntries(values, entries);
    total.SetNumber(TotalOf(entries));
    remove.SetEnabled(!entries.empty());
    const CommandCode pressed = window.Run();
    // A zero or negative value adds nothing and stays in the field.
    if (pressed == kAdd && value.GetNumber() > 0) {
      entries.push_back({.amount = value.GetNumber(), .item_code = kPlainExpenseItem});
      value.SetNumber(0);
      values.SelectIndex(static_cast<int>(entries.size()));
    }
    // The index is used on the vector directly, so the list has to show the entries in vector
    // order. A negative index means no selection and must not reach erase.
    if (pressed == kRemove && values.selected_index() >= 0) {
      entries.erase(entries.begin() + values.selected_index());
    }
    if (pressed == kForward) direction = 1;
    if (pressed == kBack) direction = -1;
  }
  static_cast<void>(SaveMovementList(MovementKind::kExpenses, entries));
  return direction;
}

int ExpensesDialog(const StepPlace& place, const std::vector<AccountRow>& accounts) {
  Window window({0, 0, 64, 36}, "Expenses");
  window.Centre();
  Lista account_list(window, {1, 1, 30, 13}, "Account", kPick);
  // The item code is the account code times 16 plus 15, and dividing by 16 drops the low part
  // again: account 45100 becomes 721615, and 721615 / 16 gives 45100.
  for (const AccountRow& account : accounts)
    account_list.AddItem(account.name, account.code * 16 + 15);
  TextBox document(window, {1, 15, 30}, "Document N#", {.max_length = 24});
  TextBox value(window, {1, 22, 14}, "Value w/t VAT",
                {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 12});
  TextBox vat(window, {17, 22, 14}, "VAT",
              {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 12});
  TextBox rate(window, {1, 29, 14}, "Iva", {.editable = false});
  value.SetNumber(0);
  vat.SetNumber(0);
  Botao add(window, {33, 1, 10, 6}, "", kAdd, {Icon::kAllRight});
  Botao remove(window, {33, 8, 10, 6}, "", kRemove, {Icon::kDelete});
  Lista movements(window, {45, 1, 18, 20}, "Movements", kPick);
  TextBox total(window, {45, 22, 18}, "Total", {.format = FieldFormat::kAmount, .editable = false});
  StepButtons steps(window, {33, 15}, place, kBack);
  steps.back.SetGeometry({33, 29, 10, 6});
  MovementList list = LoadMovementList(MovementKind::kExpenses, true);

  int direction = 0;
  while (direction == 0) {
    ShowMovementEntries(movements, list.entries);
    total.SetNumber(list.total);
    const double base = value.GetNumber();
    const double tax = vat.GetNumber();
    int taxa = 0;
    // No tax code is looked for when the value is zero or equals the VAT, so taxa stays 0 and
    // nothing can be added. A value of 100 with VAT 23 asks for a 23% rate; if no tax code fits,
    // the rate shows as dashes.
    if (IsNonZeroAmount(base - tax) && IsNonZeroAmount(base)) taxa = FindTaxCodeForVat(base, tax);
    const bool addable = base > 1e-6 && taxa != 0 && !account_list.empty();
    rate.SetText(addable ? Format("%.1f%%", GetTaxRateOfCode(taxa)) : "---");
    add.SetEnabled(addable);
    remove.SetEnabled(!list.entries.empty());
    const CommandCode pressed = window.Run();
    if (pressed == kAdd && addable) {
      const int code = account_list.SelectedCode() / 16;
      // Used without a check for the end, because the list was filled from these same accounts.
      const auto account = std::ranges::find(accounts, code, &AccountRow::code);
      // The entry shows the gross amount while the row keeps its parts: 100 and 23 are listed as
      // 123 but stored as valor 100 and valor2 23.
      list.entries.push_back({.text = account->name,
                              .amount = base + tax,
                              .item_code = code * 16,
                              .row = FinancialCloseRow{.codigo = code,
                                                       .taxa = taxa,
                                                       .ndoc = document.text(),
                                                       .valor = base,
                                                       .valor2 = tax}});
      list.total += base + tax;
      document.SetText("");
      value.SetNumber(0);
      vat.SetNumber(0);
      movements.SelectIndex(static_cast<int>(list.entries.size()));
    }
    if (pressed == kRemove && movements.selected_index() >= 0) {
      // The total is reduced first, while the entry is still there to read.
      list.total -= list.entries[movements.selected_index()].amount;
      list.entries.erase(list.entries.begin() + movements.selected_index());
    }
    if (pressed == kForward) direction = 1;
    if (pressed == kBack) direction = -1;
  }
  static_cast<void>(SaveMovementList(MovementKind::kExpenses, list.entries));
  return direction;
}

}  // namespace

int ExpensesStep(const StepPlace& place) {
  const std::vector<AccountRow> accounts = GetExpenseAccounts();
  // The plain window serves when there is nothing to choose: no expense account, or just the one
  // whose code is kExpense. A single account with another code still gets the full window, which
  // stores that code.
  if (accounts.empty() ||
      (accounts.size() == 1 && accounts.front().code == movement_code::kExpense)) {
    return SimpleExpensesDialog(place);
  }
  return ExpensesDialog(place, accounts);
}
