#pragma once

// The settings dialogs of the device types: a form built from a driver's table of keys, and the
// name dialog of the types that have nothing else to set.

#include <cstdint>
#include <span>
#include <string_view>

#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "screen/geometry.h"
#include "screen/grob.h"

class TextBox;

// A stored number n as the code of its item in a settings list, and back.
constexpr CommandCode ChoiceCode(int value) { return 16 * value + 15; }
constexpr int ChoiceValue(CommandCode code) { return static_cast<int>((code - 15) / 16); }

// A window titled `title` with "Name" and a field per key. OK stores them all; true then.
bool RunDeviceSettingsForm(std::string_view title, std::span<const DeviceSetting> settings,
                           DriverInfo& info, CellPoint corner = {18, 12});
// The "Name" field that a device's settings window opens with, holding the stored name.
TextBox& AddDeviceNameField(Window& window, CellSpan place, const DriverInfo& info);
// The name alone.
bool EditDeviceName(DriverInfo& info, std::string_view title);
// The type's own dialog, or its form, or the name dialog titled with the type's display name.
void ConfigureDeviceSettings(std::uint32_t type, DriverInfo& info);
