#pragma once

// The settings of one configured device: an ordered list of named properties and the name of its
// section in the device configuration, which for a device is its instance id in hexadecimal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

class File;

// One setting. The integer always follows the text it was read from.
struct DeviceProperty {
  std::string name;  // At most kMaxPropertyName characters; compared without regard to case.
  std::string text;  // At most kMaxPropertyText characters.
  std::int32_t value = 0;

  bool operator==(const DeviceProperty&) const = default;
};

inline constexpr std::size_t kMaxPropertyName = 31;
inline constexpr std::size_t kMaxPropertyText = 63;
inline constexpr std::size_t kMaxSectionName = 31;

inline constexpr std::string_view kConnectionsSection = "CONNECTIONS";

// Keys that every configured device has.
inline constexpr std::string_view kDeviceTypeKey = "DEV_ID";
inline constexpr std::string_view kDeviceNameKey = "NAME";
inline constexpr int kDeviceNameLength = 30;  // The longest name a settings window takes.
inline constexpr std::string_view kDeviceTerminalKey = "POSTO";

// The integer of a setting's text: "0x" hexadecimal, a leading 0 octal, else decimal, up to the
// first character that does not fit.
std::int32_t DeviceTextValue(std::string_view text);

class DriverInfo {
 public:
  DriverInfo() = default;
  explicit DriverInfo(std::string section) : section_(std::move(section)) {}

  // The first record of the name wins; a missing one reads as 0 or "".
  bool Has(std::string_view key) const;
  std::int32_t GetInt(std::string_view key) const;
  std::string GetText(std::string_view key) const;
  // The text read as hexadecimal, with or without "0x".
  std::uint32_t GetHex(std::string_view key) const;
  // The section name read as hexadecimal.
  std::uint32_t GetInstanceId() const;
  // The type code of DEV_ID.
  std::uint32_t GetTypeCode() const { return GetHex(kDeviceTypeKey); }

  // Each adds the record when it is missing.
  void SetInt(std::string_view key, std::int32_t value);
  void SetText(std::string_view key, std::string_view text);
  // Adds a record even when one of the name exists, as a file read does.
  void Append(DeviceProperty property);
  void Remove(std::string_view key);
  void Clear() { properties_.clear(); }

  const std::string& section() const { return section_; }
  void set_section(std::string_view name);
  const std::vector<DeviceProperty>& properties() const { return properties_; }

  // Reads the section whose first line is `line`, already read from the file, and leaves in it the
  // first line after the section. False for a malformed section; what was read so far stays.
  [[nodiscard]] bool ReadSection(File& file, std::string& line);
  // Appends the section's lines, each ended by CR LF, and an empty line.
  void WriteSection(std::string& text) const;

  // Sends the record to every terminal, this one included, as DEVICE_SET_INFO.
  void SendToServer() const;
  // Replaces the section name and the properties by those of a DEVICE_SET_INFO body. A trailing
  // partial record is ignored.
  void LoadFromMessage(ByteSpan body);

  bool operator==(const DriverInfo&) const = default;

 private:
  DeviceProperty* Find(std::string_view key);
  const DeviceProperty* Find(std::string_view key) const;

  std::vector<DeviceProperty> properties_;
  std::string section_;
};

// The section name of an instance: "%08X".
std::string InstanceSectionName(std::uint32_t instance_id);
