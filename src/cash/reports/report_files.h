#pragma once

// The report definitions of the site, files/reports/*.rtm, and the configurations saved beside
// each in a file of the same name ending in ".rtc".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kReportFolder = "files\\reports\\";
inline constexpr std::string_view kReportExtension = ".rtm";
inline constexpr std::string_view kReportPattern = "files\\reports\\*.rtm";

struct ReportListEntry {
  std::string title;        // Through the report's own dictionary.
  std::string application;  // The group it is listed under.
  std::string path;         // Lower-cased, as the folder is listed.
};

// Every definition that has properties, sorted by application without regard to case and in the
// folder's order within one. Without the folder there are none.
std::vector<ReportListEntry> ListReportFiles();

// The path of a report that an outside program names, lower-cased: a plain file name ending in
// ".rtm" in any case, without a drive, a folder or "..", else nothing.
std::optional<std::string> ReportPathFromName(std::string_view name);
// The configurations' file of a report file.
std::string ReportConfigurationPath(std::string_view report_path);
