#include "devices/device_config.h"

#include <charconv>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr std::uint32_t kMaxInstanceNumber = 9999;

ConfiguredList configured;

void EnsureConnectionsRecord() {
  if (configured.empty()) {
    configured.push_back(std::make_shared<DriverInfo>(std::string(kConnectionsSection)));
  }
}

std::optional<std::pair<int, std::uint32_t>> ParseSlotAndId(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  int slot = 0;
  std::uint32_t id = 0;
  const char* begin = text.data();
  const auto slot_end = std::from_chars(begin, begin + 2, slot);
  const auto id_end = std::from_chars(begin + 2, begin + 10, id, 16);
  if (slot_end.ptr != begin + 2 || id_end.ptr != begin + 10) return std::nullopt;
  return std::pair{slot, id};
}

std::string SlotAndId(int slot, std::uint32_t id) { return Format("%02d%08X", slot, id); }

}  // namespace

ConfiguredList& ConfiguredDevices() {
  EnsureConnectionsRecord();
  return configured;
}

DriverInfo& ConnectionsRecord() { return *ConfiguredDevices().front(); }

void FreeDeviceConfig() { configured.clear(); }

bool LoadDeviceConfig() {
  FreeDeviceConfig();
  bool whole = true;
  File file(kDeviceConfigFile, FileMode::kRead, FileFlag::kReportFailure);
  if (file.is_open()) {
    std::string line = file.NextConfigLine();
    while (line != kEndOfFileLine) {
      auto record = std::make_shared<DriverInfo>();
      const std::string first_line = line;
      if (!record->ReadSection(file, line)) {
        // What follows is still in the file: saving now would lose it for good, so say so.
        LogMessage(LogClass::kDevice, 1,
                   "device configuration: malformed section %s, the rest is ignored", first_line);
        QueueErrorDialog(ErrorType::kDevices,
                         TranslateText("Invalid section %s in file %s", first_line,
                                       std::string(kDeviceConfigFile)));
        whole = false;
        break;
      }
      configured.push_back(std::move(record));
    }
  }
  EnsureConnectionsRecord();
  return whole;
}

bool SaveDeviceConfig() {
  std::string text;
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) record->WriteSection(text);
  if (ReplaceFile(kDeviceConfigFile, text)) return true;
  QueueErrorDialog(ErrorType::kFile,
                   TranslateText("Opening file: %s", std::string(kDeviceConfigFile)));
  return false;
}

std::optional<DeviceConnection> ParseConnection(const DeviceProperty& line) {
  const auto provider = ParseSlotAndId(line.name);
  const auto consumer = ParseSlotAndId(line.text);
  if (!provider || !consumer) return std::nullopt;
  return DeviceConnection{provider->first, provider->second, consumer->first, consumer->second};
}

std::vector<DeviceConnection> ConfiguredConnections() {
  std::vector<DeviceConnection> connections;
  if (ConnectionsRecord().section() != kConnectionsSection) return connections;
  for (const DeviceProperty& line : ConnectionsRecord().properties()) {
    if (const auto connection = ParseConnection(line)) connections.push_back(*connection);
  }
  return connections;
}

void AddConnection(const DeviceConnection& connection) {
  if (ConnectionsRecord().section() != kConnectionsSection) {
    configured.insert(configured.begin(),
                      std::make_shared<DriverInfo>(std::string(kConnectionsSection)));
  }
  ConnectionsRecord().Append({SlotAndId(connection.provider_slot, connection.provider),
                              SlotAndId(connection.consumer_slot, connection.consumer)});
}

DriverInfo* FindDeviceInfo(std::uint32_t instance_id) {
  const std::string section = InstanceSectionName(instance_id);
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == section) return record.get();
  }
  return nullptr;
}

void GetDeviceInfoCopy(std::uint32_t instance_id, DriverInfo& out) {
  if (const DriverInfo* info = FindDeviceInfo(instance_id)) out = *info;
}

std::uint32_t NewDeviceInstanceId(std::uint32_t code) {
  for (std::uint32_t number = 1; number <= kMaxInstanceNumber; ++number) {
    const std::uint32_t id = MakeInstanceId(code, number);
    bool used = false;
    for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
      if (record->section() != kConnectionsSection && record->GetInstanceId() == id) used = true;
    }
    if (!used) return id;
  }
  return 0;
}

std::uint32_t FindLocalDeviceOfKind(std::uint32_t pattern) {
  const std::uint32_t mask = (pattern & 0x00ff0000u) != 0 ? 0xffff0000u : 0xff000000u;
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection) continue;
    const std::uint32_t id = record->GetInstanceId();
    if (record->GetInt(kDeviceTerminalKey) == POSTO && (id & mask) == (pattern & mask)) return id;
  }
  return 0;
}

std::optional<std::uint32_t> ConsumerOnSlot(std::uint32_t provider, int slot) {
  for (const DeviceConnection& connection : ConfiguredConnections()) {
    if (connection.provider == provider && connection.provider_slot == slot) {
      return connection.consumer;
    }
  }
  return std::nullopt;
}

DriverInfo NewDeviceRecord(std::uint32_t instance_id, std::uint32_t type, int terminal) {
  DriverInfo record(InstanceSectionName(instance_id));
  record.SetText(kDeviceTypeKey, Format("0x%08X", type));
  record.SetText(kDeviceNameKey, DriverTypeName(type));
  record.SetInt(kDeviceTerminalKey, terminal);
  if (const DriverType* row = FindDriverType(type)) {
    if (row->functions.defaults)
      row->functions.defaults(record);
    else
      ApplyDefaultSettings(row->functions.settings, record);
  }
  return record;
}
