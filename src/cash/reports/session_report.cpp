/*
 * Builds the report of one employee's session and gives the balance it leaves on the employee's
 * account. The entry point reads the day's tables; the body checks the employee, the clock-in and
 * the clock-out, then gathers them with the print job into one context that the blocks share. Each
 * block scans the day's rows for those of this employee within the session's number range. Offers
 * and consumption are charged beyond an allowance and commissions are credited; when registering,
 * these blocks also book their movements, so a run with that flag changes data. The received
 * amount calculated here is also the base of the standard commission.
 */
#include "cash/reports/session_report.h"

#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "cash/reports/sales_tree.h"
#include "cash/reports/session_commissions.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "service/lines/line_data.h"
#include "shop/business_day.h"
#include "shop/document_types.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kMinutesOfADay = 1440;
// Must match the number of prices listed in PrintSessionOffers, which is indexed by this level
// less one.
constexpr int kLastOfferPriceLevel = 5;

// Gives the first row that matches, or null. The pointer leads into the day's tables and is valid
// only as long as they are.
const SessionOperation* FindSessionRow(const DayTables& day, int session, int employee,
                                       SessionOperationType type) {
  for (const SessionOperation& row : day.sessions) {
    if (row.shift_number == session && row.employee_code == employee &&
        row.operation_type == type) {
      return &row;
    }
  }
  return nullptr;
}

// "HH:MM" as minutes of the day; 0 for a text that does not read so.
int ParseHourMinute(std::string_view text) {
  const auto digit = [&](std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
  };
  // Position 2, the separator, is not looked at. "09:45" gives 9 * 60 + 45 = 585, while "9:45" has
  // no digit at position 1 and reads as 0.
  const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
  if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0) return 0;
  return (h1 * 10 + h2) * 60 + m1 * 10 + m2;
}

std::string QuantityText(const DetailRow& line, const std::optional<ProductRow>& product) {
  // Without the product there is nothing to format the quantity by, so the plain number is
  // printed.
  return product ? StrLeft(FormatProductQuantity(line.qnt, *product), 31)
                 : FormatDoubleShort(line.qnt);
}

// The charge of the lines above the allowance, printed as one line or as the listing's end.
double EndChargedBlock(const SessionContext& session, bool detailed, int lines, double total,
                       double allowance, std::string_view total_line) {
  PrintJob& job = session.job;
  if (!detailed) {
    // The allowance is taken once from the sum of the lines, not from each line, and the charge
    // does not go below zero: with an allowance of 5, a total of 12 charges 7 and a total of 3
    // charges nothing.
    total = std::max(0.0, total - allowance);
    if (total > 1e-6) PrintRightLine(job, TranslateText(total_line, FormatReportAmount(total)));
    return total;
  }
  // Without lines the caller printed no heading, so there is no table to end and no totals to
  // show.
  if (lines == 0) return std::max(0.0, total - allowance);
  job.EndTable();
  PrintRightLine(job, TranslateText("SubTotal %11s", FormatReportAmount(total)));
  PrintRightLine(job, TranslateText("Base     %11s", FormatReportAmount(allowance)));
  total = std::max(0.0, total - allowance);
  PrintRightLine(job, TranslateText("Total    %11s", FormatReportAmount(total)));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCodeByte(PrintJobCode::kRule);
  return total;
}

// The opposite direction to a commission: the value goes from the employee's account to sales.
// Without registering, the block is only printed.
void BookCharge(const SessionContext& session, SessionBooking booking, double total,
                std::string_view description) {
  if (!booking.registering) return;
  const int employee = session.employee.code;
  static_cast<void>(RegisterCashierMovement(
      MakeMovement(kTransfer, CashierEntity::kEmployeeAccount, employee, CashierEntity::kOther,
                   static_cast<int>(OtherEntity::kSales), kCashPayMethod, total,
                   TranslateText(description, session.employee.internal_name)),
      booking.remote, nullptr, 0, false));
}

}  // namespace

double PrintEmployeeSessionReport(DayNumber day, int employee, int session, bool print,
                                  const SessionReportBlocks& blocks, PrintJob* job, bool remote,
                                  bool registering, int printer, int standard_commission) {
  SetReportCurrencyMode(day);
  const DayTables tables = ReadDayTables(day);
  return PrintSessionReportBody(tables, employee, session, print, blocks, job, remote, registering,
                                printer, standard_commission);
}

// Failures queue an error and return 0, which a caller cannot tell from a balance of zero by the
// result alone.
double PrintSessionReportBody(const DayTables& day, int employee_code, int session, bool print,
                              const SessionReportBlocks& blocks, PrintJob* given_job, bool remote,
                              bool registering, int printer, int standard_commission) {
  const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(employee_code);
  if (!employee) {
    QueueErrorDialog(ErrorType::kInternal, TranslateText("Unknown employee"));
    return 0;
  }
  const SessionOperation* clock_in =
      FindSessionRow(day, session, employee_code, SessionOperationType::kClockIn);
  if (clock_in == nullptr) {
    QueueErrorDialog(ErrorType::kAccess,
                     TranslateText("Clock-in with number %d for employee %d on day %s does not "
                                   "exist.",
                                   session, employee_code, DateToText(day.day)));
    return 0;
  }
  const std::optional<ClockInRow> clocked = gtrlses.FindByKey(employee_code);
  // The session counts as running only on the current business day and while the employee's
  // clock-in row still holds this session number.
  const bool running = day.day == GetLogicDate() && clocked && clocked->numero == session;
  const SessionOperation* clock_out =
      FindSessionRow(day, session, employee_code, SessionOperationType::kClockOut);
  // Only a running session may be reported without its clock-out.
  if (!running && clock_out == nullptr) {
    QueueErrorDialog(ErrorType::kDatabase, TranslateText("Clock-out not found."));
    return 0;
  }

  const PaperLanguage paper;
  PrintJob own_job;
  // With a job given, the blocks are added to it without start, title, end code or sending, which
  // are left to the caller.
  PrintJob& job = given_job ? *given_job : own_job;
  if (!given_job) StartReport(job);
  const SessionContext context{*clock_in, clock_out, day, job, *employee};
  const SessionBooking booking{registering, remote};
  PrintSessionHeader(context, given_job == nullptr, registering);
  PrintSessionFunds(context, blocks.factor, SessionFundsVariant::kFunds);
  PrintSessionCancellations(context, blocks.cancellations);
  // Charges lower the balance and commissions raise it: offers of 7, consumption of 5 and
  // commissions of 20 give 8.
  double balance = -PrintSessionOffers(context, blocks.offers, booking);
  balance -= PrintSessionConsumption(context, blocks.consumption, booking);
  balance += PrintSessionCommissions(context, blocks.commissions, booking, standard_commission);
  // This block is for information and leaves the balance alone; 0 levels omits it.
  if (blocks.family_levels > 0) {
    PrintMovementsPerFamily(job, day, blocks.family_levels,
                            {.range = context.range(), .employee = employee_code});
  }
  if (given_job) return balance;

  job.AddCode(PrintJobCode::kEndDocument);
  // An explicit printer gets the report whatever `print` says. With -1 the printer is that of the
  // cashier where the employee clocked in, and `print` decides whether the job is sent.
  if (printer != -1) {
    job.Send(printer, nullptr);
    return balance;
  }
  const std::optional<CashierDefinition> till = gtrlcaix.FindByKey(clock_in->cashier_code);
  if (!till) {
    QueueErrorDialog(ErrorType::kDatabase, TranslateText("Unknown cashier."));
    return 0;
  }
  if (print) job.Send(till->impr, nullptr);
  return balance;
}

void PrintSessionHeader(const SessionContext& session, bool with_title, bool registering) {
  PrintJob& job = session.job;
  if (with_title) {
    // A missing clock-out is tested first, so `registering` only chooses between the titles of a
    // session that has one.
    const char* title = session.clock_out == nullptr ? "SESSION POST-REPORT"
                        : registering                ? "SESSION REPORT"
                                                     : "SESSION PRE-REPORT";
    job.AddDoubleCentredLine(TranslateText(title));
    job.AddSeparatorLine(1);
    job.AddCentredLine(ReportTimeText("Report: day %s  hour %02d:%02d"));
  }
  job.AddSeparatorLine(1);
  job.AddCentredLine(session.employee.name);
  job.AddCentredLine(
      TranslateText("%s   shift  %d", DateToText(session.day.day), session.clock_in.shift_number));
  job.AddSeparatorLine(1);
  job.AddCentredLine(
      session.clock_out ? TranslateText("Receipts: %s Outgoings: %s", session.clock_in.session_hour,
                                        session.clock_out->session_hour)
                        : TranslateText("Receipts: %s", session.clock_in.session_hour));
  job.AddSeparatorLine(1);
}

void PrintSessionFunds(const SessionContext& session, bool factor, SessionFundsVariant variant) {
  PrintJob& job = session.job;
  const AbsRange range = session.range();
  const bool funds = variant == SessionFundsVariant::kFunds;
  for (const CashierMovement& movement : session.day.movements) {
    QuickScheduler();
    // Matches what passed from this employee's purse to a cashier during the session. Each such
    // movement gets a line of its own and none is added to the received amount below.
    if (!range.Holds(movement.abs_number) ||
        movement.credit_entity_type != CashierEntity::kCashier ||
        movement.debt_entity_type != CashierEntity::kEmployeePurse ||
        movement.debt_entity_number != session.employee.code) {
      continue;
    }
    const std::string amount = FormatReportAmount(movement.cashier_value);
    if (funds) {
      job.AddDoubleLine(TranslateText("FUNDS %14s", amount));
      job.AddCodeByte(PrintJobCode::kLineFeed);
    } else {
      job.AddCodeByte(PrintJobCode::kEmphasis);
      job.AddText(TranslateText("REMAIN%34s", amount));
      job.AddCodeByte(PrintJobCode::kEmphasisOff);
      job.AddCodeByte(PrintJobCode::kLineFeed);
    }
  }

  // Must start at zero, as SessionReceivedAmount only adds to it.
  PayMethodAmounts sums{};
  const double received = SessionReceivedAmount(&sums, session.employee.code, range, session.day);
  if (funds) {
    job.AddDoubleLine(TranslateText("INVOICED  %10s", FormatReportAmount(received)));
  } else {
    job.AddLine(TranslateText("Received  %30s\aLEN 40", FormatReportAmount(received)));
  }
  for (int method = 0; method < kPayMethodCount; ++method) {
    if (!IsNonZeroAmount(sums[method])) continue;
    const std::optional<PaymentMethodRow> row = paymentmethod.FindByKey(method);
    // An amount whose pay method has no row is still printed, so that it does not silently drop
    // out of the breakdown.
    if (!row) {
      PrintRightLine(
          job, TranslateText("Unknown option     %19s\aLEN 40", FormatReportAmount(sums[method])));
      continue;
    }
    job.AddText(Format(" %-19s%19s", StrLeft(row->name, 19), FormatReportAmount(sums[method])));
    // A rate of practically zero is taken as 1, which avoids dividing by it and also suppresses
    // the converted line. At a rate of 1.25, an amount of 100 converts to 80.00.
    const double rate = row->rate < 1e-6 ? 1 : row->rate;
    if (factor && IsNonZeroAmount(rate - 1)) {
      job.AddCodeByte(PrintJobCode::kLineFeed);
      job.AddRight(TranslateText("converted %26.2f", sums[method] / rate));
    }
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
}

double SessionReceivedAmount(PayMethodAmounts* sums, int employee, AbsRange range,
                             const DayTables& day) {
  // The setting decides whose money a document is: with 0 it is the closing employee's, with 1 the
  // opening employee's, and from 2 on each employee gets a part according to their own sale lines.
  const int basis = GetConfigInt("ABREFX");
  double total = 0;
  const auto add = [&](const FooterRow& payment, double amount) {
    total += amount;
    // A pay method outside the table still counts in the total, so the total can be more than the
    // sum of the methods. Callers that need only the total pass null for the sums.
    if (sums && payment.pay_method >= 0 && payment.pay_method < kPayMethodCount) {
      (*sums)[payment.pay_method] += amount;
    }
  };
  for (const DocumentHeaderRow& document : day.documents) {
    QuickScheduler();
    // Leaving out documents with a zero total also protects the division by document.total further
    // down.
    if (document.canceled || !IsNonZeroAmount(document.total) ||
        !IsReceivedDocumentType(document.doc_type)) {
      continue;
    }
    if (basis < 2) {
      const int closer = basis == 0 ? document.closing_emp : document.opening_emp;
      // Here the document's own number must fall in the session, and its payments then count in
      // full.
      if (closer != employee || !range.Holds(document.abs_number)) continue;
      for (const FooterRow& payment : day.PaymentsOf(document.process)) {
        add(payment, payment.pay_value);
      }
      continue;
    }
    // Only the start is tested on the document. Its lines are tested against the whole range, so a
    // document numbered after the session can still count for lines made during it.
    if (document.abs_number < range.from) continue;
    double part = 0;
    for (const DetailRow& line : day.LinesOf(document.process)) {
      if (line.employee_code == employee && IsSaleLine(line) && range.Holds(line.abs_number)) {
        part += DetailNetValue(line);
      }
    }
    if (!IsNonZeroAmount(part)) continue;
    for (const FooterRow& payment : day.PaymentsOf(document.process)) {
      // Each payment is split in the same proportion: if the employee's lines make 10 of a
      // document of 40, payments of 30 and 10 count as 7.50 and 2.50.
      add(payment, payment.pay_value * part / document.total);
    }
  }
  return total;
}

void PrintSessionCancellations(const SessionContext& session, bool detailed) {
  PrintJob& job = session.job;
  const AbsRange range = session.range();
  double total = 0;
  int lines = 0;
  for (const DetailRow& line : session.day.lines) {
    QuickScheduler();
    if (line.employee_code != session.employee.code || !range.Holds(line.abs_number) ||
        !IsCancellationOperation(static_cast<int>(KindOfOperation(line.operation_type)))) {
      continue;
    }
    // The heading waits for the first line found, so that a session without cancellations prints
    // nothing.
    if (detailed && lines == 0) {
      PrintListingHeading(job, "CANCELATIONS", "Description    Qtd Cancel Time     Value");
    }
    ++lines;
    const double value = DetailNetValue(line);
    if (detailed) {
      // The time between the related operation and the cancellation. Past midnight the difference
      // is negative and a day is added: from 23:50 to 00:10 is 10 - 1430 = -1420, which becomes 20
      // minutes.
      int elapsed = ParseHourMinute(line.operation_time) - ParseHourMinute(line.relation_time);
      if (elapsed < 0) elapsed += kMinutesOfADay;
      const bool waste = KindOfOperation(line.operation_type) == LineKind::kCancellationWithWaste;
      // An asterisk in front of the description marks a cancellation with waste.
      job.AddTableRow(
          Format("%c%-11s%6s %5s %02d:%02d %9s", waste ? '*' : ' ', StrLeft(line.description, 11),
                 QuantityText(line, gtrlmart.FindByKey(line.product_code)), line.relation_time,
                 elapsed / 60, elapsed % 60, FormatReportAmount(value)));
    }
    total += value;
  }
  if (detailed) {
    if (lines == 0) return;
    job.EndTable();
    PrintRightLine(job, TranslateText("Total %11s", FormatReportAmount(total)));
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddCodeByte(PrintJobCode::kRule);
  } else if (total > 1e-6) {
    PrintRightLine(job, TranslateText("Cancelations %28s", FormatReportAmount(total)));
  }
}

double PrintSessionOffers(const SessionContext& session, bool detailed, SessionBooking booking) {
  PrintJob& job = session.job;
  const EmployeeRow& employee = session.employee;
  const AbsRange range = session.range();
  // Levels 1 to 5 choose one of the product's five prices. With another code the line's own base
  // price is used.
  const bool priced_by_level =
      employee.offer_price_code >= 1 && employee.offer_price_code <= kLastOfferPriceLevel;
  double total = 0;
  int lines = 0;
  for (const DetailRow& line : session.day.lines) {
    QuickScheduler();
    if (line.employee_code != employee.code || !range.Holds(line.abs_number) ||
        line.offer <= 1e-6) {
      continue;
    }
    if (detailed && lines == 0) {
      PrintListingHeading(job, "OFFERS", "Description  Qtd Hour  %Desc.     Value");
    }
    ++lines;
    // The product is read only when its prices are needed. If it is not found, the base price
    // stands and the quantity is printed as a plain number.
    const std::optional<ProductRow> product =
        priced_by_level ? gtrlmart.FindByKey(line.product_code) : std::nullopt;
    double price = line.base_price;
    if (product) {
      const double levels[] = {product->price1, product->price2, product->price3, product->price4,
                               product->price5};
      price = levels[employee.offer_price_code - 1];
    }
    // The part of the price that was given away. A line without a base price counts as 0 instead
    // of dividing by zero.
    const double fraction = IsNonZeroAmount(line.base_price) ? line.offer / line.base_price : 0;
    // With a base price of 2.00 and an offer of 1.00 the fraction is 0.5; at a level price of
    // 1.60, 50 percent and a quantity of 3, the value is 1.60 * 0.5 * 0.5 * 3 = 1.20.
    const double value = price * employee.perc_offer_price * 0.01 * fraction * line.qnt;
    if (detailed) {
      job.AddTableRow(product
                          ? Format("%-13s%5s %5s %5.1f %9s", line.description,
                                   FormatProductQuantity(line.qnt, *product), line.operation_time,
                                   fraction * 100, FormatReportAmount(value))
                          : Format("%-13s%.1f %5s %5.1f %9s", line.description, line.qnt,
                                   line.operation_time, fraction * 100, FormatReportAmount(value)));
    }
    total += value;
  }
  // From here the total is what exceeds the employee's offer allowance. That reduced amount is
  // what gets booked and returned, as a positive number that the report body subtracts.
  total = EndChargedBlock(session, detailed, lines, total, employee.base_offer, "Offers  %32s");
  BookCharge(session, booking, total, "Offer %s\aLEN 18");
  return total;
}

double PrintSessionConsumption(const SessionContext& session, bool detailed,
                               SessionBooking booking) {
  PrintJob& job = session.job;
  const EmployeeRow& employee = session.employee;
  const AbsRange range = session.range();
  double total = 0;
  int lines = 0;
  for (const DetailRow& line : session.day.lines) {
    QuickScheduler();
    if (line.employee_code != employee.code || !range.Holds(line.abs_number) ||
        KindOfOperation(line.operation_type) != LineKind::kSelfConsumption) {
      continue;
    }
    if (detailed && lines == 0) {
      PrintListingHeading(job, "CONSUMPTION", "Description      Qtd Hour          Value");
    }
    ++lines;
    const double net = DetailNetValue(line);
    // Adding the discounts back gives the value before them. A net of 3 with discounts of 1 has a
    // gross of 4, printed as "x 75%". A gross of zero shows 0 percent.
    const double gross = net + DetailDiscountTotal(line);
    const double charged = IsNonZeroAmount(gross) ? net * 100 / gross : 0;
    if (detailed) {
      const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code);
      job.AddTableRow(product ? Format("%-13s%6s%6s%10sx%3.0f%%", line.description,
                                       FormatProductQuantity(line.qnt, *product),
                                       line.operation_time, FormatReportAmount(gross), charged)
                              : Format("%-13s%6.2f%6s%10sx%3.0f%%", line.description, line.qnt,
                                       line.operation_time, FormatReportAmount(gross), charged));
    }
    // The employee is charged the net value, although the listing shows the gross with its
    // percentage.
    total += net;
  }
  // Consumption has an allowance of its own, so what is left of the one for offers cannot be used
  // here.
  total = EndChargedBlock(session, detailed, lines, total, employee.base_consumption,
                          "Consumption %32s");
  BookCharge(session, booking, total, "Cons. %s\aLEN 18 Consumption");
  return total;
}
