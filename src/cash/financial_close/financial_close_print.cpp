/*
 * Builds the day's financial report as one print job and sends it to the system printer.
 * PrintFinancialData fixes the order: opening balance, sales by tax, deletions and cancellations,
 * movements by kind, then the closing balance. The block functions append lines to the job they
 * are given and look up their own data, mostly the rows of fechofin found by movement code. The
 * report therefore shows what the tables hold at the time of the call.
 */
#include "cash/financial_close/financial_close_print.h"

#include <array>
#include <utility>

#include "cash/financial_close/module_options.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/movement_lists.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/money.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/production_planning.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"
#include "shop/financial_close_methods.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/query/run_query.h"

namespace {

namespace code = movement_code;

// Bounds the search in PrintTaxBlock; a row under a higher tax code is not printed.
constexpr int kHighestTaxCode = 31;
// The area is added to the sales code. Those codes lie 1000 apart, so 99 areas fit without
// reaching the next kind: promotion sales in area 3 are 21003.
constexpr int kHighestArea = 99;

// The order here is the order of the printed sections.
constexpr std::array<std::pair<int, std::string_view>, 7> kSalesLabels{{
    {code::kRegularSales, "Sales at regular price:"},
    {code::kPromotionSales, "Sales in promotions:"},
    {code::kPromotionDiscounts, "Promotion discounts:"},
    {code::kSelfConsumption, "Self-comsumption at sale price:"},
    {code::kWaste, "Waste:"},
    {code::kMerchandiseSales, "Merchandise sales:"},
    {code::kOtherServices, "Other services:"},
}};

// These labels serve only codes that have no account in ccontas_dat.
constexpr std::array<std::pair<int, std::string_view>, 5> kOtherMovementLabels{{
    {code::kExpense, "Expenses"},
    {code::kOutputAdjust, "Output Adjust"},
    {code::kOtherOutputs, "Other outputs"},
    {code::kCashierInput, "Input adjust"},
    {code::kOtherInputs, "Other inputs"},
}};

// Takes the documents with canceled = 1 and joins the employee who opened them for the name. The
// inner join drops a document whose opening_emp matches no employee.
constexpr std::string_view kDeletionsQuery =
    "Select(InnerJoin(Select(Filter(fdocheader,canceled,=,1),opening_hour, closing_hour, "
    "opening_emp, shift, table_id, total),Select(employee, code, internal_name),opening_emp, "
    "code),shift, opening_hour, closing_hour, table_id, internal_name, total)";

// Takes the lines whose operation type is none of 0, 1 and 4, in documents that are neither
// canceled nor on the production table; canceled documents are listed as deletions instead. The
// name production_table gets its value from the parameters given to RunQuery. The total is
// (base_price - offer - discount) x qnt, rounded as money: a price of 5.00 with an offer of 0.50,
// no discount and quantity 2 gives 9.00.
constexpr std::string_view kCancellationsQuery =
    "cancelations = "
    "Select(Filter(Filter(Filter(fdocdetail,operation_type,<>,1),operation_type,<>,0),operation_"
    "type,<>,4),process,operation_type,description,qnt,offer,discount,base_price,employee_code,"
    "operation_time)\n"
    "regular_cancelations = InnerJoin(cancelations,Select(Filter(Filter(fdocheader, canceled, =, "
    "0), table_id, <>, production_table),process, shift, canceled, table_id, local, "
    "client_code),process,process)\n"
    "Select(AddRPNField(InnerJoin(regular_cancelations,Select(employee, code, internal_name),"
    "employee_code, code),total, base_price, offer, SUB, discount, SUB, qnt, MUL, ROUNDMONEY),"
    "internal_name,operation_time,shift,table_id,local,client_code,operation_type,qnt,"
    "description,total)";

bool HasRowOfCode(int codigo) { return FirstRowOfCode(codigo).has_value(); }

void AddTranslatedCentredLine(PrintJob& job, std::string_view text) {
  job.AddCentredLine(TranslateText(text));
}

// The title waits for the first non-zero row, so a day without external movements prints nothing,
// not even the closing line feed.
void PrintExternalMovements(PrintJob& job) {
  bool printed = false;
  for (const AccountRow& account : ccontas_dat) {
    if (!IsExternalMovementAccount(account)) continue;
    for (const FinancialCloseRow& row :
         fechofin.RowsByFields(&FinancialCloseRow::codigo, account.code)) {
      if (!IsNonZeroAmount(row.valor)) continue;
      if (!printed) job.AddLine(TranslateText("EXTERNAL MOVEMENTS:"));
      printed = true;
      job.AddLine(Format("  %-24s%14s", account.name, FormatMoney(row.valor)));
    }
  }
  if (printed) job.AddCode(PrintJobCode::kLineFeed);
}

// Starts at method 1 because ValueTakenCode(0) is 30000, the code of the income difference, which
// has its own line at the end. Method 3 is read from 30030 and the last, 99, from 30990.
void PrintOrigins(PrintJob& job) {
  job.AddLine(TranslateText("ORIGINS:"));
  for (int method = 1; method < kPayMethodSlots; ++method) {
    const std::optional<FinancialCloseRow> row = FirstRowOfCode(ValueTakenCode(method));
    const std::optional<PaymentMethodRow> pay = FindFinancialClosePayMethod(method);
    // A value whose method is not found is left out, as there is no name to print it under.
    if (!row || !IsNonZeroAmount(row->valor) || !pay) continue;
    job.AddLine(Format("  %-24s%14s", pay->name, FormatMoney(row->valor)));
  }
  const std::optional<FinancialCloseRow> difference = FirstRowOfCode(code::kIncomeDifference);
  if (difference && IsNonZeroAmount(difference->valor)) {
    job.AddLine(Format("  %s%29s", TranslateText("Diference"), FormatMoney(difference->valor)));
  }
  job.AddCode(PrintJobCode::kLineFeed);
}

void PrintDeposits(PrintJob& job) {
  job.AddLine(TranslateText("DEPOSITS:"));
  for (int method = 1; method < kPayMethodSlots; ++method) {
    const std::optional<PaymentMethodRow> pay = FindFinancialClosePayMethod(method);
    if (!pay) continue;
    // All 99 sequences are tried, since a missing one is skipped and not taken as the end. Method
    // 2 is read from code 40020.
    for (int nseq = 1; nseq <= 99; ++nseq) {
      const std::optional<FinancialCloseRow> row = fechofin.FindByFields(
          &FinancialCloseRow::codigo, DepositCode(method), &FinancialCloseRow::nseq, nseq);
      if (!row || !IsNonZeroAmount(row->valor)) continue;
      // In a deposit row valor2 is the commission, not VAT; a zero commission prints as blank.
      const std::string commission = IsNonZeroAmount(row->valor2) ? FormatMoney(row->valor2) : "";
      job.AddLine(Format("  %-18s%9s%11s", pay->name, commission, FormatMoney(row->valor)));
    }
  }
  job.AddCode(PrintJobCode::kLineFeed);
}

void PrintOtherMovements(PrintJob& job) {
  bool titled = false;
  const auto title = [&] {
    if (!titled) job.AddLine(TranslateText("OTHER MOVEMENTS:"));
    titled = true;
  };
  for (const auto& [codigo, label] : kOtherMovementLabels) {
    // A code that is also an account is passed over, so that an expense account is not printed
    // both under the fixed label and under its own name below.
    if (ccontas_dat.ExistsByKey(codigo)) continue;
    for (int nseq = 1;; ++nseq) {
      const std::optional<FinancialCloseRow> row =
          fechofin.FindByFields(&FinancialCloseRow::codigo, codigo, &FinancialCloseRow::nseq, nseq);
      // The first missing sequence ends the search, so these rows have to be numbered from 1
      // without gaps. A zero row is skipped but does not end it.
      if (!row) break;
      if (!IsNonZeroAmount(row->valor)) continue;
      title();
      job.AddLine(Format("  %-24s%14s", TranslateText(label), FormatMoney(row->valor)));
    }
  }
  for (const AccountRow& account : GetExpenseAccounts()) {
    for (const FinancialCloseRow& row :
         fechofin.RowsByFields(&FinancialCloseRow::codigo, account.code)) {
      if (!IsNonZeroAmount(row.valor)) continue;
      title();
      // Each row takes two lines: name and document number, then net, VAT and their sum, such as
      // 100, 23 and 123.
      job.AddLine(Format("  %-28s%10s", account.name, row.ndoc));
      job.AddLine(Format("    %12s%12s%12s", FormatMoney(row.valor), FormatMoney(row.valor2),
                         FormatMoney(row.valor + row.valor2)));
    }
  }
}

}  // namespace

// Cash gets its line even at zero, the other methods only with an amount. Unlike the movement
// blocks, this one starts at method 0.
void PrintBalanceBlock(PrintJob& job, std::string_view title, const Balances& balances) {
  AddTranslatedCentredLine(job, title);
  const int cash = GetCashPayMethod();
  for (int method = 0; method < kPayMethodSlots; ++method) {
    if (method != cash && !IsNonZeroAmount(balances[method])) continue;
    job.AddLine(Format("%-26s%14s", PayMethodNameOrInvalid(method), FormatMoney(balances[method])));
  }
  job.AddCode(PrintJobCode::kLineFeed);
}

// Area 0 reads the sales codes as they are, without an area heading. The exported map reads the
// same codes less 10000: self-consumption in area 2 is 23002, and 13002 when exported.
void PrintTaxBlock(PrintJob& job, int area, bool exported) {
  const int shift = exported ? -code::kExportedSales : 0;
  bool any = false;
  // The test is for a row, not an amount: the block is left out, headings included, when none of
  // the seven kinds has a row for this area.
  for (const auto& [codigo, label] : kSalesLabels) any = any || HasRowOfCode(shift + codigo + area);
  if (!any) return;
  if (area != 0) {
    job.AddLine(gtrltloc.RowOrEmpty(area).description);
    job.AddLine("");
  }
  job.AddCode(PrintJobCode::kUnderline);
  job.AddText(TranslateText("  Tax         Base        VAT      Total"));
  job.AddCode(PrintJobCode::kUnderlineOff);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kRule);
  job.AddCode(PrintJobCode::kLineFeed);
  for (const auto& [codigo, label] : kSalesLabels) {
    const int row_code = shift + codigo + area;
    if (!HasRowOfCode(row_code)) continue;
    job.AddLine(TranslateText(label));
    for (int taxa = 0; taxa <= kHighestTaxCode; ++taxa) {
      // At most one line is printed for each tax code: zero rows are passed over and the first
      // other row ends the inner loop.
      for (const FinancialCloseRow& row : fechofin.RowsByFields(
               &FinancialCloseRow::codigo, row_code, &FinancialCloseRow::taxa, taxa)) {
        if (!IsNonZeroAmount(row.valor)) continue;
        job.AddLine(Format("  %4.1f%%%11s%11s%11s", GetTaxRateOfCode(taxa), FormatMoney(row.valor),
                           FormatMoney(row.valor2), FormatMoney(row.valor + row.valor2)));
        break;
      }
    }
  }
  job.AddCode(PrintJobCode::kLineFeed);
}

void PrintDeletionsAndCancellations(PrintJob& job) {
  Ini parameters;
  parameters.SetInt("production_table", GetProductionBufferTable());
  const QueryResult deletions = RunQuery(kDeletionsQuery, &parameters);
  const QueryResult cancellations = RunQuery(kCancellationsQuery, &parameters);
  // A query that gives no result counts as an empty one, so the other listing can still be
  // printed.
  const bool any_deletion = deletions && !deletions->empty();
  const bool any_cancellation = cancellations && !cancellations->empty();
  if (!any_deletion && !any_cancellation) return;
  AddTranslatedCentredLine(job, "OPERATION");
  job.AddCode(PrintJobCode::kLineFeed);
  if (any_deletion) {
    job.AddLine(TranslateText("DELETIONS"));
    // Leaving out the S entries, the format has six columns, in the order in which the query
    // selects them; a change to one needs the same change in the other.
    for (const std::string& line :
         deletions->PrintListing(TranslateText("T Open. Close Tab. Employee  open. Value"),
                                 " 1:I, 1:S, 6:C:L, 6:C:L, 4:I:R, 1:S,12:C:L, 9:M:R")) {
      job.AddLine(line);
    }
    job.AddCode(PrintJobCode::kLineFeed);
  }
  if (any_cancellation) {
    job.AddLine(TranslateText("CANCELATIONS"));
    // The heading breaks after the client, at the place where the format has 0:N, so a column
    // moved across that point has to move in both, and in the query's final Select.
    for (const std::string& line : cancellations->PrintListing(
             TranslateText("Employee      Hour  S Tab. Local Client \n   Wast    Qt. Product  "
                           "           Value"),
             "14:C:L, 6:C:L, 2:I:L, 4:I:R, 5:I:R, 9:L:R.999999.Eventual, 0:N, 3:S, "
             "4:L:L.2.Sem.Com, 7:F:R.2, 1:S,14:C:L,11:M:R")) {
      job.AddLine(line);
    }
    job.AddCode(PrintJobCode::kLineFeed);
  }
}

void PrintFinancialData() {
  if (!IsModuleOptionOn("PRINT")) return;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleText("   Financial Data");
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kLineFeed);
  // The date comes from the rows themselves, so the report keeps their day even if the business
  // day has moved on. Without rows the business day is used.
  const DayNumber day = fechofin.empty() ? GetLogicDate() : fechofin.GetRowCopyAt(0).dia;
  job.AddCentredLine(TranslateText("Day %s", DateToText(day)));
  job.AddCode(PrintJobCode::kLineFeed);
  PrintBalanceBlock(job, "INICIAL BALANCE", ComputeBalances(BalanceMoment::kBeforeTheDay));
  AddTranslatedCentredLine(job, "ECONOMICAL MAP");
  job.AddCode(PrintJobCode::kLineFeed);
  const bool by_area = MorvenaSettings.GetInt("EXPORT_STORE") != 0;
  const auto tax_blocks = [&](bool exported) {
    // Prints either one block without areas or one for each area, not both. Areas without rows add
    // nothing, so all 99 can be tried.
    if (!by_area) return PrintTaxBlock(job, 0, exported);
    for (int area = 1; area <= kHighestArea; ++area) PrintTaxBlock(job, area, exported);
  };
  tax_blocks(false);
  // Exported rows are those below 20000, such as 10000 for regular sales. Without one, the second
  // map and its title are left out.
  const QueryResult exported = RunQuery("Filter(fechofin,codigo,<,20000)");
  if (exported && !exported->empty()) {
    AddTranslatedCentredLine(job, "EXPORTED ECONOMICAL MAP");
    job.AddCode(PrintJobCode::kLineFeed);
    tax_blocks(true);
  }
  PrintDeletionsAndCancellations(job);
  job.AddCode(PrintJobCode::kLineFeed);
  AddTranslatedCentredLine(job, "FINANCIAL MAP");
  job.AddCode(PrintJobCode::kLineFeed);
  PrintExternalMovements(job);
  PrintOrigins(job);
  PrintDeposits(job);
  PrintOtherMovements(job);
  job.AddCode(PrintJobCode::kLineFeed);
  // The opening balance is computed, but this one is read back as stored, so the final balances
  // have to be saved before the report is printed.
  PrintBalanceBlock(job, "FINAL BALANCE", StoredBalances());
  job.AddCode(PrintJobCode::kEndDocument);
  // Two copies: one stays with the day's papers.
  job.Send(GetSystemPrinter(), nullptr);
  job.Send(GetSystemPrinter(), nullptr);
}
