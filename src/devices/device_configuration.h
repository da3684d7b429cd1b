#pragma once

// The rules of the device configuration screen: the device tree of a terminal as list lines,
// adding, removing and renumbering instances, the port conflicts that refuse OK, and the presets of
// config/device.cfg with the export of this terminal's devices as one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sml.h"
#include "devices/driver_info.h"

inline constexpr std::string_view kPresetFile = "config\\device.cfg";
inline constexpr std::string_view kExportFile = "dump.xml";
inline constexpr std::string_view kEditDevicesLock = "EditDevices";

// A line of a terminal's device tree: the terminal (code 0, value the terminal), a device (code
// its instance id) or an empty slot (code the slot from 1, value the device's id). Leading tabs
// indent the text by its depth.
struct DeviceTreeLine {
  std::string text;
  std::uint32_t code = 0;
  std::uint32_t value = 0;
};
// The terminal's line, then each of its trees; none for a terminal that is not configured.
std::vector<DeviceTreeLine> DeviceTreeLines(int terminal);
void AddDeviceTreeLines(int depth, std::vector<DeviceTreeLine>& lines, const DriverInfo& record);

// Where a device added on this line would go: the parent's type (or kTopLevelParent) and the
// output slot from 0; empty for a device line.
struct DeviceSlot {
  std::uint32_t parent_type = 0;
  std::uint32_t slot = 0;
  std::uint32_t parent = 0;  // The parent's instance id; 0 at the top.
};
std::optional<DeviceSlot> SlotOfLine(const DeviceTreeLine& line);

// Appends a new instance of the type on the slot, connected there. Its id, or 0 when its kind has
// no free number.
std::uint32_t AddDeviceInstance(int terminal, const DeviceSlot& slot, std::uint32_t type);
bool HasNoConsumers(std::uint32_t instance_id);
void RemoveDeviceInstance(std::uint32_t instance_id);
// The new id, or 0 when refused: a number too high, or in use (which error 150 says).
std::uint32_t RenumberDeviceInstance(std::uint32_t instance_id, std::uint32_t number);
// Shows error 191 for the first two devices of one terminal that share a port; true then.
bool CheckDeviceConflicts();

// The preset document, empty when there is none.
SMLnode LoadPresets();
// The child of `dev%08X` for the type, or of "dev00000000" for whole terminals.
const SMLnode* PresetsOfType(const SMLnode& presets, std::uint32_t type);
// A preset's shown name: by the document's own dictionary when it has the text.
std::string PresetName(const SMLnode& presets, const SMLnode& preset);
// Sets every leaf of the preset's params, as it stands.
void ApplyPreset(const SMLnode& preset, DriverInfo& info);
// Adds every device of a terminal preset's setup, with new numbers.
void ImportSetup(int terminal, const SMLnode& preset);
void ImportDeviceNode(int terminal, int slot, std::uint32_t parent, const SMLnode& node);

// This terminal's running devices as a terminal preset named `name`.
SMLnode DeviceSetupExport(std::string_view name);
// Writes that to dump.xml. False when it could not be written.
[[nodiscard]] bool ExportDeviceSetup(std::string_view name);
