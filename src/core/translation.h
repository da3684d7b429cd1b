#pragma once

#include <string>
#include <string_view>

#include "core/format.h"

// The current language's text for a source text. A context hint after "\a" chooses among
// translations and is never shown.
std::string TranslateText(std::string_view text);

// Translates, then fills in: TranslateText("Table %d", number).
template <typename First, typename... More>
std::string TranslateText(std::string_view format, const First& first, const More&... more) {
  return Format(TranslateText(format), first, more...);
}
