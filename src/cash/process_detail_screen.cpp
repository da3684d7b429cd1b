/*
 * Shows one closed document and, on the live day, lets its opening employee, closing employee or
 * payment method be replaced. Each pass of the loop reads the header again, refills the header
 * list, totals and payments, and decides which correction buttons are enabled before it waits for
 * a press. A correction button opens a pick list, and the code chosen there travels in a
 * ClosedProcessChange to ChangeClosedProcess, which gives a text when it refuses. Code 0 stands
 * for no choice, both in the pickers and in the change.
 */
#include "cash/process_detail_screen.h"

#include <array>

#include "cash/cashier_lists_screen.h"
#include "cash/closed_process.h"
#include "cash/daily_records.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "printing/print_templates.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/document_series.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kOpener = 3,
  kCloser = 4,
  kPayMethod = 5,
  kList = 6,
  kInfo = 7
};

// A code without an employee row gives the translated "Invalid", so the boxes and lines still show
// something.
std::string EmployeeName(int code) {
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(code);
  return row ? row->internal_name : TranslateText("Invalid");
}

// A list of choices with OK and Cancel; the chosen item's code, 0 when left.
int PickFromList(std::string_view title, const std::function<void(Lista&)>& fill) {
  Window window({0, 0, 32, 40}, title);
  window.Centre();
  Lista list(window, {1, 1, 30, 30}, "", kList);
  fill(list);
  CancelButton cancel(window, {8, 33}, kCancel);
  OkButton ok(window, {20, 33}, kOk);
  list.SelectIndex(0);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // The exit request is cleared here because the detail window tests the same state after its
    // own wait and would otherwise close as well.
    if (pressed == kCancel || ExitRequested()) {
      ClearEscape();
      return 0;
    }
    // OK with no item selected is ignored and the window goes on waiting.
    if (pressed == kOk && list.SelectedItem()) return static_cast<int>(list.SelectedCode());
  }
}

int PickEmployeeDialog() {
  return PickFromList("Employee", [](Lista& list) { FillClockedInEmployeesList(list, true); });
}

int PickPayMethodDialog() {
  return PickFromList("Pay Method", [](Lista& list) {
    // The item code is the method's own code, so the picker's result can go into the change as it
    // is.
    for (const PaymentMethodRow& row : paymentmethod) {
      if (row.forpay && !row.deleted) list.AddItem(row.name, row.code);
    }
  });
}

// Whether some clocked-in employee may take that part of the document.
bool AnyEmployeeMay(int process, bool opener) {
  // Tries the change on each clocked-in employee in turn and stops at the first one that is not
  // refused. Only the opening or the closing field is set, so the answer concerns that part alone.
  for (const ClockInRow& row : gtrlses) {
    if (row.numero == 0) continue;
    const ClosedProcessChange change = opener ? ClosedProcessChange{.opening_employee = row.codigo}
                                              : ClosedProcessChange{.closing_employee = row.codigo};
    if (CheckClosedProcessChange(process, change) == ClosedProcessRefusal::kNone) return true;
  }
  return false;
}

}  // namespace

// Rebuilds the list from nothing, so it can be called on every pass. An item's code is its
// position counted from 1, and one colour, chosen by whether the document is canceled, applies to
// all the lines.
void ProcessHeaderLines(Lista& list, const DocumentHeaderRow& header) {
  list.Clear();
  const Colour colour = header.canceled ? colour::kLateRow : colour::kNormalRow;
  const auto add = [&](std::string text) {
    list.AddItem({.text = std::move(text), .code = list.size() + 1, .colour = colour});
  };
  add(TranslateText("Opened %s  Closed %s", header.opening_hour, header.closing_hour));
  const Mesa* table = FindMesa(header.table_id);
  add(TranslateText("Shift %d  Table %s", header.shift,
                    table ? table->DisplayName() : std::to_string(header.table_id)));
  std::string kind = GetDocumentKindName(header.doc_type);
  // Used only when the document kind has no name of its own and the type is 0 to 7. Type 6 then
  // reads "Invoice"; a nameless type 9 leaves the kind empty, and the line with series and number
  // is left out.
  static constexpr std::array<const char*, 8> kFallback = {
      "Empty", "Receipt", "Invoice", "Receipt", "Self-Request", "Receipt", "Invoice", "Stock"};
  if (kind.empty() && header.doc_type >= 0 && header.doc_type < 8) {
    kind = TranslateText(kFallback[header.doc_type]);
  }
  if (!kind.empty()) {
    add(Format("%s %s/%d", kind, GetDocumentSeriesOfDocument(header.process), header.doc_number));
  }
  add(TranslateText("%d persons", header.persons));
  // The two client lines need a client code and a row for it; when either is absent they are
  // simply left out.
  if (header.client_code != kNoClient) {
    if (const std::optional<ClientRow> client = gtrlmcli.FindByKey(header.client_code)) {
      add(TranslateText("Client n%d", client->code));
      add(client->name);
    }
  }
}

void ProcessDetailLines(Lista& list, const DailyRecords& records, int process) {
  list.Clear();
  // The cast relies on fdocdetail() giving a table of DetailRow. Without a table the list stays
  // empty.
  const auto* details = static_cast<const Table<DetailRow>*>(records.fdocdetail());
  if (details == nullptr) return;
  // What became of each line, in a word: the five kinds of a line, any other read as the first.
  constexpr std::array<std::string_view, 5> kKinds = {"", "Sold", "Void", "Waste", "Staff"};
  for (const DetailRow& row : details->RowsWithKey(process)) {
    // Only the low four bits hold the kind. An operation type of 0x12 gives 2, "Void"; 0x17 gives
    // 7, which lies outside the table and falls back to the empty word.
    const int kind = row.operation_type & 0xf;
    const std::string_view word = kKinds[kind >= 0 && kind < 5 ? kind : 0];
    // The product is looked up only to format the quantity. The description comes from the line
    // itself, so a line whose product has no row is still shown in full.
    const std::optional<ProductRow> product = gtrlmart.FindByKey(row.product_code);
    // The seven tab-separated fields follow the column titles set in ProcessDetailScreen, so the
    // two must change together. The discount column adds both reductions: a discount of 1 and an
    // offer of 0.5 show as 1.5.
    list.AddItem(
        Format("%s\t%s\t%s\t%s\t%s\t%s\t%s", word.empty() ? "" : TranslateText(word),
               product ? FormatProductQuantity(row.qnt, *product) : FormatDoubleShort(row.qnt),
               row.description, FormatMoney(row.base_price), FormatMoney(row.discount + row.offer),
               row.operation_time, EmployeeName(row.employee_code)),
        list.size() + 1);
  }
}

// A payment whose method has no row is listed as "Invalid" with its amount, so no payment of the
// document drops out of the list.
void ProcessPaymentLines(Lista& list, const DailyRecords& records, int process) {
  list.Clear();
  const auto* payments = static_cast<const Table<FooterRow>*>(records.fdocfooter());
  if (payments == nullptr) return;
  for (const FooterRow& row : payments->RowsWithKey(process)) {
    const std::optional<PaymentMethodRow> method = paymentmethod.FindByKey(row.pay_method);
    list.AddItem(Format("%s %s", method ? method->name : TranslateText("Invalid"),
                        FormatMoney(row.pay_value)),
                 list.size() + 1);
  }
}

void ProcessDetailScreen(int process, const DailyRecords& records, int employee) {
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
  if (headers == nullptr || !headers->ExistsByKey(process)) return;
  Window window({0, 0, 58, 54}, "Process Detail");
  window.Centre();
  Lista header_list(window, {1, 1, 27, 14}, "Header", kInfo);
  TextBox opener(window, {29, 1, 20}, "Opening Employee", {.editable = false});
  Botao change_opener(window, {50, 1, 7, 6}, "Opener", kOpener, {Icon::kPassword});
  TextBox closer(window, {29, 8, 20}, "Closing Employee", {.editable = false});
  Botao change_closer(window, {50, 8, 7, 6}, "Closer", kCloser, {Icon::kPassword});
  TextBox total(window, {29, 15, 20}, "Total", {.format = FieldFormat::kAmount, .editable = false});
  Lista lines(window, {1, 22, 56, 21}, "Type\tQt.\tProduct\tPrice\tDiscount\tHour\tEmployee",
              kInfo);
  lines.SetColumns({{0, Justify::kLeft},
                    {50, Justify::kRight},
                    {54, Justify::kLeft},
                    {210, Justify::kRight},
                    {280, Justify::kRight},
                    {284, Justify::kLeft},
                    {330, Justify::kLeft}});
  Lista methods(window, {1, 44, 48, 9}, "Pay Methods", kInfo);
  Botao change_method(window, {50, 46, 7, 6}, "Method", kPayMethod, {Icon::kPayment});
  // Filled once, outside the loop; the header, the total and the payments are what each pass reads
  // again.
  ProcessDetailLines(lines, records, process);
  const bool live = records.is_live();
  for (;;) {
    // Taken afresh on each pass, so the texts and the button checks below do not work on a header
    // from before a correction.
    const DocumentHeaderRow header = headers->RowOrEmpty(process);
    ProcessHeaderLines(header_list, header);
    opener.SetText(EmployeeName(header.opening_emp));
    closer.SetText(EmployeeName(header.closing_emp));
    total.SetNumber(header.total);
    ProcessPaymentLines(methods, records, process);
    // An employee button needs the live day, the access option, a known present employee and at
    // least one clocked-in employee who would be accepted. AnyEmployeeMay comes last because it
    // walks the clock-in rows, which is needless once another condition has failed.
    const bool corrections = live && EmployeeMay(employee, AccessOption::kEditRecordEmployees);
    change_opener.SetEnabled(corrections && gtrlmemp.ExistsByKey(header.opening_emp) &&
                             AnyEmployeeMay(process, true));
    change_closer.SetEnabled(corrections && gtrlmemp.ExistsByKey(header.closing_emp) &&
                             AnyEmployeeMay(process, false));
    // Method 1 is only a trial value for deciding on the button before a method is picked. The
    // method really chosen is judged by ChangeClosedProcess.
    change_method.SetEnabled(live && EmployeeMay(employee, AccessOption::kEditRecordPayMethod) &&
                             CheckClosedProcessChange(process, {.pay_method = 1}) ==
                                 ClosedProcessRefusal::kNone);
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
    ClosedProcessChange change;
    if (pressed == kOpener) change.opening_employee = PickEmployeeDialog();
    if (pressed == kCloser) change.closing_employee = PickEmployeeDialog();
    if (pressed == kPayMethod) change.pay_method = PickPayMethodDialog();
    // A press on one of the lists, or a picker left without a choice, ends here with all three
    // codes at 0.
    if (change.opening_employee == 0 && change.closing_employee == 0 && change.pay_method == 0) {
      continue;
    }
    if (const std::optional<std::string> refusal = ChangeClosedProcess(process, change)) {
      ShowErrorDialog(ErrorType::kDatabase, *refusal);
    }
  }
}
