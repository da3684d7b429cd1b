/*
 * Lets an employee move lines of a sales document from a reference list to a credit list, then
 * closes the credit list as a document of its own. Both lists are table records in memory: the
 * reference starts with what may still be credited, the credit starts empty, and the transfer
 * buttons move lines between them. After OK the order matters: the credit is opened, its payment
 * and closing record are built, the credited quantities are committed, and only then is it closed.
 * A close that fails takes the stored quantities back.
 */
#include "cash/credit_note_dialog.h"

#include "cash/consulted_registers.h"
#include "cash/credited_quantities.h"
#include "cash/daily_records.h"
#include "cash/document_cancellation.h"
#include "core/country.h"
#include "core/format.h"
#include "core/text.h"
#include "network/employees/clock_state.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/closing/fiscal_doc_ref.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_buttons_screen.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "tabledb/edit_session.h"

namespace {

enum Command : CommandCode { kOk = 5, kCancel = 6, kReference = 7, kCredited = 8 };

// A type outside this list that is no invoice type either makes the dialog return before any
// window is shown.
bool MayBeCredited(int type) {
  return type == 1 || type == 3 || type == 6 || type == 11 || type == 13 || type == 14 ||
         type == 16 || IsInvoiceDocumentType(type);
}

}  // namespace

void CreditNoteDialog(const Mesa& context, const DailyRecords& records, int employee) {
  const DocumentHeaderRow& header = context.opening;
  if (!IsEmployeeClockedIn(employee) || header.canceled || !MayBeCredited(header.doc_type)) return;
  const std::string fiscal_number = DocumentFiscalNumber(header, records);
  const auto* movements = static_cast<const Table<CashierMovement>*>(records.cashier());
  const std::string tax_number =
      movements ? FindDocumentByTypeAndNumber(*movements, header) : std::string();

  Mesa reference;
  // The work is done on a copy, because the context is const and lines leave the reference as they
  // are transferred.
  context.CopyTo(reference);
  reference.detached = true;
  reference.keep_lines_apart = true;
  // What earlier credit notes took is removed first, so the left list offers only the remainder. A
  // document credited in full starts with an empty list.
  RemoveCreditedQuantities(reference.lines);
  Mesa credit;
  credit.Reset(0, context.area(), true);
  credit.opening = header;
  credit.state = context.state;
  // The credit note is written under no table of the map, whose stored image and day figures it
  // would otherwise replace.
  credit.state.number = 0;
  credit.state.open = false;
  credit.keep_lines_apart = true;

  Window window({0, 0, 56, 44}, "Credit Note");
  window.Centre();
  Lista left(window, {1, 1, 23, 35}, "Reference", kReference);
  Lista right(window, {32, 1, 23, 35}, "Credit Note", kCredited);
  left.SetStyle(ListStyle::kAmounts);
  right.SetStyle(ListStyle::kAmounts);
  if (HasCountryFeature(CountryFeature::kPortugueseRules)) left.SetCaption(fiscal_number);
  TransferButtons buttons(window, {25, 1});
  CancelButton cancel(window, {32, 37}, kCancel);
  OkButton ok(window, {44, 37}, kOk);
  ShowTableLines(&left, reference, false);
  ShowTableLines(&right, credit, false);
  for (;;) {
    // Totals are worked out again on every turn, since a transfer changes both sides.
    reference.RecomputeTotal();
    credit.RecomputeTotal();
    ok.SetEnabled(!credit.lines.empty());
    const CommandCode pressed = window.Run();
    // A command that the transfer buttons have handled goes back to the top, so that the totals
    // and the OK button follow the new lines.
    if (buttons.Transfer(pressed, &left, &right, reference, credit)) continue;
    if (pressed == kCancel) return;
    // The test for lines is repeated here, so that OK without any credited line never leaves the
    // loop.
    if (pressed == kOk && !credit.lines.empty()) break;
  }

  // Copied before the steps below work on the credit's own lines; the credited quantities are
  // recorded from this copy.
  const ListaDetalhe credited = credit.lines;
  if (!credit.Open(employee, header.persons, 0)) return;
  credit.opening.client_code = header.client_code;
  reference.RecomputeTotal();
  credit.RecomputeTotal();
  reference.NumberSecondListLines();
  credit.NumberSecondListLines();
  // One payment covers the whole credit: on the client's account for an invoice type, in cash for
  // the others.
  PaymentLine payment{
      .amount = credit.total(),
      .method = IsInvoiceDocumentType(header.doc_type) ? kClientAccountMethod : kCashPayMethod,
      .client = header.client_code};
  if (!StrIsBlank(fiscal_number))
    payment.dscr = fiscal_number.substr(0, kPaymentDescriptionSize - 1);
  if (!StrIsBlank(tax_number)) payment.nif = tax_number;
  // An invoice type gives document type 18, another type 17; the process of the original document
  // ties the two together.
  FechoMesa record{.closing_emp = employee,
                   .origin = ThisTerminalOrigin(),
                   .doc_type = IsInvoiceDocumentType(header.doc_type) ? 18 : 17,
                   .related_proc = header.process};
  record.SetPayments(std::span(&payment, 1));
  credit.ClearLineIntLists();
  // Asked again, because the employee may have clocked out while the window was open.
  if (!IsEmployeeClockedIn(employee)) return;
  // The credited quantities are stored before the credit note is sent, so that no one credits
  // the same lines again meanwhile; without them stored there is no credit note.
  {
    EditSession edit(refundedquantity);
    RecordCreditedQuantities(credit.opening.process, credited, refundedquantity);
    if (!edit.Commit()) {
      ShowErrorDialog(ErrorType::kDatabase,
                      "The credited quantities could not be stored: no credit note was made.");
      return;
    }
  }
  if (credit.CloseAsPaymentTable(record, 0)) return;
  // Not made: its lines may be credited again.
  EditSession undo(refundedquantity);
  // The rows were stored under the credit note's own process, so only this attempt is taken back
  // and earlier credit notes keep theirs.
  EraseCreditNoteQuantities(credit.opening.process, refundedquantity);
  if (!undo.Commit()) {
    ShowErrorDialog(ErrorType::kDatabase,
                    "The credit note was not made, but its lines stay marked as credited.");
  }
}
