/*
 * Loads report definitions and answers questions about their parts: texts, parameter types,
 * listing or daily, summaries and column formats. Texts depend on shared state: a
 * ReportDictionaryScope makes its dictionary the current one, and TranslateReportText looks there
 * before the program's translations. Without a scope the same calls still work and give the
 * program's text.
 */
#include "cash/reports/report_definition.h"

#include <array>
#include <utility>

#include "core/error_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/config_keys.h"

namespace {

// Points into the innermost living ReportDictionaryScope and owns nothing.
RS_dictionary* current_dictionary = nullptr;

}  // namespace

SMLnode LoadReportFile(std::string_view path) {
  SMLnode report;
  if (!report.LoadFile(path, SmlErrors::kReport)) report.Clear();
  return report;
}

// Remembers the scope outside this one so that the destructor can restore it; nested scopes must
// therefore end in reverse order. Only the address of `dictionary_` is taken here, as that member
// is constructed after `previous_`.
ReportDictionaryScope::ReportDictionaryScope()
    : previous_(std::exchange(current_dictionary, &dictionary_)) {}

ReportDictionaryScope::ReportDictionaryScope(const SMLnode& report) : ReportDictionaryScope() {
  Load(report);
}

ReportDictionaryScope::~ReportDictionaryScope() { current_dictionary = previous_; }

void ReportDictionaryScope::Load(const SMLnode& report) {
  // Without clearing, entries of the previous report would translate texts of the next one, above
  // all when that one has no `dictionary`.
  dictionary_.Clear();
  if (const SMLnode* entries = report.FindChild("dictionary")) dictionary_.LoadFromNode(*entries);
  dictionary_.SelectLanguage(GetConfigText("MAINLG", kDefaultLanguage));
}

const RS_dictionary* CurrentReportDictionary() { return current_dictionary; }

std::string ReportTextLanguage(const RS_dictionary& dictionary) {
  std::string paper = PaperLanguageInForce();
  return paper.empty() ? dictionary.language() : paper;
}

std::string TranslateReportText(std::string_view text) {
  if (current_dictionary != nullptr) {
    const std::optional<std::string> own =
        current_dictionary->Find(text, ReportTextLanguage(*current_dictionary));
    // An entry equal to the text itself counts as untranslated, which gives the program's
    // dictionary its chance.
    if (own && *own != text) return *own;
  }
  return TranslateText(text);
}

std::string ReportNodeText(const SMLnode* node) {
  return node ? TranslateReportText(node->Text()) : std::string();
}

std::string ReportTitle(const SMLnode& report) {
  const SMLnode* properties = report.FindChild("properties");
  return properties ? ReportNodeText(properties->FindChild("name")) : std::string();
}

std::optional<ReportParameterType> GetParameterType(const SMLnode& parameter) {
  constexpr std::array<std::pair<std::string_view, ReportParameterType>, 3> kTypes = {{
      {"list", ReportParameterType::kList},
      {"checklist", ReportParameterType::kChecklist},
      {"checkbox", ReportParameterType::kCheckbox},
  }};
  const SMLnode* type = parameter.FindChild("type");
  const std::string text = type ? type->Text() : std::string();
  for (const auto& [name, value] : kTypes) {
    // The type must match exactly, case included; a parameter with no `type` fails like an unknown
    // one, with an empty name in the message.
    if (text == name) return value;
  }
  QueueErrorDialog(ErrorType::kDatabase, TranslateText("Invalid parameter type '%s'", text));
  return std::nullopt;
}

bool IsListingSubReport(const SMLnode& sub_report) {
  const SMLnode* listing = sub_report.FindChild("listing");
  return listing == nullptr || ParseInt(listing->Text()) != 0;
}

bool IsListingReport(const SMLnode& report) {
  const SMLnode* sub_reports = report.FindChild("sub-reports");
  if (sub_reports == nullptr) return true;
  for (const SMLnode& sub_report : *sub_reports) {
    // One daily sub-report is enough to give the whole report days.
    if (!IsListingSubReport(sub_report)) return false;
  }
  return true;
}

SummaryKind FindSummaryKind(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, SummaryKind>, 5> kKinds = {{
      {"SUM", SummaryKind::kSum},
      {"COUNT", SummaryKind::kCount},
      {"MAX", SummaryKind::kMax},
      {"MIN", SummaryKind::kMin},
      {"AVERAGE", SummaryKind::kAverage},
  }};
  for (const auto& [name, kind] : kKinds) {
    if (EqualsIgnoringCase(text, name)) return kind;
  }
  return SummaryKind::kNone;
}

double ComputeSummary(SummaryKind kind, int count, double sum, double maximum, double minimum) {
  // Also keeps the average from dividing by zero, and the extremes from returning values that no
  // row has set.
  if (count <= 0) return 0;
  switch (kind) {
    case SummaryKind::kSum: return sum;
    case SummaryKind::kCount: return count;
    case SummaryKind::kMax: return maximum;
    case SummaryKind::kMin: return minimum;
    case SummaryKind::kAverage: return sum / count;
    case SummaryKind::kNone: break;
  }
  return 0;
}

std::string GetReportLeafText(const SMLnode& node, std::string_view leaf, std::string_view fallback,
                              const Ini& parameters) {
  const SMLnode* found = node.FindChild(leaf);
  if (found == nullptr) return std::string(fallback);
  std::string text = found->Text();
  // The replacement happens once: if the leaf says "col" and the parameter `col` holds "3", the
  // result is "3", and that value is not looked up again.
  if (!text.empty() && parameters.Exists(text)) return parameters.GetString(text);
  return text;
}

int GetReportLeafInt(const SMLnode& node, std::string_view leaf, int fallback,
                     const Ini& parameters) {
  // Presence is tested apart from the value, so `fallback` serves only an absent leaf; one that is
  // there but has no number gives 0.
  if (node.FindChild(leaf) == nullptr) return fallback;
  return ParseInt(GetReportLeafText(node, leaf, {}, parameters));
}

std::string FormatForField(const FieldDef& field) {
  switch (field.spec.type) {
    case FieldType::kText: return "C";
    case FieldType::kDate: return "D";
    case FieldType::kMoney: return "M";
    // Numbers split by how the field holds its value: integers take "I", the rest "F".
    case FieldType::kNumber: return field.kind() == ValueKind::kInteger ? "I" : "F";
    case FieldType::kPacked:
    case FieldType::kLogical: break;
  }
  // Packed and logical fields are written as integers.
  return "I";
}
