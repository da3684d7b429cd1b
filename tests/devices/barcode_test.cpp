/*
 * Checks barcodes from the table of bar patterns up to the finished picture. The encoder turns
 * text into Code 128 values, which are either written as printer commands or drawn as an image.
 * Most expectations are worked out by hand, and the last test has the zbarimg program read the
 * pictures back.
 */
#include "devices/barcode.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <set>

#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(Code128, HasElevenModulesAndThreeBarsInEveryDistinctPattern) {
  std::set<std::uint16_t> seen;
  // The loop takes in the start codes as well, up to 105. The stop and the final bar follow other
  // rules and are compared after it.
  for (int value = 0; value < code128::kStop; ++value) {
    const std::uint16_t pattern = Code128Pattern(value);
    EXPECT_TRUE(pattern & 0x400) << value;  // Starts with a bar.
    EXPECT_FALSE(pattern & 1) << value;     // Ends with a space.
    int bars = 0;
    for (int module = 1; module < 11; ++module) {
      // Bit 10 is the leftmost module. A bar begins where a set bit follows a clear one; the first
      // bar has nothing before it and is added as the 1 below.
      if ((pattern >> (10 - module) & 1) && !(pattern >> (11 - module) & 1)) ++bars;
    }
    EXPECT_EQ(bars + 1, 3) << value;
    EXPECT_TRUE(seen.insert(pattern).second) << value;
  }
  EXPECT_EQ(Code128Pattern(code128::kStop), 0b11000111010);
  EXPECT_EQ(Code128Pattern(code128::kFinalBar), 0b11000000000);
}

TEST(Code128, EncodesTheFewestSymbolsWithStartBWinningATie) {
  // 105 starts set C, which packs two digits into a value. The check is 105 + 1*12 + 2*34 + 3*56 =
  // 353, and 353 mod 103 is 44. Stop and final bar close the list.
  EXPECT_THAT(EncodeCode128("123456"), ElementsAre(105, 12, 34, 56, 44, 106, 107));
  const std::vector<int> odd = EncodeCode128("12345");
  ASSERT_EQ(odd.size(), 8u);
  // Five digits do not pair up, so the first goes out in set B as 17 and 99 switches to set C for
  // 23 and 45.
  EXPECT_THAT(std::vector<int>(odd.begin(), odd.begin() + 5), ElementsAre(104, 17, 99, 23, 45));
  const std::vector<int> letters = EncodeCode128("AB12");
  // Switching to set C for "12" would take 99 and 12, as many values as 17 and 18, so the encoder
  // stays in set B.
  EXPECT_THAT(std::vector<int>(letters.begin(), letters.begin() + 5),
              ElementsAre(104, 33, 34, 17, 18));
  // A character without a value is left out.
  EXPECT_EQ(EncodeCode128("A\xC8"
                          "B"),
            EncodeCode128("AB"));
}

TEST(Code128, FindsTheShortestSequenceOfALongRunOfDigitsAtOnce) {
  const std::string digits(48, '7');
  const std::vector<int> values = EncodeCode128("A" + digits);
  // Start B, A, Code C, 24 pairs, check, stop, final bar.
  EXPECT_EQ(values.size(), 3u + 24 + 3);
  EXPECT_EQ(values[2], code128::kCodeC);
  // More values than one symbol holds give none.
  EXPECT_TRUE(EncodeCode128(std::string(130, 'A')).empty());
}

TEST(EscPosBarcode, WritesTheSetSelectorsAndLeavesTheCheckToThePrinter) {
  // The fourth byte counts what follows: the selector {C and the pairs 12, 34 and 56 as single
  // bytes. No check value is among them.
  EXPECT_THAT(RenderBarcodeEscPos("123456", BarcodeSymbology::kCode128),
              ElementsAre(0x1D, 0x6B, 0x49, 0x05, '{', 'C', 0x0C, 0x22, 0x38));
  EXPECT_THAT(RenderBarcodeEscPos("12345", BarcodeSymbology::kCode128),
              ElementsAre(0x1D, 0x6B, 0x49, 0x07, '{', 'B', 0x31, '{', 'C', 0x17, 0x2D));
  EXPECT_THAT(RenderBarcodeEscPos("1234", BarcodeSymbology::kInterleaved2of5),
              ElementsAre(0x1D, 0x6B, 0x46, 4, '1', '2', '3', '4'));
  // A text too long for one symbol leaves the command with a length of zero.
  EXPECT_THAT(RenderBarcodeEscPos(std::string(130, 'A'), BarcodeSymbology::kCode128),
              ElementsAre(0x1D, 0x6B, 0x49, 0));
}

TEST(BarcodeImage, HasTheSizesThatThePrintersReckonWith) {
  const std::optional<gtrl_bitmap> code = Code128Image("123456", 8, 3, 1);
  ASSERT_TRUE(code);
  // Seven values of 11 modules and two more make 79 modules, at 3 pixels each 237.
  EXPECT_EQ(code->width(), 3 * (11 * 7 + 2));
  EXPECT_EQ(code->height(), 24);
  EXPECT_EQ(code->GetPixelIndex({0, 0}), colour::kInk);
  EXPECT_EQ(code->GetPixelIndex({code->width() - 1, 0}), colour::kPaper);
  EXPECT_FALSE(Code128Image(std::string(33, '1'), 8, 3, 1));
  EXPECT_FALSE(Code128Image("", 8, 3, 1));

  const std::optional<gtrl_bitmap> itf = ItfImage("1234", 8, 3);
  ASSERT_TRUE(itf);
  EXPECT_EQ(itf->width(), 108);
  EXPECT_EQ(itf->height(), 32);
  EXPECT_EQ(itf->GetPixelIndex({itf->width() - 1, 0}), colour::kInk);
  // This code holds digits in pairs, so an odd count is refused, as is a letter.
  EXPECT_FALSE(ItfImage("123", 8, 3));
  EXPECT_FALSE(ItfImage("12a4", 8, 3));
}

// What a scanner reads off the picture, with a quiet zone around it.
std::string Scan(const gtrl_bitmap& code, const TemporaryFolder& folder) {
  // The margins are 40 pixels at each side and 20 above and below. They are cleared to white
  // because a scanner needs blank space to find the ends of the code.
  gtrl_bitmap page(code.width() + 80, code.height() + 40, PixelFormat::kBgrx);
  page.Clear(Rgb{255, 255, 255});
  page.Blit({40, 20}, code, code.bounds());
  page.Enlarge(2);
  const std::filesystem::path path = folder.path() / "code.bmp";
  const Bytes bmp = page.ToBmp();
  folder.Write("code.bmp", AsText(bmp));
  // The options leave just the decoded text and a line break, which is trimmed below. If the
  // program cannot be started the result stays empty and the comparison fails.
  const std::string command = "zbarimg --quiet --raw '" + path.string() + "' 2>/dev/null";
  std::string read;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) read += buffer;
    pclose(pipe);
  }
  while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.pop_back();
  return read;
}

TEST(BarcodeImage, IsReadBackByAScanner) {
  if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg missing";
  TemporaryFolder folder;
  for (const std::string text : {"123456", "12345", "AB12", "Order 4711"}) {
    // Either spread must read back as the same text.
    for (const int spread : {0, 1}) {
      EXPECT_EQ(Scan(*Code128Image(text, 8, 3, spread), folder), text) << text << spread;
    }
  }
  EXPECT_EQ(Scan(*ItfImage("00123456", 8, 3), folder), "00123456");
  EXPECT_EQ(Scan(*Code128Image("0042", 16, 2, 0), folder), "0042");
}

}  // namespace
