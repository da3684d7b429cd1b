#pragma once

// The site's behaviour switches: six-letter keys, each with a number and a text.

#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct ConfigKeyRow {
  // clang-format off
  TABLE_FIELDS(ConfigKeyRow,
    (int,         codigo, N(6).Key()),  // 0, or the terminal, area, cashier or employee.
    (std::string, tipo,   C(6).Key()),
    (std::string, dscr,   C(20)),
    (int,         valor,  N(11)))
  // clang-format on
};

extern Table<ConfigKeyRow> gtrlsc01;

inline constexpr int kWholeSite = 0;
inline constexpr int kThisTerminal = 0;

int GetConfigInt(std::string_view key, int fallback = 0);
std::string GetConfigText(std::string_view key, std::string_view fallback = {});
inline bool IsConfigOn(std::string_view key) { return GetConfigInt(key) != 0; }

int GetTerminalConfigInt(std::string_view key, int fallback = 0, int terminal = kThisTerminal);
std::string GetTerminalConfigText(std::string_view key, std::string_view fallback = {},
                                  int terminal = kThisTerminal);

// These tell a missing key from 0. `owner` is the row's `codigo`.
std::optional<int> FindConfigInt(std::string_view key, int owner = kWholeSite);
std::optional<std::string> FindConfigText(std::string_view key, int owner = kWholeSite);
// For the keys that keep their number in the text, such as an area's LOCLIM. A text that is not a
// number reads 0.
std::optional<double> FindConfigNumber(std::string_view key, int owner = kWholeSite);

// Each keeps the row's other value and saves at once, or with the open edit session or transaction.
// A failure has been queued for the operator.
bool SetConfigInt(std::string_view key, int value, int owner = kWholeSite);
bool SetConfigText(std::string_view key, std::string_view text, int owner = kWholeSite);
bool SetTerminalConfigInt(std::string_view key, int value, int terminal = kThisTerminal);
bool SetTerminalConfigText(std::string_view key, std::string_view text,
                           int terminal = kThisTerminal);
bool EraseConfigKey(std::string_view key, int owner = kWholeSite);
// Both values at once; a row that holds them already is no failure.
bool SetConfigTextAndInt(std::string_view key, std::string_view text, int value,
                         int owner = kWholeSite);
