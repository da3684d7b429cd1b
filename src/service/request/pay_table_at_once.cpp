/*
 * Closes an open table in one step with a single payment, showing total and change on the customer
 * display just before the close. The document type is settled first, because it decides whether
 * fiscal data may be asked for. Total and change are filled in even when the close does not
 * happen, so callers must look at the closed flag.
 */
#include "service/request/pay_table_at_once.h"

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "service/closing/close_checks.h"
#include "service/closing/invoice_minimum.h"
#include "service/customer_display.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"

void ShowTotalAndChangeOnDisplay(const Mesa& table, double total, double change,
                                 const ListaDetalhe* lines) {
  CustomerDisplayShowItem(IsNonZeroAmount(change) ? 1 : 0, TranslateText("TOTAL"), total, true,
                          TranslateText("CHANGE"), change, true);
  // The item list is rebuilt only when this call returns true; the extra lines then follow the
  // table's own.
  if (CustomerDisplaySetTotals(total, change)) {
    CustomerDisplayClearList(false);
    table.lines.CopyToDisplayList();
    if (lines != nullptr) lines->CopyToDisplayList();
    CustomerDisplaySendList();
  }
}

PaidAtOnce PayTableAtOnce(Mesa& table, const ImmediatePayment& payment) {
  PaidAtOnce result;
  if (!table.is_open()) return result;
  result.total = table.total();
  // A total of 12.50 paid with 20 gives 7.50; paying less than the total gives 0, never a negative
  // change.
  result.change = std::max(0.0, payment.paid - result.total);

  FechoMesa record;
  record.doc_type = static_cast<int>(DocumentType::kSaleTicket);
  record.doc_imp = static_cast<int>(DocPrint::kNotPrinted);
  if (table.AreaFlags().Has(AreaOption::kReceiptOnClosing) ||
      MinimumInvoiceReached(result.total, table.area())) {
    record.doc_type = static_cast<int>(DocumentType::kCashSale);
    record.doc_imp = static_cast<int>(DocPrint::kPrinted);
  }
  // The payment line carries the total, not the sum handed over; the change goes separately into
  // the record.
  PaymentLine line{.amount = result.total,
                   .method = payment.payment_method,
                   .client = table.opening.client_code};
  if (!StrTrim(payment.tax_number).empty()) line.nif = payment.tax_number;
  const bool refund = table.AreaFlags2().Has(AreaOption2::kRefund);
  // The question comes last in the condition, so it is asked only for a printed document that is
  // no refund, in an area with the setting on. A false answer returns before the display or the
  // table is touched.
  if (GetAreaOptionValue(table.area(), AreaSetting::kFiscalDataInTakeAway, 0) != 0 &&
      record.doc_imp == static_cast<int>(DocPrint::kPrinted) && !refund &&
      !AskFiscalDataForClose(table, record)) {
    return result;
  }
  line.dscr = StrTrim(payment.purchase_reference).empty()
                  ? DefaultPaymentDescription(table.number())
                  : payment.purchase_reference;
  record.closing_emp = payment.employee_code;
  record.origin = payment.origin;
  record.device = 0;
  record.change = result.change;
  record.related_proc = payment.related_process;
  record.SetPayments({&line, 1});
  ShowTotalAndChangeOnDisplay(table, result.total, result.change);
  result.closed = table.CloseAsPaymentTable(record, payment.payment_method);
  return result;
}
