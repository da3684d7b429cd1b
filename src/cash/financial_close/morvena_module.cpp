#include "cash/financial_close/morvena_module.h"

#include "cash/financial_close/module_options.h"
#include "core/settings.h"
#include "core/translation.h"
#include "shop/external_modules.h"

Ini MorvenaSettings;

namespace {

// After the last cashier of a shift closes: the safe is checked and its log shown.
void MorvenaShiftCloseHook(std::string_view) {
  if (KeepsEnvelopes()) EnvelopeOperationsList();
}

void MorvenaCashierMenuHook(int) { EnvelopeManagementScreen(); }

// Without envelopes the cashier menu shows no button for the module.
std::optional<std::string> MorvenaCashierMenuCaption(int) {
  if (!KeepsEnvelopes()) return std::nullopt;
  return TranslateText("Envelopes");
}

}  // namespace

void RegisterMorvenaModule() {
  if (ProgramSettings.GetInt("MORV") == 0) return;
  RegisterExternalModule({
      .id = kMorvenaModuleId,
      .name = "Morvena",
      .configure = [](const ExternalModule&) { MorvenaConfigScreen(); },
      .session_text = MorvenaShiftCloseHook,
      .on_export = [](int) { MorvenaCloseExport(); },
      .cashier_menu = MorvenaCashierMenuHook,
      .cashier_text = MorvenaCashierMenuCaption,
      .day_close = MorvenaFinancialClose,
  });
  MorvenaSettings.Load(kMorvenaSettingsFile);
}

namespace {
const BuiltInModule kBuiltIn{"Morvena", RegisterMorvenaModule};
}  // namespace
