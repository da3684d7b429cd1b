/*
 * Works out what the payment screens show and accept, from the parameter rows, the table and the
 * payment lines alone. The functions keep no state between calls and change nothing, so the
 * screens call them again on each pass. Missing rows and values have a defined answer throughout,
 * such as a rate of 1 or a plain picture.
 */
#include "service/closing/payment_rules.h"

#include <algorithm>

#include "core/sml.h"
#include "core/text.h"
#include "core/translation.h"
#include "service/closing/line_transfer.h"
#include "service/tables/mesa.h"
#include "shop/fecho_mesa.h"
#include "shop/payment_methods.h"
#include "shop/terminal_keys.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kNoonHour = 12;
constexpr int kFunctionKeys = 10;

}  // namespace

bool ClientCardExpired(DayNumber expiration, DayAndTime now) {
  if (expiration == 0) return false;
  // With an expiry on day 100, the card is still good at 11:59 of that day and refused from 12:00
  // on.
  return expiration < now.day || (expiration == now.day && now.time.hour >= kNoonHour);
}

KeyCode PaymentMethodKey(const SMLnode& method) {
  // A method without a code becomes -1, which lies outside the range of the function keys below.
  const int code = method.GetInt("code", -1);
  for (const TerminalKeyRow& row : gtrlttec.RowsWithKey(POSTO)) {
    if (row.mtec_func == static_cast<int>(KeyFunction::kPayMethod) && row.mtec_valo == code) {
      return row.mtec_codg;
    }
  }
  if (code >= 0 && code < kFunctionKeys) return (key::kF1 + code) | key::kCtrl;
  return key::kNone;
}

std::vector<MobilePayRow> TableWalletPayments(const Mesa& table) {
  std::vector<MobilePayRow> found;
  // Without a process there is nothing to match, and rows that have process 0 themselves must not
  // be taken for this table's.
  if (table.opening.process == 0) return found;
  for (const MobilePayRow& row : mobilepaytrans) {
    if (row.process == table.opening.process && row.status == MobilePayStatus::kConfirmed) {
      found.push_back(row);
    }
  }
  return found;
}

double WalletPaymentTotal(std::span<const MobilePayRow> payments) {
  double total = 0;
  for (const MobilePayRow& row : payments) total += row.amount;
  return total;
}

SplitTotals SumSplitPayments(double bill, std::span<const PaymentLine> lines) {
  SplitTotals totals;
  for (const PaymentLine& line : lines) {
    if (line.amount > 0) {
      totals.paid += line.amount;
    } else {
      totals.change_given -= line.amount;
    }
  }
  // A bill of 20 with lines of 30 and -10 gives 30 paid, 10 given back, 0 remaining and a change
  // of 10. The change ignores what was already given back.
  totals.remaining = bill - totals.paid + totals.change_given;
  totals.change = totals.paid - bill;
  return totals;
}

ShownChange ChangeToShow(double change, double still_due) {
  // Less than half a cent is paid.
  constexpr double kLeastDue = 0.005;
  if (still_due >= kLeastDue) return {"Still due", still_due};
  // Rounding may leave the change slightly below zero, so it is shown as 0.
  return {"Change", std::max(change, 0.0)};
}

double PaymentMethodRate(int method) {
  const auto row = paymentmethod.FindByKey(method);
  // The result is never zero or negative, so callers may divide by it.
  return row && row->rate >= kQuantityEpsilon ? row->rate : 1;
}

std::string PaymentMethodName(int method) {
  const auto row = paymentmethod.FindByKey(method);
  return row ? row->name : std::string();
}

std::string PaymentTableDescription(int table_number) {
  // Cut to the same length that the description box of the payment screen accepts.
  return TranslateText("Payment Table %d", table_number).substr(0, kPaymentDescriptionSize - 1);
}

ButtonFace PaymentMethodFace(const SMLnode& method) {
  const std::string symbol = method.GetText("psymbol");
  if (symbol.size() == 1 && symbol[0] >= kFirstPaymentSymbol &&
      symbol[0] < kFirstPaymentSymbol + kPaymentSymbolCount) {
    return ButtonFace{PaymentSymbolIcon(symbol[0] - kFirstPaymentSymbol)};
  }
  return ButtonFace{Icon::kPayment};
}
