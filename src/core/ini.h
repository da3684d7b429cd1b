#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Keys and their texts. A key of a section is "section.key". Keys ignore case.
class Ini {
 public:
  // Reads this machine's file, as Save writes it. A line that begins with ";" or "#" is a comment.
  // A missing file leaves the entries as they are.
  bool Load(std::string_view path);
  // Writes only when something has changed since the last load or save. The comments and the
  // order of the file that is there are kept.
  [[nodiscard]] bool Save(std::string_view path);

  bool Exists(std::string_view key) const;
  // An absent key reads as 0, or as an empty text. YES is 1 and NO is 0.
  int GetInt(std::string_view key) const;
  double GetDouble(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  // In alphabetical order, as they were written.
  std::vector<std::string> Keys() const;

  void SetInt(std::string_view key, int value);
  void SetDouble(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  void Remove(std::string_view key);
  void Clear();

 private:
  struct Entry {
    std::string key;  // As it was written.
    std::string value;
  };

  std::string MergedInto(std::string_view old_text) const;

  std::map<std::string, Entry> entries_;  // By lower-cased key.
  bool changed_ = false;
};
