/*
 * Reads and writes the configuration rows, each found by its owner and key together. The Get
 * functions are the Find functions with a fallback for a missing row, and the terminal variants
 * only translate the terminal into an owner first. A setter reads the present row, changes its own
 * value and stores the whole row again.
 */
#include "tabledb/config_keys.h"

#include <algorithm>

#include "core/text.h"

namespace {

// The keys whose text is a password: the master, block-terminal and maintenance passwords, and
// the audit file's download password.
constexpr std::string_view kPasswordKeys[] = {"PASSBD", "PASSBP", "PASSBM", "ZIPPWD"};

// The key is trimmed before the comparison, since padding would hide a match and leave the row out
// of the secret ones.
bool HoldsPassword(RowView row) {
  const std::string key = StrTrim(row.Text(gtrlsc01.FieldIndex("tipo")));
  return std::ranges::find(kPasswordKeys, key) != std::end(kPasswordKeys);
}

}  // namespace

Table<ConfigKeyRow> gtrlsc01({
    .object = "gtrlsc01",
    .name = "config.gtrlsc01",
    .aliases = {"property"},
    .secret_fields = {"dscr"},
    .secret_rows = HoldsPassword,
});

namespace {

// 0 stands for this terminal here but for the whole site as an owner, so it has to be translated.
// A key missing for the terminal yields the caller's fallback, not the site's value.
int TerminalOwner(int terminal) { return terminal == kThisTerminal ? POSTO : terminal; }

std::optional<ConfigKeyRow> FindKey(std::string_view key, int owner) {
  return gtrlsc01.FindByKey(owner, std::string(key));
}

// A row that the table does not accept is not followed by a save.
bool Store(ConfigKeyRow row) { return gtrlsc01.InsertOrUpdate(row) && gtrlsc01.Save(); }

}  // namespace

int GetConfigInt(std::string_view key, int fallback) {
  return FindConfigInt(key, kWholeSite).value_or(fallback);
}

std::string GetConfigText(std::string_view key, std::string_view fallback) {
  return FindConfigText(key, kWholeSite).value_or(std::string(fallback));
}

int GetTerminalConfigInt(std::string_view key, int fallback, int terminal) {
  return FindConfigInt(key, TerminalOwner(terminal)).value_or(fallback);
}

std::string GetTerminalConfigText(std::string_view key, std::string_view fallback, int terminal) {
  return FindConfigText(key, TerminalOwner(terminal)).value_or(std::string(fallback));
}

std::optional<int> FindConfigInt(std::string_view key, int owner) {
  const auto row = FindKey(key, owner);
  return row ? std::optional(row->valor) : std::nullopt;
}

std::optional<std::string> FindConfigText(std::string_view key, int owner) {
  auto row = FindKey(key, owner);
  return row ? std::optional(std::move(row->dscr)) : std::nullopt;
}

std::optional<double> FindConfigNumber(std::string_view key, int owner) {
  const auto text = FindConfigText(key, owner);
  return text ? std::optional(ParseDouble(StrTrim(*text))) : std::nullopt;
}

bool SetConfigInt(std::string_view key, int value, int owner) {
  // Starting from the stored row keeps its text; a missing one starts with just its owner and key.
  ConfigKeyRow row = FindKey(key, owner).value_or(ConfigKeyRow{owner, std::string(key)});
  row.valor = value;
  return Store(std::move(row));
}

bool SetConfigText(std::string_view key, std::string_view text, int owner) {
  ConfigKeyRow row = FindKey(key, owner).value_or(ConfigKeyRow{owner, std::string(key)});
  row.dscr = text;
  return Store(std::move(row));
}

bool SetConfigTextAndInt(std::string_view key, std::string_view text, int value, int owner) {
  ConfigKeyRow row = FindKey(key, owner).value_or(ConfigKeyRow{owner, std::string(key)});
  row.dscr = text;
  row.valor = value;
  // Store would report a false from InsertOrUpdate as a failure, even for an unchanged row, so
  // here the result rests on Save alone.
  static_cast<void>(gtrlsc01.InsertOrUpdate(row));
  return gtrlsc01.Save();
}

bool SetTerminalConfigInt(std::string_view key, int value, int terminal) {
  return SetConfigInt(key, value, TerminalOwner(terminal));
}

bool SetTerminalConfigText(std::string_view key, std::string_view text, int terminal) {
  return SetConfigText(key, text, TerminalOwner(terminal));
}

bool EraseConfigKey(std::string_view key, int owner) {
  // A key that is already absent counts as success, and nothing is saved.
  if (!FindKey(key, owner)) return true;
  return gtrlsc01.Erase(ConfigKeyRow{owner, std::string(key)}) && gtrlsc01.Save();
}
