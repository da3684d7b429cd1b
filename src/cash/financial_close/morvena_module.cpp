#include "cash/morvena_module.h"

#include "core/settings.h"
#include "core/translation.h"
#include "shop/external_modules.h"

Ini MorvenaSettings;

namespace {

constexpr std::string_view kMorvenaSettingsFile = "files\\morv.cfg";

bool KeepsEnvelopes() { return MorvenaSettings.GetInt("NO_ENVELOPE") == 0; }

}  // namespace

void RegisterMorvenaModule() {
  if (ProgramSettings.GetInt("MORV") == 0) return;
  RegisterExternalModule({
      .id = kMorvenaModuleId,
      .name = "Morvena",
      .configure = [](const ExternalModule&) { MorvenaConfigScreen(); },
      .session_text =
          [](std::string_view shift_text) {
            if (KeepsEnvelopes()) EnvelopeOperationsList(shift_text);
          },
      .on_export = [](int) { MorvenaCloseExport(); },
      .cashier_menu = [](int) { EnvelopeManagementScreen(); },
      .cashier_text = [](int) -> std::optional<std::string> {
        if (!KeepsEnvelopes()) return std::nullopt;
        return TranslateText("Envelopes");
      },
      .day_close = MorvenaFinancialClose,
  });
  MorvenaSettings.Load(kMorvenaSettingsFile);
}

namespace {
const BuiltInModule kBuiltIn{"Morvena", RegisterMorvenaModule};
}  // namespace
