#include "devices/generic_customer_display.h"

#include <algorithm>

#include "core/encoding.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr int kDefaultColumns = 20;
constexpr int kDefaultLines = 2;

constexpr DeviceSetting kDisplaySettings[] = {
    {"COLUMNS", "Columns", SettingKind::kNumber, "20", 2},
    {"LINES", "Lines", SettingKind::kNumber, "2", 1},
    {"HOME", "Home sequence", SettingKind::kText, "0B", 60},
    {"INIT", "Inicialization", SettingKind::kText, "", 127},
    {"PAUSE_HOME", "Insert pause at beggining", SettingKind::kCheck, "0"},
    {"PAUSE_LINES", "Insert pause between lines", SettingKind::kCheck, "0"},
    {"CODEPAGE", "Codepage", SettingKind::kText, "ascii"},
};

const DriverRegistration kRegistration{
    0x01020001,
    MakeDriver<Device01020001>,
    {.settings_dialog = GenericCustomerDisplayDialog, .settings = kDisplaySettings}};

Bytes Sequence(const DriverInfo& settings, std::string_view key) {
  const std::string text = settings.GetText(key);
  if (text.empty()) return {};
  return HexTextToBytes(text, Device01020001::kMaxSequence).value_or(Bytes{});
}

}  // namespace

std::string NormaliseDisplaySequence(std::string_view text) {
  const std::optional<Bytes> bytes = ParseHexText(text);
  if (!bytes || bytes->size() > Device01020001::kMaxSequence) return {};
  return BytesToHexText(*bytes);
}

void Device01020001::Start() {
  const int wanted_columns = settings.GetInt("COLUMNS");
  columns = wanted_columns >= 1 && wanted_columns <= kMaxColumns ? wanted_columns : kDefaultColumns;
  const int wanted_lines = settings.GetInt("LINES");
  lines = wanted_lines == 1 || wanted_lines == 2 ? wanted_lines : kDefaultLines;
  DisplayDriver::Start();
  home_ = Sequence(settings, "HOME");
  new_line_ = Sequence(settings, "NEWLINE");
  const Bytes init = Sequence(settings, "INIT");
  if (const DeviceLink* link = input(); link && !init.empty()) link->Send(*this, init);
}

void Device01020001::Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) {
  const DeviceLink* link = input();
  if (!link) return;
  const auto text = [](std::string_view line) {
    return ByteSpan(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  };
  const bool pause_lines = settings.GetInt("PAUSE_LINES") != 0;
  if (!home_.empty()) link->Send(*this, home_);
  if (settings.GetInt("PAUSE_HOME") != 0) link->SendPause(*this, kPauseMs);
  if (selector >= kIdleSelector) selector -= kIdleSelector;
  if (selector == 0 || lines > 1) {
    link->Send(*this, text(line1));
    if (pause_lines) link->SendPause(*this, kPauseMs);
  }
  if (selector == 0 && lines == 1) return;
  if (!new_line_.empty()) {
    link->Send(*this, new_line_);
    if (pause_lines) link->SendPause(*this, kPauseMs);
  }
  link->Send(*this, text(line2));
}
