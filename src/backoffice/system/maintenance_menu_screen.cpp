#include <array>
#include <span>

#include "backoffice/people/access_control_screen.h"
#include "backoffice/printing/document_configuration_screen.h"
#include "backoffice/printing/printing_zone_config_screen.h"
#include "backoffice/site/area_configuration_screen.h"
#include "backoffice/site/general_definitions_screen.h"
#include "backoffice/site/ini_editor_screen.h"
#include "backoffice/system/antenna_configuration_dialog.h"
#include "backoffice/system/keys_screen.h"
#include "backoffice/system/system_screen.h"
#include "backoffice/system/terminal_hardware_screen.h"
#include "backoffice/system/terminal_properties_screen.h"
#include "cash/cashiers_config_screen.h"
#include "devices/device_configuration_screen.h"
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
    {"Radio\\Terminals", kRadioTerminals, AntennaConfigurationDialog},
    {"INI", kIni, IniEditorScreen},
}};
constexpr std::array<MenuButton, 4> kTerminals = {{
    {"Properties", kProperties, TerminalPropertiesScreen},
    {"Hardware", kHardware, TerminalHardwareScreen},
    {"Keys", kKeys, KeysScreen},
    {"Devices", kDevices, ShowDeviceConfiguration},
}};

constexpr int kButtonsPerRow = 4;
constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 6;
constexpr int kColumnStep = kButtonWidth + 1;
constexpr int kRowStep = kButtonHeight + 1;
constexpr int kFrameWidth = 2 + kButtonsPerRow * kColumnStep - 1;
constexpr int kTitleRows = 3;

void AddGroup(Window& window, int top, const char* title, std::span<const MenuButton> buttons) {
  window.Add<Texto>(CellPoint{1, top}, title, TextoOptions{.font = FontSize::kNormal});
  const int count = static_cast<int>(buttons.size());
  const int rows = (count + kButtonsPerRow - 1) / kButtonsPerRow;
  window.Add<Relevo>(CellRect{1, top + kTitleRows, kFrameWidth, rows * kRowStep + 1});
  for (int i = 0; i < count; ++i) {
    const int column = i % kButtonsPerRow;
    const int row = i / kButtonsPerRow;
    window.Add<Botao>(CellRect{2 + column * kColumnStep, top + kTitleRows + 1 + row * kRowStep,
                               kButtonWidth, kButtonHeight},
                      buttons[i].caption, buttons[i].code);
  }
}

void Open(CommandCode code) {
  using Group = std::span<const MenuButton>;
  for (const Group group : {Group(kGeneral), Group(kTerminals)}) {
    for (const MenuButton& button : group) {
      if (button.code == code) return button.open();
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
