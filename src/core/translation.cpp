/*
 * Translates texts from one program-wide dictionary, in the current language or, during a print,
 * in the paper's. While paper_language holds a code, TranslateText uses it instead of the
 * dictionary's selected language. PaperLanguage fills it and ScreenLanguage empties it; each puts
 * the former value back at its end, so they must end in reverse order of their start.
 */
#include "core/translation.h"

#include <utility>

#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"

namespace {

constexpr std::string_view kDictionaryFile = "config\\gtrlsc00.dic";

// Its translation into a language is what that language calls itself.
constexpr std::string_view kLanguageNameKey = "[language name]";

RS_dictionary WithDefaultLanguage(RS_dictionary dictionary) {
  dictionary.AddLanguage(kDefaultLanguage);
  dictionary.SelectLanguage(kDefaultLanguage);
  return dictionary;
}

// Built on first use with the default language in it, so lookups work before a dictionary is
// loaded.
RS_dictionary& ProgramDictionary() {
  static RS_dictionary dictionary = WithDefaultLanguage({});
  return dictionary;
}

std::function<void()> language_change_hook;

// The language of the print under way; empty outside one, or while the screen paints.
std::string paper_language;

}  // namespace

std::string TranslateText(std::string_view text) {
  const RS_dictionary& dictionary = ProgramDictionary();
  const std::string& language = paper_language.empty() ? dictionary.language() : paper_language;
  // A text that this language lacks falls back to the default language.
  if (auto translation = dictionary.Find(text, language)) return *translation;
  return dictionary.TranslateTo(text, kDefaultLanguage);
}

namespace {

// The dictionary's language of the site's country, else empty.
std::string CountryLanguage() {
  const std::string country = ToUpper(StrTrim(ProgramSettings.GetString("Country")));
  if (country.empty()) return {};
  for (const std::string& code : ProgramDictionary().Languages()) {
    // The size test demands something before the hyphen: for "PT", "pt-PT" has 5 characters, more
    // than 3, while a bare "-PT" is refused.
    if (code.size() > country.size() + 1 && code.ends_with("-" + country)) return code;
  }
  return {};
}

}  // namespace

PaperLanguage::PaperLanguage() : before_(paper_language) {
  // A print begun inside another keeps the outer one's language.
  if (paper_language.empty()) paper_language = CountryLanguage();
}

PaperLanguage::~PaperLanguage() { paper_language = before_; }

ScreenLanguage::ScreenLanguage() : before_(std::exchange(paper_language, {})) {}

ScreenLanguage::~ScreenLanguage() { paper_language = before_; }

std::string PaperLanguageInForce() { return paper_language; }

void LoadProgramDictionary() {
  SMLnode document;
  if (!document.LoadFile(kDictionaryFile, SmlErrors::kReport)) return;
  RS_dictionary dictionary;
  dictionary.LoadFromNode(document);
  SetProgramDictionary(std::move(dictionary));
}

void SetProgramDictionary(RS_dictionary dictionary) {
  // Read before the assignment replaces the dictionary that holds it. If the new one lacks this
  // language, the default stays selected.
  const std::string language = CurrentLanguage();
  ProgramDictionary() = WithDefaultLanguage(std::move(dictionary));
  ProgramDictionary().SelectLanguage(language);
}

bool SetCurrentLanguage(std::string_view code, bool live) {
  const std::string before = CurrentLanguage();
  if (!ProgramDictionary().SelectLanguage(code)) return false;
  // Choosing the language already in force succeeds without calling the hook.
  if (live && CurrentLanguage() != before && language_change_hook) language_change_hook();
  return true;
}

std::string CurrentLanguage() { return ProgramDictionary().language(); }

void SetLanguageChangeHook(std::function<void()> hook) { language_change_hook = std::move(hook); }

std::vector<Language> AvailableLanguages() {
  std::vector<Language> languages;
  for (const std::string& code : ProgramDictionary().Languages()) {
    languages.push_back({code, ProgramDictionary().Find(kLanguageNameKey, code).value_or(code)});
  }
  return languages;
}
