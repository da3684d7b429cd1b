#pragma once

// The devices of every terminal of the site, as configured in files/data/gtrldrvs.win: the
// CONNECTIONS record first, then one record per device instance, in file order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/driver_info.h"

inline constexpr std::string_view kDeviceConfigFile = "files\\data\\gtrldrvs.win";

// The records are shared, so that a screen that edits one keeps it whole through a reload.
using ConfiguredList = std::vector<std::shared_ptr<DriverInfo>>;

// Never empty once loaded: its first record is the CONNECTIONS record.
ConfiguredList& ConfiguredDevices();
DriverInfo& ConnectionsRecord();

// Replaces the list by the file's content. A malformed section ends the reading: the sections
// before it stay, the loss is logged and one error names the file and the section. False then.
bool LoadDeviceConfig();
// Replaces the file. False, with the old file whole and error 63 queued, when it cannot be
// written.
[[nodiscard]] bool SaveDeviceConfig();
void FreeDeviceConfig();

// One line of the CONNECTIONS record: output slot `provider_slot` of the provider feeds input
// slot `consumer_slot` of the consumer. Slots count from 1.
struct DeviceConnection {
  int provider_slot = 0;
  std::uint32_t provider = 0;
  int consumer_slot = 0;
  std::uint32_t consumer = 0;

  bool operator==(const DeviceConnection&) const = default;
};

// Empty for a line that is not of the form "%02d%08X" = "%02d%08X".
std::optional<DeviceConnection> ParseConnection(const DeviceProperty& line);
std::vector<DeviceConnection> ConfiguredConnections();
void AddConnection(const DeviceConnection& connection);

// The record whose section name is the id as "%08X", or null.
DriverInfo* FindDeviceInfo(std::uint32_t instance_id);
// Leaves `out` as it is when the instance is unknown.
void GetDeviceInfoCopy(std::uint32_t instance_id, DriverInfo& out);
// The first free number 1 to 9999 in the code's category and kind; 0 when all are taken.
std::uint32_t NewDeviceInstanceId(std::uint32_t code);
// This terminal's first instance that matches the pattern's category and kind, or only its
// category when the pattern's kind is 0; 0 when none.
std::uint32_t FindLocalDeviceOfKind(std::uint32_t pattern);
// The consumer on output slot `slot` (from 1) of the provider, by the first line that names it.
std::optional<std::uint32_t> ConsumerOnSlot(std::uint32_t provider, int slot);

// A new instance's record: DEV_ID, NAME (the translated display name) and POSTO, then the type's
// defaults.
DriverInfo NewDeviceRecord(std::uint32_t instance_id, std::uint32_t type, int terminal);
