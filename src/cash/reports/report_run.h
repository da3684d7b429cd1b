#pragma once

// Running a report: its definition and one configuration's values become a printed document. The
// days of the range that have records are listed, every sub-report's query is run (once for a
// listing, once a day for a daily sub-report, whose days are merged), and each result is printed
// through its format levels into the document.

#include <string>
#include <vector>

#include "cash/reports/report_document.h"
#include "cash/reports/report_parameters.h"
#include "core/dates.h"
#include "core/ini.h"
#include "core/sml.h"
#include "tabledb/tabela.h"

// Whom a run is for. A person's run is held to the business date without the right to look at
// earlier days; a closing event's run covers the day it is given.
enum class ReportRange { kAsked, kEvent };

// 0 when the document was sent to the printer, -1 when nothing was printed.
int RunReport(const SMLnode* report, const SMLnode& data, DayNumber first, DayNumber last,
              int printer, ReportRange range = ReportRange::kAsked);

// The document of a run whose parameters are loaded, laid out at that width into the job: the
// range's days (none for a listing report) and their dates for the queries, then the sub-reports
// in the money display of the last day. -1, after saying why, when the range is refused or a
// sub-report fails.
int BuildReportDocument(const SMLnode& report, Ini& parameters, ReportInputs& inputs,
                        DayNumber first, DayNumber last, int width, PrintJob& job,
                        DocumentPrintRecord& record);

// Fills `days` with the range's days, and gives how many have records; -1, after saying why, when
// the range is refused. A range without records ends with its first day as one with records.
int BuildReportDayList(ReportDayList& days, DayNumber first, DayNumber last);

// One result table a sub-report, in order. -1 without sub-reports.
int BuildReportData(const SMLnode& report, Ini& parameters, ReportInputs& inputs, bool listing,
                    const ReportDayList& days, std::vector<tabela>& results);

// One list of printed lines a sub-report. -1 when the data or a sub-report's format fails.
int PrintSubReports(const SMLnode& report, Ini& parameters, ReportInputs& inputs, bool listing,
                    const ReportDayList& days, std::vector<std::vector<std::string>>& lines,
                    int width);

// The document width of the printer: its COLUMNS setting, 40 without one.
int GetPrinterColumns(int printer);
