/*
 * Turns a function request of a hand-held into a printed report or a short text answer.
 * FunctionRequest settles who is acting and picks printer, function and argument out of the pairs;
 * HandheldFunction then resolves a product code, checks the range and the employee's rights, and
 * runs the function. An empty result means that the work went to a report, while refusals and
 * product sales come back as text. The range check has to precede the rights check, which relies
 * on a known function.
 */
#include "cash/handhelds/handheld_functions.h"

#include "cash/product_sales.h"
#include "cash/reports/cashier_report.h"
#include "cash/reports/daily_report.h"
#include "cash/reports/session_report.h"
#include "cash/reports/shift_report.h"
#include "core/money.h"
#include "core/translation.h"
#include "network/employees/clock_state.h"
#include "network/employees/request_codes.h"
#include "service/open_tables_report.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

// These limits match the ends of HandheldFunctionCode. A function added after 894 needs
// kLastFunction raised and its own case in FunctionOption, and must stay clear of the printer
// pair's code, 895.
constexpr int kFirstFunction = 890;
constexpr int kLastFunction = 894;

RadioAnswer Refused(std::string_view text) {
  return {TranslateText(text), RadioResult::kCommandError};
}

// Gives the right that a function needs. The none at the end is for values outside the enum, which
// HandheldFunction has refused before it comes here.
std::optional<AccessOption> FunctionOption(HandheldFunctionCode function) {
  switch (function) {
    case HandheldFunctionCode::kSessionReport: return AccessOption::kReportAnyClockIn;
    case HandheldFunctionCode::kCashierReport: return AccessOption::kReportCashier;
    case HandheldFunctionCode::kShiftReport: return AccessOption::kReportShift;
    case HandheldFunctionCode::kDailyReport: return AccessOption::kReportDaily;
    case HandheldFunctionCode::kOpenTables: return AccessOption::kTableMap;
  }
  return std::nullopt;
}

// Dereferences the option unchecked, so the function must already be known to lie in 890 to 894.
bool MayRun(const EmployeeRow& employee, HandheldFunctionCode function, int argument) {
  if (IsOptionAllowedForLevel(employee.category, *FunctionOption(function))) return true;
  // Without the right to any session report, an employee may still print his own: employee 12 may
  // ask 890 with argument 12, but not with 13, if he has the lesser right.
  return function == HandheldFunctionCode::kSessionReport && argument == employee.code &&
         IsOptionAllowedForLevel(employee.category, AccessOption::kReportSelfClockIn);
}

RadioAnswer NotClockedIn() { return Refused("  Employee not     clocked-in.\aCOM"); }

std::optional<RadioAnswer> SessionReport(int employee, int printer) {
  const std::optional<ClockInRow> session = gtrlses.FindByKey(employee);
  // A row whose session number is 0 counts as not clocked in, just like a missing row.
  if (!session || session->numero == 0) return NotClockedIn();
  const SessionReportBlocks blocks{.cancellations = IsConfigOn("GAP11"),
                                   .offers = IsConfigOn("GAP12"),
                                   .consumption = IsConfigOn("GAP13"),
                                   .factor = IsConfigOn("GAP14")};
  static_cast<void>(PrintEmployeeSessionReport(GetLogicDate(), employee, session->numero, true,
                                               blocks, nullptr, true, false, printer, 0));
  return std::nullopt;
}

std::optional<RadioAnswer> CashierReport(int cashier, int printer) {
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier);
  // An unknown cashier gets the same refusal as a closed one. The shift is taken from the
  // cashier's row, since the request names only the cashier.
  if (!definition || definition->aberta != 1) return Refused(" Closed cashier\aCOM");
  PrintCashierReport(GetLogicDate(), definition->turno, cashier, IsConfigOn("GAP21"),
                     IsConfigOn("GAP22"), IsConfigOn("GAP24"), false, printer);
  return std::nullopt;
}

// Lays out two lines of 16 characters: 12 of name and 4 of quantity, then "Total" and 11 of
// amount. The columns hold while the quantity fits in four characters.
RadioAnswer ProductSalesAnswer(const ProductRow& product) {
  const ProductSales sales = SumProductSalesInDocuments(product.code);
  return {TranslateText("%-12.12s%4dTotal%11.11s\aCOM", product.short_name,
                        static_cast<int>(sales.quantity), FormatMoney(sales.net_value)),
          RadioResult::kDone};
}

}  // namespace

std::optional<RadioAnswer> HandheldFunction(int function, int argument, int printer, int employee) {
  std::optional<ProductRow> product;
  // A product's code is turned into the daily report's, so its sales need the same right as that
  // report. If no product has the code, say 57, function stays 57 and the range check below
  // refuses it, as it does kNoFunction.
  if (function > 0 && function < kFirstFunction) {
    product = gtrlmart.FindByFields(&ProductRow::order_code, function);
    if (product) function = static_cast<int>(HandheldFunctionCode::kDailyReport);
  }
  if (function < kFirstFunction || function > kLastFunction) {
    return Refused("Invalid function\aCOM");
  }
  const auto code = static_cast<HandheldFunctionCode>(function);
  const std::optional<EmployeeRow> acting = gtrlmemp.FindByKey(employee);
  // An acting code that finds no employee row is refused in the same words as a missing right.
  if (!acting || !MayRun(*acting, code, argument)) {
    return Refused("  No access to   this function.\aCOM");
  }
  switch (code) {
    case HandheldFunctionCode::kSessionReport: return SessionReport(argument, printer);
    case HandheldFunctionCode::kCashierReport: return CashierReport(argument, printer);
    case HandheldFunctionCode::kShiftReport:
      PrintShiftReport(GetLogicDate(), argument, IsConfigOn("GAP31"), IsConfigOn("GAP32"), false,
                       printer);
      return std::nullopt;
    case HandheldFunctionCode::kDailyReport:
      // Product sales and the daily report share code 893; only the product found above tells them
      // apart, so it is tested before printing.
      if (product) return ProductSalesAnswer(*product);
      PrintDailyReport(GetLogicDate(),
                       {.levels = GetConfigInt("GAP41"),
                        .area_levels = GetConfigInt("GAP43"),
                        .sales_per_hour = true},
                       false, printer);
      return std::nullopt;
    case HandheldFunctionCode::kOpenTables:
      // kAllEmployees names no single employee, so it skips the clock-in check.
      if (argument != kAllEmployees && !IsEmployeeClockedIn(argument)) return NotClockedIn();
      PrintOpenTablesReport(argument, printer);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<RadioAnswer> FunctionRequest(const RadioRequest& request, RadioPairs pairs) {
  int employee = EmployeeUsingHandheld(request.handheld).value_or(-1);
  // A first pair with code 905 makes employee 5 the acting one, once his PIN matches, in place of
  // the user of the hand-held. The pair is then cut off, or the loop below would read it as a
  // function.
  if (!pairs.empty() && pairs.front().code > kEmployeeRequestCodeBase) {
    // The employee types his own number here, not a slot.
    employee = pairs.front().code - kEmployeeRequestCodeBase;
    if (!gtrlmemp.ExistsByKey(employee)) return EmployeeNotRegistered();
    if (!HandheldPinMatches(employee, pairs.front().quantity)) return InvalidPassword();
    pairs = pairs.subspan(1);
  }
  int printer = -1;
  int function = kNoFunction;
  int argument = 0;
  // The printer pair may stand before or after the function pair, and the last of each kind wins.
  // Pairs {895, 2} and {891, 3} ask for the report of cashier 3 on printer 2; without a printer
  // pair, -1 is passed on.
  for (const RadioPair& pair : pairs) {
    if (pair.code == kPrinterPairCode) {
      printer = pair.quantity;
    } else {
      function = pair.code;
      argument = pair.quantity;
    }
  }
  return HandheldFunction(function, argument, printer, employee);
}
