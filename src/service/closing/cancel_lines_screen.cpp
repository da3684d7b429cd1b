/*
 * Lets an employee pick lines of a table and either cancels them or prints them as a sub-total.
 * Both screens run PickLinesWindow on two working copies of the table, left and right, and
 * TransferButtons moves lines between those copies. The table itself is changed after OK:
 * CancelLinesScreen passes the right-hand lines to CancelLines, while SelectiveSubtotalScreen
 * rebuilds the table's list from both sides. Each screen takes a TableHold and gives up when it is
 * not held.
 */
#include "service/closing/cancel_lines_screen.h"

#include "core/text.h"
#include "printing/production_planning.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/closing/line_transfer.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_buttons_screen.h"
#include "service/request/line_list_screen.h"
#include "service/request/scale_weight.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

enum Command : CommandCode {
  kSelectedToRight = 2,
  kOk = 5,
  kCancel = 6,
  kWeight = 7,
  kForgetWeight = 8,
  kReason = 10
};

// The picked lines are marked as printed in a sub-total.
constexpr int kSubtotalMark = 1;

// The window both screens share: the table's lines on the left, the picked ones on the right.
struct PickLinesWindow {
  explicit PickLinesWindow(const Mesa& table)
      : left(WorkingCopy(table, true)),
        right(WorkingCopy(table, false)),
        window({14, 8, 52, 42}, "Cancelation"),
        consumption(window, {1, 1, 20, 27}, "Consumption"),
        picked(window, {31, 1, 20, 27}, "Delete"),
        buttons(window, {23, 1}),
        cancel(window, {30, 36}, kCancel),
        ok(window, {41, 36}, kOk) {
    window.Centre();
    consumption.SetStyle(ListStyle::kAmounts);
    picked.SetStyle(ListStyle::kAmounts);
    ShowTableLines(&consumption, left, false);
    ShowTableLines(&picked, right, false);
  }

  // Waits for OK (true) or Cancel, moving lines between. `other` sees each command first and
  // answers true when it took it.
  bool Run(const std::function<bool()>& ok_allowed,
           const std::function<bool(CommandCode)>& other = nullptr) {
    for (;;) {
      // Tested again before every wait, so a command that changes what `ok_allowed` looks at also
      // updates the button.
      ok.SetEnabled(ok_allowed());
      const CommandCode command = window.Run();
      if (other && other(command)) continue;
      if (buttons.Transfer(command, &consumption, &picked, left, right)) continue;
      if (command == kCancel) return false;
      if (command == kOk) return true;
    }
  }

  // The declaration order is the construction order: the copies come before the lists that show
  // them, and the window before the widgets that are built on it.
  Mesa left;
  Mesa right;
  Window window;
  Lista consumption;
  Lista picked;
  TransferButtons buttons;
  CancelButton cancel;
  OkButton ok;
};

}  // namespace

void CancelLinesScreen(Mesa& table, int employee_code) {
  PickLinesWindow pick(table);
  CheckBox waste(pick.window, {1, 29, 20}, "with waste");
  CheckBox no_service(pick.window, {1, 32, 20}, "Remove service tax");
  no_service.SetChecked(table.lines.flags.Has(ListFlag::kNoServiceCharge));
  // No branch in Run or `weigh` handles kReason; when it arrives, the loop just comes round and
  // tests the OK button against the text typed so far.
  Memo reason(pick.window, {1, 35, 28, 7}, "Reason", kReason);
  reason.SetReadOnly(false);
  // On the production buffer table the reason field is disabled, so no reason may be demanded
  // there either, or OK could not be reached.
  const bool buffer_table =
      GetProductionBufferTable() != 0 && GetProductionBufferTable() == table.number();
  reason.SetEnabled(!buffer_table);
  TableHold hold(table);
  if (!hold.held()) return;
  // A weighed product is cancelled by the weight on the scale, less the product's own container.
  std::optional<Botao> weight;
  if (ScaleDriverCount > 0)
    weight.emplace(pick.window, CellRect{30, 29, 10, 6}, "Weight", kWeight,
                   ButtonFace{Icon::kScale});
  bool weighed = false;
  // True means the command is dealt with; false passes it on to the transfer buttons. A move to
  // the right is passed on after the quantity is corrected, so the buttons then move the corrected
  // weight.
  const auto weigh = [&](CommandCode command) {
    if (command == kWeight) {
      if (const ScaleReading reading = LastScaleWeight(); reading.present) {
        pick.buttons.SetQuantity(reading.weight);
        weighed = true;
      }
      return true;
    }
    if (command == kForgetWeight) {
      weighed = false;
      return true;
    }
    if (command == kSelectedToRight && weighed) {
      // Cleared before the deduction, so that the container comes off once per weighing: 1.25 on
      // the scale with a net_weight of 0.25 moves 1.00, and a second move deducts nothing more.
      weighed = false;
      const std::optional<int> index =
          pick.left.lines.SelectedLine(SelectedLineRow(&pick.consumption, pick.left.lines));
      if (index && *index >= 0 && *index < pick.left.lines.size()) {
        if (const auto product = gtrlmart.FindByKey(pick.left.lines.lines[*index].product_code)) {
          pick.buttons.SetQuantity(pick.buttons.quantity().GetNumber() - product->net_weight);
        }
      }
    }
    return false;
  };
  const bool reason_needed = ReasonRequired(table) && !buffer_table;
  if (!pick.Run([&] { return !reason_needed || !StrIsBlank(reason.text()); }, weigh)) return;
  // Set before the check for picked lines, so OK with an empty right-hand list still changes the
  // service charge.
  table.lines.flags.Set(ListFlag::kNoServiceCharge, no_service.checked());
  if (pick.right.lines.empty()) return;
  const int refused = table.CancelLines(pick.right.lines, employee_code, ThisTerminalOrigin(),
                                        waste.checked(), 0, reason.text());
  // This result has to be told apart first, because any other non-zero value is reported as
  // invalid articles.
  if (refused == kCancellationNotStored) {
    ShowErrorDialog(ErrorType::kFile, "The cancellation was not stored: the table is as it was.");
  } else if (refused != 0) {
    ShowErrorDialog(ErrorType::kDatabase, "Invalid articles exist in cancelation.");
  }
}

void SelectiveSubtotalScreen(Mesa& table, int employee_code) {
  // Held before the working copies are taken, since their lines replace the table's at the end.
  TableHold hold(table);
  if (!hold.held()) return;
  PickLinesWindow pick(table);
  if (!pick.Run([] { return true; }) || pick.right.lines.empty()) return;
  pick.right.NumberSecondListLines();
  pick.right.RecomputeTotal();
  // Printed before the lines are moved out of `pick.right` below, which leaves nothing there to
  // print.
  pick.right.PrintSubtotal(employee_code, false, ThisTerminalOrigin());
  ListaDetalhe lines;
  for (LinhaDetalhe& line : pick.right.lines.lines) {
    line.hidden = kSubtotalMark;
    lines.lines.push_back(std::move(line));
  }
  // The unpicked lines follow the marked ones without a mark of their own being set, so the
  // sub-totalled lines come first in the list.
  for (LinhaDetalhe& line : pick.left.lines.lines) lines.lines.push_back(std::move(line));
  lines.MergeEqualLines(MergeFlags{});
  table.lines = std::move(lines);
  // The new list invalidates the old sums: lines are recomputed first and the table's total last.
  table.lines.Recompute();
  table.NumberSecondListLines();
  table.RecomputeTotal();
}
