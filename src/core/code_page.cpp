#include "core/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

namespace {

constexpr char32_t kFirstBeyondAscii = 0x80;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr unsigned char kOwnEuroSign = 0x92;

constexpr std::string_view kOwnPage = "gastrel";
constexpr std::string_view kUtf8 = "utf8";
constexpr std::string_view kLatin9 = "8859-15";
constexpr std::string_view kAscii = "ascii";

char PlainLookAlike(char32_t code_point) {
  constexpr std::u32string_view kAccented =
      U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"
      U"ŠšŽžŒœŸıƒ\u00A0¡¢£¥¦ª«»°º¹²³´µ·¿€‘’“”–—─═│║┌┐└┘├┤┬┴┼";
  constexpr std::string_view kPlain =
      "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy"
      "SsZzOoYif !cLY|a<>oo123'u.?E''\"\"---=||+++++++++";
  static_assert(kAccented.size() == kPlain.size());
  const std::size_t index = kAccented.find(code_point);
  return index == std::u32string_view::npos ? '?' : kPlain[index];
}

// An 8-bit page whose lower half is ASCII.
class CodePage {
 public:
  CodePage(std::string_view name, const char* iconv_name) : name_(name) {
    upper_half_.fill(kReplacement);
    ReadUpperHalf(iconv_name);
    if (name == kOwnPage) upper_half_[kOwnEuroSign - kFirstBeyondAscii] = U'€';
    for (std::size_t i = 0; i < upper_half_.size(); ++i) {
      if (upper_half_[i] != kReplacement) bytes_[upper_half_[i]] = kFirstBeyondAscii + i;
    }
  }

  std::string_view name() const { return name_; }

  char32_t Decode(unsigned char byte) const {
    return byte < kFirstBeyondAscii ? byte : upper_half_[byte - kFirstBeyondAscii];
  }

  char Encode(char32_t code_point) const {
    if (code_point < kFirstBeyondAscii) return static_cast<char>(code_point);
    const auto found = bytes_.find(code_point);
    return found != bytes_.end() ? found->second : PlainLookAlike(code_point);
  }

 private:
  void ReadUpperHalf(const char* iconv_name) {
    const iconv_t converter = iconv_open("UTF-8", iconv_name);
    if (converter == reinterpret_cast<iconv_t>(-1)) return;
    for (std::size_t i = 0; i < upper_half_.size(); ++i) {
      char byte = static_cast<char>(kFirstBeyondAscii + i);
      std::array<char, 4> utf8;
      char* in = &byte;
      char* out = utf8.data();
      std::size_t in_left = 1;
      std::size_t out_left = utf8.size();
      iconv(converter, &in, &in_left, &out, &out_left);
      std::string_view converted(utf8.data(), out);
      if (!converted.empty()) upper_half_[i] = Utf8DecodeChar(converted);
    }
    iconv_close(converter);
  }

  std::string_view name_;
  std::array<char32_t, 128> upper_half_;
  std::unordered_map<char32_t, char> bytes_;
};

// Apart from the others, which most runs never need.
const CodePage& OwnPage() {
  static const CodePage page(kOwnPage, "CP850");
  return page;
}

const CodePage& AsciiPage() {
  static const CodePage page(kAscii, "ASCII");
  return page;
}

const std::vector<CodePage>& ForeignPages() {
  static const std::vector<CodePage> pages = {
      {"437", "CP437"},         {"850", "CP850"},         {"858", "CP858"},    {"860", "CP860"},
      {"8859-1", "ISO-8859-1"}, {kLatin9, "ISO-8859-15"}, {"cp1252", "CP1252"}};
  return pages;
}

char32_t ToUpperCodePoint(char32_t letter) {
  if ((letter >= U'a' && letter <= U'z') || (letter >= U'à' && letter <= U'þ' && letter != U'÷')) {
    return letter - (U'a' - U'A');
  }
  const std::size_t index = std::u32string_view(U"ÿšžœ").find(letter);
  return index == std::u32string_view::npos ? letter : U"ŸŠŽŒ"[index];
}

// Null for UTF-8. "CP860" and "860" are one page.
const CodePage* FindPage(std::string_view name) {
  const std::string wanted = ToUpperUtf8(name);
  if (wanted == ToUpperUtf8(kUtf8)) return nullptr;
  if (wanted == ToUpperUtf8(kOwnPage)) return &OwnPage();
  for (const CodePage& page : ForeignPages()) {
    const std::string known = ToUpperUtf8(page.name());
    if (wanted == known || wanted == "CP" + known) return &page;
  }
  return &AsciiPage();
}

std::string Convert(std::string_view text, const CodePage* from, const CodePage* to) {
  if (from == to) return std::string(text);
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const char32_t code_point = from ? from->Decode(text.front()) : Utf8DecodeChar(text);
    if (from) text.remove_prefix(1);
    if (to) {
      result += to->Encode(code_point);
    } else {
      AppendCodePoint(result, code_point);
    }
  }
  return result;
}

// In UTF-8, each byte after the first is 10xxxxxx.
constexpr int kBitsPerContinuation = 6;
constexpr unsigned kContinuationMark = 0x80;
constexpr unsigned kContinuationBits = 0x3F;

bool IsScalarValue(char32_t code_point) {
  constexpr char32_t kFirstSurrogate = 0xD800;
  constexpr char32_t kLastSurrogate = 0xDFFF;
  return code_point < kFirstSurrogate ||
         (code_point > kLastSurrogate && code_point <= kLastCodePoint);
}

int ContinuationCount(char32_t code_point) {
  return (code_point >= 0x80) + (code_point >= 0x800) + (code_point >= 0x10000);
}

}  // namespace

std::string ConvertCodePage(std::string_view text, std::string_view from, std::string_view to) {
  return Convert(text, FindPage(from), FindPage(to));
}

std::vector<std::string> CodePageNames() {
  std::vector<std::string> names = {std::string(kOwnPage), std::string(kUtf8)};
  for (const CodePage& page : ForeignPages()) names.emplace_back(page.name());
  std::ranges::sort(names);
  return names;
}

std::string OwnTextToUtf8(std::string_view text) { return Convert(text, &OwnPage(), nullptr); }
std::string Utf8ToOwnText(std::string_view text) { return Convert(text, nullptr, &OwnPage()); }
std::string OwnTextToLatin9(std::string_view text) {
  return ConvertCodePage(text, kOwnPage, kLatin9);
}
std::string Latin9TextToOwn(std::string_view text) {
  return ConvertCodePage(text, kLatin9, kOwnPage);
}
std::string ToAscii(std::string_view text) { return Convert(text, &OwnPage(), &AsciiPage()); }

char32_t OwnCharacterToUnicode(char character) { return OwnPage().Decode(character); }
char UnicodeToOwnCharacter(char32_t code_point) { return OwnPage().Encode(code_point); }

char32_t Utf8DecodeChar(std::string_view& text) {
  const unsigned char lead = text.front();
  text.remove_prefix(1);
  if (lead < kFirstBeyondAscii) return lead;

  const int count = std::countl_one(lead) - 1;
  if (count == 0 || count > std::ssize(text)) return kReplacement;
  char32_t code_point = lead & (kContinuationBits >> count);
  for (const unsigned char byte : text.substr(0, count)) {
    if ((byte & ~kContinuationBits) != kContinuationMark) return kReplacement;
    code_point = code_point << kBitsPerContinuation | (byte & kContinuationBits);
  }
  if (!IsScalarValue(code_point) || ContinuationCount(code_point) != count) return kReplacement;
  text.remove_prefix(count);
  return code_point;
}

void AppendCodePoint(std::string& utf8, char32_t code_point) {
  constexpr std::array<unsigned, 4> kLeadMarks = {0x00, 0xC0, 0xE0, 0xF0};
  if (!IsScalarValue(code_point)) code_point = kReplacement;
  int count = ContinuationCount(code_point);
  utf8 += static_cast<char>(kLeadMarks[count] | code_point >> kBitsPerContinuation * count);
  while (count-- > 0) {
    const unsigned bits = code_point >> kBitsPerContinuation * count & kContinuationBits;
    utf8 += static_cast<char>(kContinuationMark | bits);
  }
}

std::string ToUpperUtf8(std::string_view text) {
  std::string result;
  while (!text.empty()) AppendCodePoint(result, ToUpperCodePoint(Utf8DecodeChar(text)));
  return result;
}
