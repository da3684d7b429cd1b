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

// The closing events that saved report configurations may ask to be run on.
enum class ReportEvent { kDayClose = 0, kShiftClose = 1, kCashierClose = 2, kSessionClose = 3 };
void RunEventReports(ReportEvent event, int shift, int cashier, int employee);

// The windows of the cashier menu's reports and records.
// The employee who opens the session report (0 for none) sees the sessions his rights allow.
void SessionReportDialog(int requesting_employee);
void CashierReportDialog();
void ShiftReportDialog();
void DailyReportDialog();
void ReportConfigurationList();
void StatisticsCharts();
void ConsultRegistersScreen();

// The direct report buttons that saved configurations offer, by caption, and running one.
std::vector<std::string> CollectDirectReportButtons();
void RunDirectReport(int index);
