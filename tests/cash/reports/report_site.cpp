/*
 * Seeds a small catalogue and two areas, then writes a day's rows straight into the tables so that
 * the report tests have something to print. Clock-ins, clock-outs and closings go to the session
 * log, and documents are stamped with the value the session counter has at that moment. The order
 * in which a test calls these helpers therefore decides which session or shift a sale falls in.
 * Document books each of its payments through Movement. LastPrinted, Lines, FindLine and
 * AmountAfter bring the printed text back for checking.
 */
#include "report_site.h"

#include <algorithm>

#include "core/money.h"
#include "core/settings.h"
#include "printing/print_job.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/cashier_sessions.h"
#include "shop/day_stamp.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

// A failed ASSERT here leaves this function alone: the constructor that called it goes on with the
// next product.
void Product(int code, int family, std::string name, double price) {
  ASSERT_TRUE(gtrlmart.Insert(
      {.code = code, .family_code = family, .short_name = name, .price1 = price, .price2 = price}));
}

}  // namespace

ReportSite::ReportSite() {
  // The shift report tests pass -1 and look for their jobs on this printer, so they depend on this
  // setting.
  EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kOfficePrinter));
  // The euro is the base currency, so the day's amounts read without a symbol.
  EXPECT_TRUE(SetConfigInt("BASCUR", 1));
  gtrltloc.Insert({.code = kRoom, .description = "Room"});
  gtrltloc.Insert({.code = kTerrace, .description = "Terrace"});
  // The sales tree prints family 101 beneath 100. Products are filed under the lower families, so
  // one sale shows up at both levels.
  gtrlmfam.Insert({.code = 100, .short_name = "Drinks"});
  gtrlmfam.Insert({.code = 101, .short_name = "Hot drinks"});
  gtrlmfam.Insert({.code = 200, .short_name = "Food"});
  gtrlmfam.Insert({.code = 201, .short_name = "Dishes"});
  Product(kCoffee, 101, "Coffee", 1.00);
  Product(kTea, 101, "Tea", 1.50);
  Product(kSoup, 201, "Soup", 4.00);
}

// The cashier must exist, as the lookup is dereferenced at once. The open flag is cleared, but the
// shift number stays in the row and is the one the close is logged under.
void ReportSite::CloseCashier(int code, int employee) {
  CashierDefinition definition = *gtrlcaix.FindByKey(code);
  definition.aberta = 0;
  ASSERT_TRUE(gtrlcaix.Update(definition));
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = code,
                                        .shift_number = definition.turno,
                                        .operation_type = SessionOperationType::kCashierClosed,
                                        .employee_code = employee}));
}

// The number from GetEmployeeShift goes both to the session log and to the employee's own row,
// where ClockOut reads it back. A second clock-in overwrites that row.
void ReportSite::ClockIn(int employee, int cashier_code) {
  const int number = GetEmployeeShift(employee);
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = cashier_code,
                                        .shift_number = number,
                                        .operation_type = SessionOperationType::kClockIn,
                                        .employee_code = employee}));
  ASSERT_TRUE(
      gtrlses.InsertOrUpdate({.codigo = employee, .caixa = cashier_code, .numero = number}));
}

// Needs an earlier ClockIn, whose row supplies the cashier and the session number.
void ReportSite::ClockOut(int employee) {
  ClockInRow row = *gtrlses.FindByKey(employee);
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = row.caixa,
                                        .shift_number = row.numero,
                                        .operation_type = SessionOperationType::kClockOut,
                                        .employee_code = employee}));
  // Zero marks that no session is running. It is set after the log entry, which still needs the
  // old number; the row itself stays.
  row.numero = 0;
  ASSERT_TRUE(gtrlses.Update(row));
}

// Payments are not checked against the total, so a test may pass none for goods that were given
// away or cancelled.
int ReportSite::Document(int area, int employee, const std::vector<SoldLine>& lines,
                         const std::vector<std::pair<int, double>>& payments, int cashier_code,
                         int doc_type, std::string closing_hour) {
  // Starts at 1 and doubles as the document number. It must not be 0, which Movement takes as a
  // request to assign a number.
  const int process = next_process++;
  // Read once, so that the lines, the header and the payments all carry the same number.
  const int now = static_cast<int>(CashCounter(kSessionCounter, 0).value_or(0));
  double total = 0;
  int seq = 0;
  for (const SoldLine& line : lines) {
    // RowOrEmpty lets a line name a product that is not in the table, such as the 99 some tests
    // sell.
    DetailRow row{.process = process,
                  .seq_number = ++seq,
                  .operation_type = line.operation,
                  .abs_number = now,
                  .product_code = line.product,
                  .description = gtrlmart.RowOrEmpty(line.product).short_name,
                  .qnt = line.qnt,
                  .base_price = line.price,
                  .discount = line.discount,
                  .offer = line.offer,
                  .tax = line.tax,
                  .operation_time = line.time,
                  .employee_code = line.employee,
                  .relation_time = line.relation_time};
    // Lines with another operation are stored but add nothing to the header's total. Each part is
    // rounded on its own: 2 at 4.00 with 0.50 off each gives 8.00 - 1.00 = 7.00.
    if (line.operation == 1) {
      total += RoundMoneyAmount(line.qnt * line.price) -
               RoundMoneyAmount(line.qnt * line.discount) - RoundMoneyAmount(line.qnt * line.offer);
    }
    EXPECT_TRUE(fdocdetail.Insert(row));
  }
  EXPECT_TRUE(fdocheader.Insert({.process = process,
                                 .doc_date = GetLogicDate(),
                                 .abs_number = now,
                                 .opening_hour = "12:00",
                                 .closing_hour = closing_hour,
                                 .local = area,
                                 .opening_emp = employee,
                                 .closing_emp = employee,
                                 .doc_type = doc_type,
                                 .doc_number = process,
                                 .total = total,
                                 .client_code = kNoClient}));
  // Payments count from 0, while the detail lines above count from 1.
  int payment_seq = 0;
  for (const auto& [method, value] : payments) {
    EXPECT_TRUE(fdocfooter.Insert({.process = process,
                                   .seq_number = payment_seq++,
                                   .abs_number = now,
                                   .pay_value = value,
                                   .pay_method = method}));
    // The cashier stands on the debt side because the money comes in. The process is passed on, so
    // the movement keeps the document's number.
    Movement(DocTypeToCashierOperation(doc_type) + kMovementVariant, CashierEntity::kCashier,
             cashier_code, CashierEntity::kOther, 0, value, "Sale", method, process);
  }
  return process;
}

void ReportSite::Movement(int doc_type, CashierEntity debt_type, int debt_number,
                          CashierEntity credit_type, int credit_number, double value,
                          std::string description, int pay_method, int doc_number) {
  CashierMovement movement = MakeMovement(doc_type, debt_type, debt_number, credit_type,
                                          credit_number, pay_method, value, description);
  movement.doc_number = doc_number;
  // Zero means the caller gave no number, so one is assigned before the movement is stored.
  if (doc_number == 0) {
    ASSERT_TRUE(AssignMovementDocNumber(movement));
  }
  // kAna is passed for every movement, whoever the document belongs to.
  ASSERT_TRUE(StoreCashierMovement(movement, false, kAna, true));
}

// A printer not looked at before counts as 0 jobs seen. If several jobs have arrived since the
// last look, the newest is returned and the others are marked as seen too: with 1 seen and 3
// printed, the third comes back.
PrintedJob ReportSite::LastPrinted(int printer) {
  const std::vector<PrintedJob> jobs = Printed(printer);
  if (jobs.size() <= jobs_seen[printer]) return {};
  jobs_seen[printer] = jobs.size();
  return jobs.back();
}

// Trimming also removes the indent of the deeper levels, so expected lines are written without
// leading blanks.
PrintedJob Lines(const PrintJob& job) {
  PrintedJob lines;
  for (const std::string& line : job.RenderTextLines()) lines.push_back(StrTrim(line));
  return lines;
}

int FindLine(const PrintedJob& job, const std::string& text, int from) {
  // The line at `from` is searched too, and a negative start, such as the -1 of a failed search,
  // is raised to 0.
  for (int index = std::max(from, 0); index < static_cast<int>(job.size()); ++index) {
    if (job[index].find(text) != std::string::npos) return index;
  }
  return -1;
}

std::string AmountAfter(const PrintedJob& job, const std::string& label, int from) {
  for (int index = std::max(from, 0); index < static_cast<int>(job.size()); ++index) {
    if (!job[index].starts_with(label)) continue;
    // The first line with the label decides, even when it holds no blank and so gives an empty
    // text. "Cash   2.00" gives "2.00".
    const std::size_t blank = job[index].find_last_of(' ');
    return blank == std::string::npos ? std::string() : job[index].substr(blank + 1);
  }
  return {};
}
