#include "devices/device_settings_dialog.h"

#include <memory>
#include <variant>
#include <vector>

#include "core/format.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command { kOk = 1, kCancel = 2, kField = 100 };

constexpr int kFormWidth = 34;
constexpr int kFieldWidth = 32;
constexpr int kTextRows = 6;
constexpr int kCheckRows = 4;
constexpr int kListRows = 6;
constexpr int kButtonRows = 6;
// List codes of a choice: 16 x value + 15, so that no value collides with a command.
constexpr int ChoiceValue(CommandCode code) { return (code - 15) / 16; }

int RowsOf(SettingKind kind) {
  switch (kind) {
    case SettingKind::kCheck:
    case SettingKind::kNotCheck: return kCheckRows;
    case SettingKind::kChoice:
    case SettingKind::kTerminal: return kListRows;
    case SettingKind::kText:
    case SettingKind::kNumber: return kTextRows;
  }
  return kTextRows;
}

struct Field {
  const DeviceSetting* setting = nullptr;
  std::variant<TextBox*, CheckBox*, Lista*> widget;

  Grob& grob() const {
    return std::visit([](auto* widget) -> Grob& { return *widget; }, widget);
  }
  int Value() const {
    if (auto* const* box = std::get_if<CheckBox*>(&widget)) {
      return (*box)->checked() == (setting->kind == SettingKind::kCheck) ? 1 : 0;
    }
    if (auto* const* list = std::get_if<Lista*>(&widget))
      return ChoiceValue((*list)->SelectedCode());
    return DeviceTextValue(std::get<TextBox*>(widget)->text());
  }
  void Store(DriverInfo& info) const {
    if (auto* const* box = std::get_if<TextBox*>(&widget)) {
      info.SetText(setting->key, (*box)->text());
    } else {
      info.SetInt(setting->key, Value());
    }
  }
};

void FillTerminals(Lista& list, std::string_view none) {
  for (const TerminalRow& terminal : gtrltpos.Rows()) {
    list.AddItem(terminal.mpos_nome, ChoiceCode(terminal.mpos_codg));
  }
  list.AddItem(TranslateText(none), ChoiceCode(0));
}

Field AddField(Window& window, const DeviceSetting& setting, int row, const DriverInfo& info,
               CommandCode code) {
  const CellSpan span{1, row, kFieldWidth};
  const std::string label = TranslateText(setting.label);
  switch (setting.kind) {
    case SettingKind::kCheck:
    case SettingKind::kNotCheck: {
      auto& box = window.Add<CheckBox>(span, label, code);
      box.SetChecked((info.GetInt(setting.key) != 0) == (setting.kind == SettingKind::kCheck));
      return {&setting, &box};
    }
    case SettingKind::kChoice:
    case SettingKind::kTerminal: {
      auto& list = window.Add<Lista>(CellRect{1, row, kFieldWidth, kListRows}, label, code);
      if (setting.kind == SettingKind::kTerminal) FillTerminals(list, setting.no_terminal);
      for (const SettingChoice& choice : setting.choices) {
        list.AddItem(TranslateText(choice.text), ChoiceCode(choice.value));
      }
      list.SelectCode(ChoiceCode(info.GetInt(setting.key)));
      return {&setting, &list};
    }
    case SettingKind::kText:
    case SettingKind::kNumber: break;
  }
  auto& box = window.Add<TextBox>(
      span, label,
      TextBoxOptions{.format = setting.kind == SettingKind::kNumber ? FieldFormat::kInteger
                                                                    : FieldFormat::kText,
                     .code = code,
                     .max_length = setting.length,
                     .text = info.GetText(setting.key)});
  return {&setting, &box};
}

void EnableDependents(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    if (field.setting->enabled_by.empty()) continue;
    for (const Field& other : fields) {
      if (other.setting->key == field.setting->enabled_by)
        field.grob().SetEnabled(other.Value() != 0);
    }
  }
}

}  // namespace

bool RunDeviceSettingsForm(std::string_view title, std::span<const DeviceSetting> settings,
                           DriverInfo& info, CellPoint corner) {
  int height = 1 + kTextRows;
  for (const DeviceSetting& setting : settings) height += RowsOf(setting.kind);
  Window window({corner.x, corner.y, kFormWidth, height + kButtonRows + 1}, title);
  TextBox& name = AddDeviceNameField(window, {1, 1, kFieldWidth}, info);
  std::vector<Field> fields;
  int row = 1 + kTextRows;
  for (const DeviceSetting& setting : settings) {
    fields.push_back(
        AddField(window, setting, row, info, kField + static_cast<int>(fields.size())));
    row += RowsOf(setting.kind);
  }
  StandardButtons buttons(window, {kFormWidth - 22, row}, kOk, kCancel, kNoCommand,
                          ButtonLayout::kRow);
  for (;;) {
    EnableDependents(fields);
    const CommandCode command = window.Run();
    if (command == kCancel) return false;
    if (command != kOk) continue;
    info.SetText(kDeviceNameKey, name.text());
    for (const Field& field : fields) field.Store(info);
    return true;
  }
}

TextBox& AddDeviceNameField(Window& window, CellSpan place, const DriverInfo& info) {
  return window.Add<TextBox>(
      place, TranslateText("Name"),
      TextBoxOptions{.max_length = kDeviceNameLength, .text = info.GetText(kDeviceNameKey)});
}

bool EditDeviceName(DriverInfo& info, std::string_view title) {
  return RunDeviceSettingsForm(title, {}, info, {15, 10});
}

void ConfigureDeviceSettings(std::uint32_t type, DriverInfo& info) {
  const DriverType* row = FindDriverType(type);
  if (row && row->functions.settings_dialog) {
    row->functions.settings_dialog(info);
  } else if (row && !row->functions.settings.empty()) {
    RunDeviceSettingsForm(TranslateText(row->name), row->functions.settings, info);
  } else {
    EditDeviceName(info, DriverTypeName(type));
  }
}
