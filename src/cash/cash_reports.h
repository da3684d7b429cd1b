#pragma once

// The printed reports that the cash operations ask for when a session, a cashier or a shift ends,
// and the report windows and lists of the cashier menu.

#include <string>
#include <vector>

#include "cash/reports/all_sessions_report.h"
#include "cash/reports/cashier_report.h"
#include "cash/reports/session_report.h"
#include "cash/reports/shift_report.h"
#include "core/dates.h"
#include "core/sml.h"

// The closing events that saved report configurations may ask to be run on.
enum class ReportEvent { kDayClose = 0, kShiftClose = 1, kCashierClose = 2, kSessionClose = 3 };
// Prints, on the terminal's system printer, every saved configuration that asks for the event,
// over the day given (the business date for -1). The report receives the event's values in the
// parameters it declares for them: a shift close its shift (`_shift`), a cashier close the shift
// and the cashier (`_shift`, `_cashier`), a session close the employee and the clock-in number
// (`_employee`, `_number`). A report that fails does not stop the others.
void RunEventReports(ReportEvent event, int first, int second, DayNumber day = -1);

// The windows of the cashier menu's reports and records.
// The employee who opens the session report (0 for none) sees the sessions his rights allow.
void SessionReportDialog(int requesting_employee);
void CashierReportDialog();
void ShiftReportDialog();
void DailyReportDialog();
// The "Report List" of the definitions, each printed with one of its saved configurations.
void ReportListDialog();
void StatisticsCharts();
void ConsultRegistersScreen();

// One direct report button: the report's definition and a copy of the configuration's values,
// which the choices of a run change.
struct direct_tag {
  SMLnode report;
  SMLnode data;
};
// The buttons that saved configurations ask for, their captions and tags in the same order.
struct DirectReportButtons {
  std::vector<std::string> captions;
  std::vector<direct_tag> tags;
};
DirectReportButtons CollectDirectReportButtons();
// Asks for the report's parameters, the days and the printer, and prints it.
void RunDirectReport(direct_tag& tag);
