#include "service/closing/transfer_table_screen.h"

#include <cmath>

#include "core/settings.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/closing/line_transfer.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_buttons_screen.h"
#include "service/lines/menu_regrouping.h"
#include "service/production/transfer_notice.h"
#include "service/request/line_list_screen.h"
#include "service/table_choice.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/exclusions.h"
#include "shop/fecho_mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode { kOk = 5, kCancel = 6, kReason = 7 };

bool IsBlacklisted(const Mesa& table) {
  return gtrlexcl.ExistsByKey(0, ExclusionKind::kBlacklistedTable, table.number(),
                              ExcludedEntity::kTable);
}

// The destination, once every check let it through.
Mesa* ChooseDestination(const Mesa& source, const EmployeeRow& employee) {
  Mesa* destination = FindMesa(ChooseTable(employee.code, true, nullptr, nullptr));
  if (destination == nullptr ||
      IsAccessExcluded(ExcludedAccess::kTransferProducts, destination->area(), 0)) {
    ShowErrorDialog(ErrorType::kInternal, "Invalid table");
    return nullptr;
  }
  if (destination->State() == TableStatus::kSubtotalPrinted &&
      !EmployeeMay(employee.code, AccessOption::kTransferWithSubtotalPrinted)) {
    ShowErrorDialog(ErrorType::kAccess, "This table is blocked.");
    return nullptr;
  }
  if (IsBlacklisted(*destination)) {
    ShowErrorDialog(ErrorType::kInternal, "This table is marked in the blacklist.");
    return nullptr;
  }
  if (destination == &source) return nullptr;
  return destination;
}

// What the transfer leaves of a table that was closed and now has lines, or open and now has
// none, once the lines have moved. False when the server gave no number to open it.
bool Settle(Mesa& copy, const Mesa& other, int employee_code) {
  if (!copy.is_open() && !copy.lines.empty()) {
    if (!copy.Open(employee_code, 0, 0)) return false;
    copy.name = other.name;
  }
  if (copy.AreaFlags().Has(AreaOption::kSmartPromotionFit)) {
    RegroupMenusAndPromotions(copy.lines, &copy);
  }
  copy.NumberSecondListLines();
  copy.lines.Recompute();
  copy.RecomputeTotal();
  return true;
}

// Lets the stored table go. A table that had lines and now has none closes as a payment table.
void Release(Mesa& table, bool had_lines, const EmployeeRow& employee, TableHold& hold) {
  if (had_lines && table.lines.empty()) {
    const FechoMesa record{.closing_emp = employee.code, .origin = ThisTerminalOrigin()};
    if (table.CloseAsPaymentTable(record, 1)) {
      hold.Release(false);
      return;
    }
  }
  hold.Release(true);
}

}  // namespace

PeopleShare SharePeopleByValue(int first_people, double first_value, int second_people,
                               double second_value) {
  const int people = first_people + second_people;
  if (people == 0) return {first_people, second_people};
  const double unit = (first_value + second_value) / people;
  const int first = unit == 0 ? 0 : static_cast<int>(std::round(first_value / unit));
  return {first, people - first};
}

int TransferTableScreen(Mesa& table, const EmployeeRow& employee) {
  if (!EmployeeMay(employee.code, AccessOption::kTransfers) ||
      IsAccessExcluded(ExcludedAccess::kTransferProducts, table.area(), POSTO)) {
    ShowErrorDialog(ErrorType::kAccess, "Transfer denied.");
    return 0;
  }
  Mesa* chosen = ChooseDestination(table, employee);
  if (chosen == nullptr) return 0;
  const int number = chosen->number();
  TransferBetweenTables(table, *chosen, employee);
  return number;
}

void TransferBetweenTables(Mesa& table, Mesa& other, const EmployeeRow& employee) {
  const bool notice = GetConfigInt("PRTRAN") != 0;
  TableHold source_hold(table);
  if (!source_hold.held()) return;
  TableHold destination_hold(other);
  if (!destination_hold.held()) return;

  Mesa left = WorkingCopy(table, true);
  Mesa right = WorkingCopy(other, !notice);
  Window window({8, 6, 63, 46}, "Transfer");
  window.Centre();
  Lista& left_list = window.Add<Lista>({1, 1, 25, 30}, table.DisplayName());
  Lista& right_list = window.Add<Lista>({37, 1, 25, 30}, other.DisplayName());
  left_list.SetStyle(ListStyle::kAmounts);
  right_list.SetStyle(ListStyle::kAmounts);
  TransferButtons buttons(window, {28, 1});
  // Below the quantity field, which stands under the arrows.
  Memo& reason = window.Add<Memo>({1, 35, 39, 10}, "Reason", kReason);
  reason.SetReadOnly(false);
  window.Add<CancelButton>({41, 39}, kCancel);
  OkButton& ok = window.Add<OkButton>({52, 39}, kOk);
  const bool reason_needed = ReasonRequired(table);
  ShowTableLines(&left_list, left, false);
  ShowTableLines(&right_list, right, false);

  for (;;) {
    ok.SetEnabled(!reason_needed || !StrIsBlank(reason.text()));
    const CommandCode command = window.Run();
    if (buttons.Transfer(command, &left_list, &right_list, left, right)) continue;
    if (command == kCancel) return;
    if (command == kOk) break;
  }
  const bool source_had_lines = !table.lines.empty();
  const bool destination_had_lines = !other.lines.empty();
  if ((!source_had_lines && left.lines.empty()) ||
      (!destination_had_lines && right.lines.empty())) {
    return;
  }
  // The notice names the moved lines alone, and leaves once both tables are stored.
  const Mesa notice_left = WorkingCopy(left, true);
  const Mesa notice_right = WorkingCopy(right, true);
  if (notice) {
    Mesa moved = std::move(right);
    right = WorkingCopy(other, true);
    right.lines.AddOrMergeAll(std::move(moved.lines), TransferMergeFlags());
  }
  const int left_people = left.opening.persons;
  const int right_people = right.opening.persons;
  // Neither table changes when one of them cannot be opened.
  if (!Settle(left, right, employee.code) || !Settle(right, left, employee.code)) return;
  const PeopleShare people =
      SharePeopleByValue(left_people, left.total(), right_people, right.total());
  left.opening.persons = people.first;
  right.opening.persons = people.second;
  // Both tables are stored together before either is let go: a disk that cannot take them leaves
  // both as they were stored, and no line is lost between them.
  left.CopyTo(table);
  right.CopyTo(other);
  Mesa* const both[] = {&table, &other};
  if (!StoreTables(both)) {
    ShowErrorDialog(ErrorType::kFile, "The transfer was not stored: both tables are as they were.");
    return;
  }
  if (notice) {
    SendTableTransferToProduction(notice_left, notice_right, employee.code, ThisTerminalOrigin(),
                                  reason.text());
  }
  Release(table, source_had_lines, employee, source_hold);
  Release(other, destination_had_lines, employee, destination_hold);
}
