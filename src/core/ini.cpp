#include "core/ini.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/file.h"
#include "core/format.h"
#include "core/text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Save never compresses, so what it wrote is read as it stands, whatever bytes a key begins with.
constexpr Flags<FileFlag> kSettingsFile = {FileFlag::kLocal, FileFlag::kAsStored};

struct Line {
  std::string text;
  std::string section;  // The one that it opens or stands in.
  std::string name;     // Empty unless it sets a key.
  std::string value;

  std::string key() const { return section.empty() ? name : section + "." + name; }
};

std::vector<Line> ParseLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Line> lines;
  std::string section;
  for (const std::string& written : SplitLines(text)) {
    const std::string trimmed = StrTrim(written);
    const std::size_t equals = trimmed.find('=');
    Line line{written};
    if (trimmed.starts_with('[')) {
      section = StrTrim(trimmed.substr(1, trimmed.find(']') - 1));
    } else if (equals != std::string::npos && trimmed[0] != ';' && trimmed[0] != '#') {
      line.name = StrTrim(trimmed.substr(0, equals));
      line.value = StrTrim(trimmed.substr(equals + 1));
    }
    line.section = section;
    lines.push_back(std::move(line));
  }
  return lines;
}

// A value cannot break its line, and so cannot set another key.
std::string SettingText(std::string_view name, std::string_view value) {
  return ReplaceAll(ReplaceAll(Format("%s=%s", name, value), "\r", " "), "\n", " ");
}

// Puts a new key after the last setting of its section, or in a new section at the end.
void AddLine(std::vector<Line>& lines, const std::string& key, std::string_view value) {
  const std::size_t point = key.find('.');
  const bool has_section = point != std::string::npos && point > 0;
  const std::string section = has_section ? key.substr(0, point) : "";
  const std::string name = has_section ? key.substr(point + 1) : key;

  auto place = std::find_if(lines.rbegin(), lines.rend(), [&](const Line& line) {
                 return EqualsIgnoringCase(line.section, section) &&
                        (!line.name.empty() || StrTrim(line.text).starts_with('['));
               }).base();
  if (place == lines.begin() && has_section) {
    lines.push_back({"[" + section + "]", section});
    place = lines.end();
  }
  lines.insert(place, {SettingText(name, value), section, name});
}

}  // namespace

bool Ini::Load(std::string_view path) {
  const std::optional<std::string> text = ReadWholeFile(path, kSettingsFile);
  if (!text) return false;
  entries_.clear();
  for (const Line& line : ParseLines(*text)) {
    if (!line.name.empty()) SetString(line.key(), line.value);
  }
  changed_ = false;
  return true;
}

bool Ini::Save(std::string_view path) {
  if (!changed_) return true;
  const std::string old_text = ReadWholeFile(path, kSettingsFile).value_or("");
  changed_ = !ReplaceFile(path, MergedInto(old_text), FileFlag::kLocal);
  return !changed_;
}

std::string Ini::MergedInto(std::string_view old_text) const {
  std::map<std::string, Entry> unwritten = entries_;
  std::vector<Line> lines;
  for (Line& line : ParseLines(old_text)) {
    if (!line.name.empty()) {
      const auto entry = unwritten.extract(ToLower(line.key()));
      if (!entry) continue;
      const std::string& value = entry.mapped().value;
      if (value != line.value) line.text = SettingText(line.name, value);
    }
    lines.push_back(std::move(line));
  }
  for (const auto& [folded, entry] : unwritten) AddLine(lines, entry.key, entry.value);

  const bool uses_bare_line_feeds = !old_text.empty() && old_text.find('\r') == old_text.npos;
  // Kept, or a name that begins like it would lose its first bytes when read again.
  std::string text(old_text.starts_with(kByteOrderMark) ? kByteOrderMark : "");
  for (const Line& line : lines) text += line.text + (uses_bare_line_feeds ? "\n" : "\r\n");
  return text;
}

bool Ini::Exists(std::string_view key) const { return entries_.contains(ToLower(key)); }

int Ini::GetInt(std::string_view key) const {
  const std::string text = GetString(key);
  if (EqualsIgnoringCase(text, "YES") || EqualsIgnoringCase(text, "WINDOWS")) return 1;
  using Limits = std::numeric_limits<int>;
  return std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 0), Limits::min(),
                               Limits::max());
}

double Ini::GetDouble(std::string_view key) const { return ParseDouble(GetString(key)); }

std::string Ini::GetString(std::string_view key) const {
  const auto entry = entries_.find(ToLower(key));
  return entry == entries_.end() ? "" : entry->second.value;
}

std::vector<std::string> Ini::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [folded, entry] : entries_) keys.push_back(entry.key);
  return keys;
}

void Ini::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

void Ini::SetDouble(std::string_view key, double value) { SetString(key, Format("%f", value)); }

void Ini::SetString(std::string_view key, std::string_view value) {
  const auto [entry, added] = entries_.try_emplace(ToLower(key), Entry{std::string(key)});
  changed_ |= added || entry->second.value != value;
  entry->second.value = value;
}

void Ini::Remove(std::string_view key) { changed_ |= entries_.erase(ToLower(key)) != 0; }

void Ini::Clear() {
  changed_ |= !entries_.empty();
  entries_.clear();
}
