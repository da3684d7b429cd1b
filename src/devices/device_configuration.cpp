#include "devices/device_configuration.h"

#include <algorithm>
#include <charconv>

#include "core/code_page.h"
#include "core/dictionary.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/attachment_table.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "screen/message_dialog.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr std::uint32_t kTerminalGlyph = GlyphNumberOf(Icon::kTerminal);
constexpr std::uint32_t kInvalidGlyph = GlyphNumberOf(Icon::kUnknownDevice);
// An unknown type may have had any number of slots.
constexpr std::uint32_t kUnknownTypeOutputs = 30;
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxImportedText = 127;
constexpr std::string_view kTerminalPresets = "dev00000000";
// Port settings that two devices of one terminal cannot share.
constexpr std::string_view kPortKeys[] = {"IRQ", "PORT", "OUTPUTFILE"};
// Secrets that never leave in an export.
constexpr std::string_view kSecretKeys[] = {"OPERATORPW", "UIDCODE"};

bool IsInstanceRecord(const DriverInfo& record) { return record.section() != kConnectionsSection; }

std::optional<std::uint32_t> ParseTypeElement(std::string_view text) {
  if (!StartsWithIgnoringCase(text, "dev") || text.size() != 11) return std::nullopt;
  std::uint32_t code = 0;
  const char* begin = text.data() + 3;
  const auto [end, error] = std::from_chars(begin, begin + 8, code, 16);
  if (error != std::errc() || end != begin + 8) return std::nullopt;
  return code;
}

// The device on an output slot: the first line of the slot whose consumer is configured, so that
// a line left behind by a device that is gone does not hide the one that took its place.
const DriverInfo* ConfiguredConsumerOnSlot(std::uint32_t provider, int slot) {
  for (const DeviceConnection& connection : ConfiguredConnections()) {
    if (connection.provider != provider || connection.provider_slot != slot) continue;
    if (const DriverInfo* consumer = FindDeviceInfo(connection.consumer)) return consumer;
  }
  return nullptr;
}

void ReplaceConnectionIds(std::uint32_t from, std::uint32_t to) {
  DriverInfo& connections = ConnectionsRecord();
  std::vector<DeviceProperty> lines = connections.properties();
  connections.Clear();
  for (DeviceProperty& line : lines) {
    if (auto connection = ParseConnection(line)) {
      if (connection->provider == from) connection->provider = to;
      if (connection->consumer == from) connection->consumer = to;
      line.name = Format("%02d%08X", connection->provider_slot, connection->provider);
      line.text = Format("%02d%08X", connection->consumer_slot, connection->consumer);
    }
    connections.Append(std::move(line));
  }
}

// Digits after the common beginning sort by their number; other names by the whole name, from
// the end of the alphabet, as exported presets have always listed them.
bool ExportsBefore(const DeviceProperty& a, const DeviceProperty& b) {
  const std::string x = ToUpper(a.name);
  const std::string y = ToUpper(b.name);
  const auto [x_rest, y_rest] = std::ranges::mismatch(x, y);
  const std::string_view x_tail(x_rest, x.end());
  const std::string_view y_tail(y_rest, y.end());
  if (StrIsAllDigits(x_tail) && StrIsAllDigits(y_tail)) {
    return ParseInt64(std::string(x_tail)) < ParseInt64(std::string(y_tail));
  }
  return x > y;
}

void ExportDeviceNode(const DeviceDriver& driver, SMLnode& node, int depth) {
  node.AddText("device", Format("dev%08x", driver.dev_id));
  node.AddText("classname", "");
  SMLnode& params = node.AddElement("params");
  std::vector<DeviceProperty> properties = driver.settings.properties();
  std::erase_if(properties, [](const DeviceProperty& property) {
    return EqualsIgnoringCase(property.name, kDeviceTypeKey) ||
           EqualsIgnoringCase(property.name, kDeviceTerminalKey) ||
           std::ranges::any_of(kSecretKeys, [&](std::string_view secret) {
             return EqualsIgnoringCase(property.name, secret);
           });
  });
  std::ranges::stable_sort(properties, ExportsBefore);
  for (const DeviceProperty& property : properties) {
    params.AddText(ToUpper(property.name), OwnTextToUtf8(property.text));
  }
  if (depth > kMaxDepth) return;
  SMLnode* ports = nullptr;
  for (std::size_t slot = 0; slot < driver.outputs().size(); ++slot) {
    const std::optional<DeviceLink>& link = driver.outputs()[slot];
    const std::shared_ptr<DeviceDriver> below = link ? link->Peer() : nullptr;
    if (!below) continue;
    if (!ports) ports = &node.AddElement("ports");
    SMLnode& port = ports->AddElement("port");
    port.AddInt("id", static_cast<int>(slot));
    ExportDeviceNode(*below, port, depth + 1);
  }
}

}  // namespace

std::vector<DeviceTreeLine> DeviceTreeLines(int terminal) {
  std::vector<DeviceTreeLine> lines;
  const std::optional<TerminalRow> row = gtrltpos.FindByKey(terminal);
  if (!row) return lines;
  lines.push_back({.text = GlyphLine(kTerminalGlyph, row->mpos_nome),
                   .code = 0,
                   .value = static_cast<std::uint32_t>(terminal)});
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredList(ConfiguredDevices())) {
    if (!IsInstanceRecord(*record) || record->GetInt(kDeviceTerminalKey) != terminal) continue;
    if (IsTopLevelType(record->GetTypeCode())) AddDeviceTreeLines(1, lines, *record);
  }
  return lines;
}

void AddDeviceTreeLines(int depth, std::vector<DeviceTreeLine>& lines, const DriverInfo& record) {
  const std::uint32_t id = record.GetInstanceId();
  const DriverType* type = FindDriverType(record.GetTypeCode());
  const std::string tabs(depth, '\t');
  lines.push_back({.text = tabs + (type ? GlyphLine(type->glyph, record.GetText(kDeviceNameKey))
                                        : GlyphLine(kInvalidGlyph, TranslateText("Invalid"))),
                   .code = id});
  if (depth > kMaxDepth) return;
  const std::uint32_t outputs = type ? type->outputs : kUnknownTypeOutputs;
  for (std::uint32_t slot = 1; slot <= outputs; ++slot) {
    if (const DriverInfo* below = ConfiguredConsumerOnSlot(id, static_cast<int>(slot))) {
      AddDeviceTreeLines(depth + 1, lines, *below);
    } else if (type) {
      lines.push_back({.text = tabs + "\t" + TranslateText("[empty]"), .code = slot, .value = id});
    }
  }
}

std::optional<DeviceSlot> SlotOfLine(const DeviceTreeLine& line) {
  if (IsInstanceId(line.code)) return std::nullopt;
  if (IsInstanceId(line.value)) {
    const DriverInfo* record = FindDeviceInfo(line.value);
    if (!record || line.code < 1) return std::nullopt;
    return DeviceSlot{record->GetTypeCode(), line.code - 1, line.value};
  }
  return DeviceSlot{kTopLevelParent, 0, 0};
}

std::uint32_t AddDeviceInstance(int terminal, const DeviceSlot& slot, std::uint32_t type) {
  const std::uint32_t id = NewDeviceInstanceId(type);
  if (id == 0) return 0;
  if (slot.parent != 0) {
    AddConnection({static_cast<int>(slot.slot) + 1, slot.parent, 1, id});
  }
  ConfiguredDevices().push_back(std::make_shared<DriverInfo>(NewDeviceRecord(id, type, terminal)));
  return id;
}

bool HasNoConsumers(std::uint32_t instance_id) {
  return std::ranges::none_of(ConfiguredConnections(), [&](const DeviceConnection& connection) {
    return connection.provider == instance_id;
  });
}

void RemoveDeviceInstance(std::uint32_t instance_id) {
  ConfiguredList& records = ConfiguredDevices();
  const std::string section = InstanceSectionName(instance_id);
  std::erase_if(records, [&](const std::shared_ptr<DriverInfo>& record) {
    return record->section() == section;
  });
  DriverInfo& connections = ConnectionsRecord();
  std::vector<DeviceProperty> lines = connections.properties();
  const auto first = std::ranges::find_if(lines, [&](const DeviceProperty& line) {
    const auto connection = ParseConnection(line);
    return connection && connection->consumer == instance_id;
  });
  if (first == lines.end()) return;
  lines.erase(first);
  connections.Clear();
  for (DeviceProperty& line : lines) connections.Append(std::move(line));
}

std::uint32_t RenumberDeviceInstance(std::uint32_t instance_id, std::uint32_t number) {
  if (number >= MaxInstanceNumber(instance_id)) return 0;
  const std::uint32_t renumbered = MakeInstanceId(instance_id, number);
  // Its own number changes nothing, and is no clash with another device.
  if (renumbered == instance_id) return 0;
  if (const DriverInfo* holder = FindDeviceInfo(renumbered)) {
    ShowErrorDialog(ErrorType::kDatabase, TranslateText("Code already used by device: %s",
                                                        holder->GetText(kDeviceNameKey)));
    return 0;
  }
  DriverInfo* record = FindDeviceInfo(instance_id);
  if (!record) return 0;
  record->set_section(InstanceSectionName(renumbered));
  ReplaceConnectionIds(instance_id, renumbered);
  return renumbered;
}

bool CheckDeviceConflicts() {
  const ConfiguredList& records = ConfiguredDevices();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const DriverInfo& first = *records[i];
    if (!IsInstanceRecord(first) || DeviceKindBits(first.GetInstanceId()) == kSocketPortKind) {
      continue;
    }
    for (std::size_t j = i + 1; j < records.size(); ++j) {
      const DriverInfo& other = *records[j];
      if (other.GetInt(kDeviceTerminalKey) != first.GetInt(kDeviceTerminalKey)) continue;
      for (std::string_view key : kPortKeys) {
        const std::string text = first.GetText(key);
        if (text.empty() || !EqualsIgnoringCase(text, other.GetText(key))) continue;
        ShowErrorDialog(
            ErrorType::kHardware,
            TranslateText("There is a conflict between device %s e %s.",
                          first.GetText(kDeviceNameKey), other.GetText(kDeviceNameKey)));
        return true;
      }
    }
  }
  return false;
}

SMLnode LoadPresets() {
  SMLnode presets;
  if (!presets.LoadFile(kPresetFile, SmlErrors::kReport)) presets.Clear();
  return presets;
}

const SMLnode* PresetsOfType(const SMLnode& presets, std::uint32_t type) {
  return presets.FindChild(type == 0 ? std::string(kTerminalPresets) : Format("dev%08x", type));
}

std::string PresetName(const SMLnode& presets, const SMLnode& preset) {
  const std::string name = preset.GetText("name");
  if (const SMLnode* dictionary = presets.FindChild("dictionary")) {
    RS_dictionary own;
    own.LoadFromNode(*dictionary);
    own.SelectLanguage(GetConfigText("MAINLG"));
    if (auto translated = own.Find(name, own.language())) return *translated;
  }
  return TranslateText(name);
}

void ApplyPreset(const SMLnode& preset, DriverInfo& info) {
  if (const SMLnode* params = preset.FindChild("params")) {
    for (const SMLnode& leaf : *params) info.SetText(ToUpper(leaf.name()), leaf.Text());
  }
}

void ImportSetup(int terminal, const SMLnode& preset) {
  if (const SMLnode* setup = preset.FindChild("setup")) {
    for (const SMLnode& node : *setup) ImportDeviceNode(terminal, -1, 0, node);
  }
}

void ImportDeviceNode(int terminal, int slot, std::uint32_t parent, const SMLnode& node) {
  const std::optional<std::uint32_t> type = ParseTypeElement(node.GetText("device"));
  if (!type || !FindDriverType(*type)) return;
  const std::uint32_t id = NewDeviceInstanceId(*type);
  if (id == 0) return;
  if (parent != 0) AddConnection({slot + 1, parent, 1, id});
  auto record = std::make_shared<DriverInfo>(NewDeviceRecord(id, *type, terminal));
  if (const SMLnode* params = node.FindChild("params")) {
    for (const SMLnode& leaf : *params) {
      record->SetText(ToUpper(leaf.name()), Utf8ToOwnText(leaf.Text()).substr(0, kMaxImportedText));
    }
  }
  ConfiguredDevices().push_back(record);
  if (const SMLnode* ports = node.FindChild("ports")) {
    for (const SMLnode& port : *ports) {
      const SMLnode* port_id = port.FindChild("id");
      if (port_id && port_id->Int(-1) >= 0) ImportDeviceNode(terminal, port_id->Int(), id, port);
    }
  }
}

SMLnode DeviceSetupExport(std::string_view name) {
  SMLnode root("cfg");
  root.AddText("name", name);
  SMLnode& setup = root.AddElement("setup");
  for (const std::shared_ptr<DeviceDriver>& driver : RunningDrivers()) {
    if (!IsTopLevelType(driver->dev_id)) continue;
    ExportDeviceNode(*driver, setup.AddElement("add"), 0);
  }
  return root;
}

bool ExportDeviceSetup(std::string_view name) {
  std::vector<std::string> lines = SplitLines(DeviceSetupExport(name).Serialize(SmlForm::kXml));
  for (std::string& line : lines) {
    const std::size_t blanks = line.find_first_not_of(' ');
    if (blanks == std::string::npos) continue;
    line = std::string(blanks / 2 + 2, '\t') + line.substr(blanks);
  }
  return ReplaceFile(kExportFile, JoinLines(lines, "\n"));
}
