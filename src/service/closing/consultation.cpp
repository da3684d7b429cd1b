// The consultation of a table (the bill before payment) and the sub-total behind the "subtotal"
// button. Where documents are signed a consultation is a working document of its own: numbered,
// signed and recorded with its lines in one transaction.

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/translation.h"
#include "network/document_counters.h"
#include "printing/current_date_time.h"
#include "screen/message_dialog.h"
#include "service/closing/document_printing.h"
#include "service/closing/document_writer.h"
#include "service/closing/fiscal_doc_ref.h"
#include "service/closing/table_loyalty.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "shop/business_day.h"
#include "shop/document_series.h"
#include "shop/store_number.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kConsultationSeriesCounter = 31;
constexpr int kSignedConsultationCounter = 12;

void AddSubdocNumber(ListaDetalhe& lines, int number) {
  for (LinhaDetalhe& line : lines.lines) line.AddSubdocNumber(number);
}

}  // namespace

// Without signed documents this takes a counter value and prints. With them it builds the fiscal
// record, takes the numbers, prints, and then saves and commits. When a number is refused it
// returns before anything is printed.
void Mesa::PrintConsultation(int employee_code, int origin, int client_code, DayNumber day,
                             int print_mode, double amount_added, const ListaDetalhe* extra,
                             std::span<const PaymentLine> payments, int terminal) {
  DocumentPrint print{.doc_type = 0,
                      .employee = employee_code,
                      .origin = origin,
                      .client = client_code,
                      .day = day,
                      .payment_method = print_mode,
                      .amount = amount_added,
                      .payments = payments,
                      .terminal = terminal};
  if (!AreDocumentsSigned()) {
    const std::optional<DocCounterRow> counter = GetCounterForDateSeries(
        kConsultationSeriesCounter, 1, employee_code, area(), GetStoreNumber());
    if (!counter) return;
    print.counter = *counter;
    PrintDocument(DocumentKind::kConsultation, print);
    return;
  }
  // The unsigned way has already returned above, so only signed consultations are withheld from
  // self consumption and manual-invoice areas.
  if (self_consumption || GetAreaOptionValue(area(), AreaSetting::kManualInvoiceImport, 0) != 0) {
    return;
  }

  Transaction transaction;
  // The fiscal record is built from a flattened, renumbered copy, so the table's lines keep their
  // add-ons. A line with two add-ons becomes three lines, numbered 0, 1 and 2.
  ListaDetalhe listed = lines;
  listed.FlattenAddons();
  for (int index = 0; index < listed.size(); ++index) listed.lines[index].seq_number = index;
  // Also a copy: the type, date and hour of the consultation must not reach the header of the open
  // table.
  DocumentHeaderRow header = opening;
  header.doc_type = 0;
  header.doc_date = GetLogicDate();
  const DayAndTime now = GetNowSplit();
  header.closing_hour = Format("%02d:%02d", now.time.hour, now.time.minute);
  const std::string series = MakeDocumentSeries(employee_code, area(), GetStoreNumber());
  FiscalDocRef fiscal = BuildFiscalDocRef(&header, listed, std::nullopt, now, series);
  // The process number first, so that its refusal leaves no signed number unused.
  const std::optional<std::int64_t> process =
      IsDocumentSeriesMaskSet() ? GetCounterForCurrentSeries(kProcessCounter, 1) : std::nullopt;
  if (IsDocumentSeriesMaskSet() && !process) return;
  const std::optional<DocCounterRow> counter =
      GetCounter(kSignedConsultationCounter, 1, &fiscal, series);
  if (!counter) return;
  print.counter = *counter;
  // The process number wins where there is one: process 5012 with counter 87 gives 5012, and
  // without a process the number is 87.
  const int consultation = static_cast<int>(process.value_or(print.counter.value));
  fiscal.number = consultation;
  // The table's own lines take the number, in memory only. PrintSubtotal stores them afterwards
  // under its lock.
  AddSubdocNumber(lines, consultation);
  if (extra) {
    ListaDetalhe extra_lines = *extra;
    extra_lines.FlattenAddons();
    AddSubdocNumber(extra_lines, consultation);
  }
  print.fiscal = &fiscal;
  // Printing must come before the saves below, because PrintDocument puts the consultation's lines
  // into subdetail as it prints them.
  PrintDocument(DocumentKind::kConsultation, print);
  static_cast<void>(fdochash.InsertOrUpdate(fiscal));
  if (!subdetail.Save() || !fdochash.Save() || !transaction.Commit()) {
    LogMessage(LogClass::kData, 1, "The consultation of table %d was not stored", number());
  }
}

void Mesa::PrintSubtotal(int employee_code, bool skip_loyalty, int origin) {
  if (!is_open()) return;
  const bool loyalty_at_subtotal =
      GetAreaOptionValue(area(), AreaSetting::kLoyaltyAtSubtotal, 0) != 0;
  const bool signed_documents = AreDocumentsSigned();
  const bool first_print = !state.subtotal_printed;
  const bool with_loyalty = first_print && loyalty_at_subtotal && !skip_loyalty;
  bool locked = false;
  // The lock is needed whenever the table will be stored: a first print sets subtotal_printed, and
  // a signed consultation leaves its number on the lines. A repeated sub-total without signed
  // documents just prints, with no lock and no store.
  if (first_print || signed_documents) {
    if (RetryLockWhileShort(with_loyalty ? 1 : 0) != 0) {
      QueueErrorDialog(ErrorType::kTableInUse,
                       TranslateText("Table being used by another terminal."));
      return;
    }
    locked = true;
  }
  if (with_loyalty) {
    // The loyalty step asks itself what to do when the loyalty system cannot be reached.
    LoyaltyAsked asked = LoyaltyAsked::kAsk;
    if (ProcessLoyaltyForTable(*this, nullptr, LoyaltyEvent::kClosing, asked,
                               AreaFlags2().Has(AreaOption2::kRefund),
                               false) == LoyaltyOutcome::kStop) {
      if (locked) Unlock(true);
      return;
    }
  }

  RefreshCurrentDateTime();
  // The discount line is out of the list while the consultation prints. It must be back, with the
  // totals recomputed, before the table is stored, or the stored bill would lose it.
  const std::optional<LinhaDetalhe> discount_line = lines.TakeDiscountLine();
  {
    // Opened around both the consultation and the table's store, so the number given to the lines
    // is committed along with the table that carries them.
    Transaction transaction;
    PrintConsultation(employee_code, origin, opening.client_code, GetLogicDate(), AreaPrintMode(),
                      0, nullptr);
    // The table is stored once, whole, and only under its lock.
    if (discount_line) {
      lines.lines.push_back(*discount_line);
      lines.Recompute();
      RecomputeTotal();
    }
    if (locked) {
      state.subtotal_printed = true;
      static_cast<void>(SaveAndNotify(true));
    }
    if (!transaction.Commit()) {
      LogMessage(LogClass::kData, 1, "The sub-total of table %d was not stored", number());
    }
  }
  if (locked) Unlock(false);
}
