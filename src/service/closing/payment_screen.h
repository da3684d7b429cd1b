#pragma once

// The screens where a waiter takes the payment of a table with the guest: "Payment", with one
// method for the whole bill, and the split payment screen of several payment lines, which leads
// on to dividing the bill or paying a part.

#include <span>

class SMLnode;
struct EmployeeRow;
struct FechoMesa;
struct Mesa;
struct MobilePayRow;

enum class PaymentResult {
  kClosed = 0,  // The record is filled.
  kCancelled = 1,
  kAdvanced = 2,  // The split payment screen is wanted.
};

// `part` marks the payment of a part of a table, which never jumps to the split payment screen by
// itself: only its "Advanced" leads there.
PaymentResult PaymentScreen(Mesa& table, const EmployeeRow& employee, FechoMesa& record,
                            std::span<const MobilePayRow> wallet, bool part = false);

enum class SplitPaymentResult {
  kClosed = 0,
  kCancelled = 1,
  kMultiple = 2,  // Divide into documents.
  kPartial = 3,   // Pay a part.
};

// A part of a table is paid in several lines here too, but is not divided again: it answers only
// closed or cancelled.
SplitPaymentResult SplitPaymentScreen(Mesa& table, const EmployeeRow& employee, FechoMesa& record,
                                      std::span<const MobilePayRow> wallet, bool part = false);

// The method of a pressed method button; a group asks for one of its methods in "Select Method".
// -1 when none was chosen.
int ChoosePaymentMethodFromTree(const SMLnode& tree, int button_index, int level);
