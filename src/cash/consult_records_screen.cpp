/*
 * Runs a loop that lists a business day's documents under a filter, loads the selected one and
 * carries out what the employee asks of it. ConsultScreen holds the widgets together with the
 * loaded document, and the functions after it act on that shared context. A pass refills the list
 * when needed, loads the selection, enables the buttons it permits and then waits, so an action
 * relies on Load and EnableActions having just run. Reprint and Cancel alter the document in
 * memory, and the next pass reads it afresh. An archived day is consulted under a lock held until
 * the screen closes.
 */
#include "cash/consult_records_screen.h"

#include <memory>

#include "cash/cancel_document_dialog.h"
#include "cash/cash_reports.h"
#include "cash/consulted_registers.h"
#include "cash/credit_note_dialog.h"
#include "cash/credited_quantities.h"
#include "cash/daily_records.h"
#include "cash/document_cancellation.h"
#include "cash/process_detail_screen.h"
#include "cash/record_days_dialog.h"
#include "cash/record_report.h"
#include "cash/registers_list_screen.h"
#include "core/country.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/printer_list.h"
#include "network/document_counters.h"
#include "network/employees/clock_state.h"
#include "network/lock_client.h"
#include "printing/system_printer.h"
#include "screen/entry_dialog.h"
#include "screen/help.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/document_printing.h"
#include "service/closing/fiscal_data_dialog.h"
#include "service/closing/table_hold.h"
#include "service/request/line_list_screen.h"
#include "service/request_screen.h"
#include "service/screens_above.h"
#include "service/table_choice.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/business_day.h"
#include "shop/cashier_sessions.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "shop/employee_identification.h"
#include "shop/loyalty_points.h"
#include "shop/store_number.h"
#include "shop/terminal_keys.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/edit_session.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kHelpTopic = 5013;
constexpr std::string_view kPastDayLock = "EditarMestre8";
constexpr int kConsultationSeriesCounter = 31;
// A filter item's code is its value times 16 plus 15, so the low four bits mark it as a filter and
// dividing by 16 gives the value back. Employee 7 is 7 * 16 + 15 = 127, and 127 / 16 = 7; the bare
// 15 divides to 0, which the filter takes as all.
constexpr CommandCode kFilterBits = 15;
constexpr CommandCode kFilterStep = 16;

// These values stay below 15, so none of them has the four low bits set and IsFilterCode cannot
// mistake a button for a filter field.
enum Command : CommandCode {
  kSubtotal = 2,
  kPrint = 3,
  kDelete = 4,
  kHelp = 5,
  kClearFilter = 6,
  kRecordReport = 7,
  kProcessDetail = 8,
  kPrintWithoutDetails = 9,
  kCreditNote = 10,
  kRegisters = 11,
  kDetailLevel = 12,
  kPrinterList = 13,
  kMovements = 14,
};

// The upper bound matters because register items are the base plus the process: the base is a
// multiple of 16, so process 15 gives 100000015, whose low bits are also 15. Without it, selecting
// that document would count as a filter change.
bool IsFilterCode(CommandCode code) {
  return (code & 0xf) == kFilterBits && code < kRegisterCodeBase;
}

// The reprint's type: a receipt is printed as what it became, and a first copy as a duplicate.
int ReprintType(int doc_type) {
  switch (doc_type) {
    case 3: return 1;
    case 1: return 6;
    case 2: return 5;
    case 11: return 14;
    case 12: return 15;
    case 13: return 16;
    default: return doc_type;
  }
}

// Expects the type after ReprintType: an original of type 2 arrives here as 5 and prints as an
// invoice. The tests run in order of precedence, so a manual invoice keeps its own kind even when
// printed without details, and a credit document without details is not printed as a refund.
DocumentKind ReprintKind(int doc_type, bool without_details) {
  if (doc_type == kManualInvoiceType) return DocumentKind::kManualInvoice;
  if (without_details) return DocumentKind::kWithoutDetails;
  if (IsCreditDocumentType(doc_type)) return DocumentKind::kRefund;
  if (doc_type == 5) return DocumentKind::kInvoice;
  return DocumentKind::kReceipt;
}

// The screen's widgets and what it has loaded.
struct ConsultScreen {
  explicit ConsultScreen(int employee_code)
      : employee(employee_code),
        may_print_records(EmployeeMay(employee, AccessOption::kPrintRecords)),
        may_see_detail(EmployeeMay(employee, AccessOption::kShowRecordDetail)),
        window({0, 0, 58, 56}, "Consult Registers"),
        count(window, {1, 1, 18}, "Registers",
              {.format = FieldFormat::kInteger, .editable = false, .caption_width = 11}),
        registers(window, {1, 6, 18, 41}, "", kRegisters),
        movements(window, {20, 1, 18, 24}, "Movements", kMovements),
        client(window, {20, 26, 18}, "Client", {.editable = false}),
        printer(window, {20, 33, 11, 6}, "Printer", kPrinterList),
        print_report(window, {32, 33, 6, 6}, "Report", kRecordReport, {Icon::kPrint}),
        detail_level(window, {20, 40, 18, 6}, "", kDetailLevel),
        filter_title(window, {39, 1}, "Filter"),
        frame(window, {39, 3, 18, 43}),
        employees(window, {40, 4, 16, 6}, "Employee"),
        first_table(
            window, {40, 11, 7}, "First Table",
            {.format = FieldFormat::kInteger, .code = kFilterBits, .max_length = 4, .text = "0"}),
        last_table(window, {48, 11, 8}, "Last Table",
                   {.format = FieldFormat::kInteger, .code = kFilterBits, .text = "99999"}),
        first_hour(window, {40, 18, 7, 6}, "Inicial Time"),
        end_hour(window, {48, 18, 8, 6}, "Final Time"),
        first_document(
            window, {40, 25, 7}, "First Doc.",
            {.format = FieldFormat::kInteger, .code = kFilterBits, .max_length = 8, .text = "0"}),
        last_document(window, {48, 25, 8}, "Last Doc.",
                      {.format = FieldFormat::kInteger, .code = kFilterBits, .text = "99999999"}),
        areas(window, {40, 32, 16, 6}, "Local"),
        clear_filter(window, {40, 39, 16, 6}, "Clear\\Filter", kClearFilter),
        help(window, {1, 49}, kHelp),
        process_detail(window, {11, 49, 8, 6}, "Detail", kProcessDetail, {Icon::kInformation}, 60),
        subtotal(window, {20, 49, 9, 6}, "Sub\\Total", kSubtotal, {},
                 GetTerminalKeyForFunction(KeyFunction::kSubtotal)),
        credit_note(window, {20, 49, 9, 6}, "Credit\\Note", kCreditNote),
        print(window, {30, 49, 9, 6}, "Print", kPrint, {},
              GetTerminalKeyForFunction(KeyFunction::kInvoice)),
        print_without_details(window, {40, 49, 9, 6}, "Print\\N.Desc.", kPrintWithoutDetails, {},
                              GetTerminalKeyForFunction(KeyFunction::kReceiptWithoutDetail)),
        remove(window, {50, 49, 7, 6}, "Delete\acashier", kDelete, {},
               GetTerminalKeyForFunction(KeyFunction::kCancel)) {
    window.Centre();
    registers.SetStyle(ListStyle::kAmounts);
    movements.SetStyle(ListStyle::kAmounts);
    context.Reset(0, 0, true);
    employees.AddItem(TranslateText("All"), kFilterBits);
    for (const EmployeeRow& row : gtrlmemp) {
      // The step leaves the low bits free for the mark, so an employee code must be kept
      // multiplied here and divided in Filter.
      employees.InsertSorted(row.internal_name, row.code * kFilterStep + kFilterBits);
    }
    // The start list holds hours 0 to 23 and the end list 1 to 24, since the end hour is
    // exclusive: "24:00" is stored as 24 * 16 + 15 = 399 and lets documents closed at 23:59
    // through.
    for (int hour = 0; hour < 24; ++hour) {
      first_hour.AddItem(Format("%02d:00", hour), hour * kFilterStep + kFilterBits);
      end_hour.AddItem(Format("%02d:00", hour + 1), (hour + 1) * kFilterStep + kFilterBits);
    }
    areas.AddItem(TranslateText("All"), kFilterBits);
    for (const AreaRow& row : gtrltloc) {
      areas.AddItem(row.description, row.code * kFilterStep + kFilterBits);
    }
    for (const ListedDevice& device : ListDevicePrinters(PrinterListing::kTicketPrinters)) {
      printer.AddItem(device.name, device.number);
    }
    // The position in this list is cast to RecordDetail when the report is printed, so the order
    // of the texts must follow that enumeration.
    for (const char* level : {"Print No Details", "Print Movement Details", "Print Payment Details",
                              "Print All Details"}) {
      detail_level.AddItem(TranslateText(level), detail_level.size());
    }
    detail_level.SelectIndex(0);
    // Must come before the stored area is selected, because it puts the area back to "All".
    ClearFilter();
    // The area is remembered per terminal under the key that the destructor writes. A stored area
    // that is no longer in the list falls back to "All".
    if (!areas.SelectCode(GetSharedInt(Format("CONSREG_PT%d", POSTO)) * kFilterStep +
                          kFilterBits)) {
      areas.SelectIndex(0);
    }
    // Until the terminal chose one, the records print where its receipts and reports do.
    if (!printer.SelectCode(GetSharedInt(Format("CONSREGIMP%d", POSTO))) &&
        !printer.SelectCode(GetSystemPrinter())) {
      printer.SelectIndex(0);
    }
    // The two buttons occupy the same place in the window, so exactly one of them is shown.
    const bool portuguese = HasCountryFeature(CountryFeature::kPortugueseRules);
    subtotal.SetVisible(!portuguese);
    credit_note.SetVisible(portuguese);
    for (Grob* widget : std::initializer_list<Grob*>{&printer, &print_report, &detail_level}) {
      widget->SetVisible(may_print_records);
    }
    process_detail.SetEnabled(may_see_detail);
    remove.Disable();
  }
  // Stores the area and printer for this terminal's next consultation. The body runs before the
  // members are destroyed, so the lists can still be read. The area is stored as its plain code,
  // without the filter mark.
  ~ConsultScreen() {
    SetSharedInt(Format("CONSREG_PT%d", POSTO),
                 static_cast<int>(areas.SelectedCode() / kFilterStep), Broadcast::kYes);
    SetSharedInt(Format("CONSREGIMP%d", POSTO), static_cast<int>(printer.SelectedCode()),
                 Broadcast::kYes);
  }

  // Sets the widest range in every field, matching the defaults of RegistersFilter. It does not
  // refill the list; the caller has to ask for that.
  void ClearFilter() {
    employees.SelectIndex(0);
    first_table.SetInt(0);
    last_table.SetInt(99999);
    first_hour.SelectIndex(0);
    end_hour.SelectIndex(end_hour.size() - 1);
    first_document.SetInt(0);
    last_document.SetInt(99999999);
    areas.SelectIndex(0);
  }

  // Turns the list codes back into plain values; the number fields are taken as typed. The texts
  // go along for the report, and are empty when a list has no selected item.
  RegistersFilter Filter() const {
    return {.employee = static_cast<int>(employees.SelectedCode() / kFilterStep),
            .first_table = static_cast<int>(first_table.GetNumber()),
            .last_table = static_cast<int>(last_table.GetNumber()),
            .first_hour = static_cast<int>(first_hour.SelectedCode() / kFilterStep),
            .end_hour = static_cast<int>(end_hour.SelectedCode() / kFilterStep),
            .first_document = static_cast<int>(first_document.GetNumber()),
            .last_document = static_cast<int>(last_document.GetNumber()),
            .area = static_cast<int>(areas.SelectedCode() / kFilterStep),
            .employee_text = employees.SelectedItem() ? employees.SelectedItem()->text : "",
            .area_text = areas.SelectedItem() ? areas.SelectedItem()->text : ""};
  }

  // Takes the base off the item's code: 100000042 is process 42. An empty list gives -1, which
  // Load treats as no document.
  int SelectedProcess() const {
    return registers.empty() ? -1 : static_cast<int>(registers.SelectedCode() - kRegisterCodeBase);
  }

  // Reads the selected document into the context; a document that no longer loads leaves its
  // actions disabled.
  void Load() {
    // Cleared before anything can fail, so a selection that does not load cannot leave the
    // previous document open to the actions.
    loaded = -1;
    payments.clear();
    const int process = SelectedProcess();
    if (process < 0) {
      context.Reset(0, 0, true);
      return;
    }
    if (records.LoadDocument(context, process, &payments)) loaded = process;
    ShowTableLines(&movements, context, false);
    client.SetText(RegisterClientText(context.opening, records));
  }

  // Must follow Load, as it judges the loaded context. Besides the buttons it leaves `actions` and
  // `target` behind, which Cancel uses without working them out again.
  void EnableActions() {
    const bool any = loaded >= 0;
    subtotal.SetEnabled(any && EmployeeMay(employee, AccessOption::kPrintSubtotals));
    process_detail.SetEnabled(any && may_see_detail);
    if (!any) {
      print.Disable();
      print_without_details.Disable();
      remove.Disable();
      credit_note.Disable();
      target.reset();
      return;
    }
    // From here the rights are those of the current employee, while the subtotal and the detail
    // view go by the employee for whom the screen was opened.
    actions = AllowedRegisterActions(context, records, CurrentEmployee());
    target.reset();
    // A points document can be cancelled without a target, so none is looked up and Cancel then
    // skips the payment part.
    if (!actions.cancel && !actions.points_document) {
      target = FindCancellationTarget(context.opening, records);
    }
    print.SetEnabled(!actions.print);
    print_without_details.SetEnabled(!actions.print);
    // A document of which something has already been credited cannot be cancelled as a whole, even
    // where the employee's rights would allow it.
    remove.SetEnabled(!actions.cancel && !DocumentHasCreditedQuantities(context));
    credit_note.SetEnabled(!actions.credit_note && IsEmployeeClockedIn(CurrentEmployee()));
  }

  // Declared ahead of the rights below because members are initialised in declaration order and
  // both rights are computed from it.
  const int employee;
  const bool may_print_records;
  const bool may_see_detail;
  DailyRecords records;
  Mesa context;
  std::vector<PaymentLine> payments;
  FechoMesa closing;
  // Process of the document held in `context`, or -1 when none is loaded. The main loop tests it
  // before acting on the document.
  int loaded = -1;
  RegisterActions actions;
  // Where the payments of a cancellation go back to; filled by EnableActions and empty when
  // cancelling is refused or the document was paid with points.
  std::optional<CancellationTarget> target;

  // Has to stay ahead of the widgets, whose constructors receive it.
  Window window;
  TextBox count;
  Lista registers;
  Lista movements;
  TextBox client;
  Lista printer;
  Botao print_report;
  Lista detail_level;
  Texto filter_title;
  Relevo frame;
  Lista employees;
  TextBox first_table;
  TextBox last_table;
  Lista first_hour;
  Lista end_hour;
  TextBox first_document;
  TextBox last_document;
  Lista areas;
  Botao clear_filter;
  HelpButton help;
  Botao process_detail;
  Botao subtotal;
  Botao credit_note;
  Botao print;
  Botao print_without_details;
  Botao remove;
};

// Holds the one past day that this terminal consults; the business date takes no lock.
class PastDayLock {
 public:
  // For the business date the left side is false and no lock is requested at all. The lock has one
  // fixed name whatever the day, so it covers archived days as a group, not one date.
  explicit PastDayLock(bool past)
      : held_(past && TryLockAndReturn(kPastDayLock, 1) == kLockGranted) {}
  ~PastDayLock() {
    if (held_) NetReleaseLock(kPastDayLock);
  }
  // False both when no lock was needed and when it was refused, so the caller has to check the day
  // as well.
  bool held() const { return held_; }

 private:
  bool held_;
};

// The series comes from the document's fiscal record of that day; without the table or the record,
// it is the current default series.
std::string DocumentSeries(const DailyRecords& records, int process) {
  const auto* signatures = static_cast<const Table<FiscalDocRef>*>(records.fdochash());
  if (signatures != nullptr) {
    if (const auto row = signatures->FindByKey(FiscalDocKind::kInvoice, process)) {
      return CopyRowDocumentSeries(*row);
    }
  }
  return GetDefaultDocumentSeries();
}

// The time at which the document was closed, as it prints again.
HmsTime ClosingTime(const DocumentHeaderRow& header) {
  // The seconds are split into hours and minutes: 14:35 is 52500 seconds, 52500 / 3600 = 14, and
  // the remaining 2100 / 60 = 35.
  const int seconds = ParseHhmmToSeconds(header.closing_hour);
  return {seconds / 3600, seconds % 3600 / 60, 0};
}

// Prints the document as a consultation with a number of its own from the consultation counter,
// but with the document's date, closing time and opening employee. When no counter is obtained,
// nothing is printed.
void PrintSubtotal(ConsultScreen& s) {
  const DocumentHeaderRow& header = s.context.opening;
  const std::optional<DocCounterRow> counter = GetCounterForDateSeries(
      kConsultationSeriesCounter, 1, CurrentEmployee(), 0, GetStoreNumber());
  if (!counter) return;
  DocumentPrint print{
      .doc_type = 0,
      .counter = *counter,
      .employee = header.opening_emp,
      .origin = ThisTerminalOrigin(),
      .client = header.client_code,
      .day = header.doc_date,
      .time = ClosingTime(header),
      .payment_method = s.context.AreaPrintMode(),
      .payments = s.payments,
      .terminal = POSTO,
  };
  s.context.PrintDocument(DocumentKind::kConsultation, print);
}

// Stores the document under its new type first and prints it only when that succeeded. The changes
// are made directly in the context, so after a failure it no longer matches the stored row until
// the next Load.
void Reprint(ConsultScreen& s, bool without_details) {
  Mesa& context = s.context;
  const int original = context.opening.doc_type;
  context.opening.doc_type = ReprintType(original);
  std::string tax_number;
  // Only an original of type 3 without a tax number asks for one. The test uses the type saved
  // above, because the context already carries the new one.
  if (original == 3 && StrIsBlank(GetDocumentTaxNumber(context.opening, s.records))) {
    const int client = context.opening.client_code == kNoClient ? 0 : context.opening.client_code;
    const bool associate =
        GetAreaOptionValue(context.area(), AreaSetting::kUseAssociatedClient, 0) != 0;
    // The buyer is remembered under the document's own process, not under one shared key.
    std::string entered;
    if (FiscalDataDialog(false, context.opening.process, entered, client, "", "", "", true,
                         associate)) {
      tax_number = entered;
      // The print below is built from these payments, so the first one receives the number as
      // well.
      if (!s.payments.empty()) s.payments.front().nif = entered;
    }
  }
  if (without_details) {
    const int meals = AskInteger("Meals", 4);
    // A cancelled question keeps the count that was stored.
    if (meals > 0) context.opening.persons = meals;
  }
  // The same function serves the reprint and the cancellation; here `canceled` is not set, so the
  // document is rewritten with its new type, persons and tax number. The rewrite holds a pointer
  // to the local text, which must outlive the call.
  DocumentRewrite rewrite;
  if (!tax_number.empty()) rewrite.tax_number = &tax_number;
  if (!CancelArchivedDocument(context, s.records, s.closing, rewrite)) return;
  const auto* signatures = static_cast<const Table<FiscalDocRef>*>(s.records.fdochash());
  // Kept in a local variable because the print refers to it by address until PrintDocument
  // returns.
  std::optional<FiscalDocRef> signature =
      signatures ? signatures->FindByKey(FiscalDocKind::kInvoice, context.opening.process)
                 : std::nullopt;
  const bool portuguese = HasCountryFeature(CountryFeature::kPortugueseRules);
  DocumentPrint print{
      .doc_type = context.opening.doc_type,
      .counter = {.doc_series = DocumentSeries(s.records, context.opening.process),
                  .value = context.opening.doc_number},
      .employee = context.opening.closing_emp,
      .origin = ThisTerminalOrigin(),
      .client = context.opening.client_code,
      .day = context.opening.doc_date,
      .time = ClosingTime(context.opening),
      .payment_method = context.AreaPrintMode(),
      .payments = s.payments,
      .terminal = POSTO,
      .options = static_cast<int>(DocumentPrintOption::kKeepJob),
      .fiscal = portuguese && signature ? &*signature : nullptr,
      // With the job kept, only a named printer receives it.
      .printer = GetSystemPrinter(),
  };
  context.PrintDocument(ReprintKind(context.opening.doc_type, without_details), print);
}

// Checks and questions come first, then the stored document is cancelled, and only then are the
// payments, points and quantities undone. Leaving at any point before the store changes nothing.
void Cancel(ConsultScreen& s) {
  Mesa& context = s.context;
  // A copy, because the context is marked as cancelled and may have its lines changed below, while
  // the later steps need the header as it was.
  const DocumentHeaderRow header = context.opening;
  // The money comes back from a cashier that the employee may work on, or not at all.
  if (s.target && s.target->entity == CashierEntity::kCashier &&
      !IsCashierAvailableToEmployee(CurrentEmployee(), s.target->number, true)) {
    return;
  }
  // An empty optional means the dialog was left. An empty set is still an answer, and the
  // cancellation goes on.
  const std::optional<std::set<int>> waste = CancelDocumentDialog(s.records, header.process);
  if (!waste) return;
  context.opening.canceled = true;
  if (!CancelArchivedDocument(
          context, s.records, s.closing,
          {.waste = &*waste, .employee = CurrentEmployee(), .payments = s.payments})) {
    // The mark is taken back so that the context agrees with the stored document again.
    context.opening.canceled = false;
    return;
  }
  // Without a target, as for a points document, or with a target that names no entity, neither the
  // cancellation slip nor the reversal of payments is made.
  if (s.target && s.target->entity) {
    const auto* signatures = static_cast<const Table<FiscalDocRef>*>(s.records.fdochash());
    DocumentPrint print{
        .doc_type = header.doc_type,
        .counter = {.doc_series = signatures ? GetRowDocumentSeries(*signatures, header.process)
                                             : GetDefaultDocumentSeries(),
                    .value = header.doc_number},
        .employee = header.opening_emp,
        .origin = ThisTerminalOrigin(),
        .client = header.client_code,
        .day = header.doc_date,
        .time = ClosingTime(header),
        .payment_method = context.AreaPrintMode(),
        .payments = s.payments,
        .terminal = POSTO,
        .options = static_cast<int>(DocumentPrintOption::kNoDetails) |
                   static_cast<int>(DocumentPrintOption::kKeepJob),
        // With the job kept, the cancellation comes out only where a printer is named.
        .printer = ProgramSettings.GetInt("PrintCancellations") != 0 ? GetSystemPrinter() : -1,
    };
    context.PrintDocument(DocumentKind::kCancellation, print);
    CancelDocumentPayments(header, s.records, *s.target);
  }
  // The discounts had brought the total to zero, so they are removed to find what the points paid
  // for. Lines fully discounted from 12.00 total 12.00 again, and the client gets back the points
  // needed for 12.00. The lines must be recomputed before the total.
  if (s.actions.points_document) {
    for (LinhaDetalhe& line : context.lines.lines) line.discount = 0;
    context.lines.Recompute();
    context.RecomputeTotal();
    if (std::optional<ClientRow> client = gtrlmcli.FindByKey(header.client_code)) {
      client->points += PointsNeededForValue(context.total());
      static_cast<void>(gtrlmcli.InsertOrUpdate(*client));
      static_cast<void>(gtrlmcli.Save());
    }
  }
  if (header.local > 0 && s.records.is_live()) {
    // An employee with this right is asked. One without it goes straight to registering the
    // document again, which is why AllowedRegisterActions requires that employee to be clocked in.
    if (!EmployeeMay(CurrentEmployee(), AccessOption::kChangeReopenedQuantities) ||
        AskOkCancel("Do you want to register the document again?")) {
      RegisterDocumentAgain(context, header.table_id);
    }
  }
  // The quantities recorded under this credit document go with it, inside one edit session, so
  // that they no longer count as credited.
  if (IsCreditDocumentType(header.doc_type)) {
    EditSession edit(refundedquantity);
    EraseCreditNoteQuantities(header.process, refundedquantity);
    static_cast<void>(edit.Commit());
  }
}

}  // namespace

void RegisterDocumentAgain(Mesa& context, int table_number) {
  for (;;) {
    // Repeats until the table exists and is not open. A newly chosen table passes through the same
    // test, and a number that matches no table asks again; only refusing the question leaves
    // without registering.
    const Mesa* table = FindMesa(table_number);
    if (table != nullptr && !table->is_open()) break;
    if (!AskOkCancel("The table you selected is currently being used. Please, press Ok to select "
                     "a different table.")) {
      return;
    }
    table_number = ChooseTable(CurrentEmployee(), false, nullptr, nullptr);
  }
  // Credit lines carry turned signs, so a quantity of -2 becomes 2. The parts of a line are turned
  // together, and the totals are recomputed afterwards because they still reflect the old signs.
  if (IsCreditDocumentType(context.opening.doc_type)) {
    for (LinhaDetalhe& line : context.lines.lines) {
      line.ForEachPart([](LineData& part) { part.qnt = -part.qnt; });
    }
    context.lines.Recompute();
    context.RecomputeTotal();
  }
  for (LinhaDetalhe& line : context.lines.lines) line.SetOperation(1);
  RunRequestScreen(table_number, CurrentEmployee(), kNoClient, &context.lines, false);
}

void ConsultRegistersScreen() { ConsultRecordsScreen(CurrentEmployee()); }

namespace {
// Ties the screen's identifier to its function when the program starts, before any call from this
// code.
const ScreenRegistration kRegistration{kConsultRegistersScreen, ConsultRecordsScreen};
}  // namespace

void ConsultRecordsScreen(int employee_code) {
  const std::optional<DayNumber> day = AskDayToConsult();
  if (!day) return;
  // Declared before the screen, so it is destroyed after it: the day stays locked until its
  // records are closed.
  const PastDayLock lock(*day != GetLogicDate());
  if (*day != GetLogicDate() && !lock.held()) {
    ShowErrorDialog(ErrorType::kAccess, "This file in use by other terminal.");
    return;
  }
  auto screen = std::make_unique<ConsultScreen>(employee_code);
  ConsultScreen& s = *screen;
  s.records.Open(*day);
  // A day can be consulted only when its headers, details and footers all exist and have rows; a
  // table that was not opened counts as empty.
  const auto empty = [](const tabela* table) { return table == nullptr || table->empty(); };
  if (empty(s.records.fdocheader()) || empty(s.records.fdocdetail()) ||
      empty(s.records.fdocfooter())) {
    ShowErrorDialog(ErrorType::kDatabase, "Registers do not exist.");
    return;
  }
  // 0 keeps the list, 1 refills it, and 2 marks the first fill, which FillRegistersList is told
  // apart by its last argument.
  int refresh = 2;
  // Declared after `refresh`, which its callback refers to, so the watch ends first. An archived
  // day is not watched.
  std::optional<TableWatch> watch;
  if (s.records.is_live()) {
    watch.emplace(fdocheader.Watch([&refresh] {
      // Raises 0 to 1 but leaves a pending first fill at 2. The posted event wakes the window, so
      // that the loop comes round and refills the list.
      refresh = std::max(refresh, 1);
      PostRefreshEvent();
    }));
  }
  for (;;) {
    if (refresh != 0) {
      FillRegistersList(s.records, s.registers, s.Filter(), refresh == 2);
      refresh = 0;
      s.count.SetInt(s.registers.size());
    }
    if (s.registers.empty()) {
      s.movements.Clear();
      s.loaded = -1;
    }
    // Read again every pass: a correction here or on another terminal changes the stored row.
    s.Load();
    s.EnableActions();
    const CommandCode pressed = s.window.Run({.exitable = true});
    if (ExitRequested()) {
      // The request is cleared here so that it is not still pending when the caller resumes.
      ClearEscape();
      return;
    }
    if (IsFilterCode(pressed)) {
      refresh = 1;
      continue;
    }
    switch (pressed) {
      case kHelp: ShowHelp(kHelpTopic); break;
      case kClearFilter:
        s.ClearFilter();
        refresh = 1;
        break;
      case kSubtotal:
        if (s.loaded >= 0) PrintSubtotal(s);
        break;
      case kPrint:
      case kPrintWithoutDetails:
        // One button's state stands for both prints, since EnableActions sets them alike. The
        // state is tested again here so that a command for a disabled button does nothing.
        if (s.loaded >= 0 && s.print.enabled()) Reprint(s, pressed == kPrintWithoutDetails);
        refresh = 1;
        break;
      case kDelete:
        if (s.loaded >= 0 && s.remove.enabled()) Cancel(s);
        refresh = 1;
        break;
      case kRecordReport: {
        // The report receives the documents listed at this moment, in list order, not the whole
        // day.
        std::vector<int> processes;
        for (const ListItem& item : s.registers.items()) {
          processes.push_back(static_cast<int>(item.code - kRegisterCodeBase));
        }
        PrintRecordReport(static_cast<int>(s.printer.SelectedCode()), s.records, s.Filter(),
                          processes, static_cast<RecordDetail>(s.detail_level.selected_index()));
        break;
      }
      case kProcessDetail:
        if (s.loaded >= 0) ProcessDetailScreen(s.loaded, s.records, CurrentEmployee());
        refresh = 1;
        break;
      case kCreditNote:
        if (s.loaded >= 0 && s.credit_note.enabled()) {
          CreditNoteDialog(s.context, s.records, CurrentEmployee());
        }
        refresh = 1;
        break;
      default: break;
    }
  }
}
