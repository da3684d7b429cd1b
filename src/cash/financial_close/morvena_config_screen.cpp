#include <array>

#include "cash/financial_close/module_options.h"
#include "cash/financial_close/morvena_module.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/financial_close_methods.h"

namespace {

struct SwitchKey {
  std::string_view key;
  std::string_view caption;
};

// The switches of the settings as the form shows them, in two columns.
constexpr std::array<SwitchKey, 6> kSwitches{{
    {"ROUNDIVA", "Round VAT values"},
    {"REFORCO_CAIXA", "Cashier can be supplied"},
    {"EXPORT_STORE", "Export by store"},
    {"SECTOR_ORIGEM", "Vendas por sector usam origem"},
    {"CLEAR_BALANCE", "Limpa o saldo no fecho do dia"},
    {"PRINT", "Print Financial Close"},
}};

constexpr std::array<SwitchKey, 4> kStepSwitches{{
    {"OP1_EXTERNAL_MOVEMENTS", "External Mov."},
    {"OP2_INCOME_ADJUST", "Income Adjust"},
    {"OP3_EXPENSES", "Expenses"},
    {"OP4_DEPOSITS", "Deposits"},
}};

}  // namespace

void MorvenaConfigScreen() {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kPick = 3 };
  Window window({0, 0, 76, 44}, "Financial data configuration");
  window.Centre();
  Lista methods(window, {1, 1, 30, 20}, "Payment Methods", kPick);
  for (const PaymentMethodRow& method : GetFinancialClosePayMethods()) {
    methods.AddItem(Format("%d %s", method.code, method.name), method.code * 16 + 14);
  }
  TextBox commission(window, {1, 22, 30}, "Comission (%)",
                     {.format = FieldFormat::kNumber, .editable = false});
  TextBox folder(window, {33, 1, 30}, "Export Folder", {.max_length = 60});
  folder.SetText(MorvenaSettings.GetString("EXPORT_DIR"));
  TextBox threshold(window, {33, 8, 14}, "Threshold", {.format = FieldFormat::kNumber});
  threshold.SetNumber(MorvenaSettings.GetDouble("TOL_COMISSAO"));
  TextBox days(window, {49, 8, 14}, "Days on export", {.format = FieldFormat::kInteger});
  days.SetInt(MorvenaSettings.GetInt("DIAS_EXPORTADOS"));

  std::vector<std::unique_ptr<CheckBox>> boxes;
  for (std::size_t i = 0; i < kSwitches.size(); ++i) {
    const int column = static_cast<int>(i % 2);
    const int row = static_cast<int>(i / 2);
    boxes.push_back(std::make_unique<CheckBox>(window, CellSpan{33 + column * 21, 15 + row * 4, 20},
                                               kSwitches[i].caption));
    const bool on = kSwitches[i].key == "PRINT" ? IsModuleOptionOn("PRINT")
                                                : MorvenaSettings.GetInt(kSwitches[i].key) != 0;
    boxes.back()->SetChecked(on);
  }
  CheckBox envelopes(window, {1, 29, 30}, "Keep track of deposit envelopes");
  envelopes.SetChecked(KeepsEnvelopes());
  Texto steps_title(window, {1, 33}, "Interface active options", {.width = 30});
  std::vector<std::unique_ptr<CheckBox>> steps;
  for (std::size_t i = 0; i < kStepSwitches.size(); ++i) {
    steps.push_back(std::make_unique<CheckBox>(
        window, CellSpan{1 + static_cast<int>(i) * 16, 36, 15}, kStepSwitches[i].caption));
    steps.back()->SetChecked(IsModuleOptionOn(kStepSwitches[i].key));
  }
  StandardButtons buttons(window, {65, 30}, kOk, kCancel, kNoCommand, ButtonLayout::kColumn);

  for (;;) {
    const std::optional<PaymentMethodRow> method =
        methods.empty() ? std::nullopt : FindFinancialClosePayMethod(methods.SelectedCode() / 16);
    commission.SetNumber(method ? method->tax : 0, 2);
    const CommandCode pressed = window.Run();
    if (pressed == kCancel) {
      MorvenaSettings.Load(kMorvenaSettingsFile);
      return;
    }
    if (pressed == kOk) break;
  }
  MorvenaSettings.SetDouble("TOL_COMISSAO", threshold.GetNumber());
  MorvenaSettings.SetString("EXPORT_DIR", folder.text());
  MorvenaSettings.SetInt("DIAS_EXPORTADOS", days.GetInt());
  for (std::size_t i = 0; i < kSwitches.size(); ++i) {
    MorvenaSettings.SetInt(kSwitches[i].key, boxes[i]->checked() ? 1 : 0);
  }
  for (std::size_t i = 0; i < kStepSwitches.size(); ++i) {
    MorvenaSettings.SetInt(kStepSwitches[i].key, steps[i]->checked() ? 1 : 0);
  }
  MorvenaSettings.SetInt("NO_ENVELOPE", envelopes.checked() ? 0 : 1);
  MorvenaSettings.Remove("ONLY_DEPOSITS");
  if (!MorvenaSettings.Save(kMorvenaSettingsFile)) {
    ShowErrorDialog(ErrorType::kFile, TranslateText("Writing file: %s", kMorvenaSettingsFile));
  }
}
