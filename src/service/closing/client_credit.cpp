/*
 * Decides whether a bill may go on a client's account and prepares the payment line for it.
 * CheckClientCredit tries the client's discounts on a copy, compares the result with balance and
 * limit, and applies them to the real table when the close is accepted. A refusal or a cancelled
 * question therefore leaves both the table and `line` as they were.
 */
#include "service/closing/client_credit.h"

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/fecho_mesa.h"
#include "shop/tax_numbers.h"
#include "tabledb/dictionary/people.h"

double CreditExceeded(double balance, double limit, double total) {
  // What the balance and the limit together cannot cover.
  if (balance - total >= -limit) return 0;
  // With a balance of 20 and a limit of 50, a bill of 60 is covered, while a bill of 100 leaves
  // 100 - 20 - 50 = 30.
  return total - balance - limit;
}

bool CheckClientCredit(Mesa& table, int client_code, int employee_code, PaymentLine& line) {
  const auto client = gtrlmcli.FindByKey(client_code);
  if (!client) {
    ShowErrorDialog(ErrorType::kInternal, "Unknown client.");
    return false;
  }
  Mesa copy;
  table.CopyTo(copy);
  copy.detached = true;
  copy.ApplyClientDiscounts(client_code);
  const double total = copy.total();
  // The same test as in CreditExceeded, so the amount shown is above zero whenever a message
  // appears. A bill that lands exactly on the limit passes.
  if (client->balance - total < -client->credit_limit) {
    const std::string balance = FormatMoney(client->balance);
    const std::string to_pay = FormatMoney(total);
    const std::string limit = FormatMoney(client->credit_limit);
    const std::string exceeded =
        FormatMoney(CreditExceeded(client->balance, client->credit_limit, total));
    if (!EmployeeMay(employee_code, AccessOption::kOverCreditLimit)) {
      ShowWarningDialog(TranslateText(
          "The client has surpassed his credit limit.|   balance: %s|   total to pay: %s|   limit: "
          "%s|   amount excedeed: %s|Your access rights don't allow you to close the table.",
          balance, to_pay, limit, exceeded));
      return false;
    }
    if (!AskOkCancel(TranslateText("Client has surpassed credit limit.|   balance: %s|   total to "
                                   "pay: %s|   limit: %s|   amount excedeed: %s|Register anyway?",
                                   balance, to_pay, limit, exceeded))) {
      return false;
    }
  }
  // The discounts go onto the table before the line is filled, because the amount is read from the
  // discounted total.
  table.ApplyClientDiscounts(client_code);
  line = PaymentLine{.amount = table.total(),
                     .method = kClientAccountMethod,
                     .client = client_code,
                     .dscr = DefaultPaymentDescription(table.number()),
                     .nif = client->tax_number};
  if (StrIsBlank(client->tax_number) &&
      (!StrIsBlank(client->name) || !StrIsBlank(client->address))) {
    // The tax-number look-up finds the client's name and address by this pseudo number.
    line.nif = PseudoTaxNumberOf(table.opening.process);
    (void)SaveFiscalEntity(line.nif, client->name, client->address);
  }
  return true;
}

// A card series with a discount group or a fixed discount takes precedence; without one, or with
// both at zero, the client's own rates apply.
void Mesa::ApplyClientDiscounts(int client_code) {
  const auto series = FindCardSeries();
  if (series && (series->discount_group != 0 || series->fixed_discount != 0)) {
    lines.ApplySeriesDiscountRates(series->discount_group, series->fixed_discount, client_code);
  } else {
    lines.ApplyClientDiscountRates(client_code);
  }
  lines.Recompute();
  RecomputeTotal();
}
