/*
 * Checks the text, code page and encoding helpers on short inputs with known answers. The _own
 * suffix turns a UTF-8 literal into the program's own one-byte page, so those expectations compare
 * bytes of that page. The last test also reads the error queue, where a refused hexadecimal text
 * leaves its message, so it needs the queue empty when it starts.
 */
#include "core/text.h"

#include <gmock/gmock.h>

#include <limits>

#include "core/code_page.h"
#include "core/encoding.h"
#include "core/error_queue.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Text, KnowsTheCaseAndAccentsOfItsOwnPage) {
  EXPECT_EQ(ToUpper("pão à moçambique 5€"_own), "PÃO À MOÇAMBIQUE 5€"_own);
  EXPECT_EQ(ToLower("PÃO 5€"_own), "pão 5€"_own);
  EXPECT_EQ(ToUpper("æÿ"_own), "æÿ"_own) << "the page has no such capitals";
  EXPECT_FALSE(EqualsIgnoringCase("pão"_own, "PAO"));
  EXPECT_EQ(CompareTextFolded("pão"_own, "PAO"), 0);
  EXPECT_LT(CompareTextFolded("Água"_own, "bife"), 0);
  EXPECT_GT(CompareTextFolded("bifes", "BIFE"), 0);
  EXPECT_EQ(StrTrim("\t é \r\n"_own), "é"_own);
}

TEST(Text, SplitsAndJoins) {
  EXPECT_THAT(Split(",a,,", ','), ElementsAre("", "a", "", ""));
  EXPECT_THAT(SplitLines(""), IsEmpty());
  EXPECT_THAT(SplitLines("a\r\n\nb"), ElementsAre("a", "", "b"));
  EXPECT_EQ(Join(SplitLines("a\nb\n"), ", "), "a, b");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("a", "", "b"), "a");
}

TEST(Text, ReadsAndWritesNumbers) {
  EXPECT_EQ(ParseInt(" -12.9x"), -12);
  // Only one sign is taken. The second is no digit, so the number ends before it begins and gives
  // 0.
  EXPECT_EQ(ParseInt("+-1"), 0);
  EXPECT_EQ(ParseInt("99999999999999999999999"), std::numeric_limits<int>::max());
  EXPECT_EQ(ParseIntAnyBase("0x420"), 0x420);
  // A leading 0 means octal here, so 010 is 8.
  EXPECT_EQ(ParseIntAnyBase("-010"), -8);
  // Positions count from 1: three characters from the third are "012", which is 12. A start beyond
  // the end gives 0.
  EXPECT_EQ(ParseFixedWidthInt("AB01234", 3, 3), 12);
  EXPECT_EQ(ParseFixedWidthInt("AB", 9, 3), 0);
  EXPECT_EQ(ParseDouble(" -.5 kg"), -0.5);
  for (const char* text : {"nan", "-inf", "1e999", "--1", ""})
    EXPECT_EQ(ParseDouble(text), 0) << text;

  EXPECT_EQ(FormatDoubleShort(100), "100");
  EXPECT_EQ(FormatDoubleShort(-0.1 - 0.2), "-0.3");
  // The value rounds to zero, and the minus sign must go with it.
  EXPECT_EQ(FormatDoubleShort(-9e-9), "0");
  EXPECT_EQ(FormatInt64ZeroPadded(13, 5'000'000'000), "0005000000000");
}

TEST(CodePage, ConvertsToEveryPageAndBack) {
  const std::string own = "çã€"_own;
  ASSERT_EQ(own, "\x87\xC6\x92");
  // A character that the target page lacks becomes a plain letter: € turns into E (45 hex) and ã
  // into a (61 hex). An unknown page name gives the same result as ascii.
  const std::pair<const char*, const char*> cases[] = {
      {"utf8", "çã€"},           {"cp1252", "\xE7\xE3\x80"}, {"8859-15", "\xE7\xE3\xA4"},
      {"858", "\x87\xC6\xD5"},   {"8859-1", "\xE7\xE3\x45"}, {"850", "\x87\xC6\x45"},
      {"CP860", "\x87\x84\x45"}, {"437", "\x87\x61\x45"},    {"ascii", "caE"},
      {"unheard of", "caE"}};
  for (const auto& [page, expected] : cases) {
    EXPECT_EQ(ConvertCodePage(own, "gastrel", page), expected) << page;
  }
  EXPECT_EQ(Latin9TextToOwn("\xE7\xE3\xA4"), own);

  // All 256 byte values must come back unchanged, so no two of them may share a character.
  std::string everything;
  for (int code = 0; code < 256; ++code) everything += static_cast<char>(code);
  EXPECT_EQ(Utf8ToOwnText(OwnTextToUtf8(everything)), everything);
}

TEST(CodePage, MalformedUtf8CannotSmuggleACharacter) {
  // Each byte of a malformed sequence gives its own question mark, while a well-formed character
  // outside the page gives just one.
  EXPECT_EQ(Utf8ToOwnText("\xC0\xAF|\xED\xA0\x80|\xFF|🍕|\xE2\x82"), "?\?|?\?\?|?|?|??");
  EXPECT_EQ(ToUpperUtf8("ação 🍕"), "AÇÃO 🍕");
}

TEST(Encoding, Base64) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFB\xFF\xFE\x01", "+//+AQ=="}};
  for (const auto& [plain, packed] : cases) {
    EXPECT_EQ(Base64Encode(plain), packed);
    EXPECT_EQ(Base64Decode(packed), plain);
  }
  // Characters outside the alphabet are skipped and the closing padding may be missing.
  EXPECT_EQ(Base64Decode(" Zm\r\n9v*Yg"), "foob");
}

TEST(Encoding, EscapesSurviveBrokenInput) {
  EXPECT_EQ(UrlEncode("a b/~\xE7"), "a%20b%2F~%E7");
  // A doubled percent sign gives one, and the 41 after it stays text. Sequences with wrong or
  // missing digits are kept as they stand.
  EXPECT_EQ(UrlDecode("a+%2b%%41%zz%4"), "a +%41%zz%4");
  EXPECT_EQ(UnescapeBackslashHex(R"(\x1B\\x41\q\x4)"), "\x1B\\x41\\q\\x4");
}

TEST(Encoding, AWrongHexSequenceIsReported) {
  EXPECT_EQ(HexTextToBytes("1b40", 2), (Bytes{0x1B, 0x40}));
  EXPECT_FALSE(TakeQueuedMessage());
  // The refused texts have an odd length, a letter that is no digit, a sign, and three bytes where
  // two are asked for.
  for (const char* text : {"1b4", "1g", "-1", "010203"}) {
    EXPECT_FALSE(HexTextToBytes(text, 2)) << text;
    EXPECT_EQ(TakeQueuedMessage().value().text, "Hexadecimal sequence invalid.");
  }
}

}  // namespace
