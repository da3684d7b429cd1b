#include <array>

#include "backoffice/people/access_control_screen.h"
#include "backoffice/site/area_configuration_screen.h"
#include "backoffice/site/general_definitions_screen.h"
#include "backoffice/site/ini_editor_screen.h"
#include "backoffice/system/keys_screen.h"
#include "backoffice/system/system_screens.h"
#include "backoffice/system/terminal_hardware_screen.h"
#include "backoffice/system/terminal_properties_screen.h"
#include "cash/cashiers_config_screen.h"
#include "devices/device_configuration_screen.h"
#include "interfaces/radio_terminals_screen.h"
#include "printing/document_configuration_screen.h"
#include "printing/printing_zone_config_screen.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"

namespace {

enum Command : CommandCode {
  kProperties = 1,
  kHardware = 2,
  kKeys = 3,
  kDevices = 4,
  kDefinitions = 5,
  kCashiers = 6,
  kRadioTerminals = 7,
  kAreas = 9,
  kDocuments = 10,
  kZones = 11,
  kAccesses = 13,
  kIni = 15,
};

struct MenuButton {
  const char* caption;
  Command code;
  void (*open)();
};

// Four to a row, in the group's frame.
constexpr std::array<MenuButton, 8> kGeneral = {{
    {"Definitions", kDefinitions, GeneralDefinitionsScreen},
    {"Accesses", kAccesses, AccessControlScreen},
    {"Cashiers", kCashiers, CashiersConfigScreen},
    {"Configure\\Zones", kZones, ShowPrintingZoneConfig},
    {"Areas", kAreas, AreaConfigurationScreen},
    {"Documents", kDocuments, ShowDocumentConfiguration},
    {"Radio\\Terminals", kRadioTerminals, RadioTerminalsScreen},
    {"INI", kIni, IniEditorScreen},
}};
constexpr std::array<MenuButton, 4> kTerminals = {{
    {"Properties", kProperties, TerminalPropertiesScreen},
    {"Hardware", kHardware, TerminalHardwareScreen},
    {"Keys", kKeys, KeysScreen},
    {"Devices", kDevices, ShowDeviceConfiguration},
}};

template <std::size_t N>
void AddGroup(Window& window, int top, const char* title,
              const std::array<MenuButton, N>& buttons) {
  window.Add<Texto>(CellPoint{1, top}, title, TextoOptions{.font = FontSize::kNormal});
  const int rows = static_cast<int>((N + 3) / 4);
  window.Add<Relevo>(CellRect{1, top + 3, 45, rows * 7 + 1});
  for (std::size_t i = 0; i < N; ++i) {
    const int column = static_cast<int>(i % 4);
    const int row = static_cast<int>(i / 4);
    window.Add<Botao>(CellRect{2 + column * 11, top + 4 + row * 7, 10, 6}, buttons[i].caption,
                      buttons[i].code);
  }
}

void Open(CommandCode code) {
  for (const auto* group : {kGeneral.data(), kTerminals.data()}) {
    const std::size_t count = group == kGeneral.data() ? kGeneral.size() : kTerminals.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (group[i].code == code) return group[i].open();
    }
  }
}

}  // namespace

void MaintenanceMenu() {
  Window window({9, 9, 47, 37}, "Maintenance");
  AddGroup(window, 1, "General", kGeneral);
  AddGroup(window, 22, "Terminals", kTerminals);
  while (!ExitRequested()) {
    const CommandCode answer = window.Run({.exitable = true});
    if (ExitRequested()) break;
    Open(answer);
  }
  ClearEscape();
}
