#pragma once

// The immediate payment of a counter-service table: one payment of its whole total, closed into
// its document at once.

#include <string>

class ListaDetalhe;
struct Mesa;

struct ImmediatePayment {
  double paid = 0;
  int employee_code = 0;
  int origin = 0;
  int payment_method = 0;
  std::string purchase_reference;  // Of the purchase that a refund gives back.
  std::string tax_number;
  int related_process = 0;
};

struct PaidAtOnce {
  bool closed = false;
  double total = 0;
  double change = 0;  // Never negative.
};

// "TOTAL" and "CHANGE" on the customer display; when the totals differ from what it showed, its
// list of the table's lines, and of `lines` when given, is shown again.
void ShowTotalAndChangeOnDisplay(const Mesa& table, double total, double change,
                                 const ListaDetalhe* lines = nullptr);

// Nothing happens for a closed table. The table is closed only when its document could be made.
PaidAtOnce PayTableAtOnce(Mesa& table, const ImmediatePayment& payment);
