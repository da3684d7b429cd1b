#include "backoffice/system/antenna_configuration_dialog.h"

#include <array>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/set.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "shop/radio_terminal_settings.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3 };

constexpr int kAntennaConfigurationHelp = 5001;

struct FeatureBox {
  const char* caption;
  HandheldFeature feature;
};
constexpr std::array<FeatureBox, 5> kFeatureBoxes = {{
    {"Persons", HandheldFeature::kPersons},
    {"Payement Method", HandheldFeature::kPaymentMethod},
    {"Print", HandheldFeature::kPrint},
    {"Waste", HandheldFeature::kWaste},
    {"Anulation edits table", HandheldFeature::kCancellationEditsTable},
}};

std::string TimeText(int seconds) {
  return Format("%d:%02d:%02d", seconds / kSecondsPerHour,
                seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

}  // namespace

void AntennaConfigurationDialog() {
  RadioTerminalSettings settings = LoadRadioTerminalSettings();
  Window window({0, 0, 34, 49}, "Antenna Configuration");
  window.Centre();
  TextBox handhelds(window, {1, 1, 32}, "Configure Radio Terminals",
                    {.max_length = kMostHandheldSetLength});
  Relevo frame(window, {1, 8, 32, 25});
  CheckBox light(window, {2, 9, 30}, "Display Light");
  TextBox since(window, {2, 12, 14}, "Since", {.max_length = 8});
  TextBox until(window, {17, 12, 14}, "Until", {.max_length = 8});
  std::vector<std::unique_ptr<CheckBox>> features;
  for (std::size_t i = 0; i < kFeatureBoxes.size(); ++i) {
    features.push_back(std::make_unique<CheckBox>(
        window, CellSpan{2, 18 + 3 * static_cast<int>(i), 30}, kFeatureBoxes[i].caption));
  }
  CheckBox ask_employee(window, {1, 34, 32}, "Ask number of empl. instead of num. of people");
  CheckBox upload_texts(window, {1, 37, 32}, "Update remote control automaticaly");
  CheckBox card_not_table(window, {1, 40, 32}, "Send \"card\" instead of \"table\"");
  StandardButtons buttons(window, {1, 43}, kOk, kCancel, kHelp, ButtonLayout::kRow);

  handhelds.SetText(settings.handhelds);
  light.SetChecked(settings.features.Has(HandheldFeature::kDisplayLight));
  since.SetText(TimeText(settings.light_from));
  until.SetText(TimeText(settings.light_until));
  for (std::size_t i = 0; i < kFeatureBoxes.size(); ++i) {
    features[i]->SetChecked(settings.features.Has(kFeatureBoxes[i].feature));
  }
  ask_employee.SetChecked(settings.ask_employee);
  upload_texts.SetChecked(settings.upload_texts);
  card_not_table.SetChecked(settings.card_not_table);

  for (;;) {
    switch (window.Run()) {
      case kHelp: ShowHelp(kAntennaConfigurationHelp); break;
      case kCancel: return;
      case kOk: {
        Set parsed;
        if (!parsed.Parse(handhelds.text())) {
          ShowErrorDialog(ErrorType::kFormat, "Invalid terminal set.");
          break;
        }
        settings.handhelds = handhelds.text();
        settings.features = {};
        settings.features.Set(HandheldFeature::kDisplayLight, light.checked());
        for (std::size_t i = 0; i < kFeatureBoxes.size(); ++i) {
          settings.features.Set(kFeatureBoxes[i].feature, features[i]->checked());
        }
        settings.light_from = ParseHmsToSeconds(since.text());
        settings.light_until = ParseHmsToSeconds(until.text());
        settings.ask_employee = ask_employee.checked();
        settings.upload_texts = upload_texts.checked();
        settings.card_not_table = card_not_table.checked();
        static_cast<void>(StoreRadioTerminalSettings(settings));  // A failure has been queued.
        return;
      }
      default: break;
    }
  }
}
