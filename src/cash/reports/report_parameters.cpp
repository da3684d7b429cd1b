/*
 * Converts a report's parameters between three forms: the stored `data` tree, the choices a window
 * shows, and the Ini values and input tables that queries read. The option queries run first and
 * give one entry a parameter; the other steps use the same index for a parameter, its options and
 * its choice. Reading finds stored values by position and loading finds them by `var`, so storing
 * writes them in order and by name. Checklist marks are matched by option code, not by row.
 */
#include "cash/reports/report_parameters.h"

#include <algorithm>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

// A table without columns gives 0 instead of a read of a missing field; `row` must lie inside the
// table.
std::int64_t OptionCode(const tabela& options, int row) {
  return options.field_count() > 0 ? options.GetRowAt(row).Int(0) : 0;
}

std::string ChoiceLeafName(std::int64_t code) { return Format("i%d", code); }

bool HasOptions(const ParameterOptions& options, int index) {
  return index < std::ssize(options) && options[static_cast<std::size_t>(index)].has_value();
}

// The stored value of a list or checkbox; `missing` when none is stored.
int StoredInt(const SMLnode* stored, int missing) {
  return stored ? ParseInt(stored->Text()) : missing;
}

}  // namespace

// Each table gets its own heap block, so the address in `list_` stays good while `owned_` grows.
int ReportInputs::Add(tabela table) {
  owned_.push_back(std::make_unique<tabela>(std::move(table)));
  list_.push_back(owned_.back().get());
  return static_cast<int>(list_.size()) - 1;
}

int ReportInputs::Refer(const tabela& table) {
  list_.push_back(&table);
  return static_cast<int>(list_.size()) - 1;
}

// Matches by address, not by content; an unlisted table is ignored. Tables after it move down by
// one: with 0 to 4 listed, removing 2 turns 3 into 2. A table that was added stays in `owned_`.
void ReportInputs::Remove(const tabela& table) {
  const auto found = std::ranges::find(list_, &table);
  if (found != list_.end()) list_.erase(found);
}

ParameterOptions RunParameterOptionQueries(const SMLnode& parameters) {
  ParameterOptions options;
  for (const SMLnode& parameter : parameters) {
    const std::string query = parameter.GetText("options");
    if (query.empty()) {
      // The empty entry keeps the options in step with the parameters, which share one index.
      options.emplace_back();
    } else {
      // No parameters or inputs are passed, so an options query can't depend on another
      // parameter's value.
      options.emplace_back(RunQuery(query, nullptr, {}, TranslateReportText).table());
    }
  }
  return options;
}

std::vector<ParameterChoice> ReadParameterChoices(const SMLnode& parameters,
                                                  const ParameterOptions& options,
                                                  const SMLnode& data) {
  std::vector<ParameterChoice> choices;
  for (int index = 0; index < parameters.ChildCount(); ++index) {
    const SMLnode& parameter = *parameters.Child(index);
    const std::optional<ReportParameterType> type = GetParameterType(parameter);
    // Stopping here leaves the result shorter than the parameters, but each choice still has its
    // parameter's index.
    if (!type) break;
    const SMLnode* stored = data.Child(index);
    ParameterChoice choice{.type = *type};
    switch (*type) {
      case ReportParameterType::kCheckbox: choice.checked = StoredInt(stored, 0) != 0; break;
      case ReportParameterType::kList:
        if (stored == nullptr) break;
        if (HasOptions(options, index)) {
          const tabela& rows = *options[static_cast<std::size_t>(index)];
          for (int row = 0; row < rows.size(); ++row) {
            // The first row with the code wins; when none has it, `selected` stays -1.
            if (OptionCode(rows, row) == StoredInt(stored, 0)) {
              choice.selected = row;
              break;
            }
          }
        } else {
          choice.selected = StoredInt(stored, -1);
        }
        break;
      case ReportParameterType::kChecklist:
        if (!HasOptions(options, index)) break;
        const tabela& rows = *options[static_cast<std::size_t>(index)];
        for (int row = 0; row < rows.size(); ++row) {
          // One flag a row even when nothing is stored, so `marked` is as long as the options
          // table.
          choice.marked.push_back(stored != nullptr &&
                                  stored->FindChild(ChoiceLeafName(OptionCode(rows, row))));
        }
        break;
    }
    choices.push_back(std::move(choice));
  }
  return choices;
}

void StoreParameterValues(const SMLnode& parameters, const ParameterOptions& options,
                          const std::vector<ParameterChoice>& choices, SMLnode& data) {
  // The choices have to be read before this, as it empties the tree they came from.
  data.Clear(true);
  for (int index = 0; index < std::ssize(choices); ++index) {
    const ParameterChoice& choice = choices[static_cast<std::size_t>(index)];
    const std::string var = parameters.Child(index)->GetText("var");
    const tabela* rows =
        HasOptions(options, index) ? &*options[static_cast<std::size_t>(index)] : nullptr;
    switch (choice.type) {
      case ReportParameterType::kCheckbox: data.AddInt(var, choice.checked ? 1 : 0); break;
      case ReportParameterType::kList:
        if (rows != nullptr) {
          // No chosen row is stored as 0 rather than left out, since a missing child would shift
          // the place of those after it.
          const bool chosen = choice.selected >= 0 && choice.selected < rows->size();
          data.AddInt(var, chosen ? OptionCode(*rows, choice.selected) : 0);
        } else {
          data.AddInt(var, std::max(choice.selected, 0));
        }
        break;
      case ReportParameterType::kChecklist: {
        SMLnode& marked = data.AddElement(var);
        for (int row = 0; row < std::ssize(choice.marked); ++row) {
          if (rows != nullptr && row < rows->size() &&
              choice.marked[static_cast<std::size_t>(row)]) {
            // Options with codes 5, 9 and 12 and marks on rows 0 and 2 give i5 = 0 and i12 = 2. If
            // a row with code 3 is later put in front, reading marks rows 1 and 3.
            marked.AddInt(ChoiceLeafName(OptionCode(*rows, row)), row);
          }
        }
        break;
      }
    }
  }
}

bool LoadReportParameters(const SMLnode& report, const SMLnode& data, Ini& parameters,
                          ReportInputs& inputs) {
  const SMLnode* declared = report.FindChild("parameters");
  if (declared == nullptr) {
    QueueErrorDialog(ErrorType::kFormat, TranslateText(kNoParameterSection));
    return false;
  }
  const ParameterOptions options = RunParameterOptionQueries(*declared);
  for (int index = 0; index < declared->ChildCount(); ++index) {
    const SMLnode& parameter = *declared->Child(index);
    const std::optional<ReportParameterType> type = GetParameterType(parameter);
    if (!type) return false;
    const std::string var = parameter.GetText("var");
    const SMLnode* stored = data.FindChild(var);
    if (HasOptions(options, index)) {
      const tabela& rows = *options[static_cast<std::size_t>(index)];
      if (*type != ReportParameterType::kChecklist) {
        parameters.SetInt(var, StoredInt(stored, 0));
        continue;
      }
      // The marked choices are found by their codes, not by the rows they had when stored.
      tabela marked;
      if (stored != nullptr) {
        marked = tabela(rows.schema());
        for (int row = 0; row < rows.size(); ++row) {
          if (stored->FindChild(ChoiceLeafName(OptionCode(rows, row)))) {
            marked.Append(rows.GetRowAt(row));
          }
        }
      }
      // Added even when no choice is marked, so that the number leads the query to a table, if an
      // empty one.
      parameters.SetString(var, QueryInputName(inputs.Add(std::move(marked))));
    } else if (*type != ReportParameterType::kChecklist) {
      const SMLnode* values = parameter.FindChild("values");
      // The stored number is a position: 2 takes the third `values` child. A checkbox goes the
      // same way, off taking the first child and on the second.
      const SMLnode* value = values ? values->Child(StoredInt(stored, 0)) : nullptr;
      parameters.SetString(var, value ? value->GetText("value") : std::string());
    }
  }
  return true;
}

ParameterPlace GetParameterPlace(const SMLnode& parameter) {
  const SMLnode* dimension = parameter.FindChild("dimension");
  if (dimension == nullptr) return {};
  const auto leaf = [&](std::string_view name) {
    const SMLnode* found = dimension->FindChild(name);
    return found ? ParseInt(found->Text()) : 0;
  };
  return {leaf("left"), leaf("top"), leaf("width"), leaf("height")};
}

// Left 2 and width 20 give a right edge of 22, the first cell past the widget. A parameter without
// `dimension` still lifts both edges from -1 to 0.
ParametersExtent GetParametersExtent(const SMLnode& parameters) {
  ParametersExtent extent;
  for (const SMLnode& parameter : parameters) {
    const ParameterPlace place = GetParameterPlace(parameter);
    extent.right = std::max(extent.right, place.left + place.width);
    extent.bottom = std::max(extent.bottom, place.top + place.height);
  }
  return extent;
}
