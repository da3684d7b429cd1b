#pragma once

// Report definitions: the tree documents under files/reports, one a report, with the extension
// ".rtm". A definition declares the report's parameters, the queries of its sub-reports, the print
// format of each sub-report's result and its own translations:
//
//   properties           name (the title), application (a group)
//   dictionary           the report's own translations, as RS_dictionary reads them
//   parameters           one child a parameter: type, name, var, dimension, options or values
//   sub-reports          one child a sub-report: listing, query, query_union, post_process,
//                        format, format_levels
//   global_daily_queries one leaf a query, reachable by the leaf's name from the daily queries
//
// Elements are found without regard to case, and the first of two with one name holds. Many
// leaves are read through the report's parameters: a leaf whose text is a parameter's key takes
// that parameter's value, so a report can make a column, a place or a kind depend on a choice.

#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary.h"
#include "core/ini.h"
#include "core/sml.h"
#include "tabledb/schema.h"

// The name of a sub-report's running result and of one day's result, in its merge query.
inline constexpr std::string_view kReportTotal = "_total";
inline constexpr std::string_view kReportDaily = "_daily";
inline constexpr std::string_view kDefaultReportUnion = "Union(_total,_daily)";
// The keys that a run gives the queries, besides each parameter's.
inline constexpr std::string_view kReportDateStart = "date_start";
inline constexpr std::string_view kReportDateEnd = "date_end";
inline constexpr std::string_view kReportDateCurrent = "date_current";

// An empty tree when the file is missing or does not parse; a fault in it is queued.
SMLnode LoadReportFile(std::string_view path);

// The report's own dictionary, in the language of MAINLG, is current while this lives; every text
// of the report is looked up there before the program's own translations. Load takes the next
// report's in its place.
class ReportDictionaryScope {
 public:
  ReportDictionaryScope();  // An empty dictionary.
  explicit ReportDictionaryScope(const SMLnode& report);
  ReportDictionaryScope(const ReportDictionaryScope&) = delete;
  ReportDictionaryScope& operator=(const ReportDictionaryScope&) = delete;
  ~ReportDictionaryScope();

  void Load(const SMLnode& report);

 private:
  RS_dictionary* previous_;
  RS_dictionary dictionary_;
};

// Null while no report operation runs.
const RS_dictionary* CurrentReportDictionary();
// The language that a report's own texts are taken in: the paper's while one prints, else the
// dictionary's.
std::string ReportTextLanguage(const RS_dictionary& dictionary);
// The current report's translation, else the program's.
std::string TranslateReportText(std::string_view text);
// The node's value, translated; empty for none.
std::string ReportNodeText(const SMLnode* node);
// The title of a report, translated; empty for a report without properties.
std::string ReportTitle(const SMLnode& report);

enum class ReportParameterType { kList = 0, kChecklist = 1, kCheckbox = 2 };
// Empty, after queuing "Invalid parameter type '%s'", for any type but these three.
std::optional<ReportParameterType> GetParameterType(const SMLnode& parameter);

// A sub-report is a listing, run once for the whole report, unless its `listing` leaf says 0 (an
// empty leaf reads as 0); a daily one runs once a day of the range.
bool IsListingSubReport(const SMLnode& sub_report);
// A report whose sub-reports are all listings runs once and has no days; so does one without
// sub-reports.
bool IsListingReport(const SMLnode& report);

enum class SummaryKind { kNone = 0, kSum = 1, kCount = 2, kMax = 3, kMin = 4, kAverage = 5 };
// Without regard to case; anything else is none.
SummaryKind FindSummaryKind(std::string_view text);
// 0 when no row was counted.
double ComputeSummary(SummaryKind kind, int count, double sum, double maximum, double minimum);

// The leaf's text, or the parameter's value when the text is a key of the parameters; `fallback`
// when the leaf is absent.
std::string GetReportLeafText(const SMLnode& node, std::string_view leaf, std::string_view fallback,
                              const Ini& parameters);
// The same as a number: its leading integer, 0 for none.
int GetReportLeafInt(const SMLnode& node, std::string_view leaf, int fallback,
                     const Ini& parameters);

// The format that "@" stands for in a column of that field: "C", "D", "M", "I" or "F".
std::string FormatForField(const FieldDef& field);
