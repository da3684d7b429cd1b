/*
 * Prints what one till took, gave out and was counted to hold. The cashier report reads a whole
 * day's tables, finds the till's opening and closing rows for the shift, and turns their positions
 * into the range that selects movements for the document list and the partial totals. The actual
 * values read the global session and cashier tables instead, and add up counted and theoretical
 * amounts per pay method in one pass. Both check the till and its opening before a print job
 * exists, so a refusal prints nothing.
 */
#include "cash/reports/cashier_report.h"

#include <algorithm>

#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "cash/reports/sales_tree.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kActualValuesTemplate = TemplateKey(kReportHeaderTemplate, 0);

const TillTotalsTexts kPartialTotalsTexts = {
    .heading = "PARTIAL TOTALS\aLEN 40",
    .receipts = "RECEIPTS%12s\aLEN 20",
    .outgoings = "OUTGNG %13s\aLEN 20",
    .others = "OTHER %32s\aLEN 40",
    .on_till = "ON TILL %12s\aLEN 20",
    .invalid_method = "Invalid method %23s\aLEN 40",
};

// With several matching rows the first in table order wins. The pointer leads into rows, so the
// vector must outlive it and stay unchanged; null means no match.
const SessionOperation* FindTillRow(const std::vector<SessionOperation>& rows, int cashier,
                                    int shift, SessionOperationType type) {
  const auto found = std::ranges::find_if(rows, [&](const SessionOperation& row) {
    return row.cashier_code == cashier && row.shift_number == shift && row.operation_type == type;
  });
  return found == rows.end() ? nullptr : &*found;
}

// The number alone is not enough: a count of till 3 also carries the number 3, but under the
// entity type kCashierCount.
bool IsTill(CashierEntity type, int number, int cashier) {
  return type == CashierEntity::kCashier && number == cashier;
}

// A description of digits that begins with "1" marks the count of a cancelled safebag.
bool IsCancelledSafebagCount(const std::string& description) {
  // The empty test must come first, since front() on an empty string is undefined. "1024" passes,
  // "2048" fails on its first digit, and "1 024" fails on the space.
  return !description.empty() && description.front() == '1' &&
         std::ranges::all_of(description, [](char c) { return c >= '0' && c <= '9'; });
}

// Goes through all the movements once per pay method, keeping those in the range that have the
// till on either side. The debit side receives and the credit side gives, so the sum is the net
// change of the till for that method.
void PrintDocumentsBlock(PrintJob& job, const DayTables& day, int cashier, AbsRange range) {
  job.AddSeparatorLine(1);
  job.AddCentredLine(TranslateText("DOCUMENTS"));
  for (int method = 0; method < kPayMethodCount; ++method) {
    double sum = 0;
    std::vector<const CashierMovement*> listed;
    for (const CashierMovement& movement : day.movements) {
      QuickScheduler();
      if (movement.pay_method != method || !range.Holds(movement.abs_number)) continue;
      const bool receives = IsTill(movement.debt_entity_type, movement.debt_entity_number, cashier);
      const bool gives =
          IsTill(movement.credit_entity_type, movement.credit_entity_number, cashier);
      // Receiving 50.00 and giving 20.00 leaves 30.00. The two tests are independent, so a
      // movement from the till to itself adds and subtracts the same value.
      if (receives) sum += movement.cashier_value;
      if (gives) sum -= movement.cashier_value;
      // The pointers lead into day.movements, which stays unchanged while the block is printed.
      if (receives || gives) listed.push_back(&movement);
    }
    // Tests the list and not the sum, so a method whose movements cancel out still prints its name
    // with a zero amount.
    if (listed.empty()) continue;
    job.AddCodeByte(PrintJobCode::kLineFeed);
    const std::optional<std::string> name = PayMethodName(method);
    job.AddLine(name ? ColumnLine(*name, FormatReportAmount(sum))
                     : TranslateText("Unknown %27s", FormatReportAmount(sum)));
    // Cash shows its sum only; the other methods go on to list their movements one by one.
    if (method == kCashPayMethod) continue;
    for (const CashierMovement* movement : listed) {
      const bool receives =
          IsTill(movement->debt_entity_type, movement->debt_entity_number, cashier);
      const bool gives =
          IsTill(movement->credit_entity_type, movement->credit_entity_number, cashier);
      // With the till on both sides there is no single sign to print, and the sum did not change
      // either.
      if (receives == gives) continue;
      job.AddLine(Format(" %-26s %10s %c", movement->description,
                         FormatReportAmount(movement->cashier_value), receives ? '+' : '-'));
    }
  }
}

}  // namespace

// The flag closing only picks between the two titles of a till that has a closing row; without
// such a row the title is "CASHIER REPORT" whatever the flag says.
void PrintCashierReport(DayNumber day, int shift, int cashier, bool partial_totals, bool documents,
                        bool conversion_factor, bool closing, int printer) {
  const std::optional<CashierDefinition> till = gtrlcaix.FindByKey(cashier);
  if (!till) {
    QueueErrorDialog(ErrorType::kDatabase, TranslateText("Unknown cashier."));
    return;
  }
  const DayTables tables = ReadDayTables(day);
  const SessionOperation* opening =
      FindTillRow(tables.sessions, cashier, shift, SessionOperationType::kCashierOpened);
  if (opening == nullptr) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("Cashier %d was not used on shift %d of day %s.", cashier, shift,
                                   DateToText(day)));
    return;
  }
  const SessionOperation* closing_row =
      FindTillRow(tables.sessions, cashier, shift, SessionOperationType::kCashierClosed);
  // While the till is still open there is no closing row, so the range runs from the opening to
  // kOpenRangeEnd and takes in the movements made so far.
  const AbsRange range{opening->abs_number, closing_row ? closing_row->abs_number : kOpenRangeEnd};

  SetReportCurrencyMode(day);
  // Not used by name again: it has its effect by staying alive until the function returns, so the
  // report's texts must be built within its scope.
  const PaperLanguage paper;
  PrintJob job;
  StartReport(job);
  PrintReportTitle(job, closing_row == nullptr ? "CASHIER REPORT\aLEN C20"
                        : closing              ? "CASHIER CLOSE\aLEN C20"
                                               : "CLOSED CASHIER REP.\aLEN C20");
  job.AddCentredLine(till->dscr);
  job.AddCentredLine(TranslateText("Date %s    Shift %d\aLEN 40", DateToText(day), shift));
  job.AddCentredLine(ReportTimeText("Report - date %s  hour %02d:%02d\aLEN 40"));
  job.AddSeparatorLine(1);
  job.AddCentredLine(closing_row ? TranslateText("Open %s   Close %s", opening->session_hour,
                                                 closing_row->session_hour)
                                 : TranslateText("Open %s", opening->session_hour));
  if (documents) PrintDocumentsBlock(job, tables, cashier, range);
  if (partial_totals) {
    // The plain totals come first; the conversion factor adds a second, converted run over the
    // same movements and needs partial_totals to be set as well.
    PrintPartialTotals(tables.movements, cashier, range, job, tables.lines, false);
    if (conversion_factor) {
      PrintPartialTotals(tables.movements, cashier, range, job, tables.lines, true);
    }
  }
  EndAndSendReport(job, printer == -1 ? till->impr : printer);
}

void PrintPartialTotals(const std::vector<CashierMovement>& movements, int cashier, AbsRange range,
                        PrintJob& job, const std::vector<DetailRow>& lines, bool converted) {
  // Without any conversion factor the converted run prints nothing at all, so the caller can ask
  // for it without checking first.
  if (converted && !LoadConversionFactors().any) return;
  // The shared till totals choose movements through this callback: both the till number and the
  // position must fit, which keeps out other tills and this till's other shifts.
  PrintTillTotals(
      job, movements,
      [&](int number, int abs_number) { return number == cashier && range.Holds(abs_number); },
      kPartialTotalsTexts, converted, true);
  if (IsConfigOn("GAP25")) {
    // The whole day's sales, on purpose: not only this cashier's.
    double sales = 0;
    for (const DetailRow& line : lines) {
      QuickScheduler();
      if (IsSaleLine(line)) sales += DetailNetValue(line);
    }
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddSeparatorLine(1);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddDoubleLine(TranslateText("SALES%14s\aLEN20", FormatReportAmount(sales)));
  }
  job.AddCodeByte(PrintJobCode::kLineFeed);
}

// Works on the till's current shift, till->turno, and takes every movement from its opening
// onwards, with no upper end. The theoretical amounts are gathered only when they are to be shown,
// so otherwise they stay zero and cannot cause a block to be printed.
void PrintActualValues(int cashier_code, bool show_theoretical, int employee_code) {
  const std::optional<CashierDefinition> till = gtrlcaix.FindByKey(cashier_code);
  if (!till) {
    ShowErrorDialog(ErrorType::kDatabase, TranslateText("Unknown cashier."));
    return;
  }
  const std::optional<SessionOperation> opening = session.FindByFields(
      &SessionOperation::cashier_code, cashier_code, &SessionOperation::operation_type,
      SessionOperationType::kCashierOpened, &SessionOperation::shift_number, till->turno);
  if (!opening) {
    ShowErrorDialog(ErrorType::kDatabase,
                    TranslateText("Cashier %d was not used on shift %d of day %s.", cashier_code,
                                  till->turno, DateToText(GetLogicDate())));
    return;
  }
  const PaperLanguage paper;
  PrintJob job;
  StartReport(job);
  const DocumentPrintRecord record{};
  PrintTemplateSection(job, kActualValuesTemplate, TemplateSection::kHeader, record);
  job.AddDoubleCentredLine(TranslateText("ACTUAL VALUES\aLEN C20"));
  job.AddSeparatorLine(1);
  job.AddDoubleCentredLine(till->dscr);
  job.AddSeparatorLine(1);
  job.AddCentredLine(
      TranslateText("Date %s    Shift %d\aLEN 40", DateToText(GetLogicDate()), till->turno));

  PayMethodAmounts theoretical{};
  PayMethodAmounts counted{};
  for (const CashierMovement& movement : cashier) {
    QuickScheduler();
    // pay_method indexes both arrays below, so values outside them must be dropped here. Zero is
    // dropped too, which leaves slot 0 empty.
    if (movement.abs_number < opening->abs_number || movement.pay_method <= 0 ||
        movement.pay_method >= kPayMethodCount) {
      continue;
    }
    if (show_theoretical) {
      // Same signs as in the documents block: debit adds to the till, credit takes away.
      if (IsTill(movement.debt_entity_type, movement.debt_entity_number, cashier_code)) {
        theoretical[movement.pay_method] += movement.cashier_value;
      }
      if (IsTill(movement.credit_entity_type, movement.credit_entity_number, cashier_code)) {
        theoretical[movement.pay_method] -= movement.cashier_value;
      }
    }
    // A count is recorded with kCashierCount as its credit side and the till's code as the number,
    // so it does not touch the theoretical amount of the till itself.
    if (movement.credit_entity_type == CashierEntity::kCashierCount &&
        movement.credit_entity_number == cashier_code &&
        !IsCancelledSafebagCount(movement.description)) {
      counted[movement.pay_method] += movement.cashier_value;
    }
  }

  // The difference is counted less expected: 95.50 found against 100.00 expected prints -4.50, so
  // a negative figure means that money is short.
  const auto print_block = [&](const std::string& name, double expected, double found) {
    job.AddCodeByte(PrintJobCode::kLineFeed);
    // Double-width text fits fewer characters, so a long name is cut to kDoublePrintColumns.
    job.AddDoubleLine(name.substr(0, kDoublePrintColumns));
    if (show_theoretical) {
      PrintRightLine(job, TranslateText("Theoretical %26s", FormatReportAmount(expected)));
      job.AddCodeByte(PrintJobCode::kUnderline);
    }
    job.AddRight(TranslateText("Cashier     %26s", FormatReportAmount(found)));
    // The underline has to end before the line feed, so that it covers the counted amount only,
    // above the rule and the difference.
    if (show_theoretical) job.AddCodeByte(PrintJobCode::kUnderlineOff);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    if (show_theoretical) {
      job.AddCodeByte(PrintJobCode::kRule);
      PrintRightLine(job, TranslateText("Difference  %26s", FormatReportAmount(found - expected)));
    }
  };
  double expected_total = 0;
  double found_total = 0;
  for (int method = 0; method < kPayMethodCount; ++method) {
    // Totals are added up before the skip below, so they cover the methods that print no block as
    // well.
    expected_total += theoretical[method];
    found_total += counted[method];
    // Cash prints even when both amounts are zero. Another method needs one amount that is not
    // zero: nothing expected but 12.00 counted still gets its block.
    if (method != kCashPayMethod && !IsNonZeroAmount(theoretical[method]) &&
        !IsNonZeroAmount(counted[method])) {
      continue;
    }
    const std::optional<std::string> name = PayMethodName(method);
    print_block(name ? *name : TranslateText("Invalid pay method\aLEN 20"), theoretical[method],
                counted[method]);
  }
  print_block(TranslateText("TOTAL"), expected_total, found_total);

  job.AddCodeByte(PrintJobCode::kLineFeed);
  // An employee code without a row leaves out the whole signature part. The level text is looked
  // up by the category written as digits, so category 3 uses the key "3", and is skipped when not
  // found.
  if (const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(employee_code)) {
    if (const auto level = gtrltprm.FindByKey("NACS", Format("%d", employee->category))) {
      job.AddCentredLine(level->description);
    }
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddLine(TranslateText("Ass.____________________________________"));
    job.AddCentredLine(employee->name);
  }
  PrintTemplateSection(job, kActualValuesTemplate, TemplateSection::kFooter, record);
  EndAndSendReport(job, till->impr);
}
