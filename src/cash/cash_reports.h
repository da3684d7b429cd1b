#pragma once

// The printed reports that the cash operations ask for when a session, a cashier or a shift ends,
// and the report windows and lists of the cashier menu.

#include <string>
#include <vector>

#include "core/dates.h"

// The blocks of a session report: cancellations, offers, consumption, factor.
struct SessionReportBlocks {
  bool cancellations = false;
  bool offers = false;
  bool consumption = false;
  bool factor = false;
};
// The employee's session report of that day and shift, printed when `print`; gives the session's
// balance, which clock-out books on his employee account.
double PrintEmployeeSessionReport(DayNumber day, int employee, int shift, bool print,
                                  const SessionReportBlocks& blocks, bool remote,
                                  int commission_group);
// The cashier report of the business day for that shift and cashier, as a closed cashier.
void PrintCashierReport(DayNumber day, int shift, int cashier, bool totals, bool documents,
                        bool factor);
// The actual values of a cashier counted at its close.
void PrintActualValues(int cashier, bool print, int employee);
// The shift report of the business day, as a closed shift.
void PrintShiftReport(DayNumber day, int shift, bool movements, bool factor);
// The all-sessions report of the business day, of one cashier or (0) of all.
void PrintAllSessionsReport(DayNumber day, int cashier, const SessionReportBlocks& blocks,
                            bool all_employees);

// The daily report that the day close prints, with the family depth (0 to 3), the depth of the
// results by area (0 for none), the discounts in detail and the sales per hour.
void PrintDayCloseDailyReport(DayNumber day, int levels, int area_levels, bool discounts,
                              bool sales_per_hour);

// The closing events that saved report configurations may ask to be run on.
enum class ReportEvent { kDayClose = 0, kShiftClose = 1, kCashierClose = 2, kSessionClose = 3 };
void RunEventReports(ReportEvent event, int shift, int cashier, int employee);

// The windows of the cashier menu's reports and records.
void SessionReportDialog();
void CashierReportDialog();
void ShiftReportDialog();
void DailyReportDialog();
void ReportConfigurationList();
void StatisticsCharts();
void ConsultRegistersScreen();

// The direct report buttons that saved configurations offer, by caption, and running one.
std::vector<std::string> CollectDirectReportButtons();
void RunDirectReport(int index);
