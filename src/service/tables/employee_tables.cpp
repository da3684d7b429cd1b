/*
 * Finds the open tables that count as an employee's, hands a table over to another employee, and
 * closes an employee's self-consumption table. BelongsTo decides ownership for both the list and
 * the open-tables check, and the setting TVAPRM narrows it to the opening employee; the handover
 * follows the same setting. Changes to a table are made under its lock, and the close then waits
 * for the document lines to change.
 */
#include "service/tables/employee_tables.h"

#include "core/format.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/request_origins.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "shop/cashier_sessions.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

namespace {

// Rounds of the scheduler that a consumption close waits for the server's document.
constexpr int kConsumptionWaitRounds = 500;
// With 500 rounds the timeouts add up to 5 seconds at most; rounds that end early make the wait
// shorter.
constexpr int kConsumptionWaitStepMs = 10;

// Shared by the callback and the waiting loop of CloseConsumptionTable, which resets it before
// each close.
bool document_lines_changed = false;
void OnDocumentLinesChanged() { document_lines_changed = true; }

bool HasLinesOf(const ListaDetalhe& list, int employee) {
  for (const LinhaDetalhe& line : list.lines) {
    if (line.HasEmployee(employee)) return true;
  }
  return false;
}

double ValueOfLinesOf(const ListaDetalhe& list, int employee) {
  double value = 0;
  for (const LinhaDetalhe& line : list.lines) {
    if (line.HasEmployee(employee)) value += line.NetValueWithAddons();
  }
  return value;
}

// The open tables that belong to the employee: opened by him, or, unless tables belong only to
// their opening employee, holding a line of his.
bool BelongsTo(const Mesa& table, int employee, bool opener_only) {
  if (table.opening.opening_emp == employee) return true;
  return !opener_only &&
         (HasLinesOf(table.lines, employee) || HasLinesOf(table.cancellations, employee));
}

// The clock-in operation of the employee's open shift, whose number the lines take.
std::optional<int> ShiftReference(int employee) {
  const auto clocked = gtrlses.FindByKey(employee);
  // A shift number of 0 counts as having no open shift.
  if (!clocked || clocked->numero == 0) return std::nullopt;
  std::optional<int> reference;
  for (const SessionOperation& operation : session) {
    if (operation.employee_code == employee &&
        operation.operation_type == SessionOperationType::kClockIn &&
        operation.shift_number == clocked->numero) {
      // The search goes on after a match, so the last matching clock-in wins.
      reference = operation.abs_number;
    }
  }
  return reference;
}

}  // namespace

std::vector<EmployeeTable> ListOpenTablesOfEmployee(int employee_code) {
  std::vector<EmployeeTable> found;
  const bool opener_only = IsConfigOn("TVAPRM");
  ForEachMesa([&](Mesa& table) {
    if (!table.is_open() || table.self_consumption) return;
    if (!BelongsTo(table, employee_code, opener_only)) return;
    const double value = table.lines.TotalValue();
    const double own = ValueOfLinesOf(table.lines, employee_code);
    std::string text = Format("%d", table.number());
    // The share is shown only when others have a part in the value: 10 of 40 on table 12 reads "12
    // (25%)", and a table wholly his reads "12". The lower bound also keeps the division away from
    // zero.
    if (value > own && value > 0.000001) {
      text = Format("%d (%.0f%%)", table.number(), own * 100 / value);
    }
    found.push_back({.number = table.number(), .text = text, .value = value});
  });
  return found;
}

// Returns the value of the old employee's lines, or 0 when the table cannot be handed over or
// locked.
double TransferTableOwnership(int old_employee, int new_employee, int table_number) {
  Mesa* table = FindMesa(table_number);
  if (!table || !table->is_open() || table->self_consumption) return 0;
  bool locked = false;
  // Locks on the first change that needs it and at most once, so a table with nothing to hand over
  // is never locked. A failure can only come before the first change, which leaves no table half
  // handed over.
  const auto lock = [&] {
    if (locked) return true;
    if (table->RetryLockWhileShort(0) != 0) {
      ShowWarningDialog(TranslateText(
          "Cannot transfer table %d. Table is in use by another terminal.", table_number));
      return false;
    }
    return locked = true;
  };
  if (table->opening.opening_emp == old_employee) {
    if (!lock()) return 0;
    table->opening.opening_emp = new_employee;
  }
  double value = 0;
  // When tables belong only to their opener, the lines keep their employee and just their value is
  // worked out.
  if (IsConfigOn("TVAPRM")) {
    value = ValueOfLinesOf(table->lines, old_employee);
  } else if (HasLinesOf(table->lines, old_employee) ||
             HasLinesOf(table->cancellations, old_employee)) {
    if (!lock()) return 0;
    for (LinhaDetalhe& line : table->lines.lines) {
      if (!line.HasEmployee(old_employee)) continue;
      value += line.NetValueWithAddons();
      line.ReplaceEmployee(old_employee, new_employee);
    }
    const std::optional<int> reference = ShiftReference(new_employee);
    // Cancelled lines change hands too but do not count in the returned value. They take the new
    // employee's clock-in number, or keep their old one when he has no open shift.
    for (LinhaDetalhe& line : table->cancellations.lines) {
      if (!line.HasEmployee(old_employee)) continue;
      line.ReplaceEmployee(old_employee, new_employee);
      if (reference) line.abs_number = *reference;
    }
    table->lines.Recompute();
  }
  if (locked) table->Unlock(true);
  return value;
}

bool EmployeeHasOpenTables(int employee_code) {
  const bool opener_only = IsConfigOn("TVAPRM");
  const bool authorised_may_stay = IsConfigOn("AUTFOR");
  bool found = false;
  ForEachMesa([&](Mesa& table) {
    // Testing `found` first keeps a later table from overwriting a match with false.
    if (found || !table.is_open() || table.self_consumption) return;
    // The back office writes an EMPAUT row for every employee, 1 for those who are not clocked
    // in at start; only the tables of those who are (0) may stay open over the day close.
    if (authorised_may_stay && table.AreaFlags2().Has(AreaOption2::kOpenTablesAtDayClose) &&
        FindConfigInt("EMPAUT", table.opening.opening_emp) == kOpensAtStartup) {
      return;
    }
    found = BelongsTo(table, employee_code, opener_only);
  });
  return found;
}

void CloseConsumptionTable(int table_number, int employee_code, bool device) {
  Mesa* table = FindMesa(table_number);
  // The number must be the employee's own: with a base of 900, employee 7 can close only table
  // 907. An empty table is left alone.
  if (!table || !table->self_consumption || table_number != SelfConsumptionBase() + employee_code ||
      table->lines.empty()) {
    return;
  }
  if (table->RetryLockWhileShort(0) != 0) return;
  // The flag is reset and the callback set before the close, so that a change arriving at once is
  // not missed.
  document_lines_changed = false;
  fdocdetail.SetChangeCallback(OnDocumentLinesChanged);
  const FechoMesa record{.closing_emp = employee_code,
                         .origin = FindOriginForTerminal(false, device ? kServerTerminal : POSTO),
                         .device = device ? 1 : 0,
                         .doc_type = static_cast<int>(DocumentType::kSelfConsumption),
                         .doc_imp = 0};
  static_cast<void>(table->CloseAsPaymentTable(record, 0));
  table->Unlock(true);
  // The server has written the document when its lines change here.
  for (int round = 0; !document_lines_changed && round < kConsumptionWaitRounds; ++round) {
    RunScheduler({.timeout_ms = kConsumptionWaitStepMs, .return_when_ran = true},
                 "WaitConsumptionUpdate");
  }
  fdocdetail.RemoveChangeCallback(OnDocumentLinesChanged);
}
