// The documents of a day: a lunch service of five tables, one of them cancelled, and a credit note.

#include "shop/business_day.h"
#include "cash/cancel_document_dialog.h"
#include "cash/consult_records_screen.h"
#include "cash/credit_note_dialog.h"
#include "cash/daily_records.h"
#include "cash/past_day_document_dialog.h"
#include "cash/process_detail_screen.h"
#include "cash/statistics_screen.h"
#include "core/clock.h"
#include "core/format.h"
#include "screenshot.h"
#include "shop/employee_identification.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

// A day of closed documents is written into the tables, and windows that look back on documents
// are opened on it. AddDayOfDocuments turns each Sale into detail lines, a header, a footer and a
// cashier row, tied together by one process number, and then adds a credit note by hand. Every
// picture calls it first; those that need a DailyRecords open it afterwards for the logical date.
// The cancel, detail and credit note pictures all look at process 104, so the order of the sales
// matters to them.
struct Sale {
  int table;
  const char* hour;
  std::vector<std::pair<int, double>> lines;  // Product and quantity.
  int method;
  bool cancelled = false;
};

// The catalogue, employees, till and payment methods go in before the sales, because the loop
// reads each product back from gtrlmart and the sales refer to the others by code.
void AddDayOfDocuments() {
  gtrldata.Insert({.data = GetNowSplit().day});
  gtrltloc.Insert({.code = 1, .description = "Dining room", .tables = "1:30", .price_type = 1});
  const struct {
    int code;
    const char* name;
    double price;
  } products[] = {{1, "Espresso", 0.80}, {2, "Soup", 3.50}, {3, "Grilled fish", 14.00},
                  {4, "House wine", 9.00}, {5, "Water", 1.50}, {6, "Custard tart", 1.80}};
  for (const auto& p : products) {
    // order_code repeats the code, so a product goes by the same number in both fields.
    gtrlmart.Insert({.code = p.code, .order_code = p.code, .name = p.name, .short_name = p.name,
                     .price1 = p.price, .forsale = true});
  }
  gtrlmemp.Insert({.code = 1, .name = "Marta Rocha", .internal_name = "Marta"});
  gtrlmemp.Insert({.code = 2, .name = "Rui Costa", .internal_name = "Rui"});
  gtrlses.Insert({.codigo = 1, .caixa = 1, .numero = 1});
  gtrlses.Insert({.codigo = 2, .caixa = 1, .numero = 1});
  gtrlcaix.Insert({.codigo = 1, .dscr = "Main till", .aberta = 1, .turno = 1});
  paymentmethod.Insert({.code = 1, .parent = 1, .rate = 1, .name = "Cash", .forpay = true});
  paymentmethod.Insert({.code = 2, .parent = 2, .rate = 1, .name = "Card", .forpay = true});
  // The sessions use abs_number 1 and 2 and the documents 11 to 16, so a document never shares a
  // number with a session.
  session.Insert({.abs_number = 1, .session_hour = "11:00", .shift_number = 1,
                  .operation_type = SessionOperationType::kClockIn, .employee_code = 1});
  session.Insert({.abs_number = 2, .session_hour = "11:30", .shift_number = 1,
                  .operation_type = SessionOperationType::kClockIn, .employee_code = 2});
  const Sale sales[] = {
      {4, "12:20", {{2, 2}, {3, 2}, {4, 1}}, 2},
      {7, "12:45", {{1, 2}, {6, 2}}, 1},
      {2, "13:05", {{3, 1}, {5, 1}, {1, 1}}, 1, true},
      {12, "13:30", {{2, 4}, {3, 3}, {4, 2}, {5, 2}}, 2},
      {5, "14:10", {{1, 3}, {6, 3}}, 1},
  };
  // Both counters are raised before use, so the five sales become processes 101 to 105 and
  // documents 1 to 5. Table 12, the fourth sale, is process 104; adding a sale before it would
  // turn the pictures below to another document.
  int process = 100;
  int number = 0;
  for (const Sale& sale : sales) {
    ++process;
    ++number;
    double total = 0;
    int seq = 0;
    for (const auto& [product, quantity] : sale.lines) {
      // Name and price come from the catalogue row, so a line cannot disagree with the product
      // list above.
      const ProductRow row = gtrlmart.RowOrEmpty(product);
      // A cancelled line has operation type 2 and points to its own number. Braced initialisers
      // are evaluated from left to right, so seq is already raised when relation_seq_number reads
      // it: the first line of table 2 gets 1 in both fields.
      fdocdetail.Insert({.process = process, .seq_number = ++seq,
                         .operation_type = sale.cancelled ? 2 : 1, .product_code = product,
                         .description = row.short_name, .qnt = quantity,
                         .base_price = row.price1, .tax = 23, .operation_time = sale.hour,
                         .employee_code = number % 2 + 1,
                         .relation_seq_number = sale.cancelled ? seq : 0});
      // Cancelled lines count too, so table 2 keeps its 14.00 + 1.50 + 0.80 = 16.30. Table 12
      // comes to 14.00 + 42.00 + 18.00 + 3.00 = 77.00.
      total += quantity * row.price1;
    }
    // number % 2 + 1 shares the documents between the two employees: odd ones go to Rui, 2, and
    // even ones to Marta, 1. persons is simply the number of lines, which gives table 12 four
    // guests.
    fdocheader.Insert({.process = process, .doc_date = GetNowSplit().day, .shift = 1,
                       .abs_number = 10 + number, .opening_hour = "12:00",
                       .closing_hour = sale.hour, .local = 1, .table_id = sale.table,
                       .opening_emp = number % 2 + 1, .closing_emp = number % 2 + 1,
                       .doc_type = 1, .doc_number = number, .total = total,
                       .persons = static_cast<int>(sale.lines.size()), .client_code = kNoClient,
                       .canceled = sale.cancelled});
    // One footer carries the whole total, so each sale is paid by a single method.
    fdocfooter.Insert({.process = process, .pay_value = total, .pay_method = sale.method,
                       .client_code = kNoClient});
    // doc_number holds the process here, 104 for table 12, and not the 4 that its header has as
    // doc_number; abs_number is the same in both rows.
    cashier.Insert({.doc_type = 117, .doc_number = process, .abs_number = 10 + number,
                    .cashier_hour = sale.hour, .debt_entity_type = CashierEntity::kCashier,
                    .debt_entity_number = 1, .pay_method = sale.method, .cashier_value = total});
  }
  // A custard tart of table 5 credited: the credit note is closed under no table.
  fdocdetail.Insert({.process = 106, .seq_number = 1, .operation_type = 1, .product_code = 6,
                     .description = "Custard tart", .qnt = -1, .base_price = 1.80, .tax = 23,
                     .operation_time = "14:30", .employee_code = 1});
  // Process 106 and abs_number 16 continue after the last sale, while doc_number starts again at 1
  // under document type 17. The total of -1.80 is the quantity -1 times the price 1.80, and the
  // footer repeats it.
  fdocheader.Insert({.process = 106, .doc_date = GetNowSplit().day, .shift = 1, .abs_number = 16,
                     .opening_hour = "14:30", .closing_hour = "14:30", .local = 1, .table_id = 0,
                     .opening_emp = 1, .closing_emp = 1, .doc_type = 17, .doc_number = 1,
                     .total = -1.80, .persons = 1, .client_code = kNoClient});
  fdocfooter.Insert({.process = 106, .pay_value = -1.80, .pay_method = 1,
                     .client_code = kNoClient});
  SetSessionEmployee(1, false);
}

const Screenshot kConsultRegisters("consult-registers", [] {
  AddDayOfDocuments();
  ConsultRecordsScreen(1);
});
const Screenshot kCancelDocument("cancel-document", [] {
  AddDayOfDocuments();
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(GetLogicDate());
  // The result is dropped because main's idle hook writes the picture and ends the program as soon
  // as the dialog waits for input.
  static_cast<void>(CancelDocumentDialog(*records, 104));
});
const Screenshot kProcessDetail("process-detail", [] {
  AddDayOfDocuments();
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(GetLogicDate());
  ProcessDetailScreen(104, *records, 1);
});
const Screenshot kCreditNote("credit-note", [] {
  AddDayOfDocuments();
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(GetLogicDate());
  Mesa document;
  // The dialog works on a Mesa, so the stored document is loaded into one first.
  static_cast<void>(records->LoadDocument(document, 104));
  CreditNoteDialog(document, *records, 1);
});
const Screenshot kStatistics("statistics", [] {
  AddDayOfDocuments();
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(GetLogicDate());
  ShowStatisticsChart(*records, GetLogicDate());
});
const Screenshot kPastDocument("past-document", [] {
  AddDayOfDocuments();
  Mesa document;
  // These locals only receive what the dialog would hand back; nothing reads them afterwards.
  std::string fiscal_number, tax_number;
  int process = 0;
  static_cast<void>(SelectDocumentOfPastDay(document, "Select Purchase Document", fiscal_number,
                                            tax_number, 9, process));
});

}  // namespace
