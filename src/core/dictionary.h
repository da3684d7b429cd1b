#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SMLnode;

// Translations of source texts, by language. A source text may end in "\a" and a context hint,
// which chooses among translations and is never shown. Language codes ignore case.
class RS_dictionary {
 public:
  // Replaces everything. Each child of `root` is an entry with the leaf "native", optionally the
  // leaf "context", and an element "trans" whose leaves are named by language codes.
  void LoadFromNode(const SMLnode& root);
  // Texts are formatted after they are translated, so a translation whose printf conversions
  // differ from its source's is left out.
  void Add(std::string_view language, std::string_view source, std::string_view translation);
  void AddLanguage(std::string_view language);
  void Clear() { *this = {}; }

  // False, and no change, for an unknown code.
  bool SelectLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  // Sorted, and written as "en-GB" is.
  std::vector<std::string> Languages() const;

  // The source text without its hint when there is no translation.
  std::string Translate(std::string_view text) const;
  std::string TranslateTo(std::string_view text, std::string_view language) const;
  std::optional<std::string> Find(std::string_view text, std::string_view language) const;

 private:
  using Translations = std::map<std::string, std::string, std::less<>>;

  std::map<std::string, Translations> languages_;
  std::string language_;
};
