#pragma once

// The printed document of a report: the report template's header, the days it covers, when it
// was printed, the sub-reports' lines laid into the report's document template, and the
// template's footer.

#include <cstddef>
#include <string>
#include <vector>

#include "core/dates.h"
#include "printing/document_print_record.h"

class PrintJob;

// The days of a report's range in order: a day with records as its number, one without as its
// negative. A listing report has none.
using ReportDayList = std::vector<DayNumber>;

// The report dictionary's "[text 40]" for 40 columns (likewise 30 and 80): where "\r" and a
// number stand, the lines of that sub-report are printed. Without one, the lines of every one of
// the report's sub-reports, in order, an empty line between two.
std::string GetDocumentTemplateText(int width, std::size_t sub_reports);

// The dates of the days with records, one range of following days at a time, centred between
// two rules.
void PrintReportDayRanges(const ReportDayList& days, PrintJob& job);

// Fills the job with the whole document, from Start Document to End Document, and gives the
// record that its template lines read: now, the terminal's employee and the serials of the first
// and last day.
DocumentPrintRecord PrintReportDocument(const std::vector<std::vector<std::string>>& sub_reports,
                                        const ReportDayList& days, PrintJob& job, int width);
