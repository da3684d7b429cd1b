/*
 * Lays out what the cash reports share: padded lines, titles, headings and the totals of a set of
 * tills. PrintTillTotals is the centre of it: it turns each movement into a receipt or an outgoing
 * of the chosen cashiers, files it under the category of its other side, and prints the sums
 * through ColumnLine. Ordinary and converted blocks run the same code and differ in their factors
 * and in how amounts are written. The job passed in collects the output, so StartReport comes
 * first and EndAndSendReport last.
 */
#include "cash/reports/report_columns.h"

#include <algorithm>
#include <array>

#include "cash/reports/report_amounts.h"
#include "core/clock.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/translation.h"

namespace {

constexpr std::array<std::string_view, kTillCategoryCount> kCategoryLabels = {
    "CASHIERS\aLEN 40", "PURSES\aLEN 40",   "CLIENTS\aLEN 40",   "EMPLOYEES\aLEN 40",
    "SALES\aLEN 40",    "PURCHASE\aLEN 40", "TRANSPORT\aLEN 40", "COMPENSATE\aLEN 40"};
constexpr std::string_view kRefundsLabel = "CANCELATIONS";

// One end of a movement. The debt side receives the money and the credit side gives it, so a
// transfer between two tills is a receipt of one and an outgoing of the other.
struct Side {
  CashierEntity type;
  int number;
};

Side Receiver(const CashierMovement& movement) {
  return {movement.debt_entity_type, movement.debt_entity_number};
}
Side Giver(const CashierMovement& movement) {
  return {movement.credit_entity_type, movement.credit_entity_number};
}

// A receipt from a client's account that paid the client's sale at the till is that sale's money,
// so that the till's sales add up to what it sold, whoever the buyer.
bool IsClientSaleReceipt(const CashierMovement& receipt,
                         const std::vector<CashierMovement>& movements) {
  if (MovementOperation(receipt.doc_type) != kTillReceipt ||
      receipt.credit_entity_type != CashierEntity::kClientAccount) {
    return false;
  }
  // The sale is looked for among all the movements given, not just those of the counted tills. It
  // must have the sales entity on its credit side and must not itself be a client account
  // operation.
  return std::ranges::any_of(movements, [&](const CashierMovement& sale) {
    return sale.credit_entity_type == CashierEntity::kOther &&
           sale.credit_entity_number == static_cast<int>(OtherEntity::kSales) &&
           !IsClientAccountOperation(MovementOperation(sale.doc_type)) &&
           SettlesClientSale(receipt, sale);
  });
}

}  // namespace

std::string ColumnLine(std::string_view label, std::string_view value, int columns) {
  // Widths count bytes. "SALES" and "12.50" on 40 columns leave a width of 35, so 30 blanks go
  // between them; a value wider than the width is appended whole and the line runs over.
  const int width = std::max(0, columns - static_cast<int>(label.size()));
  std::string line(label);
  if (static_cast<int>(value.size()) < width) line.append(width - value.size(), ' ');
  line += value;
  return line;
}

void PrintRightLine(PrintJob& job, std::string text) {
  // The first run of two or more blanks is taken as the padding before the amount; single blanks
  // between words are left alone.
  const std::size_t padding = text.find("  ");
  if (padding != std::string::npos) {
    std::size_t blanks = text.find_first_not_of(' ', padding) - padding;
    // When the blanks reach the end of the text there is no character after them to measure to, so
    // the run is counted up to the end.
    if (text.find_first_not_of(' ', padding) == std::string::npos) blanks = text.size() - padding;
    // At least one blank stays between label and amount. A text 3 over the line with 6 blanks
    // loses 3; one 9 over loses just 5 and remains too long.
    const std::size_t surplus =
        text.size() > kPrintColumns ? std::min(text.size() - kPrintColumns, blanks - 1) : 0;
    text.erase(padding, surplus);
  }
  job.AddRightLine(text);
}

std::string ReportTimeText(std::string_view format) {
  // Day and time come from one reading of the clock, so a report printed at midnight cannot pair
  // one day's date with the other day's hour.
  const DayAndTime now = GetNowSplit();
  return TranslateText(format, DateToText(now.day), now.time.hour, now.time.minute);
}

void StartReport(PrintJob& job) { job.AddCode(PrintJobCode::kStartDocument); }

void EndAndSendReport(PrintJob& job, int printer) {
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer, nullptr);
}

void PrintReportTitle(PrintJob& job, std::string_view title) {
  job.AddDoubleCentredLine(TranslateText(title));
  job.AddSeparatorLine(1);
}

void PrintListingHeading(PrintJob& job, std::string_view title, std::string_view heading) {
  job.AddCentredLine(TranslateText(title));
  PrintColumnHeading(job, heading);
}

void PrintColumnHeading(PrintJob& job, std::string_view heading) {
  job.AddCodeByte(PrintJobCode::kUnderline);
  job.AddText(TranslateText(heading));
  job.AddCodeByte(PrintJobCode::kUnderlineOff);
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCodeByte(PrintJobCode::kRule);
}

std::optional<std::string> PayMethodName(int method) {
  const std::optional<PaymentMethodRow> row = paymentmethod.FindByKey(method);
  if (!row) return std::nullopt;
  return row->name;
}

ConversionFactors LoadConversionFactors() {
  ConversionFactors factors;
  for (const PaymentMethodRow& method : paymentmethod.Rows()) {
    // The code indexes the factor array, so a method outside its range is passed over.
    if (method.code < 0 || method.code >= kPayMethodCount) continue;
    // A rate of 2 gives the factor 0.5. A rate of 1 keeps the factor 0, which drops that method
    // from a converted block, and the lower bound prevents a division by zero.
    if (method.rate > 1e-6 && IsNonZeroAmount(method.rate - 1)) {
      factors.factor[method.code] = 1 / method.rate;
      factors.any = true;
    }
  }
  return factors;
}

ConversionFactors UnitFactors() {
  ConversionFactors factors;
  factors.factor.fill(1);
  return factors;
}

int TillCategory(CashierEntity type, int number) {
  switch (type) {
    case CashierEntity::kCashier: return 0;
    case CashierEntity::kEmployeePurse: return 1;
    case CashierEntity::kClientAccount: return 2;
    case CashierEntity::kEmployeeAccount: return 3;
    case CashierEntity::kOther:
      // The other entities follow on from the sales category: numbers 0 to 3 become categories 4
      // to 7, and any other number has no category.
      return number >= 0 && number < kTillCategoryCount - kSalesCategory ? kSalesCategory + number
                                                                         : -1;
    case CashierEntity::kCashierCount: break;
  }
  return -1;
}

// Makes two passes over the movements, receipts and then outgoings, while `till` gathers the
// balance per pay method across both. Each pass first collects its movements, because the total is
// printed ahead of the categories that make it up.
void PrintTillTotals(PrintJob& job, const std::vector<CashierMovement>& movements,
                     const TillMembership& member, const TillTotalsTexts& texts, bool converted,
                     bool itemize) {
  const ConversionFactors factors = converted ? LoadConversionFactors() : UnitFactors();
  // Leaves before anything is printed, so that no separator or heading stands without a block
  // under it.
  if (converted && !factors.any) return;
  const auto amount_text = converted ? FormatPlainAmount : FormatReportAmount;
  if (converted) {
    job.AddSeparatorLine(2);
    job.AddCodeByte(PrintJobCode::kLineFeed);
  } else {
    job.AddSeparatorLine(1);
  }
  job.AddCentredLine(TranslateText(texts.heading));

  PayMethodAmounts till{};
  for (const bool receipts : {true, false}) {
    // The movements of the pass, each with its amount and its other side.
    struct Counted {
      const CashierMovement* movement;
      double amount;
      int category;
    };
    std::vector<Counted> counted;
    double total = 0;
    for (const CashierMovement& movement : movements) {
      QuickScheduler();
      const Side own = receipts ? Receiver(movement) : Giver(movement);
      // The cashier side of this pass decides whether the movement counts. A transfer between two
      // counted tills is taken in both passes and cancels out in `till`.
      if (own.type != CashierEntity::kCashier || !member(own.number, movement.abs_number)) continue;
      if (movement.pay_method < 0 || movement.pay_method >= kPayMethodCount) continue;
      const double amount = movement.cashier_value * factors.factor[movement.pay_method];
      total += amount;
      till[movement.pay_method] += receipts ? amount : -amount;
      const Side other = receipts ? Giver(movement) : Receiver(movement);
      // A client's receipt that paid a sale goes under sales instead of clients; outgoings are
      // filed by their other side alone.
      counted.push_back({&movement, amount,
                         receipts && IsClientSaleReceipt(movement, movements)
                             ? kSalesCategory
                             : TillCategory(other.type, other.number)});
    }
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddDoubleLine(
        TranslateText(receipts ? texts.receipts : texts.outgoings, amount_text(total)));

    for (int category = 0; category < kTillCategoryCount; ++category) {
      double sum = 0;
      int count = 0;
      for (const Counted& entry : counted) {
        if (entry.category != category) continue;
        sum += entry.amount;
        ++count;
      }
      // The count decides, not the sum, so a category whose movements cancel out still prints its
      // line.
      if (count == 0) continue;
      // Money that leaves the till towards sales is a refund, hence the other label in the
      // outgoings pass.
      const std::string_view label =
          category == kSalesCategory && !receipts ? kRefundsLabel : kCategoryLabels[category];
      job.AddCodeByte(PrintJobCode::kLineFeed);
      job.AddLine(ColumnLine(TranslateText(label), amount_text(sum)));
      // What remains in `total` after the loop belongs to movements without a category: a total of
      // 100 with categories of 60 and 30 leaves 10 for the others line.
      total -= sum;
      if (category == kSalesCategory || !itemize) continue;
      for (const Counted& entry : counted) {
        if (entry.category != category) continue;
        job.AddLine(" " + ColumnLine(entry.movement->description, amount_text(entry.amount),
                                     kPrintColumns - 1));
      }
    }
    // The threshold keeps rounding residue of the subtractions from printing as an amount.
    if (total > 1e-6) {
      const std::string others = TranslateText(texts.others, amount_text(total));
      if (texts.others_right_aligned) {
        job.AddRightLine(others);
      } else {
        job.AddLine(others);
      }
    }
  }

  double on_till = 0;
  for (const double sum : till) on_till += sum;
  if (!IsNonZeroAmount(on_till)) return;
  job.AddCodeByte(PrintJobCode::kLineFeed);
  const std::string on_till_line = TranslateText(texts.on_till, amount_text(on_till));
  if (texts.on_till_right_aligned) {
    job.AddDoubleRightLine(on_till_line);
  } else {
    job.AddDoubleLine(on_till_line);
  }
  job.AddCodeByte(PrintJobCode::kLineFeed);
  for (int method = 0; method < kPayMethodCount; ++method) {
    // Methods with no balance left are skipped; one that has a balance but no row in the table
    // still prints, under the invalid method text.
    if (!IsNonZeroAmount(till[method])) continue;
    const std::optional<std::string> name = PayMethodName(method);
    job.AddRightLine(name ? ColumnLine(*name, amount_text(till[method]), kPrintColumns - 1)
                          : TranslateText(texts.invalid_method, amount_text(till[method])));
  }
}
