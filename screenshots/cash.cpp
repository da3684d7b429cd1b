// The cashier's windows, for a small restaurant with two tills and three employees.

#include "backoffice/site/cash_options_screens.h"
#include "cash/account_payment_dialog.h"
#include "cash/cash_reports.h"
#include "cash/cash_movement_dialog.h"
#include "cash/cashier_menu.h"
#include "cash/cashier_opening_dialog.h"
#include "cash/cashier_startup.h"
#include "cash/cashiers_config_screen.h"
#include "cash/clock_in_dialog.h"
#include "cash/product_transfer_dialog.h"
#include "cash/quick_actions_panel.h"
#include "tabledb/config_keys.h"
#include "cash/reports/report_parameters_dialog.h"
#include "cash/reports/select_config_dialog.h"
#include "cash/safebag_dialog.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/settings.h"
#include "screenshot.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

// The common ground for the pictures that need tills, employees, payment methods or clients. The
// other rows refer to the codes given here, so changing a till, employee or method code means
// changing the callers that pass 1 as well.
void AddCashSide() {
  // The business day is the day of the run, so pictures showing it change from one day to the
  // next.
  gtrldata.Insert({.data = GetNowSplit().day});
  // Tills 1 and 2 are open in shift 1, the Bar for a single user; the Terrace sets neither field
  // and keeps the defaults.
  gtrlcaix.Insert({.codigo = 1, .dscr = "Main till", .aberta = 1, .turno = 1});
  gtrlcaix.Insert({.codigo = 2, .dscr = "Bar", .aberta = 1, .turno = 1, .single_user = 1});
  gtrlcaix.Insert({.codigo = 3, .dscr = "Terrace"});
  const struct {
    int code;
    const char* name;
    const char* short_name;
  } employees[] = {{1, "Marta Rocha", "Marta"}, {2, "Rui Costa", "Rui"}, {3, "Ines Lopes", "Ines"}};
  for (const auto& e : employees) {
    gtrlmemp.Insert({.code = e.code, .name = e.name, .internal_name = e.short_name});
  }
  // Both rows belong to till 1 and share numero 1; they differ only in codigo.
  gtrlses.Insert({.codigo = 1, .caixa = 1, .numero = 1});
  gtrlses.Insert({.codigo = 2, .caixa = 1, .numero = 1});
  paymentmethod.Insert({.code = 1, .parent = 1, .rate = 1, .name = "Cash", .forpay = true});
  paymentmethod.Insert({.code = 2, .parent = 2, .rate = 1, .name = "Card", .forpay = true});
  paymentmethod.Insert({.code = 3, .parent = 3, .rate = 1, .name = "Voucher", .forpay = true});
  // Both clients have negative balances, -30 and -12.5.
  gtrlmcli.Insert({.code = 7, .name = "Casa Lima", .balance = -30});
  gtrlmcli.Insert({.code = 8, .name = "Joana Reis", .balance = -12.5});
  // Comes after the employee rows, since 1 is the code of one of them.
  SetSessionEmployee(1, false);
}

// Adds to the cash side the opening of till 1 by employee 1. The shift number, 1, matches the
// turno of that till. The three report pictures start from here.
void AddReportDay() {
  AddCashSide();
  session.Insert({.abs_number = 1, .cashier_code = 1, .shift_number = 1,
                  .operation_type = SessionOperationType::kCashierOpened, .employee_code = 1});
}

const Screenshot kCashierReport("cashier-report", [] {
  AddReportDay();
  CashierReportDialog();
});
const Screenshot kDailyReport("daily-report", [] {
  AddReportDay();
  DailyReportDialog();
});
const Screenshot kSessionReport("session-report", [] {
  AddReportDay();
  SessionReportDialog(1);
});
const Screenshot kCashierMenu("cashier-operations", [] {
  AddCashSide();
  CashierOperationsMenu(1);
});
const Screenshot kClockIn("clock-in", [] {
  AddCashSide();
  ClockInDialog(1);
});
const Screenshot kClockOut("clock-out", [] {
  AddCashSide();
  ClockOutDialog(1, false, CloseMode::kManual);
});
const Screenshot kCashierOpening("cashier-opening", [] {
  AddCashSide();
  CashierOpeningDialog(1);
});
const Screenshot kCashierClosing("cashier-closing", [] {
  AddCashSide();
  CashierCloseDialog(1, false, CloseMode::kManual);
});
const Screenshot kShiftTransfer("shift-transfer", [] {
  AddCashSide();
  ShiftTransferDialog(1);
});
const Screenshot kCountedValues("counted-values", [] {
  AddCashSide();
  // The till's name is passed by the caller, so it is written again here and has to match the row
  // of till 1.
  EnterCountedValues(1, 1, "Main till");
});
const Screenshot kPurchases("cash-movement", [] {
  AddCashSide();
  CashMovementDialog(5040, "Purchases", "Purchase Value", false, CashierEntity::kOther, 1);
});
const Screenshot kLoan("loan", [] {
  AddCashSide();
  LoanDialog(true);
});
const Screenshot kAccountPayment("account-payment", [] {
  AddCashSide();
  AccountPaymentDialog();
});
const Screenshot kProductTransfer("product-transfer", [] {
  AddCashSide();
  ProductTransferDialog();
});
const Screenshot kWithdrawal("withdrawal", [] {
  AddCashSide();
  // Set before the dialog opens, so that the setting is in place when it is drawn.
  ProgramSettings.SetString("SAFEBAG", "1,2");
  // The braces zero all the amounts, so slot 1, the code of Cash, is the only one with money: 120.
  PayMethodAmounts values{};
  values[1] = 120;
  WithdrawalDialog(values, true, true, false);
});
const Screenshot kCancelWithdrawal("cancel-withdrawal", [] {
  AddCashSide();
  // The dialog needs an earlier movement to cancel, so one is written straight into the table: 120
  // in payment method 1, Cash, with cashier count 1 on both the debit and the credit side.
  cashier.Insert({.doc_type = 35,
                  .doc_number = 1,
                  .debt_entity_type = CashierEntity::kCashierCount,
                  .debt_entity_number = 1,
                  .credit_entity_type = CashierEntity::kCashierCount,
                  .credit_entity_number = 1,
                  .pay_method = 1,
                  .cashier_value = 120,
                  .description = "012345678"});
  CancelWithdrawalDialog();
});
const Screenshot kCashiers("cashiers", [] {
  AddCashSide();
  CashiersConfigScreen();
});
const Screenshot kCashierConfiguration("cashier-configuration", [] {
  AddCashSide();
  CashierOptionsConfigScreen();
});
const Screenshot kAutomaticReports("automatic-reports", [] { AutomaticReportsConfigScreen(); });
const Screenshot kReportSetup("report-setup", [] { ReportSetupDialog(); });
// The names come in as arguments, so no till rows are inserted.
const Screenshot kAutomaticOpening("automatic-opening", [] {
  AutoOpeningCountdown("Cashiers will be opened in", {"Main till", "Bar"});
});

// A report of sales by payment method, as a site defines one, its list `width` cells wide.
SMLnode SalesReport(int width) {
  // The width replaces the one %d, in the checklist; the checkbox stays 30 wide. With 46 the list
  // reads <width>46</width>. It starts at row 1 and is 20 high, so it ends at row 20 and leaves
  // row 21 free above the checkbox at 22. Any other percent sign added to this text would have to
  // be doubled for Format.
  SMLnode report;
  report.ParseString(Format(
      "<report><parameters>"
      "<methods><type>checklist</type><name>Payment methods</name><var>methods</var>"
      "<dimension><left>1</left><top>1</top><width>%d</width><height>20</height></dimension>"
      "<options>AddRecord(Unite(Field(code, N, 0, 4, 0), Field(text, C, 0, 20, 0)), "
      "1, \"Cash\", 2, \"Card\", 3, \"Voucher\")</options></methods>"
      "<detail><type>checkbox</type><name>Detailed</name><var>detail</var>"
      "<dimension><left>1</left><top>22</top><width>30</width></dimension></detail>"
      "</parameters></report>",
      width));
  return report;
}
const Screenshot kReportConfiguration("report-configuration", [] {
  SMLnode data("data");
  // No run request is passed, so this is the dialog for configuring the report, drawn with the
  // wider list of 46 cells.
  ReportParametersDialog(SalesReport(46), data);
});
const Screenshot kReportRun("report-run", [] {
  AddCashSide();
  SMLnode data("data");
  ReportRunRequest run;
  // The third argument sets this call apart from the configuration picture. The request is a local
  // that outlives the dialog call, and the list is narrowed to 30 cells.
  ReportParametersDialog(SalesReport(30), data, &run);
});
// Without a folder of report definitions, as a new site has none.
const Screenshot kReportList("report-list", [] {
  AddCashSide();
  ReportListDialog();
});
const Screenshot kSelectConfig("select-config", [] {
  AddCashSide();
  SelectReportConfigDialog(SalesReport(30), "files\\reports\\sales.rtm", -1, 0, 0);
});

// The drawer bar's panel, with the drawer, the request screen and the messages, for a manager
// who needs no PIN.
const Screenshot kQuickActions("quick-actions-panel", [] {
  AddCashSide();
  // Both keys are written before the panel opens, and InsertOrUpdate lets them replace rows
  // already there.
  gtrlsc01.InsertOrUpdate({1, "OPC7", "", 1});
  gtrlsc01.InsertOrUpdate({1, "GAVETA", "", 1});
  SetSessionEmployee(1, false);
  ShowQuickActionsPanel();
});

}  // namespace
