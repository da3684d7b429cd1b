/*
 * Keeps a device's settings as an ordered list and converts it to and from the text of a
 * configuration section. Lookups scan for the first name that matches without regard to case,
 * while changes keep a setting's text and integer in step. Section names double as hexadecimal
 * instance ids.
 */
#include "devices/driver_info.h"

#include <charconv>

#include "core/file.h"
#include "core/format.h"
#include "core/text.h"

namespace {

constexpr std::size_t kMaxConfigLine = 512;
constexpr std::size_t kMaxWrittenLine = 255;

std::uint32_t ParseHex(std::string_view text) {
  // std::from_chars takes no "0x", so the prefix goes first.
  TakePrefix(text, "0x") || TakePrefix(text, "0X");
  std::uint32_t value = 0;
  // Reading stops at the first character that is no hex digit, so "12G" gives 0x12. Text without
  // digits, or too large for 32 bits, leaves 0.
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

}  // namespace

std::int32_t DeviceTextValue(std::string_view text) { return ParseIntAnyBase(text); }

std::string InstanceSectionName(std::uint32_t instance_id) { return Format("%08X", instance_id); }

const DeviceProperty* DriverInfo::Find(std::string_view key) const {
  for (const DeviceProperty& property : properties_) {
    if (EqualsIgnoringCase(property.name, key)) return &property;
  }
  return nullptr;
}

DeviceProperty* DriverInfo::Find(std::string_view key) {
  return const_cast<DeviceProperty*>(std::as_const(*this).Find(key));
}

bool DriverInfo::Has(std::string_view key) const { return Find(key) != nullptr; }

std::int32_t DriverInfo::GetInt(std::string_view key) const {
  const DeviceProperty* property = Find(key);
  return property ? property->value : 0;
}

std::string DriverInfo::GetText(std::string_view key) const {
  const DeviceProperty* property = Find(key);
  return property ? property->text : std::string();
}

std::uint32_t DriverInfo::GetHex(std::string_view key) const {
  const DeviceProperty* property = Find(key);
  return property ? ParseHex(property->text) : 0;
}

// A section that is no device gives a small number: "CONNECTIONS" reads as 0xC, which IsInstanceId
// refuses.
std::uint32_t DriverInfo::GetInstanceId() const { return ParseHex(section_); }

void DriverInfo::SetInt(std::string_view key, std::int32_t value) {
  DeviceProperty* property = Find(key);
  if (!property)
    property = &properties_.emplace_back(DeviceProperty{StrLeft(key, kMaxPropertyName)});
  property->value = value;
  property->text = std::to_string(value);
}

void DriverInfo::SetText(std::string_view key, std::string_view text) {
  DeviceProperty* property = Find(key);
  if (!property)
    property = &properties_.emplace_back(DeviceProperty{StrLeft(key, kMaxPropertyName)});
  property->text = StrLeft(text, kMaxPropertyText);
  // Taken from the shortened text, so that both members agree; "0x10" gives 16.
  property->value = DeviceTextValue(property->text);
}

void DriverInfo::Append(DeviceProperty property) {
  property.name = StrLeft(property.name, kMaxPropertyName);
  property.text = StrLeft(property.text, kMaxPropertyText);
  properties_.push_back(std::move(property));
}

void DriverInfo::Remove(std::string_view key) {
  // Removes every record of the name, where the lookups and setters see only the first.
  std::erase_if(properties_,
                [&](const DeviceProperty& p) { return EqualsIgnoringCase(p.name, key); });
}

void DriverInfo::set_section(std::string_view name) { section_ = StrLeft(name, kMaxSectionName); }

bool DriverInfo::ReadSection(File& file, std::string& line) {
  // A bad header returns before anything is changed, so the old section and properties remain.
  if (line.size() < 2 || !line.starts_with('[') || !line.ends_with(']')) return false;
  set_section(std::string_view(line).substr(1, line.size() - 2));
  properties_.clear();
  for (;;) {
    line = file.NextConfigLine().substr(0, kMaxConfigLine);
    // The next header ends the section and stays in `line`, ready for the next call. It is tested
    // before "=", so a header that contains one is not taken for a setting.
    if (line.starts_with('[')) return true;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    // Blanks around "=" belong to the key and the value, as stored files have them.
    const std::string text = StrLeft(std::string_view(line).substr(equals + 1), kMaxPropertyText);
    // Only the first "=" splits, so "A=B=C" gives the name "A" and the text "B=C". Repeated names
    // are all kept, in file order.
    properties_.push_back(
        {StrLeft(line, std::min(equals, kMaxPropertyName)), text, DeviceTextValue(text)});
  }
}

void DriverInfo::WriteSection(std::string& text) const {
  const auto line = [&](std::string_view content) {
    // A record within the property limits has at most 31 + 1 + 63 = 95 characters and is not cut
    // here.
    text.append(content.substr(0, kMaxWrittenLine));
    text.append("\r\n");
  };
  line("[" + section_ + "]");
  for (const DeviceProperty& property : properties_) line(property.name + "=" + property.text);
  line("");
}
