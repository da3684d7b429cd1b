#include <array>
#include <vector>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/site/cash_options_screens.h"
#include "cash/screens_above.h"
#include "core/dates.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

struct ReportBox {
  std::string_view key;
  std::string_view caption;
  CellSpan place;
};

// clang-format off
constexpr std::array<ReportBox, 27> kReportBoxes = {{
    {"GAPUR1", "Clock-in", {1, 1, 9}},           {"PRTSES", "Do not print opening", {10, 1, 18}},
    {"GAP11", "Cancelations", {2, 5, 12}},       {"GAP12", "Offers", {2, 9, 12}},
    {"GAP13", "Consumption", {15, 5, 12}},       {"GAP14", "Factor", {15, 9, 12}},
    {"GAPUR2", "Cashier", {1, 14, 10}},          {"GAP25", "Print sales", {11, 14, 17}},
    {"CXCONT", "Input cashier's value", {2, 18, 25}},
    {"GAP21", "Totals", {2, 22, 12}},            {"GAP2S", "Clock-ins", {15, 22, 12}},
    {"GAP2T", "All", {17, 25, 10}},              {"GAP22", "Documents", {2, 29, 12}},
    {"GAP24", "Factor", {15, 29, 12}},           {"GAPUR3", "Shift", {1, 34, 27}},
    {"GAP31", "Movements", {2, 38, 13}},         {"GAP3S", "Clock-ins", {16, 38, 11}},
    {"GAP32", "Factor", {2, 42, 13}},            {"GAPUR4", "Day", {29, 1, 11}},
    {"GAP42", "Fast day closing", {40, 1, 16}},  {"GAP43", "Descriminate areas", {30, 5, 25}},
    {"GAP45", "Report discounts", {30, 9, 14}},  {"GAP23", "Clock-ins", {45, 9, 10}},
    {"GAP44", "Fecho Financeiro", {30, 19, 25}}, {"PRTHOR", "Print sales per hour", {30, 23, 25}},
    {"CXAUTO", "Auto Close Day", {30, 27, 16}},  {"CXFOR", "Force Close Session", {30, 30, 16}},
}};
// clang-format on

constexpr std::string_view kHiddenBox = "GAP44";
constexpr std::array<std::string_view, 4> kDiscriminations = {"Nothing", "Families",
                                                              "Fam., Sub-Families", "All"};
constexpr int kNoEmployee = -1;

void WriteKey(std::string_view key, int value, std::string_view text = {}) {
  gtrlsc01.InsertOrUpdate(
      {.codigo = kWholeSite, .tipo = std::string(key), .dscr = std::string(text), .valor = value});
}

}  // namespace

void AutomaticReportsConfigScreen() {
  Window window({3, 3, 57, 47}, "Automatic Reports");
  window.Add<Relevo>({1, 4, 27, 9});
  window.Add<Relevo>({1, 17, 27, 16});
  window.Add<Relevo>({1, 37, 27, 9});
  window.Add<Relevo>({29, 4, 27, 35});
  std::vector<CheckBox*> boxes;
  for (const ReportBox& box : kReportBoxes) {
    CheckBox& widget = window.Add<CheckBox>(box.place, box.caption);
    widget.SetChecked(FindConfigInt(box.key) == 1);
    if (box.key == kHiddenBox) widget.SetVisible(false);
    boxes.push_back(&widget);
  }
  Lista& discriminates = window.Add<Lista>({30, 13, 25, 6}, "Descriminates");
  for (std::size_t n = 0; n < kDiscriminations.size(); ++n) {
    discriminates.AddItem(kDiscriminations[n], ListItemCode(static_cast<int>(n)));
  }
  TextBox& time =
      window.Add<TextBox>({46, 27, 9}, "Time", TextBoxOptions{.format = FieldFormat::kTime});
  Lista& employee = window.Add<Lista>({30, 33, 25, 6}, "Employee");
  for (const EmployeeRow& row : gtrlmemp) {
    if (!row.deleted) employee.InsertSorted(row.internal_name, ListItemCode(row.code));
  }
  const std::optional<int> discrimination = FindConfigInt("GAP41");
  ShowListCode(discriminates, discrimination ? ListItemCode(*discrimination) : kNoCommand);
  ShowListCode(employee, ListItemCode(GetConfigInt("CXAEMP", kNoEmployee)));
  time.SetText(FindConfigText("CXTIME").value_or(""));

  while (!ExitRequested()) window.Run({.exitable = true});
  window.hide();
  ClearExitRequest();
  for (std::size_t n = 0; n < kReportBoxes.size(); ++n) {
    WriteKey(kReportBoxes[n].key, boxes[n]->checked() ? 1 : 0);
  }
  // With no detail chosen the row stays missing, so that the day close still prints no daily
  // report: any value written here would be a level of detail.
  if (discriminates.SelectedCode() != kNoCommand) {
    WriteKey("GAP41", ListItemNumber(discriminates.SelectedCode()));
  }
  WriteKey("CXAEMP", employee.SelectedCode() == kNoCommand
                         ? kNoEmployee
                         : ListItemNumber(employee.SelectedCode()));
  WriteKey("CXTIME", 0, time.text());
}

namespace {
const ScreenRegistration kRegistration{kAutomaticReportsScreen, AutomaticReportsConfigScreen};
}  // namespace
