/*
 * Reads, changes and writes the configurations stored beside a report, and finds single ones in
 * the tree. Changes go through UpdateReportConfigurations, which reloads the file first, so a
 * configuration is identified across copies by a ReportConfigurationKey and not by its address.
 * ForEachFlaggedConfiguration uses the same loading to walk the configurations of all the reports.
 */
#include "cash/reports/report_configurations.h"

#include <optional>
#include <utility>

#include "cash/reports/report_definition.h"
#include "cash/reports/report_files.h"
#include "core/file.h"
#include "core/text.h"

namespace {

constexpr std::string_view kRoot = "config";
constexpr std::string_view kConfiguration = "cfg";

}  // namespace

SMLnode LoadReportConfigurations(std::string_view report_path) {
  SMLnode configurations;
  if (!configurations.LoadFile(ReportConfigurationPath(report_path), SmlErrors::kReport) ||
      configurations.ChildCount() == 0) {
    // Drops whatever a failed load left in the tree; the root is named afterwards so that it has
    // its name in either case.
    configurations.Clear();
  }
  configurations.SetName(kRoot);
  return configurations;
}

bool SaveReportConfigurations(std::string_view report_path, const SMLnode& configurations) {
  return configurations.SaveFile(ReportConfigurationPath(report_path), SmlForm::kXml,
                                 SmlSave::kCommit);
}

// The caller's tree is replaced on success and on failure alike, so pointers and references into
// it must not be used afterwards. `change` has to find its configuration again in `stored`.
bool UpdateReportConfigurations(std::string_view report_path, SMLnode& configurations,
                                const std::function<void(SMLnode& stored)>& change) {
  SMLnode stored = LoadReportConfigurations(report_path);
  change(stored);
  if (!SaveReportConfigurations(report_path, stored)) {
    configurations = LoadReportConfigurations(report_path);
    return false;
  }
  configurations = std::move(stored);
  return true;
}

ReportConfigurationKey KeyOfReportConfiguration(const SMLnode& configurations,
                                                const SMLnode& configuration) {
  ReportConfigurationKey key{.name = ReportConfigurationName(configuration)};
  for (const SMLnode& other : configurations) {
    // Compares addresses, so `configuration` must be a child of this very tree; with a copy the
    // loop would count every namesake. For the names A, B, A the third gets occurrence 1.
    if (&other == &configuration) break;
    if (ReportConfigurationName(other) == key.name) ++key.occurrence;
  }
  return key;
}

SMLnode* FindReportConfiguration(SMLnode& configurations, const ReportConfigurationKey& key) {
  int occurrence = 0;
  for (SMLnode& configuration : configurations) {
    if (ReportConfigurationName(configuration) != key.name) continue;
    // Counts only the namesakes: occurrence 1 skips the first match and returns the second.
    if (occurrence++ == key.occurrence) return &configuration;
  }
  return nullptr;
}

SMLnode* FindReportConfiguration(SMLnode& configurations, std::string_view name) {
  for (SMLnode& configuration : configurations) {
    const SMLnode* named = configuration.FindChild("name");
    // A configuration without a `name` never matches here, even for an empty name, whereas the
    // search by key reads it as empty.
    if (named != nullptr && named->Text() == name) return &configuration;
  }
  return nullptr;
}

SMLnode& AddReportConfiguration(SMLnode& configurations, std::string_view name) {
  SMLnode& configuration = configurations.AddElement(kConfiguration);
  configuration.AddText("name", name);
  configuration.AddElement("data");
  return configuration;
}

SMLnode& ReportConfigurationData(SMLnode& configuration) {
  SMLnode* data = configuration.FindChild("data");
  if (data == nullptr) return configuration.AddElement("data");
  // An empty `data` reads back as a leaf.
  if (!data->is_element()) data->Clear(true);
  return *data;
}

bool IsXmlRpcConfiguration(const SMLnode& configuration) {
  return StartsWithIgnoringCase(configuration.GetText("name"), kXmlRpcConfigurationPrefix);
}

std::string ReportConfigurationName(const SMLnode& configuration) {
  return configuration.GetText("name");
}

bool HasReportEventFlag(const SMLnode& configuration, std::string_view flag) {
  const SMLnode* data = configuration.FindChild("data");
  return data != nullptr && data->GetInt(flag) != 0;
}

void ForEachFlaggedConfiguration(
    std::string_view flag,
    const std::function<void(const SMLnode& report, SMLnode& configuration)>& visit) {
  for (const std::string& path : NetListDirectory(kReportPattern)) {
    SMLnode configurations = LoadReportConfigurations(path);
    std::optional<SMLnode> report;
    for (SMLnode& configuration : configurations) {
      if (!HasReportEventFlag(configuration, flag)) continue;
      // The definition is loaded at the first flagged configuration, so reports without one cost
      // no second file.
      if (!report) report = LoadReportFile(path);
      if (report->ChildCount() == 0) break;
      // Both arguments live in this loop and end with the file's turn, so `visit` must copy what
      // it wants to keep.
      visit(*report, configuration);
    }
  }
}
