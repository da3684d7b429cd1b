#pragma once

// The rules of the payment screens that need no window: when a bill is big enough to be printed,
// when a client's card has expired, the keys of the method buttons, and the sums of a payment
// made of several lines.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "screen/button_face.h"
#include "screen/keys.h"

class SMLnode;
struct Mesa;
struct MobilePayRow;
struct PaymentLine;

// A card is refused on the day after its expiry, and on that day from noon on. A date of 0 was
// never set and never expires.
bool ClientCardExpired(DayNumber expiration, DayAndTime now);

// The key of a method button: this terminal's key of function 30 with the method as its value,
// else F1..F10 with Ctrl for methods 0 to 9, else none.
KeyCode PaymentMethodKey(const SMLnode& method);

// The picture of a method button: the method's symbol, or a plain payment.
ButtonFace PaymentMethodFace(const SMLnode& method);

// The table's confirmed wallet payments.
std::vector<MobilePayRow> TableWalletPayments(const Mesa& table);
double WalletPaymentTotal(std::span<const MobilePayRow> payments);

// What a payment of several lines comes to against the bill: positive lines are paid, the others
// are change given back.
struct SplitTotals {
  double paid = 0;
  double change_given = 0;
  double remaining = 0;
  double change = 0;  // Paid above the bill.
};
SplitTotals SumSplitPayments(double bill, std::span<const PaymentLine> lines);

// What a payment screen's change box shows: while something of the bill is still due, that amount
// under "Still due", so that a short payment never reads as a negative change; else the change.
struct ShownChange {
  std::string_view caption;
  double amount = 0;
};
ShownChange ChangeToShow(double change, double still_due);

// The description that a payment screen starts a payment line with: "Payment Table %d".
std::string PaymentTableDescription(int table_number);

// The payment method's rate, or 1 for an unknown method or a rate of nothing.
double PaymentMethodRate(int method);
std::string PaymentMethodName(int method);
