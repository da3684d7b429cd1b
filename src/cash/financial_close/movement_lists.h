#pragma once

// The groups of movements that the steps of the financial close edit as lists: the expenses and
// the external movements. A screen keeps the entries while it is open and saves them at its end.

#include <optional>
#include <string>
#include <vector>

#include "tabledb/dictionary/cash.h"

enum class MovementKind {
  kExpenses = 0,           // Code 45000 where no account has it, and the expense accounts.
  kExternalMovements = 1,  // The accounts of external movements.
};

// The item code of an entry of code 45000 without an account.
inline constexpr int kPlainExpenseItem = 720000;

struct MovementEntry {
  std::string text;  // The account's name; empty for a plain expense.
  double amount = 0;
  int item_code = 0;  // The account's code x 16, or kPlainExpenseItem.
  // The row as it is stored, for the lists that keep more than an amount.
  std::optional<FinancialCloseRow> row;
};

struct MovementList {
  std::vector<MovementEntry> entries;
  double total = 0;
};

bool IsAccountOfUse(int code, AccountUse use);
bool IsExternalMovementAccount(const AccountRow& account);
bool IsMovementRowOfKind(const FinancialCloseRow& row, MovementKind kind);
std::vector<AccountRow> GetExternalMovementAccounts();
std::vector<AccountRow> GetExpenseAccounts();

// The day's rows of the kind. With `rows`, each entry keeps its row, and shows what it costs with
// its VAT.
MovementList LoadMovementList(MovementKind kind, bool rows);
// Replaces the day's rows of the kind by the entries, numbered 1, 2, 3 in their order.
[[nodiscard]] bool SaveMovementList(MovementKind kind, const std::vector<MovementEntry>& entries);

// What the sales, the external movements and the values taken make the cash differ by.
double ComputeIncomeDifference();
