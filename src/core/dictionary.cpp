/*
 * Keeps a two-level map, from language code to source text to translation, and looks texts up in
 * it. LoadFromNode empties the map and passes each leaf to Add, which leaves out translations that
 * do not take the same arguments as their source. Loading also forgets the selected language, so
 * SelectLanguage has to come after it. Translate and TranslateTo go through Find and fall back to
 * the source text.
 */
#include "core/dictionary.h"

#include "core/sml.h"
#include "core/text.h"

namespace {

constexpr char kHintMark = '\a';

std::string_view WithoutHint(std::string_view text) { return text.substr(0, text.find(kHintMark)); }

// "EN-gb" gives "en-GB". Without a "-" the whole code counts as the language and nothing is left
// to upper-case.
std::string NormalCode(std::string_view code) {
  const std::string_view language = code.substr(0, code.find('-'));
  return ToLower(language) + ToUpper(code.substr(language.size()));
}

// The arguments that a printf text takes: "%-5s of %*d" gives "s*d". "10% off" takes none.
std::string ConversionLetters(std::string_view text) {
  std::string letters;
  for (std::size_t at; (at = text.find('%')) != std::string_view::npos;) {
    const std::size_t end = text.find_first_not_of("-+#0123456789.*hlLz", at + 1);
    if (end == std::string_view::npos) break;
    if (std::string_view("cdiouxXeEfgGsnp").find(text[end]) != std::string_view::npos) {
      // A "*" takes an argument of its own, so it counts. Width and precision do not: "%5.2f" and
      // "%f" both give "f".
      for (const char modifier : text.substr(at, end - at)) {
        if (modifier == '*') letters += modifier;
      }
      letters += text[end];
    }
    // Skipping the end character too keeps the second sign of "%%" from starting a conversion.
    text.remove_prefix(end + 1);
  }
  return letters;
}

// "[text 40]" only names a text, such as a document's template, and is never formatted.
bool IsNameOfText(std::string_view source) {
  return source.starts_with('[') && source.ends_with(']');
}

}  // namespace

void RS_dictionary::LoadFromNode(const SMLnode& root) {
  Clear();
  for (const SMLnode& entry : root) {
    const SMLnode* translations = entry.Find("trans");
    if (!translations) continue;
    const std::string context = entry.GetText("context");
    // The hint stays part of the key, so one native text with two contexts gives two separate
    // entries.
    const std::string source =
        entry.GetText("native") + (context.empty() ? "" : kHintMark + context);
    for (const SMLnode& leaf : *translations) Add(leaf.name(), source, leaf.Text());
  }
}

void RS_dictionary::Add(std::string_view language, std::string_view source,
                        std::string_view translation) {
  // This makes the language known, and so selectable, even when the translation itself is left out
  // below.
  Translations& translations = languages_[NormalCode(language)];
  const std::string source_letters = ConversionLetters(WithoutHint(source));
  const bool fits = source_letters == ConversionLetters(translation) ||
                    (source_letters.empty() && IsNameOfText(WithoutHint(source)));
  if (fits && !translation.empty()) translations[std::string(source)] = translation;
}

void RS_dictionary::AddLanguage(std::string_view language) {
  languages_.try_emplace(NormalCode(language));
}

bool RS_dictionary::SelectLanguage(std::string_view code) {
  const auto found = languages_.find(NormalCode(code));
  if (found == languages_.end()) return false;
  language_ = found->first;
  return true;
}

std::vector<std::string> RS_dictionary::Languages() const {
  std::vector<std::string> codes;
  for (const auto& [code, translations] : languages_) codes.push_back(code);
  return codes;
}

std::string RS_dictionary::Translate(std::string_view text) const {
  return TranslateTo(text, language_);
}

std::string RS_dictionary::TranslateTo(std::string_view text, std::string_view language) const {
  return Find(text, language).value_or(std::string(WithoutHint(text)));
}

std::optional<std::string> RS_dictionary::Find(std::string_view text,
                                               std::string_view language) const {
  const auto translations = languages_.find(NormalCode(language));
  if (translations == languages_.end()) return std::nullopt;
  // The match is exact, hint included: a text with an unknown hint does not fall back to the entry
  // without one.
  const auto found = translations->second.find(text);
  if (found == translations->second.end()) return std::nullopt;
  return found->second;
}
