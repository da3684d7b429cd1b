#pragma once

// The configurations saved beside a report definition, in the file of the same name ending in
// ".rtc": a root `config` with one child a configuration, each with its `name` as typed and its
// `data` (the parameter values and event flags of report_parameters.h). Readers go by position
// and never look at a configuration's own element name.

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

// The first configuration whose `name` is exactly that; null for none.
SMLnode* FindReportConfiguration(SMLnode& configurations, std::string_view name);
// Appends a configuration `cfg` of that name with an empty `data`.
SMLnode& AddReportConfiguration(SMLnode& configurations, std::string_view name);
// The configuration's `data`, made empty first when it has none.
SMLnode& ReportConfigurationData(SMLnode& configuration);

// Whether its name begins with the report server's prefix, in any case.
bool IsXmlRpcConfiguration(const SMLnode& configuration);
