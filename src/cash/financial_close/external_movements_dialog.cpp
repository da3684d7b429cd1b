/*
 * Edits the day's movements on external accounts: the user picks an account, types a value and
 * adds it to a working list, which is saved when the step is left. The step has no way back, so it
 * answers 1 in every case, also when there are no such accounts and no window opens.
 */
#include <algorithm>

#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/movement_list_view_screen.h"
#include "cash/financial_close/step_buttons_screen.h"
#include "screen/widgets.h"

int ExternalMovementsDialog(const StepPlace& place) {
  enum Command : CommandCode {
    kForward = StepButtons::kForward,
    kAdd = 3,
    kRemove = 4,
    kPick = 6,
    kEdited = 7
  };
  const std::vector<AccountRow> accounts = GetExternalMovementAccounts();
  if (accounts.empty()) return 1;

  Window window({0, 0, 68, 35}, "External Movements");
  window.Centre();
  Lista account_list(window, {1, 1, 30, 20}, "Account Name", kPick);
  // The account code sits above the low four bits, so SelectedCode() / 16 gives it back whatever
  // those bits hold.
  for (const AccountRow& account : accounts)
    account_list.AddItem(account.name, account.code * 16 + 15);
  TextBox value(window, {1, 23, 30}, "Value",
                {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 12});
  value.SetNumber(0);
  Botao add(window, {33, 1, 10, 6}, "", kAdd, {Icon::kAllRight});
  Botao remove(window, {33, 8, 10, 6}, "", kRemove, {Icon::kDelete});
  Lista movements(window, {45, 1, 22, 20}, "Movements", kPick);
  StepButtons steps(window, {57, 22}, place, 2, false);
  MovementList list = LoadMovementList(MovementKind::kExternalMovements, true);

  for (;;) {
    ShowMovementEntries(movements, list.entries);
    add.SetEnabled(!account_list.empty() && value.GetNumber() > 1e-6);
    remove.SetEnabled(!list.entries.empty());
    const CommandCode pressed = window.Run();
    // The button's state was set before Run from the value and the account list, so testing it
    // repeats both conditions.
    if (pressed == kAdd && add.enabled()) {
      const int code = account_list.SelectedCode() / 16;
      const auto account = std::ranges::find(accounts, code, &AccountRow::code);
      list.entries.push_back(
          {.text = account->name,
           .amount = value.GetNumber(),
           .item_code = code * 16,
           .row = FinancialCloseRow{.codigo = code, .valor = value.GetNumber()}});
      value.SetNumber(0);
      movements.SelectIndex(static_cast<int>(list.entries.size()) - 1);
    }
    // Only the entries are kept up to date: list.total stays as loaded, since this window neither
    // shows it nor saves it.
    if (pressed == kRemove && movements.selected_index() >= 0) {
      list.entries.erase(list.entries.begin() + movements.selected_index());
    }
    if (pressed == kForward) break;
  }
  static_cast<void>(SaveMovementList(MovementKind::kExternalMovements, list.entries));
  return 1;
}
