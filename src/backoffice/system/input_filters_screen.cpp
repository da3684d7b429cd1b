/*
 * Edits the input and output filters that a terminal applies to magnetic cards and bar codes, with
 * a test area to try them out. Each pass of the loop filters the Input box with the texts now in
 * the filter boxes, so that a change shows its effect before anything is stored. Card reads land
 * in the Input box. CardFilterEnabled, shared with the rest of the program, is off while the
 * window runs and gets its former value back afterwards. Leaving stores all four filters.
 */
#include <array>

#include "backoffice/system/terminal_hardware_screen.h"
#include "core/translation.h"
#include "screen/card_filter.h"
#include "screen/card_read.h"
#include "screen/help.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode { kEdited = 1, kHelp = 2 };

constexpr int kHelpTopic = 5078;
constexpr int kFilterLength = 19;
// Shown where the terminal has no row of its own; as leaving stores whatever the boxes hold, it
// then becomes a stored row.
constexpr std::string_view kDefaultFilter = "%Ld";

struct FilterGroup {
  const char* caption;
  const char* input_key;
  const char* output_key;
  int left;
};
// The order matters: the test area takes index 0 for magnetic cards and index 1 for bar codes.
constexpr std::array<FilterGroup, 2> kGroups = {{
    {"Magnetic Card", "FLTIMG", "FLTOMG", 1},
    {"Bar Code", "FLTIBR", "FLTOBR", 29},
}};

// Points at boxes added to the window, so it must not be used once the window is gone.
struct FilterBoxes {
  TextBox* input = nullptr;
  TextBox* output = nullptr;
};

}  // namespace

void InputFiltersScreen(int terminal) {
  Window window({3, 6, 57, 38}, "Filters");
  const TextBoxOptions filter_box{.code = kEdited, .max_length = kFilterLength};
  std::array<FilterBoxes, 2> groups{};
  for (std::size_t n = 0; n < kGroups.size(); ++n) {
    const FilterGroup& group = kGroups[n];
    window.Add<Texto>(CellPoint{group.left, 1}, group.caption,
                      TextoOptions{.font = FontSize::kSmall});
    window.Add<Relevo>(CellRect{group.left, 3, 27, 14});
    groups[n].input =
        &window.Add<TextBox>(CellSpan{group.left + 1, 4, 25}, "In Filter", filter_box);
    groups[n].output =
        &window.Add<TextBox>(CellSpan{group.left + 1, 10, 25}, "Out Filter", filter_box);
    groups[n].input->SetText(
        FindConfigText(group.input_key, terminal).value_or(std::string(kDefaultFilter)));
    groups[n].output->SetText(
        FindConfigText(group.output_key, terminal).value_or(std::string(kDefaultFilter)));
  }
  window.Add<Texto>(CellPoint{1, 18}, "Test Area", TextoOptions{.font = FontSize::kSmall});
  window.Add<Relevo>(CellRect{1, 20, 55, 17});
  CheckBox& use_magnetic =
      window.Add<CheckBox>(CellSpan{2, 21, 40}, "Use magnetic card filter to test", kEdited);
  use_magnetic.SetChecked(true);
  TextBox& input = window.Add<TextBox>(CellSpan{2, 24, 41}, "Input",
                                       TextBoxOptions{.code = kEdited, .max_length = 70});
  input.SetText("123456789");
  TextBox& output =
      window.Add<TextBox>(CellSpan{2, 30, 41}, "Output", TextBoxOptions{.editable = false});
  window.Add<HelpButton>(CellPoint{45, 26}, kHelp);

  // The test area takes reads as the readers give them.
  const bool filtering = CardFilterEnabled;
  CardFilterEnabled = false;
  // A read left over from before the window opened must not become test input.
  ClearCardRead();
  for (;;) {
    // Worked out before the window runs, so the sample input already has its output at the first
    // display.
    const FilterBoxes& tested = groups[use_magnetic.checked() ? 0 : 1];
    const std::optional<std::string> result =
        FilterCardData(input.text(), {tested.input->text(), tested.output->text()});
    output.SetText(result ? *result : TranslateText("<no reading>"));
    const CommandCode pressed = window.Run({.exitable = true});
    if (CardReadReady()) {
      // A read of another kind leaves the input alone but is still cleared below; otherwise it
      // would still be waiting at the next pass.
      if (CardReadFrom({CardKind::kMagnetic, CardKind::kBarCode})) {
        input.SetText(CardReadText());
      }
      ClearCardRead();
    }
    if (pressed == kHelp) ShowHelp(kHelpTopic);
    // Done before the exit test, so that the input filters stored at the end have been through the
    // validation as well.
    for (FilterBoxes& group : groups)
      group.input->SetText(ValidateInputFilter(group.input->text()));
    if (ExitRequested()) break;
  }
  ClearExitRequest();
  window.hide();
  // Puts back the value found at the start, which may have been off, rather than simply switching
  // filtering on.
  CardFilterEnabled = filtering;
  // The boxes can still be read although the window is hidden, as it lives until the function
  // returns. The cut to kFilterLength matches the limit of the boxes.
  for (std::size_t n = 0; n < kGroups.size(); ++n) {
    (void)gtrlsc01.InsertOrUpdate(
        {terminal, kGroups[n].input_key, groups[n].input->text().substr(0, kFilterLength), 0});
    (void)gtrlsc01.InsertOrUpdate(
        {terminal, kGroups[n].output_key, groups[n].output->text().substr(0, kFilterLength), 0});
  }
}
