/*
 * Converts bytes to and from Base64, URL escapes and hexadecimal digits. Base64 goes through
 * libcrypto's block functions, with the buffer sizes worked out here. The decoders of escapes and
 * of hexadecimal text share TakeHexByte, which consumes its input only on success: Unescape then
 * keeps the character as it is, while ParseHexText refuses the whole text.
 */
#include "core/encoding.h"

#include <openssl/evp.h>

#include <charconv>

#include "core/error_queue.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

constexpr std::size_t kBase64GroupBytes = 3;
constexpr std::size_t kBase64GroupDigits = 4;

bool IsLetterDigitOr(char character, std::string_view others) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') || others.find(character) != std::string_view::npos;
}

// Takes `prefix` and two hexadecimal digits off the front, or nothing at all.
std::optional<char> TakeHexByte(std::string_view& text, std::string_view prefix = {}) {
  // Works on a copy, so `text` is unchanged after a failure.
  std::string_view rest = text;
  if (!TakePrefix(rest, prefix) || rest.size() < 2) return std::nullopt;
  std::uint8_t byte = 0;
  // Both characters must be digits: "4g" stops after the "4" and is refused.
  if (std::from_chars(rest.data(), rest.data() + 2, byte, 16).ptr != rest.data() + 2) {
    return std::nullopt;
  }
  text = rest.substr(2);
  return static_cast<char>(byte);
}

// `escape` and two hexadecimal digits are a byte; its first character, doubled, is itself.
std::string Unescape(std::string_view text, std::string_view escape) {
  const std::string doubled(2, escape.front());
  std::string result;
  while (!text.empty()) {
    if (const std::optional<char> byte = TakeHexByte(text, escape)) {
      result += *byte;
    } else {
      result += text.front();
      // Both signs of a doubled escape go at once, so that "%%41" gives "%41" and not "%A".
      if (!TakePrefix(text, doubled)) text.remove_prefix(1);
    }
  }
  return result;
}

std::uint8_t* Writable(std::string& text) { return reinterpret_cast<std::uint8_t*>(text.data()); }

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Four digits for each group begun, and one place for the NUL that EVP_EncodeBlock appends. Four
  // bytes need 8 digits and the NUL, which fill (4 / 3 + 1) * 4 + 1 = 9 exactly.
  std::string text((bytes.size() / kBase64GroupBytes + 1) * kBase64GroupDigits + 1, '\0');
  text.resize(EVP_EncodeBlock(Writable(text), AsBytes(bytes).data(), bytes.size()));
  return text;
}

std::string Base64Decode(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](char character) { return !IsLetterDigitOr(character, "+/"); });
  // Taken before the padding is added, as the "=" signs are gone by now. "TQ==" leaves 2 digits,
  // so 2 * 3 / 4 = 1 byte is kept of the 3 that "TQAA" decodes to.
  const std::size_t size = digits.size() * kBase64GroupBytes / kBase64GroupDigits;
  while (digits.size() % kBase64GroupDigits != 0) digits += 'A';
  std::string bytes(digits.size(), '\0');
  EVP_DecodeBlock(Writable(bytes), AsBytes(digits).data(), digits.size());
  bytes.resize(size);
  return bytes;
}

std::string UrlEncode(std::string_view text) {
  std::string result;
  for (const char character : text) {
    if (IsLetterDigitOr(character, "-._~")) {
      result += character;
    } else {
      result += '%' + BytesToHexText(AsBytes({&character, 1}));
    }
  }
  return result;
}

// The plus signs are replaced first, so that a "%2B" still decodes to a plus and not to a blank.
std::string UrlDecode(std::string_view text) { return Unescape(ReplaceAll(text, "+", " "), "%"); }

std::string BytesToHexText(ByteSpan bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) text += {kDigits[byte / 16], kDigits[byte % 16]};
  return text;
}

std::optional<Bytes> ParseHexText(std::string_view text) {
  Bytes bytes;
  while (const std::optional<char> byte = TakeHexByte(text)) bytes.push_back(*byte);
  // Whatever could not be taken is left over: "ABC" leaves "C". An empty text gives empty bytes,
  // not a failure.
  if (!text.empty()) return std::nullopt;
  return bytes;
}

std::optional<Bytes> HexTextToBytes(std::string_view text, std::size_t most_bytes) {
  std::optional<Bytes> bytes = ParseHexText(text);
  if (bytes && bytes->size() <= most_bytes) return bytes;
  QueueErrorDialog(ErrorType::kFormat, TranslateText("Hexadecimal sequence invalid."));
  return std::nullopt;
}

std::string UnescapeBackslashHex(std::string_view text) { return Unescape(text, "\\x"); }
