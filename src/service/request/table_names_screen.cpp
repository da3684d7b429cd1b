#include "service/request/table_names_screen.h"

#include "core/error_queue.h"
#include "core/set.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/line_transfer.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_table_screen.h"
#include "service/tables/mesa.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode { kOk = 1, kJoin = 3, kTransfer = 4, kTabs = 15 };

constexpr int kNothingDone = -1;
constexpr int kWentToTransfer = 0;
constexpr CommandCode kNewTab = 0;
constexpr int kNameLength = 31;
// The payment of a bill moved onto a tab: the tab takes it over.
constexpr int kTransferPayment = 1;

// The named tabs of the area that the employee may use, and "(new)", which is selected.
void FillTabs(Lista& tabs, const Set& area_tables, const Set& employee_tables) {
  ForEachMesa([&](Mesa& table) {
    if (table.is_open() && !table.name.empty() && area_tables.Contains(table.number()) &&
        employee_tables.Contains(table.number())) {
      tabs.AddItem(table.name, table.number());
    }
  });
  tabs.AddItem(TranslateText("(new)"), kNewTab);
  tabs.SortByText();
  tabs.SelectCode(kNewTab);
}

// Moves every line of the bill onto the tab, which opens when it is closed, and closes the bill
// as paid by that transfer. Both tables are this terminal's until it returns.
int MoveBillToTab(Mesa& bill, Mesa& tab, std::string_view new_name, int employee_code) {
  // The request screen may hold the bill already; then it keeps that lock.
  const bool bill_was_locked = bill.lock_count > 0;
  const auto refuse = [] {
    QueueErrorDialog(ErrorType::kTableInUse, "Table being used by another terminal.");
    return kNothingDone;
  };
  if (!bill_was_locked && bill.RetryLockWhileShort(0) != 0) return refuse();
  if (tab.RetryLockWhileShort(0) != 0) {
    if (!bill_was_locked) bill.Unlock(false);
    return refuse();
  }
  if (!tab.is_open() && !tab.Open(employee_code, bill.opening.persons, 0)) {
    tab.Unlock(false);
    if (!bill_was_locked) bill.Unlock(false);
    return kNothingDone;
  }
  if (!new_name.empty()) tab.name = std::string(new_name);
  TransferSelections unseen;
  MoveAllLines(tab, unseen.left, unseen.right, bill);
  for (Mesa* table : {&tab, &bill}) {
    table->NumberSecondListLines();
    table->lines.Recompute();
    table->RecomputeTotal();
  }
  const FechoMesa record{.closing_emp = employee_code, .origin = ThisTerminalOrigin()};
  // A closed bill's image comes from the server: storing it again would overwrite that.
  const bool closed = bill.CloseAsPaymentTable(record, kTransferPayment);
  if (!bill_was_locked) bill.Unlock(!closed);
  tab.Unlock(true);
  return tab.number();
}

}  // namespace

int TableNamesEditor(const Mesa& current, int employee_code) {
  Mesa* bill = FindMesa(current.number());
  if (bill == nullptr || !bill->is_open()) return kNothingDone;
  const std::optional<AreaRow> area = gtrltloc.FindByKey(bill->area());
  if (!area) return kNothingDone;
  const EmployeeRow employee = gtrlmemp.RowOrEmpty(employee_code);
  const Set area_tables(area->tables);

  Window window({10, 9, 44, 36}, "Tab Name");
  TextBox& name = window.Add<TextBox>({1, 1, 32}, "Name",
                                      TextBoxOptions{.code = kTabs, .max_length = kNameLength});
  Lista& tabs = window.Add<Lista>({1, 8, 32, 27}, "", kTabs);
  Botao& ok = window.Add<Botao>({34, 1, 9, 6}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);
  Botao& join = window.Add<Botao>({34, 8, 9, 10}, "", kJoin, ButtonFace{Icon::kRight});
  window.Add<Botao>({34, 27, 9, 8}, "Table\achair", kTransfer);
  FillTabs(tabs, area_tables, Set(employee.table_group));

  for (;;) {
    ok.SetEnabled(!StrIsBlank(name.text()));
    join.SetEnabled(tabs.SelectedCode() != kNoCommand && tabs.SelectedCode() != kNewTab);
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearExitRequest();
      return kNothingDone;
    }
    Mesa* tab = nullptr;
    std::string new_name;
    if (pressed == kOk && !StrIsBlank(name.text())) {
      tab = FindFreeTableInSet(area->tables, employee_code, false);
      if (tab == nullptr || tab->is_open() || tab == bill) return kNothingDone;
      new_name = StrTrim(name.text());
    } else if (pressed == kJoin && join.enabled()) {
      tab = FindMesa(static_cast<int>(tabs.SelectedCode()));
      if (tab == nullptr || tab == bill) return kNothingDone;
    } else if (pressed == kTransfer) {
      window.hide();
      TransferTableScreen(*bill, employee);
      return kWentToTransfer;
    } else {
      continue;
    }
    window.hide();
    return MoveBillToTab(*bill, *tab, new_name, employee_code);
  }
}
