#pragma once

// Bytes written as printable text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"

// With "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);
// Skips every character that is not of the alphabet.
std::string Base64Decode(std::string_view text);

// Keeps letters, digits and "-._~"; every other byte becomes %XX.
std::string UrlEncode(std::string_view text);
// "+" is a blank and "%%" a percent sign. A broken escape stays as it is.
std::string UrlDecode(std::string_view text);

// Upper case, two digits for each byte.
std::string BytesToHexText(ByteSpan bytes);
// Nothing for an odd length or a foreign character.
std::optional<Bytes> ParseHexText(std::string_view text);
// The same for a setting of at most `most_bytes`; the operator is told when it is wrong.
std::optional<Bytes> HexTextToBytes(std::string_view text, std::size_t most_bytes);

// A doubled backslash is one, and backslash, "x" and two hexadecimal digits are that byte.
std::string UnescapeBackslashHex(std::string_view text);
