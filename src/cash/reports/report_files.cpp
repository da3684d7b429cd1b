#include "cash/reports/report_files.h"

#include <algorithm>

#include "cash/reports/report_definition.h"
#include "core/file.h"
#include "core/text.h"

namespace {

constexpr std::size_t kLongestTitle = 127;
constexpr std::size_t kLongestApplication = 63;

std::string Cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

}  // namespace

std::vector<ReportListEntry> ListReportFiles() {
  std::vector<ReportListEntry> entries;
  ReportDictionaryScope dictionary;
  for (const std::string& path : NetListDirectory(kReportPattern)) {
    const SMLnode report = LoadReportFile(path);
    const SMLnode* properties = report.FindChild("properties");
    if (properties == nullptr) continue;
    dictionary.Load(report);
    entries.push_back({.title = Cut(ReportTitle(report), kLongestTitle),
                       .application = Cut(properties->GetText("application"), kLongestApplication),
                       .path = path});
  }
  std::ranges::stable_sort(entries, [](const ReportListEntry& a, const ReportListEntry& b) {
    return ToLower(a.application) < ToLower(b.application);
  });
  return entries;
}

std::optional<std::string> ReportPathFromName(std::string_view name) {
  const std::string lowered = ToLower(name);
  if (lowered.size() <= kReportExtension.size() || !lowered.ends_with(kReportExtension) ||
      lowered.front() == '.' || lowered.find("..") != std::string::npos) {
    return std::nullopt;
  }
  for (const char character : lowered) {
    if (character == '/' || character == '\\' || character == ':' ||
        static_cast<unsigned char>(character) < ' ') {
      return std::nullopt;
    }
  }
  std::string path(kReportFolder);
  path += lowered;
  return path;
}

std::string ReportConfigurationPath(std::string_view report_path) {
  std::string path(report_path);
  if (!path.empty()) path.back() = 'c';
  return path;
}
