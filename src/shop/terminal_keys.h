#pragma once

// This terminal's keys as `gtrlttec` binds them to functions.

#include <span>
#include <string_view>

#include "screen/keys.h"

// In the order in which the Keys screen lists them. No function has the codes 14, 15 and 29.
enum class KeyFunction : int {
  kNone = 0,
  kTable = 1,
  kEmployee = 2,  // With an employee's code as its value: a login key.
  kProduct = 3,
  kFamily = 4,
  kQuantity = 5,
  kClearLine = 6,
  kClearAll = 7,
  kAsk = 8,
  kSubtotal = 9,
  kBill = 10,
  kPrice = 11,
  kCancel = 12,
  kDrawer = 13,
  kTransfers = 16,
  kViewRegisters = 17,
  kInvoice = 18,
  kChange = 19,
  kPartialPayment = 20,
  kDiscount = 21,
  kNumberOfPeople = 22,
  kPartialRequest = 23,
  kPartialCancellation = 24,
  kPartialSubtotal = 25,
  kClearEmployee = 26,
  kDelivery = 27,
  kReceiptWithoutDetail = 28,
  kPayMethod = 30,
};

struct KeyFunctionCaption {
  KeyFunction function;
  std::string_view text;  // A translation key.
};
std::span<const KeyFunctionCaption> KeyFunctionNames();

// Reads this terminal's drawer key and rebuilds its key sequences. Gives the number of sequences.
// Runs at start and after every change of the key table.
int LoadTerminalKeyMap();

// The first key of this terminal bound to the function; key::kNone when there is none. Screens
// give it as the hotkey of the button that does the same.
KeyCode GetTerminalKeyForFunction(KeyFunction function);

// The key that opens the cash-drawer panel anywhere; key::kNone when there is none.
KeyCode DrawerKey();

// The employee that this terminal's key logs in; 0 when it is no login key.
int EmployeeOfLoginKey(KeyCode key);

// Runs LoadTerminalKeyMap now, and after every save or replication of the key table.
void WatchTerminalKeyMap();
