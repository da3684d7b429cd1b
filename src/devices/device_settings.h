#pragma once

// A driver's settings as a table of keys, from which the framework adds a new instance's defaults
// and builds its settings form:
//
//   constexpr DeviceSetting kDrawerSettings[] = {
//       {"TERMINAL", "Notify terminal", SettingKind::kTerminal, "0"},
//       {"INVERT", "Reverse state", SettingKind::kCheck, "0", 0, {}, "TERMINAL"},
//   };

#include <optional>
#include <span>
#include <string_view>

class DriverInfo;

enum class SettingKind {
  kText,
  kNumber,
  kCheck,     // 0 or 1.
  kNotCheck,  // 0 or 1, shown checked while it is 0: a check box that says what 0 does.
  kChoice,    // One of `choices`, by value.
  kTerminal,  // A terminal of the site's terminal table, or none (0).
};

struct SettingChoice {
  int value = 0;
  std::string_view text;  // Translated when shown.
};

struct DeviceSetting {
  std::string_view key;
  std::string_view label;  // Translated when shown.
  SettingKind kind = SettingKind::kText;
  std::optional<std::string_view> default_text;  // A new instance has no key without one.
  int length = 30;                               // Characters of a text, digits of a number.
  std::span<const SettingChoice> choices = {};
  std::string_view enabled_by = {};  // The field shows only while this key is not 0.
  std::string_view no_terminal = "(none)\aterminal";  // A terminal list's item for 0.
};

// Adds the default of every key that has one and that the record lacks.
void ApplyDefaultSettings(std::span<const DeviceSetting> settings, DriverInfo& info);
