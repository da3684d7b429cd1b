#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary.h"
#include "core/format.h"

// The current language's text for a source text. A context hint after "\a" chooses among
// translations and is never shown.
std::string TranslateText(std::string_view text);

// Translates, then fills in: TranslateText("Table %d", number).
template <typename First, typename... More>
std::string TranslateText(std::string_view format, const First& first, const More&... more) {
  return Format(TranslateText(format), first, more...);
}

inline constexpr std::string_view kDefaultLanguage = "en-GB";

// Reads config/gtrlsc00.dic. Without it, every text is shown as the program has it.
void LoadProgramDictionary();
// Replaces the program's dictionary. The current language stays if the new one has it.
void SetProgramDictionary(RS_dictionary dictionary);

// False, and no change, for an unknown code. With `live`, open windows are translated again.
bool SetCurrentLanguage(std::string_view code, bool live = false);
std::string CurrentLanguage();
// Called after a live change of language.
void SetLanguageChangeHook(std::function<void()> hook);

// While one lives, texts are translated into the language of the site's paper: the language
// of the dictionary whose region is the country that the `Country` setting names ("pt-PT" for
// "PT"), so that whatever the site prints reads in one language, whoever is at the screen. A
// site whose dictionary has no such language prints in the current language. What the screen
// paints meanwhile stays in the current language (`ScreenLanguage`).
class PaperLanguage {
 public:
  PaperLanguage();
  ~PaperLanguage();
  PaperLanguage(const PaperLanguage&) = delete;
  PaperLanguage& operator=(const PaperLanguage&) = delete;

 private:
  std::string before_;
};

// Holds off the paper's language while the screen paints inside a print.
class ScreenLanguage {
 public:
  ScreenLanguage();
  ~ScreenLanguage();
  ScreenLanguage(const ScreenLanguage&) = delete;
  ScreenLanguage& operator=(const ScreenLanguage&) = delete;

 private:
  std::string before_;
};

// The language that paper is printed in now; empty outside a print.
std::string PaperLanguageInForce();

struct Language {
  std::string code;
  std::string native_name;
};

// Sorted by code. The default language is always among them.
std::vector<Language> AvailableLanguages();
