/*
 * Turns this terminal's rows of the key table into key macros for the input code and a remembered
 * drawer key. LoadTerminalKeyMap does both and runs again when the table changes, so DrawerKey
 * answers from memory, while the other lookups read the table at each call.
 */
#include "shop/terminal_keys.h"

#include <array>
#include <vector>

#include "core/settings.h"
#include "screen/input.h"
#include "screen/key_macros.h"
#include "tabledb/dictionary/site.h"

namespace {

using enum KeyFunction;

// The size must follow the list: with too few entries the rest would be filled with kNone and an
// empty caption, and with too many it does not compile.
constexpr std::array<KeyFunctionCaption, 28> kKeyFunctions = {{
    {kNone, "None\afunction"},
    {kProduct, "Product"},
    {kFamily, "Family"},
    {kTable, "Table\achair"},
    {kEmployee, "Employee"},
    {kQuantity, "Quantity"},
    {kClearLine, "Clear Line"},
    {kClearAll, "Clear All"},
    {kAsk, "Ask"},
    {kSubtotal, "Sub-total"},
    {kBill, "Bill"},
    {kPrice, "Price"},
    {kCancel, "Cancel"},
    {kDrawer, "Drawer"},
    {kPayMethod, "Pay method"},
    {kInvoice, "Invoice"},
    {kReceiptWithoutDetail, "Receipt N.D."},
    {kTransfers, "Transfers"},
    {kViewRegisters, "View Registers"},
    {kChange, "Change"},
    {kPartialPayment, "Partial Payment"},
    {kDiscount, "Discount"},
    {kNumberOfPeople, "Number of People"},
    {kPartialRequest, "Partial Request"},
    {kPartialCancellation, "Parcial Anulation"},
    {kPartialSubtotal, "Parcial subtotal"},
    {kClearEmployee, "Clear Employee"},
    {kDelivery, "Delivery"},
}};

KeyCode drawer_key = key::kNone;

}  // namespace

std::span<const KeyFunctionCaption> KeyFunctionNames() { return kKeyFunctions; }

KeyCode GetTerminalKeyForFunction(KeyFunction function) {
  for (const TerminalKeyRow& row : gtrlttec.RowsWithKey(POSTO)) {
    if (row.mtec_func == static_cast<int>(function)) return row.mtec_codg;
  }
  return key::kNone;
}

int LoadTerminalKeyMap() {
  drawer_key = GetTerminalKeyForFunction(kDrawer);
  std::vector<KeyTableRow> rows;
  for (const TerminalKeyRow& row : gtrlttec.RowsWithKey(POSTO)) {
    rows.push_back({row.mtec_codg, row.mtec_func, row.mtec_valo});
  }
  auto macros = BuildKeyMacros(rows);
  // Counted before the move, which gives the macros away. It is the number of macros built, which
  // need not be the number of rows.
  const int count = static_cast<int>(macros.size());
  SetKeyMacros(std::move(macros));
  return count;
}

KeyCode DrawerKey() { return drawer_key; }

int EmployeeOfLoginKey(KeyCode key) {
  // The lookup includes the terminal, so the same key can log in different employees on different
  // terminals. A key bound to another function gives 0, whatever its value.
  const auto row = gtrlttec.FindByKey(POSTO, key);
  return row && row->mtec_func == static_cast<int>(kEmployee) ? row->mtec_valo : 0;
}

void WatchTerminalKeyMap() {
  gtrlttec.SetChangeCallback([] { static_cast<void>(LoadTerminalKeyMap()); });
}
