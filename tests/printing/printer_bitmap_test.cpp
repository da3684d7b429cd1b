/*
 * Reads 1-bit BMP pictures and checks the exact bytes that each printer family gets for them. The
 * pictures are built in memory from a function that says which pixels are inked, loaded through
 * LoadBmp, and printed to an output that records each write and pause. The sizes are chosen so
 * that margins, cuts at the line's width and rounding up to groups of 8 rows can be counted by
 * hand. The last test fills the logo slots from files.
 */
#include "printing/printer_bitmap.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/file.h"
#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;

// An entry is either a write or a pause; the other member stays at its default.
struct Recorded {
  Bytes bytes;
  int pause_ms = 0;
};

// Each call stays a separate entry, so a test can check where the output is split and where a
// pause falls. All joins the bytes where the split does not matter.
class RecordingOutput : public PrinterOutput {
 public:
  void Write(ByteSpan bytes) override { writes.push_back({Bytes(bytes.begin(), bytes.end())}); }
  void Pause(int milliseconds) override { writes.push_back({{}, milliseconds}); }

  Bytes All() const {
    Bytes all;
    for (const Recorded& write : writes)
      all.insert(all.end(), write.bytes.begin(), write.bytes.end());
    return all;
  }

  std::vector<Recorded> writes;
};

// A 1-bit BMP whose pixel (x, y) is set where `ink` says; `info_size` 40 is the plain header.
Bytes MonochromeBmp(int width, int height, const std::function<bool(int, int)>& ink,
                    bool first_entry_white = true, std::uint32_t info_size = 40) {
  // BMP rows are padded to 4 bytes: width 9 gives 40 / 32 * 4 = 4, width 100 gives 131 / 32 * 4 =
  // 16.
  const int row_bytes = (width + 31) / 32 * 4;
  // 14 bytes of file header, the info header, and two palette entries of 4 bytes: 62 for the plain
  // header.
  const std::uint32_t pixels = 14 + info_size + 8;
  ByteWriter bmp;
  bmp.U8('B').U8('M').U32(pixels + row_bytes * height).U32(0).U32(pixels);
  // The fields up to the bit count take 16 bytes; the rest of the header, whatever its length, is
  // zero.
  bmp.U32(info_size).I32(width).I32(height).U16(1).U16(1).Zeros(info_size - 16);
  const std::uint32_t white = 0x00FFFFFF;
  bmp.U32(first_entry_white ? white : 0).U32(first_entry_white ? 0 : white);
  // With a positive height a BMP stores its bottom row first.
  for (int row = height - 1; row >= 0; --row) {
    Bytes bits(static_cast<std::size_t>(row_bytes), 0);
    for (int x = 0; x < width; ++x) {
      // Bit 1 is ink when the first entry is white, bit 0 otherwise.
      if (ink(x, row) == first_entry_white) bits[x / 8] |= 0x80 >> (x % 8);
    }
    bmp.Append(bits);
  }
  return bmp.Take();
}

PrBitmap Picture(int width, int height, const std::function<bool(int, int)>& ink) {
  PrBitmap picture;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(picture.LoadBmp(MonochromeBmp(width, height, ink)));
  return picture;
}

TEST(PrBitmap, ReadsBothPaletteOrdersAndHeadersLongerThanThePlainOne) {
  // One inked pixel in the top left corner shows rows taken upside down, bits read from the wrong
  // end and swapped palette entries. Were the rows not turned, (0, 2) would be inked.
  const auto corner = [](int x, int y) { return x == 0 && y == 0; };
  for (const bool white_first : {true, false}) {
    for (const std::uint32_t info_size : {40u, 124u}) {
      PrBitmap picture;
      ASSERT_TRUE(picture.LoadBmp(MonochromeBmp(9, 3, corner, white_first, info_size)));
      EXPECT_EQ(picture.width(), 9);
      EXPECT_EQ(picture.height(), 3);
      EXPECT_TRUE(picture.Inked(0, 0)) << white_first << info_size;
      EXPECT_FALSE(picture.Inked(1, 0));
      EXPECT_FALSE(picture.Inked(0, 2));
    }
  }
}

TEST(PrBitmap, RejectsWhatIsNotAWholeMonochromeBitmap) {
  const Bytes good = MonochromeBmp(16, 16, [](int, int) { return true; });
  Bytes colour = good;
  // Byte 28 is the low byte of the bits per pixel: 14 of file header, then 4 + 4 + 4 + 2.
  colour[28] = 24;
  Bytes truncated = good;
  truncated.resize(truncated.size() - 10);
  const struct {
    Bytes file;
    std::string_view error;
  } cases[] = {
      {Bytes{'G', 'I', 'F'}, "File does not contain a valid bitmap."},
      {colour, "File does not contain a valid monochrome bitmap."},
      {truncated, "File does not contain a valid bitmap."},
  };
  for (const auto& test : cases) {
    PrBitmap picture;
    EXPECT_FALSE(picture.LoadBmp(test.file));
    EXPECT_EQ(TakeQueuedMessage(), (QueuedMessage{ErrorType::kBitmap, std::string(test.error)}));
  }
}

TEST(PrBitmap, PrintsColumnGraphicsInBandsCentredOnTheLine) {
  const PrBitmap logo = Picture(100, 16, [](int, int) { return true; });
  RecordingOutput output;
  ASSERT_TRUE(logo.Print(BitmapFamily::kEpsonSlip, output, BitmapPrintMode::kPrint, 0));

  ASSERT_EQ(output.writes.size(), 2u);
  for (const Recorded& band : output.writes) {
    ASSERT_EQ(band.bytes.size(), 5u + 150 + 3);
    EXPECT_THAT(Bytes(band.bytes.begin(), band.bytes.begin() + 5),
                ElementsAre(0x1B, 0x2A, 0x00, 0x96, 0x00));
    // Half of what a 200-dot line leaves over: (200 - 100) / 2 = 50 blank columns, then 100 inked
    // ones. The count in the head is their sum, 150 or 0x96, low byte first.
    EXPECT_EQ(std::count(band.bytes.begin() + 5, band.bytes.begin() + 55, 0), 50);
    EXPECT_EQ(std::count(band.bytes.begin() + 55, band.bytes.begin() + 155, 0xFF), 100);
    EXPECT_THAT(Bytes(band.bytes.end() - 3, band.bytes.end()), ElementsAre(0x1B, 0x4A, 0x08));
  }
}

TEST(PrBitmap, CutsAWidePictureAtTheLineAndBitsTheColumnsFromTheTop) {
  // Only the top row is inked: bit 7 in column graphics, bit 0 for the other family.
  const PrBitmap wide = Picture(300, 8, [](int, int y) { return y == 0; });
  RecordingOutput epson;
  // The logo slot 3 keeps this family at its plain density; the next test shows what happens
  // without a slot.
  ASSERT_TRUE(wide.Print(BitmapFamily::kEpson, epson, BitmapPrintMode::kPrint, 3));
  ASSERT_EQ(epson.writes.size(), 1u);
  EXPECT_EQ(epson.writes[0].bytes[3] | epson.writes[0].bytes[4] << 8, 200);
  EXPECT_EQ(epson.writes[0].bytes[5], 0x80);
  EXPECT_THAT(Bytes(epson.writes[0].bytes.end() - 3, epson.writes[0].bytes.end()),
              ElementsAre(0x1B, 0x4A, 16));

  RecordingOutput citizen;
  ASSERT_TRUE(wide.Print(BitmapFamily::kCitizen, citizen, BitmapPrintMode::kPrint, 0));
  const Bytes& band = citizen.writes[0].bytes;
  // This family has no mode byte: the width follows the command directly, and 0x01 is already the
  // first column.
  EXPECT_THAT(Bytes(band.begin(), band.begin() + 5), ElementsAre(0x1B, 0x2A, 200, 0, 0x01));
  EXPECT_EQ(band.back(), 10);
}

TEST(PrBitmap, PrintsDoubleDensityInFourInterleavedPasses) {
  const PrBitmap picture = Picture(400, 16, [](int, int) { return true; });
  RecordingOutput output;
  // EPSON without a logo slot prints as EPSONHI.
  ASSERT_TRUE(picture.Print(BitmapFamily::kEpson, output, BitmapPrintMode::kPrint, kNoLogoSlot));

  // Four passes of columns and two feeds. The first pass has the even columns and ends in a
  // carriage return, so the second puts the odd ones on the same line. The feeds of 1 and 15 add
  // up to the 16 rows.
  ASSERT_EQ(output.writes.size(), 6u);
  const Bytes& even_columns = output.writes[0].bytes;
  EXPECT_THAT(Bytes(even_columns.begin(), even_columns.begin() + 7),
              ElementsAre(0x1B, 0x2A, 1, 0x90, 0x01, 0xFF, 0x00));
  EXPECT_EQ(even_columns.back(), 13);
  EXPECT_EQ(output.writes[1].bytes[5], 0x00);
  EXPECT_EQ(output.writes[1].bytes[6], 0xFF);
  EXPECT_THAT(output.writes[2].bytes, ElementsAre(0x1B, 0x4A, 1));
  EXPECT_THAT(output.writes[5].bytes, ElementsAre(0x1B, 0x4A, 15));
}

TEST(PrBitmap, SendsDownloadedAndRasterImagesWithinTheirLimits) {
  const PrBitmap tall = Picture(16, 600, [](int, int) { return true; });
  RecordingOutput custom;
  ASSERT_TRUE(tall.Print(BitmapFamily::kCustom, custom, BitmapPrintMode::kPrint, 0));
  const Bytes& raster = custom.writes[0].bytes;
  // The 600 rows are cut to 585 of 56 bytes. The head gives the size in pairs of bytes, 585 * 28 =
  // 16380, sent as 252 and 63.
  ASSERT_EQ(raster.size(), 4u + 585 * 56 + 7);
  EXPECT_THAT(Bytes(raster.begin(), raster.begin() + 4),
              ElementsAre(0x1B, 253, (585 * 28) % 256, (585 * 28) / 256));
  EXPECT_THAT(Bytes(raster.end() - 7, raster.end()), ElementsAre(27, 250, 0, 0, 0, 2, 72));

  const PrBitmap small = Picture(16, 16, [](int x, int) { return x < 8; });
  RecordingOutput star;
  ASSERT_TRUE(small.Print(BitmapFamily::kStar, star, BitmapPrintMode::kPrint, 0));
  const Bytes& image = star.writes[0].bytes;
  // A margin of 256 dots: 34 bytes across, 2 groups of 8 rows down.
  EXPECT_THAT(Bytes(image.begin(), image.begin() + 4), ElementsAre(29, 42, 34, 2));
  EXPECT_EQ(image.size(), 4u + 34 * 8 * 2 + 3);
  // Each column takes 2 bytes, one for each group of 8 rows. Column 256 is the picture's first,
  // and 264 is its first without ink.
  EXPECT_EQ(image[4 + 256 * 2], 0xFF);
  EXPECT_EQ(image[4 + 264 * 2], 0x00);
  EXPECT_FALSE(small.Print(BitmapFamily::kStar, star, BitmapPrintMode::kStoreLogo, 0));
}

TEST(PrBitmap, StoresAndPrintsLogosOnlyWhereTheFamilyKeepsThem) {
  const PrBitmap logo = Picture(8, 8, [](int, int) { return true; });
  RecordingOutput output;
  EXPECT_TRUE(logo.Print(BitmapFamily::kEpsonT, output, BitmapPrintMode::kAnnounceLogos, 3));
  EXPECT_TRUE(logo.Print(BitmapFamily::kEpsonT, output, BitmapPrintMode::kPrintStored, 4));
  // The command carries the slot plus one, as slot 4 goes out as 5; 257 would not fit its byte.
  EXPECT_FALSE(logo.Print(BitmapFamily::kEpsonT, output, BitmapPrintMode::kPrintStored, 256));
  EXPECT_TRUE(logo.Print(BitmapFamily::kIbmSuremark, output, BitmapPrintMode::kAnnounceLogos, 1));
  EXPECT_TRUE(logo.Print(BitmapFamily::kIbmSuremark, output, BitmapPrintMode::kPrintStored, 39));
  // Slot 39 above, sent as 40, is accepted and slot 40 is not.
  EXPECT_FALSE(logo.Print(BitmapFamily::kIbmSuremark, output, BitmapPrintMode::kStoreLogo, 40));
  EXPECT_FALSE(logo.Print(BitmapFamily::kEpson, output, BitmapPrintMode::kStoreLogo, 0));
  EXPECT_FALSE(logo.Print(BitmapFamily::kNone, output, BitmapPrintMode::kPrint, 0));

  // The refused calls wrote nothing. The announcement to the Suremark takes two entries, the
  // command and a pause of a second.
  ASSERT_EQ(output.writes.size(), 5u);
  EXPECT_THAT(output.writes[0].bytes, ElementsAre(28, 113, 3));
  EXPECT_THAT(output.writes[1].bytes, ElementsAre(28, 112, 5, 0));
  EXPECT_THAT(output.writes[2].bytes, ElementsAre(27, 35, 1));
  EXPECT_EQ(output.writes[3].pause_ms, 1000);
  EXPECT_THAT(output.writes[4].bytes, ElementsAre(29, 47, 0, 40));
}

TEST(PrBitmap, SendsALargeRasterInPiecesThatThePrinterTakes) {
  const PrBitmap picture = Picture(576, 100, [](int, int) { return true; });
  RecordingOutput output;
  ASSERT_TRUE(picture.Print(BitmapFamily::kIbmSuremark, output, BitmapPrintMode::kStoreLogo, 2));

  const Bytes all = output.All();
  // Slot 2 goes as 3, then 576 / 8 = 72 bytes across and 100 rows rounded up to 13 groups of 8.
  // That makes 7493 bytes in all, so it takes more than one piece.
  EXPECT_THAT(Bytes(all.begin(), all.begin() + 5), ElementsAre(29, 42, 3, 72, 13));
  EXPECT_EQ(all.size(), 5u + 13 * 8 * 72);
  for (const Recorded& piece : output.writes) EXPECT_LE(piece.bytes.size(), 4096u);
}

TEST(PrBitmap, NamesTheFamiliesWithoutRegardToCase) {
  EXPECT_EQ(BitmapFamilyFromName("epson-slip"), BitmapFamily::kEpsonSlip);
  EXPECT_EQ(BitmapFamilyFromName("IBM-SUREMARK"), BitmapFamily::kIbmSuremark);
  EXPECT_EQ(BitmapFamilyFromName("LASER"), BitmapFamily::kNone);
  EXPECT_EQ(BitmapFamilyName(BitmapFamily::kEpsonT2), "EPSON-T2");
}

TEST(LoadPrinterLogos, FillsTheSlotOfEachLogoFile) {
  TemporarySite site;
  const Bytes logo = MonochromeBmp(8, 8, [](int, int) { return true; });
  // The digits after the 8 give the slot: 805 is slot 5. A name that stops at the 8 has no slot,
  // and 812 has one but no valid picture.
  site.Write("config/gtrlsc00.805", AsText(logo));
  site.Write("config/gtrlsc00.8", AsText(logo));
  site.Write("config/gtrlsc00.812", "not a picture");
  LoadPrinterLogos();

  EXPECT_TRUE(FindPrinterLogo(5));
  EXPECT_FALSE(FindPrinterLogo(8));
  EXPECT_FALSE(FindPrinterLogo(12));
  EXPECT_FALSE(FindPrinterLogo(100));
  // Clears what the bad picture left in the queue, so that no later test takes it for its own
  // message.
  DiscardQueuedMessages();
}

}  // namespace
