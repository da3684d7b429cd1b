#pragma once

// A report's parameters as a configuration keeps them, and as a run's queries see them.
//
// A configuration's `data` element holds one child a parameter, in the order of the report's
// `parameters`, named by the parameter's `var`:
//
//   checkbox            1 when on, 0 when off
//   list with options   the code (column 0) of the chosen row of the options table
//   list with values    the position of the chosen `values` child
//   checklist           an element with one leaf "i<code>" a marked choice, holding its row
//
// Saved from the configuration window, five event flags follow them (kReportEventFlags).

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cash/reports/report_definition.h"
#include "core/ini.h"
#include "core/sml.h"
#include "tabledb/query/run_query.h"
#include "tabledb/tabela.h"

// The flags of the closing events and of the direct button, in the order of the events.
struct ReportEventFlag {
  std::string_view leaf;
  std::string_view caption;
};
inline constexpr ReportEventFlag kReportEventFlags[] = {
    {"close_auto_day", "Print at the end of the day"},
    {"close_auto_shift", "Print at shift close"},
    {"close_auto_cashier", "Print at cashier close"},
    {"close_auto_session", "Print at session close"},
    {"direct_button", "Show direct button"},
};

// The tables that a run's queries reach by "Query(n)". The run owns those it adds.
class ReportInputs {
 public:
  // Gives the table's number.
  int Add(tabela table);
  // A table that the caller keeps alive for as long as it is listed; gives its number.
  int Refer(const tabela& table);
  // Takes the table off the list; the tables before it keep their numbers.
  void Remove(const tabela& table);
  const QueryInputs& list() const { return list_; }

 private:
  std::vector<std::unique_ptr<tabela>> owned_;
  QueryInputs list_;
};

// The choices of each parameter, a table for one with options and none for the others.
using ParameterOptions = std::vector<std::optional<tabela>>;
ParameterOptions RunParameterOptionQueries(const SMLnode& parameters);

// What the window shows of one parameter.
struct ParameterChoice {
  ReportParameterType type = ReportParameterType::kList;
  bool checked = false;      // A checkbox.
  int selected = -1;         // A list: the row or the `values` child.
  std::vector<bool> marked;  // A checklist: by row of the options table.
};

// The choices that the stored values give, read by the parameter's place in `data`, up to a
// parameter of an invalid type, which is queued. A checklist
// marks the rows whose code a leaf names, so that a row added to the options since leaves the
// others as they were chosen.
std::vector<ParameterChoice> ReadParameterChoices(const SMLnode& parameters,
                                                  const ParameterOptions& options,
                                                  const SMLnode& data);
// Replaces what `data` holds (keeping its name) by the choices, in parameter order.
void StoreParameterValues(const SMLnode& parameters, const ParameterOptions& options,
                          const std::vector<ParameterChoice>& choices, SMLnode& data);

// Puts each parameter's value under its `var`: for a checklist the number of a new table of the
// marked choices among `inputs`. False, after saying why, without parameters or at a parameter
// of an invalid type; the report must not run then.
[[nodiscard]] bool LoadReportParameters(const SMLnode& report, const SMLnode& data, Ini& parameters,
                                        ReportInputs& inputs);

// A parameter's widget in the parameter window, in cells; 0 for what `dimension` leaves out.
struct ParameterPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
ParameterPlace GetParameterPlace(const SMLnode& parameter);

// The largest right and bottom edges of the parameters' places; -1 and -1 without parameters.
struct ParametersExtent {
  int right = -1;
  int bottom = -1;
};
ParametersExtent GetParametersExtent(const SMLnode& parameters);

inline constexpr std::string_view kNoParameterSection =
    "The report file doesn't have a parameter section";
