// Every parser of outside input is fed damaged copies of good input and plain noise, from fixed
// seeds. Each must answer, and whatever it accepts must survive its own round trip; the sanitizers
// catch the rest.

#include <gmock/gmock.h>

#include <random>

#include "core/compression.h"
#include "core/dates.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/set.h"
#include "core/sml.h"
#include "core/text.h"
#include "support/temporary_site.h"

namespace {

// Inputs per test; each test seeds its own Noise, so its inputs do not depend on which tests ran
// before.
constexpr int kRounds = 3000;

// A seeded source of test input: the same seed and the same calls give the same inputs, so a
// failing round can be run again. Adding or reordering calls changes every input after them.
class Noise {
 public:
  explicit Noise(unsigned seed) : random_(seed) {}

  // A number from 0 to limit - 1. The limit must be at least 1, as the distribution is undefined
  // for an empty range; callers therefore check for empty text first.
  int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random_); }

  // Bytes of the parser's own alphabet, with a few of any kind among them.
  std::string Text(std::string_view alphabet, int longest) {
    // The length runs from 0 to longest inclusive, so empty input comes up too.
    std::string text(Below(longest + 1), '\0');
    for (char& c : text)
      c = Below(8) == 0 ? static_cast<char>(Below(256)) : alphabet[Below(alphabet.size())];
    return text;
  }

  // The sample with a few bytes changed, added, removed or repeated.
  std::string Damaged(std::string text, std::string_view alphabet) {
    // One to four changes, each made on the result of the one before.
    for (int change = Below(4) + 1; change > 0; --change) {
      // An earlier change may have emptied the text. Position 0 is then still good for inserting,
      // while the two cases that need a byte there check for it.
      const std::size_t at = text.empty() ? 0 : Below(text.size());
      const char c =
          Below(4) == 0 ? static_cast<char>(Below(256)) : alphabet[Below(alphabet.size())];
      switch (Below(4)) {
        case 0:
          if (!text.empty()) text[at] = c;
          break;
        case 1: text.insert(at, 1, c); break;
        case 2:
          if (!text.empty()) text.erase(at, 1);
          break;
        // Repeats up to 15 bytes in place, fewer near the end, where substr stops: "abc" at 1 with
        // length 5 becomes "abcbc".
        default: text.insert(at, text.substr(at, Below(16))); break;
      }
    }
    return text;
  }

  // Half damaged samples, half noise.
  std::string Input(const std::vector<std::string>& samples, std::string_view alphabet,
                    int longest) {
    // Noise alone rarely gets past a parser's first checks; the damaged samples reach the code
    // behind them.
    if (Below(2) == 0) return Text(alphabet, longest);
    return Damaged(samples[Below(samples.size())], alphabet);
  }

 private:
  std::mt19937 random_;
};

TEST(HostileInput, TreeDocuments) {
  // The sample holds what is hard to carry over: markup characters, a negative number, bytes 0 and
  // 255, and an empty text.
  SMLnode sample("Order");
  sample.AddText("Name", "Fish & <chips>");
  sample.AddElement("lines").AddElement("line").AddInt("qty", -2);
  sample.AddBinary("photo", Bytes{0, 1, 2, 255});
  sample.AddText("empty", "");
  const std::vector<std::string> samples = {
      sample.Serialize(SmlForm::kXml), sample.Serialize(SmlForm::kTagText),
      sample.Serialize(SmlForm::kBinary),
      "<?xml version='1.0'?><methodCall a=\"1\"><!-- c --><x/><y>&#65;&amp;</y></methodCall>"};
  Noise noise(1);
  for (int round = 0; round < kRounds; ++round) {
    const std::string input = noise.Input(samples, "<>/?!-=&#;\"' abcxyz0129\r\n\x01\x03", 200);
    SMLnode read;
    // Refusing is a valid answer; only a tree that was accepted has to survive.
    if (!read.ParseString(input)) continue;
    for (const SmlForm form : {SmlForm::kXml, SmlForm::kTagText, SmlForm::kBinary}) {
      SMLnode again;
      // The same ParseString must recognise all three forms by itself, whichever form the input
      // had, and give back an equal tree.
      ASSERT_TRUE(again.ParseString(read.Serialize(form))) << testing::PrintToString(input);
      ASSERT_TRUE(again == read) << testing::PrintToString(input);
    }
    // Only has to return, with its flag on in the even rounds and off in the odd ones.
    static_cast<void>(XmlAttributesToSml(input, round % 2 == 0));
  }
}

TEST(HostileInput, Settings) {
  const TemporarySite site;
  const std::vector<std::string> samples = {
      "; comment\r\n[Terminal2]\r\nPOSTO=2\r\nNET = 0x10\r\n\r\n[a.b]\nc=d=e\n",
      "\xEF\xBB\xBF"
      "Country=PT\nkey\n=value\n[\n]=x\n"};
  Noise noise(2);
  // Fewer, as every round syncs a file.
  for (int round = 0; round < kRounds / 6; ++round) {
    site.Write("in.ini", noise.Input(samples, "[]=;#. \r\nabcPOST0x129", 120));
    Ini read;
    // Loading succeeds whatever the file holds, since lines that make no sense are no reason to
    // refuse the settings.
    ASSERT_TRUE(read.Load("in.ini"));
    // The new key makes the save write a changed file, and it is among the keys compared below.
    read.SetString("added.key", "new");
    ASSERT_TRUE(read.Save("in.ini"));
    Ini again;
    ASSERT_TRUE(again.Load("in.ini"));
    for (const std::string& key : read.Keys()) {
      // A value cannot break its line, and so a lone CR in it may have become a blank.
      const auto plain = [](std::string value) { return StrTrim(ReplaceAll(value, "\r", " ")); };
      ASSERT_EQ(plain(again.GetString(key)), plain(read.GetString(key)))
          << key << " of\n"
          << testing::PrintToString(site.Read("in.ini"));
    }
    // The values may be missing or no numbers at all; the calls just have to come back.
    static_cast<void>(read.GetInt("POSTO") + read.GetDouble("NET"));
  }
}

TEST(HostileInput, SetsDatesAndTimes) {
  const std::vector<std::string> samples = {
      "1:999999",   "101:399:100:10,5", "3:1:2:4",  "31/12/2026",
      "2026-02-29", "261231",           "24:00:00", "20:00"};
  Noise noise(3);
  for (int round = 0; round < kRounds; ++round) {
    const std::string input = noise.Input(samples, "0123456789:,/- ", 40);
    Set set;
    // Text can be accepted and still give an empty set, which has no first member to check.
    if (set.Parse(input) && !set.empty()) {
      const std::optional<int> first = set.First();
      ASSERT_TRUE(first && set.Contains(*first)) << input;
      ASSERT_EQ(set.Nth(0), first) << input;
      ASSERT_GE(set.Count(), 1) << input;
    }
    if (const std::optional<DayNumber> day = ParseDmyDate(input)) {
      // An accepted day must be written as text that reads back as the same day, so an impossible
      // date cannot slip in as a neighbouring one.
      ASSERT_EQ(ParseDmyDate(DateToText(*day)), day) << input;
    }
    // The Try form is used because ParseIsoDate answers 1970 for unreadable text, which would hide
    // a refusal.
    if (const std::optional<DayNumber> day = TryParseIsoDate(input)) {
      ASSERT_EQ(TryParseIsoDate(DateToIsoText(*day)), day) << input;
    }
    static_cast<void>(ParseYymmdd(input));
    const int seconds = ParseHmsToSeconds(input);
    ASSERT_GE(seconds, 0);
    // Hour 24 is accepted with its minutes and seconds, so the highest result is 24:59:59, or
    // 89,999, just under 86,400 + 3,600.
    ASSERT_LT(seconds, kSecondsPerDay + kSecondsPerHour) << input;
    static_cast<void>(ParseHhmmToSeconds(input) + ParseHmToMinutes(input) +
                      MinutesFromHhmmText(600, input));
  }
}

TEST(HostileInput, EncodingsAndFormats) {
  const std::vector<std::string> samples = {"QmFzZTY0IHRleHQ=", "a%20b+c%%", "0A1bFF",
                                            "\\\\x41\\x4", "%-08.3f|%*d|%s|%zd|%5%"};
  Noise noise(4);
  for (int round = 0; round < kRounds; ++round) {
    const std::string input = noise.Input(samples, "AZaz09+/=%\\x.-*lhz", 60);
    static_cast<void>(UrlDecode(input));
    static_cast<void>(UnescapeBackslashHex(input));
    if (const std::optional<Bytes> bytes = ParseHexText(input)) {
      // Compared in lower case, because the input may mix both cases and the writer uses one.
      ASSERT_EQ(ToLower(BytesToHexText(*bytes)), ToLower(input));
    }
    // Encoding takes any bytes, so this must hold for every input; decoding the raw input below
    // may fail and only has to return.
    ASSERT_EQ(Base64Decode(Base64Encode(input)), input);
    static_cast<void>(Base64Decode(input));
    ASSERT_EQ(UrlDecode(UrlEncode(input)), input);
    // A format from a file meets arguments of every kind.
    static_cast<void>(Format(input, 1, -2.5, "text", std::int64_t{1} << 40));
    // With no arguments at all, a width or value that the format asks for must not be fetched from
    // nowhere.
    static_cast<void>(Format(input));
  }
}

TEST(HostileInput, CompressedStreams) {
  const std::string plain = "lines of a table, again and again and again and again";
  const Bytes gzip = GzipCompressBuffer(AsBytes(plain));
  const Bytes zlib = ZlibCompressBuffer(AsBytes(plain));
  const std::vector<std::string> samples = {std::string(AsText(gzip)), std::string(AsText(zlib))};
  Noise noise(5);
  for (int round = 0; round < kRounds; ++round) {
    const std::string input = noise.Input(samples, "\x1f\x8b\x08\x78\x9c\x00\xff", 80);
    // The second argument bounds the unpacked size. A short damaged stream may claim to unpack to
    // far more, and must then stop at 1000 bytes or fail.
    for (const auto& unpacked :
         {GzipDecompress(AsBytes(input), 1000), ZlibDecompress(AsBytes(input), 1000)}) {
      // A refused stream has no value and counts as empty here.
      ASSERT_LE(unpacked.value_or(Bytes()).size(), 1000u);
    }
  }
}

}  // namespace
