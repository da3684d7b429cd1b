#pragma once

// The program's own page, "gastrel", is code page 850 with the euro sign at 0x92.

#include <string>
#include <string_view>

// Page names: "gastrel", "utf8", "ascii", "cp1252", "8859-1", "8859-15" and the printer pages.
std::string ConvertCodePage(std::string_view text, std::string_view from, std::string_view to);

std::string OwnTextToUtf8(std::string_view text);
std::string Utf8ToOwnText(std::string_view text);
// Drops the accents.
std::string ToAscii(std::string_view text);

char32_t OwnCharacterToUnicode(char character);

// An accented literal of a source file, in the program's own page: "Preço"_own.
inline std::string operator""_own(const char* text, std::size_t size) {
  return Utf8ToOwnText({text, size});
}
