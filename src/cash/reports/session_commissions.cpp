/*
 * Works out what an employee earns on a session's sales, prints it and, at a clock-out, books it.
 * The standard part is a percentage of the received amount; a later report reads it back from the
 * day's movements instead of calculating it again. The shared part replays the day: sale lines are
 * taken in number order while a cursor over the session rows keeps a list of who is clocked in at
 * that point. For each sale the seller's rate sets the commission, and the rates of those who
 * share it decide the reporter's part. Both parts are booked by the same helper, from sales to the
 * employee's account.
 */
#include "cash/reports/session_commissions.h"

#include <algorithm>

#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "cash/reports/sales_tree.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"

namespace {

// The pay method that marks a standard commission. It is both written when booking and matched
// when reading back, so the two uses must stay the same.
constexpr int kStandardCommissionMethod = 9;
constexpr int kClockInAgain = 33;  // Counts as a clock-in.

// Whose sales pay an employee, and with whom an employee's sales are shared.
enum Reach : int { kNobody = 0, kOwn = 1, kSameCashier = 2, kEverybody = 3 };

// What the replay needs to know of an employee who is clocked in, copied at the clock-in so that
// the employee table is not read again for each sale.
struct ActiveEmployee {
  int code = 0;
  int receive_from = 0;
  int send_to = 0;
  int comission_code = 0;
  int cashier = 0;  // Of the clock-in.
};

// Codes outside 0 to 9 earn nothing instead of reading beyond the matrix.
double Rate(const CommissionMatrix& matrix, int employee_code, int product_group) {
  if (employee_code < 0 || employee_code > 9 || product_group < 0 || product_group > 9) return 0;
  return matrix[employee_code][product_group];
}

std::string MovementName(const EmployeeRow& employee) {
  return TranslateText("Comis %s\aLEN 18 Comission", employee.internal_name);
}

// StandardCommission recognises its movement by these same entities, so a change here must be made
// there too.
void Book(const SessionContext& session, SessionBooking booking, int pay_method, double value) {
  const int employee = session.employee.code;
  static_cast<void>(RegisterCashierMovement(
      MakeMovement(kTransfer, CashierEntity::kOther, static_cast<int>(OtherEntity::kSales),
                   CashierEntity::kEmployeeAccount, employee, pay_method, value,
                   MovementName(session.employee)),
      booking.remote, nullptr, 0, false));
}

// The standard commission booked at a clock-out, or found among the session's movements.
double StandardCommission(const SessionContext& session, SessionBooking booking, int code,
                          double received) {
  const int employee = session.employee.code;
  // Without a booking nothing is calculated: the first movement that matches the operation, pay
  // method and both entities gives the amount, and 0 means that none was found.
  if (!booking.registering) {
    const AbsRange range = session.range();
    for (const CashierMovement& movement : session.day.movements) {
      // The movements booked at the clock-out carry the clock-out's own number.
      if (movement.abs_number < range.from || movement.abs_number > range.to) continue;
      if (MovementOperation(movement.doc_type) != kTransfer ||
          movement.pay_method != kStandardCommissionMethod ||
          movement.debt_entity_type != CashierEntity::kOther ||
          movement.debt_entity_number != static_cast<int>(OtherEntity::kSales) ||
          movement.credit_entity_type != CashierEntity::kEmployeeAccount ||
          movement.credit_entity_number != employee) {
        continue;
      }
      return movement.cashier_value;
    }
    return 0;
  }
  if (code < 1 || code > 9) return 0;
  const std::optional<ParamRow> percentage = gtrltprm.FindByKey("CMFX", Format("%d", code));
  if (!percentage || !IsNonZeroAmount(percentage->param_value)) return 0;
  // The parameter is a percentage: 2.5 on 1000 received gives 25.
  const double amount = received * percentage->param_value * 0.01;
  Book(session, booking, kStandardCommissionMethod, amount);
  return amount;
}

// Whether an employee's sales reach the one who clocked in on that cashier.
bool Reaches(int reach, int cashier, int other_cashier, bool same_employee) {
  // A reach of kSameCashier looks only at the cashier, and kOwn only at the person.
  return reach == kEverybody || (reach == kSameCashier && cashier == other_cashier) ||
         (reach == kOwn && same_employee);
}

// Whether `taker` shares in a sale by `seller`.
bool SharesSale(const ActiveEmployee& seller, const ActiveEmployee& taker) {
  // Both sides must agree: the seller's send_to and the taker's receive_from each have to reach
  // far enough. A seller who sends to everybody shares with a kSameCashier taker only if both are
  // on one cashier. Sellers share in their own sales only when both of their settings are at least
  // kOwn.
  if (taker.code == seller.code) return seller.send_to >= kOwn && taker.receive_from >= kOwn;
  if (seller.send_to >= kSameCashier && taker.receive_from >= kSameCashier &&
      taker.cashier == seller.cashier) {
    return true;
  }
  return seller.send_to == kEverybody && taker.receive_from == kEverybody;
}

}  // namespace

CommissionMatrix LoadCommissionMatrix() {
  // Starts at zero, so a pair without a parameter row earns nothing. The key is the employee
  // digit, then the group digit: "37" with value 4 sets matrix[3][7] to 0.04.
  CommissionMatrix matrix{};
  for (int employee = 0; employee < 10; ++employee) {
    for (int group = 0; group < 10; ++group) {
      if (const auto row = gtrltprm.FindByKey("GCOM", Format("%d%d", employee, group))) {
        matrix[employee][group] = row->param_value * 0.01;
      }
    }
  }
  return matrix;
}

double PrintSessionCommissions(const SessionContext& session, bool detailed, SessionBooking booking,
                               int standard_code) {
  PrintJob& job = session.job;
  const EmployeeRow& reporter = session.employee;
  const AbsRange range = session.range();
  double running = 0;
  double standard = 0;
  // A finished session may have a movement to read back; a session being booked needs a valid
  // code. In other cases the received amount is not worked out at all.
  if (session.clock_out != nullptr ||
      (booking.registering && standard_code >= 1 && standard_code <= 9)) {
    const double received = SessionReceivedAmount(nullptr, reporter.code, range, session.day);
    standard = StandardCommission(session, booking, standard_code, received);
    if (booking.registering) running += standard;
    if (IsNonZeroAmount(standard)) {
      // The rate is derived from the two amounts, since a movement read back holds no percentage:
      // 25 of 1000 prints as 2.5. Nothing received prints 0 instead of dividing by zero.
      job.AddLine(TranslateText("Standard Comiss.%6.2f%%%17s",
                                IsNonZeroAmount(received) ? standard / received * 100 : 0.0,
                                FormatReportAmount(standard)));
    }
  }

  // Someone who takes only from their own sales but sends them to nobody fails SharesSale for
  // themselves, so the replay could give them nothing.
  if (reporter.receive_from == kNobody ||
      (reporter.send_to == kNobody && reporter.receive_from == kOwn)) {
    return 0;
  }
  const CommissionMatrix matrix = LoadCommissionMatrix();
  const bool closer_sells = IsConfigOn("CMFEXO");
  const bool without_tax = IsConfigOn("CMSIVA");
  const int own_cashier = session.clock_in.cashier_code;

  // The sale lines in the order they were made, so that each meets the staff then clocked in.
  std::vector<const DetailRow*> sales;
  for (const DetailRow& line : session.day.lines) {
    if (IsSaleLine(line) && range.Holds(line.abs_number)) sales.push_back(&line);
  }
  // Stable, so that lines with the same number keep the order of the day's table.
  std::ranges::stable_sort(sales, {}, &DetailRow::abs_number);

  std::vector<ActiveEmployee> active;
  const auto find_active = [&active](int code) {
    return std::ranges::find(active, code, &ActiveEmployee::code);
  };
  // The cursor is not reset between sales. This relies on the session rows being in number order,
  // as the loop stops at the first row later than the line.
  std::size_t next_session_row = 0;
  bool heading_printed = false;
  for (const DetailRow* line : sales) {
    QuickScheduler();
    for (; next_session_row < session.day.sessions.size(); ++next_session_row) {
      const SessionOperation& row = session.day.sessions[next_session_row];
      if (row.abs_number > line->abs_number) break;
      const int type = static_cast<int>(row.operation_type);
      if (type == static_cast<int>(SessionOperationType::kClockOut)) {
        const auto found = find_active(row.employee_code);
        // The last entry fills the gap, as the order of the list does not matter.
        if (found != active.end()) {
          *found = active.back();
          active.pop_back();
        }
        continue;
      }
      if (type != static_cast<int>(SessionOperationType::kClockIn) && type != kClockInAgain) {
        continue;
      }
      // A second clock-in without a clock-out between keeps the first entry and its cashier.
      if (find_active(row.employee_code) != active.end()) continue;
      const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(row.employee_code);
      if (!employee) continue;
      const bool is_reporter = employee->code == reporter.code;
      // An employee with no reach to or from the reporter's cashier stays off the list, so their
      // rate does not enter the split below.
      if (Reaches(employee->send_to, row.cashier_code, own_cashier, is_reporter) ||
          Reaches(employee->receive_from, row.cashier_code, own_cashier, is_reporter)) {
        active.push_back({employee->code, employee->receive_from, employee->send_to,
                          employee->comission_code, row.cashier_code});
      }
    }

    int seller_code = line->employee_code;
    // With this option the sale belongs to whoever closed the document. If no header is found, it
    // stays with the line's employee.
    if (closer_sells) {
      if (const DocumentHeaderRow* header = session.day.FindDocument(line->process)) {
        seller_code = header->closing_emp;
      }
    }
    const auto seller = find_active(seller_code);
    if (seller == active.end() ||
        !Reaches(seller->send_to, seller->cashier, own_cashier, seller_code == reporter.code)) {
      continue;
    }
    const std::optional<ProductRow> product = gtrlmart.FindByKey(line->product_code);
    if (!product) continue;
    const int group = product->comission_group;
    double commission = DetailNetValue(*line) * Rate(matrix, seller->comission_code, group);
    // Takes the tax out: a net value of 123 at a rate of 0.04 gives 4.92, which at 23% tax becomes
    // 4.00.
    if (without_tax) commission /= 1 + line->tax * 0.01;
    if (commission <= 1e-6) continue;

    double rates = 0;
    bool reporter_shares = false;
    for (const ActiveEmployee& taker : active) {
      if (!SharesSale(*seller, taker)) continue;
      rates += Rate(matrix, taker.comission_code, group);
      reporter_shares = reporter_shares || taker.code == reporter.code;
    }
    // Only an employee who shares the sale takes part of it.
    const double own_rate = Rate(matrix, reporter.comission_code, group);
    if (!reporter_shares || own_rate <= 1e-6 || rates <= 1e-6) continue;
    // The commission is split by rate: with 4.00 to share and rates of 0.04 and 0.02, the holder
    // of 0.02 gets 0.02 / 0.06 * 4.00 = 1.33.
    const double share = own_rate / rates * commission;
    running += share;
    // The share is already counted, so what is skipped from here on affects the listing only.
    if (!detailed) continue;
    const std::optional<EmployeeRow> line_employee = gtrlmemp.FindByKey(line->employee_code);
    if (!line_employee) continue;
    if (!heading_printed) {
      PrintListingHeading(job, "COMMISSIONS", "Seller        Q Product       Comission");
      heading_printed = true;
    }
    const int origin = seller_code == reporter.code ? 1 : seller->cashier == own_cashier ? 2 : 3;
    std::string seller_name = line_employee->internal_name;
    // The format pads a name to 13 characters but does not cut it, and a longer one would push the
    // columns out of line.
    if (seller_name.size() > 13) seller_name.resize(13);
    job.AddTableRow(Format("%-13s %-2.0f%-13s %d %8s", seller_name, line->qnt, line->description,
                           origin, FormatReportAmount(share)));
  }

  // Rounding comes before printing and booking, so that the paper and the movement agree.
  if (GetConfigInt("BASCUR") == 0) running = RoundToWhole(running);
  if (!IsNonZeroAmount(running)) return running;
  if (detailed) {
    job.EndTable();
    job.AddLine(TranslateText("Total %34s", FormatReportAmount(running)));
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddRightLine(TranslateText("Origin of comission:   1 : of individual"));
    job.AddRightLine(TranslateText("2 : of same group"));
    job.AddRightLine(TranslateText("3 : of the total"));
    job.AddCodeByte(PrintJobCode::kLineFeed);
  } else {
    job.AddLine(TranslateText("Comissions %29s", FormatReportAmount(running)));
  }
  // The standard commission went in with its own movement.
  if (booking.registering) Book(session, booking, kCashPayMethod, running - standard);
  return running;
}
