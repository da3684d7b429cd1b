#pragma once

// The configurations saved beside a report definition, in the file of the same name ending in
// ".rtc": a root `config` with one child a configuration, each with its `name` as typed and its
// `data` (the parameter values and event flags of report_parameters.h). Readers go by position
// and never look at a configuration's own element name.

#include <functional>
#include <string>
#include <string_view>

#include "core/sml.h"

// The configurations of the report server's users are named this followed by the user; the
// terminal's windows do not show them.
inline constexpr std::string_view kXmlRpcConfigurationPrefix = "_XMLRPC_";

// The configurations of the report at `report_path`. A file that is missing, does not load (which
// is said) or holds nothing is an empty root `config`.
SMLnode LoadReportConfigurations(std::string_view report_path);
// Writes them whole, in the XML form; after a power cut the file is either old or new.
[[nodiscard]] bool SaveReportConfigurations(std::string_view report_path,
                                            const SMLnode& configurations);

// Applies `change` to the configurations as the file holds them now and writes them, so that what
// another writer (the report server, another terminal) saved since they were read is kept.
// `configurations` becomes what the file then holds: what was written, or on a failure what was
// there.
[[nodiscard]] bool UpdateReportConfigurations(std::string_view report_path, SMLnode& configurations,
                                              const std::function<void(SMLnode& stored)>& change);

// A configuration as another copy of the file finds it again: its name, and how many before it
// have that name.
struct ReportConfigurationKey {
  std::string name;
  int occurrence = 0;
};
ReportConfigurationKey KeyOfReportConfiguration(const SMLnode& configurations,
                                                const SMLnode& configuration);
// Null for none.
SMLnode* FindReportConfiguration(SMLnode& configurations, const ReportConfigurationKey& key);

// The first configuration whose `name` is exactly that; null for none.
SMLnode* FindReportConfiguration(SMLnode& configurations, std::string_view name);
// Appends a configuration `cfg` of that name with an empty `data`.
SMLnode& AddReportConfiguration(SMLnode& configurations, std::string_view name);
// The configuration's `data`, made empty first when it has none.
SMLnode& ReportConfigurationData(SMLnode& configuration);

// Whether its name begins with the report server's prefix, in any case.
bool IsXmlRpcConfiguration(const SMLnode& configuration);

// The configuration's `name`; empty for none.
std::string ReportConfigurationName(const SMLnode& configuration);
// Whether the configuration's `data` holds the flag (an entry of kReportEventFlags) non-zero.
bool HasReportEventFlag(const SMLnode& configuration, std::string_view flag);
// Visits, in the folder's order and then the file's, every configuration of the site's reports
// whose flag is set, with its report loaded once a file. The configurations of a report that does
// not load are passed over. What `visit` changes in a configuration is not saved.
void ForEachFlaggedConfiguration(
    std::string_view flag,
    const std::function<void(const SMLnode& report, SMLnode& configuration)>& visit);
