#include "cash/financial_close/movement_lists.h"

#include "cash/financial_close/financial_close_rows.h"

namespace {

std::optional<AccountRow> AccountOf(int code) { return ccontas_dat.FindByKey(code); }

}  // namespace

bool IsAccountOfUse(int code, AccountUse use) {
  const std::optional<AccountRow> account = AccountOf(code);
  return account && account->used == static_cast<int>(use);
}

bool IsExternalMovementAccount(const AccountRow& account) {
  return account.used > static_cast<int>(AccountUse::kExpense) &&
         account.used <= static_cast<int>(AccountUse::kExternalOther);
}

bool IsMovementRowOfKind(const FinancialCloseRow& row, MovementKind kind) {
  const std::optional<AccountRow> account = AccountOf(row.codigo);
  if (kind == MovementKind::kExternalMovements) {
    return account && IsExternalMovementAccount(*account);
  }
  if (!account) return row.codigo == movement_code::kExpense;
  return account->used == static_cast<int>(AccountUse::kExpense);
}

std::vector<AccountRow> GetExternalMovementAccounts() {
  std::vector<AccountRow> accounts;
  for (const AccountRow& account : ccontas_dat) {
    if (IsExternalMovementAccount(account)) accounts.push_back(account);
  }
  return accounts;
}

std::vector<AccountRow> GetExpenseAccounts() {
  return ccontas_dat.RowsByFields(&AccountRow::used, static_cast<int>(AccountUse::kExpense));
}

MovementList LoadMovementList(MovementKind kind, bool rows) {
  MovementList list;
  for (const FinancialCloseRow& row : fechofin) {
    if (!IsMovementRowOfKind(row, kind)) continue;
    const std::optional<AccountRow> account = AccountOf(row.codigo);
    const bool plain = !account;
    MovementEntry entry{.text = plain ? std::string() : account->name,
                        .amount = row.valor,
                        .item_code = plain ? kPlainExpenseItem : row.codigo * 16};
    // An expense kept with its row was added with its VAT, and shows so again.
    if (rows) {
      entry.amount += row.valor2;
      entry.row = row;
    }
    list.total += entry.amount;
    list.entries.push_back(std::move(entry));
  }
  return list;
}

bool SaveMovementList(MovementKind kind, const std::vector<MovementEntry>& entries) {
  for (const FinancialCloseRow& row : fechofin.Rows()) {
    if (IsMovementRowOfKind(row, kind)) fechofin.Erase(row);
  }
  int position = 0;
  for (const MovementEntry& entry : entries) {
    ++position;
    const bool stored =
        entry.row ? SetFinancialCloseRow(entry.row->codigo, position, entry.row->valor,
                                         entry.row->taxa, entry.row->valor2, entry.row->ndoc)
                  : SetFinancialCloseRow(entry.item_code / 16, position, entry.amount, 0, 0);
    if (!stored) return false;
  }
  return true;
}

double ComputeIncomeDifference() {
  namespace code = movement_code;
  double difference = 0;
  for (const FinancialCloseRow& row : fechofin) {
    if (row.codigo >= code::kRegularSales && row.codigo < code::kPromotionDiscounts) {
      difference -= row.valor + row.valor2;
    } else if (row.codigo >= code::kPromotionDiscounts && row.codigo < code::kSelfConsumption) {
      difference += row.valor + row.valor2;
    } else if (IsAccountOfUse(row.codigo, AccountUse::kExternalOutput)) {
      difference -= row.valor;
    } else if (IsAccountOfUse(row.codigo, AccountUse::kExternalInput)) {
      difference += row.valor;
    }
  }
  return difference;
}
