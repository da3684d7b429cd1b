#include "devices/device_configuration_screen.h"

#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/attachment_table.h"
#include "devices/device_config.h"
#include "devices/device_configuration.h"
#include "devices/device_message.h"
#include "devices/device_network.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kOk = -2,
  kCancel = -3,
  kHelp = -4,
  kRemove = -5,
  kAdd = -6,
  kConfigure = -7,
  kCode = -8,
  kAuto = -9,
  kExport = -10,
  kDeviceLine = -11,
};

constexpr int kHelpTopic = 5073;
constexpr KeyCode kExportKey = 832;
constexpr CommandCode kTerminalCodeStep = -16;
constexpr int kCodeDigits = 4;

// Items of the small choosers: 16 x index + 15, clear of their buttons' codes.
constexpr CommandCode ItemCode(int index) { return 16 * index + 15; }
constexpr int ItemIndex(CommandCode code) { return (code - 15) / 16; }

class ConfigurationWindow {
 public:
  explicit ConfigurationWindow(const SMLnode& presets) : presets_(presets) {
    for (const TerminalRow& row : gtrltpos.Rows()) {
      terminals_.AddItem(row.mpos_nome, kTerminalCodeStep * row.mpos_codg);
    }
    terminals_.SelectCode(kTerminalCodeStep * POSTO);
    devices_.SetStyle(ListStyle::kTabColumns);
  }

  // True for OK.
  bool Run() {
    bool refresh = true;
    for (;;) {
      const int terminal = terminals_.SelectedCode() / kTerminalCodeStep;
      if (refresh) ShowLines(DeviceTreeLines(terminal));
      refresh = false;
      DeviceTreeLine* line = SelectedLine();
      const std::uint32_t code = line ? line->code : 0u;
      UpdateButtons(terminal, code);
      const CommandCode command = window_.Run();
      if (command < kTerminalCodeStep + 1) {
        refresh = true;
        continue;
      }
      switch (command) {
        case kConfigure:
          if (DriverInfo* record = FindDeviceInfo(code)) {
            ConfigureDeviceSettings(record->GetTypeCode(), *record);
            refresh = true;
          }
          break;
        case kAuto:
          if (IsInstanceId(code) || devices_.selected_index() == 0) {
            SelectNamedConfiguration(terminal, FindDeviceInfo(code), presets_);
            refresh = true;
          }
          break;
        case kExport: AskConfigurationName(); break;
        case kAdd:
          if (line) {
            if (const auto slot = SlotOfLine(*line)) {
              if (const std::uint32_t type = ChooseDeviceType(slot->parent_type, slot->slot)) {
                AddDeviceInstance(terminal, *slot, type);
              }
            }
          }
          refresh = true;
          break;
        case kRemove:
          RemoveDeviceInstance(code);
          refresh = true;
          break;
        case kHelp: ShowHelp(kHelpTopic); break;
        case kCode:
          if (const std::uint32_t renumbered =
                  RenumberDeviceInstance(code, static_cast<std::uint32_t>(code_.GetInt()))) {
            line->code = renumbered;
            devices_.SetItem(devices_.selected_index(), ItemOf(*line));
          }
          break;
        case kOk:
          if (CheckDeviceConflicts()) break;
          // Edits that the file did not take are in force nowhere: the window stays with them,
          // to be saved again or cancelled.
          if (SaveDeviceConfig()) return true;
          ShowBufferedMessages();
          break;
        case kCancel: return false;
        default: break;
      }
    }
  }

 private:
  static ListItem ItemOf(const DeviceTreeLine& line) {
    return {.text = line.text,
            .code = static_cast<CommandCode>(line.code),
            .amount = static_cast<double>(line.value)};
  }

  // Keeps the selected index; the first line when it is gone.
  void ShowLines(std::vector<DeviceTreeLine> lines) {
    const int selected = devices_.selected_index();
    lines_ = std::move(lines);
    devices_.Clear();
    for (const DeviceTreeLine& line : lines_) devices_.AddItem(ItemOf(line));
    devices_.SelectIndex(std::max(selected, 0));
  }

  DeviceTreeLine* SelectedLine() {
    const int index = devices_.selected_index();
    return index >= 0 && index < static_cast<int>(lines_.size()) ? &lines_[index] : nullptr;
  }

  void UpdateButtons(int terminal, std::uint32_t code) {
    const bool device_line = devices_.selected_index() > 0;
    code_.SetInt(device_line ? static_cast<int>(InstanceNumber(code)) : terminal);
    code_.SetEnabled(device_line);
    if (IsInstanceId(code)) {
      add_.Disable();
      configure_.Enable();
      remove_.SetEnabled(HasNoConsumers(code));
      const DriverInfo* record = FindDeviceInfo(code);
      auto_.SetEnabled(record && PresetsOfType(presets_, record->GetTypeCode()));
    } else {
      remove_.Disable();
      add_.Enable();
      configure_.Disable();
      auto_.SetEnabled(devices_.selected_index() == 0 && PresetsOfType(presets_, 0));
    }
  }

  const SMLnode& presets_;
  std::vector<DeviceTreeLine> lines_;  // As the devices list shows them.
  Window window_{{4, 1, 56, 53}, "Device Configuration"};
  Lista& terminals_ = window_.Add<Lista>({1, 1, 12, 23}, "Terminals");
  TextBox& code_ = window_.Add<TextBox>(
      CellSpan{1, 25, 12}, "Code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kCode, .max_length = kCodeDigits});
  OkButton& ok_ = window_.Add<OkButton>({2, 32}, kOk);
  CancelButton& cancel_ = window_.Add<CancelButton>({2, 39}, kCancel);
  HelpButton& help_ = window_.Add<HelpButton>({2, 46}, kHelp);
  Lista& devices_ = window_.Add<Lista>({14, 1, 41, 44}, "Devices", kDeviceLine);
  Botao& remove_ =
      window_.Add<Botao>({14, 46, 10, 6}, "Remove", kRemove, ButtonFace{Icon::kDelete});
  Botao& add_ = window_.Add<Botao>({25, 46, 10, 6}, "Add\aDevices", kAdd, ButtonFace{Icon::kNew});
  Botao& configure_ =
      window_.Add<Botao>({36, 46, 11, 6}, "Configure", kConfigure, ButtonFace{Icon::kSetup});
  Botao& auto_ = window_.Add<Botao>({48, 46, 7, 6}, "Auto", kAuto);
  Botao& export_ = window_.Add<Botao>({0, 0, 0, 0}, "", kExport, ButtonFace{}, kExportKey);
};

}  // namespace

void ShowDeviceConfiguration() {
  if (!TryDeviceLock(kEditDevicesLock)) {
    ShowErrorDialog(ErrorType::kAccess, TranslateText("This file in use by other terminal."));
    return;
  }
  const SMLnode presets = LoadPresets();
  bool confirmed = false;
  {
    ConfigurationWindow window(presets);
    confirmed = window.Run();
  }
  if (confirmed) {
    SendInitDeviceDrivers();
  } else {
    LoadDeviceConfig();
  }
  ReleaseDeviceLock(kEditDevicesLock);
}

std::uint32_t ChooseDeviceType(std::uint32_t parent, std::uint32_t slot) {
  enum { kChosen = 1, kNone = 2 };
  Window window({15, 6, 35, 40}, "Devices");
  Lista& types = window.Add<Lista>({1, 1, 33, 31});
  window.Add<OkButton>({24, 33}, kChosen);
  window.Add<CancelButton>({13, 33}, kNone);
  for (const std::uint32_t type : AllowedTypes(parent, slot)) {
    const DriverType* row = FindDriverType(type);
    types.AddItem(GlyphLine(row->glyph, TranslateText(row->name)), static_cast<CommandCode>(type));
  }
  for (;;) {
    const CommandCode command = window.Run();
    if (command == kNone) return 0;
    if (command == kChosen) {
      return types.SelectedItem() ? static_cast<std::uint32_t>(types.SelectedCode()) : 0;
    }
  }
}

void SelectNamedConfiguration(int terminal, DriverInfo* record, const SMLnode& presets) {
  enum { kChosen = 1, kNone = 2 };
  const SMLnode* of_type = PresetsOfType(presets, record ? record->GetTypeCode() : 0);
  if (!of_type) return;
  Window window({14, 10, 45, 30}, "Select Configuration");
  Lista& names = window.Add<Lista>({1, 1, 32, 28});
  window.Add<OkButton>({34, 1}, kChosen);
  window.Add<CancelButton>({34, 8}, kNone);
  for (int i = 0; i < of_type->ChildCount(); ++i) {
    const SMLnode& preset = *of_type->Child(i);
    if (preset.IsNamed("cfg") && preset.FindChild("name")) {
      names.AddItem(PresetName(presets, preset), ItemCode(i));
    }
  }
  for (;;) {
    const CommandCode command = window.Run();
    if (command == kNone) return;
    if (command != kChosen) continue;
    if (!names.SelectedItem()) return;
    const SMLnode* preset = of_type->Child(ItemIndex(names.SelectedCode()));
    if (!preset) return;
    if (record) {
      ApplyPreset(*preset, *record);
    } else {
      ImportSetup(terminal, *preset);
    }
    return;
  }
}

void AskConfigurationName() {
  enum { kChosen = 1, kNone = 2 };
  Window window({14, 8, 35, 15}, "Configuration Name");
  TextBox& name = window.Add<TextBox>(CellSpan{1, 1, 33}, "Name", TextBoxOptions{.max_length = 30});
  window.Add<CancelButton>({12, 8}, kNone);
  window.Add<OkButton>({24, 8}, kChosen);
  for (;;) {
    const CommandCode command = window.Run();
    if (command == kNone) return;
    if (command != kChosen) continue;
    if (!ExportDeviceSetup(name.text())) {
      ShowErrorDialog(ErrorType::kFile,
                      TranslateText("Opening file: %s", std::string(kExportFile)));
    }
    return;
  }
}
