/*
 * Takes a report from its definition to the printer: parameters are loaded, days listed,
 * sub-report queries run, results formatted into lines, and the document built and sent. Queries
 * reach tables through Ini names that hold a number in the inputs list, so tables are listed
 * before the queries that need them and taken off afterwards. The first and last day also travel
 * in the Ini, set before the day loop reads them. When a step reports failure, the run ends before
 * anything is sent.
 */
#include "cash/reports/report_run.h"

#include <memory>
#include <optional>

#include "cash/daily_records.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_format.h"
#include "cash/reports/report_progress_dialog.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "screen/message_dialog.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"
#include "tabledb/money_display.h"
#include "tabledb/query/run_query.h"

namespace {

// A difference, not a count: a range of 3651 days still passes.
constexpr DayNumber kLongestRange = 3650;
constexpr int kDaysThatTakeLong = 733;
constexpr int kDefaultColumns = 40;
constexpr std::size_t kLongestShortName = 63;

// The day's archive of the cashier table, which every day with records has.
bool DayHasRecords(DayNumber day) {
  return day == GetLogicDate() ||
         NetFileExists(Format("files\\export\\x%6.6s0.%03d", DateToYymmdd(day), GetStoreNumber()));
}

std::string ShortTableName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
  return std::string(name.substr(0, kLongestShortName));
}

DayNumber IniDay(const Ini& parameters, std::string_view key) {
  return static_cast<DayNumber>(parameters.GetInt(key));
}

// Runs the query into `into`; a failing query keeps what it made, after its own message.
void RunInto(std::string_view query, const Ini& parameters, const ReportInputs& inputs,
             tabela& into) {
  into = RunQuery(query, &parameters, inputs.list(), TranslateReportText).table();
}

// Lists the table under `name` for the queries that follow.
void Expose(std::string_view name, const tabela& table, Ini& parameters, ReportInputs& inputs) {
  // The name keeps this number after the table is taken off the list, so it has to be exposed
  // again before another query uses it. `table` must stay alive at its address until then.
  parameters.SetString(name, QueryInputName(inputs.Refer(table)));
}

}  // namespace

// Days without records are kept as negative numbers: days 100 to 102 with nothing on 101 give 100,
// -101, 102 and a count of 2. -1 means a range too long or a refusal by the user, and leaves the
// list empty.
int BuildReportDayList(ReportDayList& days, DayNumber first, DayNumber last) {
  days.clear();
  if (last < first) last = first;
  if (last - first > kLongestRange) {
    QueueErrorDialog(ErrorType::kDatabase, TranslateText("Range too large!"));
    return -1;
  }
  int with_records = 0;
  for (DayNumber day = first; day <= last; ++day) {
    const bool has = DayHasRecords(day);
    days.push_back(has ? day : -day);
    with_records += has ? 1 : 0;
  }
  if (with_records >= kDaysThatTakeLong &&
      !AskOkCancel(
          TranslateText("This report may take a long time to process. Do you want to continue?"))) {
    days.clear();
    return -1;
  }
  // With no records found, the first day is added again as a positive one: 100 and 101 give -100,
  // -101, 100. The count stays 0, which is not a failure.
  if (with_records == 0) days.push_back(first);
  return with_records;
}

// Listing sub-reports are queried once, before the day loop. The others are queried day by day and
// merged into the total so far. `days` serves to plan the progress bar; the loop takes its range
// from the start and end dates in `parameters`, which must be set by then.
int BuildReportData(const SMLnode& report, Ini& parameters, ReportInputs& inputs, bool listing,
                    const ReportDayList& days, std::vector<tabela>& results) {
  results.clear();
  const SMLnode* sub_reports = report.FindChild("sub-reports");
  if (sub_reports == nullptr) {
    QueueErrorDialog(ErrorType::kFormat,
                     TranslateText("The report file doesn't contain a sub-report section."));
    return -1;
  }
  int days_with_records = 0;
  for (const DayNumber day : days) days_with_records += day > 0 ? 1 : 0;
  int planned = 0;
  for (const SMLnode& sub_report : *sub_reports) {
    // Two steps a day, for query and merge, and one for post-processing: 3 days with records plan
    // 7.
    planned += IsListingSubReport(sub_report) ? 1 : 2 * days_with_records + 1;
  }
  ReportProgress progress(planned);

  const SMLnode* daily_queries = report.FindChild("global_daily_queries");
  // Sized once here, because the inputs list holds addresses of these elements.
  std::vector<tabela> daily_tables(daily_queries ? daily_queries->ChildCount() : 0);

  for (const SMLnode& sub_report : *sub_reports) {
    // Each sub-report gets a table, listing or not, so that a result has the index of its
    // sub-report. The reference must not outlast this pass, as adding the next table may move the
    // earlier ones.
    tabela& result = results.emplace_back();
    if (!IsListingSubReport(sub_report)) continue;
    RunInto(sub_report.GetText("query"), parameters, inputs, result);
    progress.Step();
  }

  if (!listing) {
    DailyRecords records;
    bool first_day = true;
    tabela day_result;
    tabela running_total;
    const DayNumber start = IniDay(parameters, kReportDateStart);
    const DayNumber end = IniDay(parameters, kReportDateEnd);
    for (DayNumber day = start; day <= end; ++day) {
      records.Open(day);
      parameters.SetInt(kReportDateCurrent, day);
      const std::vector<DailyRecords::NamedTable> tables = records.Tables();
      for (const DailyRecords::NamedTable& table : tables) {
        Expose(ShortTableName(table.name), *table.table, parameters, inputs);
      }
      for (int index = 0; daily_queries && index < daily_queries->ChildCount(); ++index) {
        const SMLnode& query = *daily_queries->Child(index);
        tabela& into = daily_tables[static_cast<std::size_t>(index)];
        // Runs in declared order, so a query can read the tables of those before it by their node
        // names.
        RunInto(query.Text(), parameters, inputs, into);
        Expose(query.name(), into, parameters, inputs);
      }
      for (int index = 0; index < sub_reports->ChildCount(); ++index) {
        const SMLnode& sub_report = *sub_reports->Child(index);
        if (IsListingSubReport(sub_report)) continue;
        tabela& result = results[static_cast<std::size_t>(index)];
        RunInto(sub_report.GetText("query"), parameters, inputs, day_result);
        progress.Step();
        // The first day's rows are the total as they stand, so a report over one day runs no merge
        // query.
        if (first_day) {
          result = day_result;
          continue;
        }
        // The merge writes to `result`, so the query is given a copy of the total so far.
        running_total = result;
        Expose(kReportTotal, running_total, parameters, inputs);
        Expose(kReportDaily, day_result, parameters, inputs);
        const std::string merge = sub_report.GetText("query_union");
        RunInto(merge.empty() ? std::string(kDefaultReportUnion) : merge, parameters, inputs,
                result);
        progress.Step();
        // Without these two calls each merge would leave two more tables on the list.
        inputs.Remove(day_result);
        inputs.Remove(running_total);
      }
      // Brings the list back to what stood there before the day, such as the checklist tables,
      // whose numbers don't change. With 2 of those, the next day's first table is number 2 again.
      for (const DailyRecords::NamedTable& table : tables) inputs.Remove(*table.table);
      for (const tabela& table : daily_tables) inputs.Remove(table);
      first_day = false;
    }
    records.Close();
    // Post-processing runs over the finished total, and not at all if the range held no day.
    if (!first_day) {
      for (int index = 0; index < sub_reports->ChildCount(); ++index) {
        const SMLnode& sub_report = *sub_reports->Child(index);
        const std::string post_process = sub_report.GetText("post_process");
        if (IsListingSubReport(sub_report) || post_process.empty()) continue;
        tabela& result = results[static_cast<std::size_t>(index)];
        running_total = result;
        Expose(kReportTotal, running_total, parameters, inputs);
        RunInto(post_process, parameters, inputs, result);
        progress.Step();
        inputs.Remove(running_total);
      }
    }
  }
  return 0;
}

int PrintSubReports(const SMLnode& report, Ini& parameters, ReportInputs& inputs, bool listing,
                    const ReportDayList& days, std::vector<std::vector<std::string>>& lines,
                    int width) {
  std::vector<tabela> results;
  if (BuildReportData(report, parameters, inputs, listing, days, results) != 0) return -1;
  const SMLnode& sub_reports = *report.FindChild("sub-reports");
  for (int index = 0; index < sub_reports.ChildCount(); ++index) {
    std::vector<std::string>& printed = lines.emplace_back();
    if (!PrintReportFormat(*sub_reports.Child(index), parameters,
                           results[static_cast<std::size_t>(index)], printed, width)) {
      return -1;
    }
  }
  return 0;
}

// 40 columns are used when the printer resolves to 0, has no device settings, or has no positive
// COLUMNS.
int GetPrinterColumns(int printer) {
  const int used = ResolvePrinterRedirection(printer);
  if (used == 0) return kDefaultColumns;
  const DriverInfo* settings = FindDeviceInfo(PrinterInstance(used));
  const int columns = settings ? settings->GetInt("COLUMNS") : 0;
  return columns > 0 ? columns : kDefaultColumns;
}

int BuildReportDocument(const SMLnode& report, Ini& parameters, ReportInputs& inputs,
                        DayNumber first, DayNumber last, int width, PrintJob& job,
                        DocumentPrintRecord& record) {
  const bool listing = IsListingReport(report);
  if (last < first) last = first;
  ReportDayList days;
  if (!listing && BuildReportDayList(days, first, last) < 0) return -1;
  parameters.SetInt(kReportDateStart, first);
  parameters.SetInt(kReportDateEnd, last);

  std::vector<std::vector<std::string>> lines;
  SetMoneyDisplayModeForDay(last);
  const int printed = PrintSubReports(report, parameters, inputs, listing, days, lines, width);
  // Reset before the result is tested, so that a failed print doesn't leave the day's mode in
  // force.
  SetMoneyDisplayModeForDay(std::nullopt);
  if (printed != 0) return -1;
  record = PrintReportDocument(lines, days, job, width);
  return 0;
}

int RunReport(const SMLnode* report, const SMLnode& data, DayNumber first, DayNumber last,
              int printer, ReportRange range) {
  if (report == nullptr) return -1;
  const ReportDictionaryScope dictionary(*report);
  Ini parameters;
  // Owns the checklist tables that loading adds, so it has to outlast the queries of the run.
  ReportInputs inputs;
  if (!LoadReportParameters(*report, data, parameters, inputs)) return -1;
  // A closing event covers the day that was closed, though the business date has moved on.
  if (range == ReportRange::kAsked &&
      !IsOptionAllowedForEmployee(CurrentEmployee(), AccessOption::kReportPreviousDays)) {
    // Without the right, both ends become the business date, whatever was asked for.
    first = last = GetLogicDate();
  }
  const PaperLanguage paper;
  PrintJob job;
  DocumentPrintRecord record;
  if (BuildReportDocument(*report, parameters, inputs, first, last, GetPrinterColumns(printer), job,
                          record) != 0) {
    return -1;
  }
  job.Send(printer, &record);
  return 0;
}
