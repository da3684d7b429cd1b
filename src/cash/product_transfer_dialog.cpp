/*
 * Lets the user choose a giver, a taker and some of the giver's open tables, then passes them to
 * TransferProducts and closes. Choosing another giver rebuilds the table list, and the marks in
 * that list are the selection.
 */
#include "cash/product_transfer_dialog.h"

#include "cash/cashier_lists_screen.h"
#include "cash/product_transfer.h"
#include "screen/help.h"
#include "screen/widgets.h"
#include "service/tables/employee_tables.h"

namespace {
constexpr int kProductTransferHelp = 5044;
}  // namespace

void ProductTransferDialog() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kHelp = 3,
    kFrom = 4,
    kMark = 5,
    kMarkAll = 6,
    kTables = 7
  };
  Window window({0, 0, 49, 35}, "Product Transfer");
  window.Centre();
  Lista from(window, {1, 1, 23, 12}, "From", kFrom);
  Lista to(window, {25, 1, 23, 12}, "To", kListPressed);
  Lista tables(window, {1, 14, 47, 13}, "Tables\achair", kTables);
  Botao mark(window, {1, 28, 7, 6}, "", kMark, {Icon::kOk});
  Botao mark_all(window, {8, 28, 7, 6}, "", kMarkAll, {Icon::kMarkAll});
  StandardButtons buttons(window, {16, 28}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  if (!FillClockedInEmployeesList(from, true)) return;
  FillClockedInEmployeesList(to, false);
  tables.AttachMarkButton(mark);
  const auto refill = [&] {
    tables.Clear();
    for (const EmployeeTable& table : ListOpenTablesOfEmployee(CodeOfItem(from.SelectedCode()))) {
      // The table number is stored encoded by TableItemCode and must be taken out with CodeOfItem,
      // as the OK branch does.
      tables.AddItem(
          {.text = table.text, .code = TableItemCode(table.number), .amount = table.value});
    }
    // The old marks went with the old items, so the mark button has to be brought into line with
    // the new list.
    tables.SyncMarkButton();
  };
  refill();
  for (;;) {
    // Worked out again before each wait, since any press may have changed the two employees or the
    // marks.
    buttons.ok.SetEnabled(from.SelectedCode() != to.SelectedCode() && tables.CountMarked() > 0);
    mark.SetEnabled(!tables.empty());
    mark_all.SetEnabled(!tables.empty());
    switch (window.Run()) {
      case kFrom: refill(); break;
      case kTables: tables.SyncMarkButton(); break;
      case kMark: tables.MarkFromButton(); break;
      case kMarkAll:
        tables.MarkAll(true);
        tables.SyncMarkButton();
        break;
      case kHelp: ShowHelp(kProductTransferHelp); break;
      case kCancel: return;
      case kOk: {
        // Repeats the conditions of the OK button, so a transfer to the same employee or without
        // tables cannot start.
        if (from.SelectedCode() == to.SelectedCode() || tables.CountMarked() == 0) break;
        std::vector<int> marked;
        for (int i = 0; i < tables.size(); ++i) {
          if (tables.IsMarked(i)) marked.push_back(CodeOfItem(tables.ItemAt(i)->code));
        }
        window.hide();
        TransferProducts(CodeOfItem(from.SelectedCode()), CodeOfItem(to.SelectedCode()), marked);
        return;
      }
      default: break;
    }
  }
}
