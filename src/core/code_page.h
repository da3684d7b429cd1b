#pragma once

// The program's own page, "gastrel", is code page 850 with the euro sign at 0x92.

#include <string>
#include <string_view>
#include <vector>

// Page names: "gastrel", "utf8", "ascii", "cp1252", "8859-1", "8859-15" and the printer pages.
// An unknown name counts as "ascii". A character that the target lacks becomes one plain
// look-alike, or "?", so columns stay aligned.
std::string ConvertCodePage(std::string_view text, std::string_view from, std::string_view to);
// Every page but "ascii", sorted.
std::vector<std::string> CodePageNames();

std::string OwnTextToUtf8(std::string_view text);
std::string Utf8ToOwnText(std::string_view text);
std::string OwnTextToLatin9(std::string_view text);
std::string Latin9TextToOwn(std::string_view text);
// Drops the accents.
std::string ToAscii(std::string_view text);

char32_t OwnCharacterToUnicode(char character);
char UnicodeToOwnCharacter(char32_t code_point);

// Takes one character off the front of a text that is not empty. A malformed byte gives U+FFFD.
char32_t Utf8DecodeChar(std::string_view& text);
void AppendCodePoint(std::string& utf8, char32_t code_point);
std::string ToUpperUtf8(std::string_view text);

// An accented literal of a source file, in the program's own page: "Preço"_own.
inline std::string operator""_own(const char* text, std::size_t size) {
  return Utf8ToOwnText({text, size});
}
