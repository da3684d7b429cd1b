/*
 * Converts monochrome pictures into the byte commands of several printer families and keeps the
 * table of numbered logos. LoadPrinterLogos fills the table from BMP files through LoadBmp, which
 * leaves an indexed bitmap of ink and paper. Print picks an encoder by family; the encoders read
 * dots through Raster, which adds the centring margin and gives blank dots outside the picture, so
 * they can round up to whole bytes and bands. Two families can also store logos in the printer:
 * there the announcement goes out first, then the logos, and printing by number comes after.
 */
#include "printing/printer_bitmap.h"

#include <algorithm>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

// BitmapFamilyName uses the family's value as the position in this table, so the entry at position
// n must hold code n.
constexpr std::array<NamedCode, 10> kFamilyNames = {{
    {0, "NONE"},
    {1, "EPSON"},
    {2, "EPSONHI"},
    {3, "EPSON-T"},
    {4, "EPSON-SLIP"},
    {5, "CITIZEN"},
    {6, "STAR"},
    {7, "CUSTOM"},
    {8, "IBM-SUREMARK"},
    {9, "EPSON-T2"},
}};

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kFs = 28;
constexpr std::uint8_t kGs = 29;

void RejectBitmap(std::string_view text) {
  QueueErrorDialog(ErrorType::kBitmap, TranslateText(text));
}

// The raster of one picture, centred on a family's line width.
class Raster {
 public:
  // Half of the spare width goes to the left: a picture of 100 on a line of 200 gets a margin of
  // 50 and a span of 150. A wider picture gets none, and the encoders cut it on the right. The
  // picture is held by reference and must outlive the raster.
  Raster(const PrBitmap& picture, int line_width)
      : picture_(picture),
        margin_(picture.width() < line_width ? (line_width - picture.width()) / 2 : 0) {}

  int margin() const { return margin_; }
  // Columns of the picture and its margin.
  int span() const { return picture_.width() + margin_; }
  int height() const { return picture_.height(); }

  // A dot of the paper: blank in the margin, right of the picture and below it.
  bool Dot(int column, int row) const { return picture_.Inked(column - margin_, row); }

  // Eight dots of a column, from `row` down by `step`; the first dot in bit 7, or in bit 0.
  std::uint8_t Column(int column, int row, int step = 1, bool top_in_bit_0 = false) const {
    // Ink in the first and third dots gives 0x80 + 0x20 = 0xA0, or 1 + 4 = 5 with the top in bit
    // 0.
    std::uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (Dot(column, row + bit * step)) byte |= top_in_bit_0 ? 1 << bit : 0x80 >> bit;
    }
    return byte;
  }

  // Eight dots of a row, from `column` rightwards, the first in bit 7.
  std::uint8_t Row(int column, int row) const {
    std::uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (Dot(column + bit, row)) byte |= 0x80 >> bit;
    }
    return byte;
  }

 private:
  const PrBitmap& picture_;
  int margin_;
};

// Low byte first: 400 goes out as 144, 1.
void AddWord(Bytes& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

// Rounds up, so 17 rows in bands of 8 make 3 bands; the rows missing from the last one are read as
// blank. A height of 0 makes none.
int Bands(int height, int rows) { return (height + rows - 1) / rows; }

// ESC "*" m n, a byte a column with bit 7 the band's top row, and a feed of `feed` dots.
void ColumnGraphics(const PrBitmap& picture, PrinterOutput& output, bool double_density, int feed) {
  const Raster raster(picture, double_density ? 512 : 200);
  const int n = std::min(raster.span(), double_density ? 512 : 200);
  for (int band = 0; band < Bands(raster.height(), 8); ++band) {
    Bytes bytes = {kEsc, '*', static_cast<std::uint8_t>(double_density ? 1 : 0)};
    AddWord(bytes, n);
    // Exactly the n bytes announced above must follow; with fewer, the printer would take the next
    // command for picture data.
    for (int column = 0; column < n; ++column) bytes.push_back(raster.Column(column, band * 8));
    bytes.insert(bytes.end(), {kEsc, 'J', static_cast<std::uint8_t>(feed)});
    output.Write(bytes);
  }
}

// Double density on 400 dots, in four passes over each band of 16 rows: even rows and odd rows,
// each as even columns and odd columns, so that no dot touches its neighbour in one pass.
void InterleavedGraphics(const PrBitmap& picture, PrinterOutput& output) {
  const Raster raster(picture, 400);
  const int n = std::min(raster.span(), 400);
  for (int band = 0; band < Bands(raster.height(), 16); ++band) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        Bytes bytes = {kEsc, '*', 1};
        AddWord(bytes, n);
        for (int column = 0; column < n; ++column) {
          // Pass j starts at row j of the band and steps by 2: band 1 with j = 1 takes rows 17, 19
          // and so on to 31. Columns of the other parity are sent as 0 rather than left out, which
          // keeps the count at n and the dots in their places.
          bytes.push_back(column % 2 == k ? raster.Column(column, band * 16 + j, 2) : 0);
        }
        // The carriage return brings the second pass back over the same line without a feed.
        if (k == 0) bytes.push_back(13);
        output.Write(bytes);
      }
      // The feed of 1 moves the paper on for the odd rows and the 15 completes the band: 16 in
      // all, one for each of its rows.
      output.Write(std::array<std::uint8_t, 3>{kEsc, 'J', static_cast<std::uint8_t>(j ? 15 : 1)});
    }
  }
}

// Unlike ColumnGraphics, this sends no mode byte after the "*", puts the top dot in bit 0, and
// ends each band with a line feed in place of ESC "J".
void CitizenGraphics(const PrBitmap& picture, PrinterOutput& output) {
  const Raster raster(picture, 200);
  const int n = std::min(raster.span(), 200);
  for (int band = 0; band < Bands(raster.height(), 8); ++band) {
    Bytes bytes = {kEsc, '*'};
    AddWord(bytes, n);
    for (int column = 0; column < n; ++column) {
      bytes.push_back(raster.Column(column, band * 8, 1, true));
    }
    bytes.push_back(10);
    output.Write(bytes);
  }
}

// x * 8 columns of y bytes, each column from the top, bit 7 the top of each group of 8 rows.
Bytes ColumnMajor(const Raster& raster, int x, int y) {
  // The result has x * 8 * y bytes: x = 2 and y = 3 give 16 columns of 3 bytes, 48 in all.
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(x) * 8 * y);
  for (int column = 0; column < x * 8; ++column) {
    for (int group = 0; group < y; ++group) bytes.push_back(raster.Column(column, group * 8));
  }
  return bytes;
}

// A downloaded bit image, printed at once: GS "*" x y, the image, GS "/" 0.
void DownloadedImage(const PrBitmap& picture, PrinterOutput& output, int max_x, int max_total) {
  const Raster raster(picture, 528);
  // Both sides count in units of 8 dots, rounded up. Centring makes even a picture one dot wide
  // span 263 + 1 = 264 columns, so x is at least 33.
  const int x = std::max(1, std::min((raster.span() + 7) / 8, max_x));
  // The height gives way so that x * y stays within max_total: with 1530 and x = 64, y is at most
  // 23, or 184 rows, and the rest of the picture is cut off. With x at least 33, y is at most 46
  // and fits its byte.
  const int y = std::min((raster.height() + 7) / 8, max_total / x);
  Bytes bytes = {kGs, '*', static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
  const Bytes image = ColumnMajor(raster, x, y);
  bytes.insert(bytes.end(), image.begin(), image.end());
  bytes.insert(bytes.end(), {kGs, '/', 0});
  output.Write(bytes);
}

void CustomRaster(const PrBitmap& picture, PrinterOutput& output) {
  constexpr int kRowBytes = 56;
  constexpr int kMaxRows = 585;
  const Raster raster(picture, kRowBytes * 8);
  const int h = std::min(raster.height(), kMaxRows);
  // h * 28 is half of the h * 56 picture bytes that follow, low byte first: 100 rows give 2800,
  // sent as 240, 10. At the limit of 585 rows it is 16380, which still fits the two bytes.
  Bytes bytes = {kEsc, 253, static_cast<std::uint8_t>((h * 28) % 256),
                 static_cast<std::uint8_t>((h * 28) / 256)};
  for (int row = 0; row < h; ++row) {
    for (int byte = 0; byte < kRowBytes; ++byte) bytes.push_back(raster.Row(byte * 8, row));
  }
  // Here the high byte comes first, unlike in the count above: 585 rows send 584 as 2, 72.
  bytes.insert(bytes.end(), {kEsc, 250, 0, 0, 0, static_cast<std::uint8_t>((h - 1) / 256),
                             static_cast<std::uint8_t>((h - 1) % 256)});
  output.Write(bytes);
}

// Serves both printing and storing: Print passes ESC with 0 to print at once, and GS with the
// logo's number to store it. The picture goes row by row, not by columns as in DownloadedImage.
void SuremarkImage(const PrBitmap& picture, PrinterOutput& output, std::uint8_t prefix,
                   std::uint8_t slot_byte) {
  constexpr std::size_t kMaxPiece = 4096;
  const Raster raster(picture, 576);
  int x = (raster.span() + 7) / 8;
  // The limit of 72 bytes is the line of 576 dots; what lies to the right is cut off.
  if (x > 71) x = 72;
  // The count travels in one byte.
  const int y = std::min((raster.height() + 7) / 8, 255);
  Bytes bytes = {prefix, '*', slot_byte, static_cast<std::uint8_t>(x),
                 static_cast<std::uint8_t>(y)};
  for (int row = 0; row < y * 8; ++row) {
    for (int byte = 0; byte < x; ++byte) bytes.push_back(raster.Row(byte * 8, row));
  }
  // The pieces are one command split for writing, and just the first holds its header, so nothing
  // may be written between them. With x = 72 and y = 20 the 11525 bytes go as 4096, 4096 and 3333.
  for (std::size_t start = 0; start < bytes.size(); start += kMaxPiece) {
    output.Write(ByteSpan(bytes).subspan(start, std::min(kMaxPiece, bytes.size() - start)));
  }
}

}  // namespace

BitmapFamily BitmapFamilyFromName(std::string_view name) {
  return static_cast<BitmapFamily>(NameToCode(kFamilyNames, StrTrim(name), 0));
}

std::string_view BitmapFamilyName(BitmapFamily family) {
  return kFamilyNames[static_cast<std::size_t>(family)].name;
}

// Inked compares palette indexes, so a bitmap in another format is converted before it is kept.
void PrBitmap::SetBitmap(gtrl_bitmap bitmap) {
  if (bitmap.format() != PixelFormat::kIndexed) bitmap.ConvertFormat(PixelFormat::kIndexed);
  bitmap_ = std::move(bitmap);
}

// False without a picture and outside its edges; Raster relies on this for the margin and for the
// padding at the right and below.
bool PrBitmap::Inked(int x, int y) const {
  if (!bitmap_ || x < 0 || y < 0 || x >= bitmap_->width() || y >= bitmap_->height()) return false;
  return bitmap_->Row(y)[static_cast<std::size_t>(x)] == colour::kInk;
}

bool PrBitmap::LoadBmp(File& file) {
  Bytes contents(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)));
  // Cut to what was really read, so a short read fails the size checks of the other LoadBmp
  // instead of giving blank rows.
  contents.resize(file.Read(contents));
  return LoadBmp(contents);
}

// Takes uncut monochrome files, with rows stored from the bottom or from the top. The picture held
// so far is replaced at the very end, so a rejected file leaves it as it was.
bool PrBitmap::LoadBmp(ByteSpan contents) {
  constexpr std::size_t kFileHeader = 14;
  constexpr std::string_view kNotBitmap = "File does not contain a valid bitmap.";
  ByteReader header(contents);
  if (contents.size() < 2 || contents[0] != 'B' || contents[1] != 'M') {
    RejectBitmap(kNotBitmap);
    return false;
  }
  header.Skip(10);
  const std::uint32_t pixel_offset = header.U32();
  const std::uint32_t info_size = header.U32();
  const std::int32_t width = header.I32();
  const std::int32_t stated_height = header.I32();
  header.Skip(2);
  const std::uint16_t bit_count = header.U16();
  // One test covers all the header reads above; no value from them is used before it.
  if (!header.ok()) {
    RejectBitmap(kNotBitmap);
    return false;
  }
  if (bit_count != 1) {
    RejectBitmap("File does not contain a valid monochrome bitmap.");
    return false;
  }
  // A negative height means rows stored from the top.
  const bool top_down = stated_height < 0;
  // Widened before the sign is turned, because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  const std::int64_t height = top_down ? -std::int64_t{stated_height} : stated_height;
  // Stored rows are padded to 4 bytes: a width of 33 gives (33 + 31) / 32 * 4 = 8.
  const std::int64_t row_bytes = (std::int64_t{width} + 31) / 32 * 4;
  const std::uint64_t palette = kFileHeader + std::uint64_t{info_size};
  // The sides are tested first, so the product in the last condition is of positive, limited
  // numbers. The 8 bytes after `palette` are its two entries, and the last condition keeps the row
  // pointers below inside the contents.
  if (width < 1 || width > gtrl_bitmap::kMaxSide || height < 1 || height > gtrl_bitmap::kMaxSide ||
      palette + 8 > contents.size() ||
      pixel_offset + static_cast<std::uint64_t>(row_bytes * height) > contents.size()) {
    RejectBitmap(kNotBitmap);
    return false;
  }
  // The first palette entry white means that bit 0 is paper.
  const bool zero_is_paper = contents[palette] == 255 && contents[palette + 1] == 255;
  gtrl_bitmap bitmap(width, static_cast<int>(height), PixelFormat::kIndexed);
  for (int y = 0; y < height; ++y) {
    // In a file stored from the bottom with 3 rows, the top row y = 0 is stored row 2.
    const std::int64_t stored_row = top_down ? y : height - 1 - y;
    const std::uint8_t* row = contents.data() + pixel_offset + stored_row * row_bytes;
    for (int x = 0; x < width; ++x) {
      // The leftmost dot is the highest bit: x = 9 is bit 0x40 of byte 1.
      const bool bit = (row[x / 8] & (0x80 >> (x % 8))) != 0;
      // With 0 as paper a set bit is ink; otherwise a clear bit is.
      bitmap.SetPixel({x, y}, bit == zero_is_paper ? colour::kInk : colour::kPaper);
    }
  }
  bitmap_ = std::move(bitmap);
  return true;
}

// False means that nothing was sent, because the family lacks the mode, the slot is out of range
// or a needed picture is missing. True says that the request was accepted, not that the printer
// has printed it.
bool PrBitmap::Print(BitmapFamily family, PrinterOutput& output, BitmapPrintMode mode,
                     int slot) const {
  const bool has_picture = bitmap_ && !bitmap_->empty();
  if (mode == BitmapPrintMode::kPrint) {
    if (!has_picture) return false;
    switch (family) {
      case BitmapFamily::kNone: return false;
      case BitmapFamily::kEpson:
        // The slot is not sent for this family; it just chooses between the finer interleaved
        // form, without a slot, and plain column graphics.
        if (slot == kNoLogoSlot) {
          InterleavedGraphics(*this, output);
        } else {
          ColumnGraphics(*this, output, false, 16);
        }
        return true;
      case BitmapFamily::kEpsonHi: InterleavedGraphics(*this, output); return true;
      case BitmapFamily::kEpsonT: DownloadedImage(*this, output, 64, 1530); return true;
      case BitmapFamily::kEpsonSlip: ColumnGraphics(*this, output, false, 8); return true;
      case BitmapFamily::kCitizen: CitizenGraphics(*this, output); return true;
      case BitmapFamily::kStar: DownloadedImage(*this, output, 66, 1500); return true;
      case BitmapFamily::kCustom: CustomRaster(*this, output); return true;
      case BitmapFamily::kIbmSuremark: SuremarkImage(*this, output, kEsc, 0); return true;
      case BitmapFamily::kEpsonT2: ColumnGraphics(*this, output, true, 16); return true;
    }
    return false;
  }

  if (family == BitmapFamily::kEpsonT) {
    switch (mode) {
      case BitmapPrintMode::kAnnounceLogos:
        // In this mode `slot` is the number of logos to come. For 0 nothing is sent and the result
        // is still true.
        if (slot < 1 || slot > 255) return slot == 0;
        output.Write(std::array<std::uint8_t, 3>{kFs, 'q', static_cast<std::uint8_t>(slot)});
        return true;
      case BitmapPrintMode::kStoreLogo: {
        if (slot < 0 || slot > 255 || !has_picture) return false;
        const Raster raster(*this, 528);
        const int x = std::max(1, std::min((raster.span() + 7) / 8, 1023));
        const int y = std::max(1, std::min((raster.height() + 7) / 8, 288));
        // The logo goes out without a command or number of its own: it continues the FS "q" of the
        // announcement, so the logos must follow that at once, as many as announced and in slot
        // order.
        Bytes bytes;
        AddWord(bytes, x);
        AddWord(bytes, y);
        const Bytes image = ColumnMajor(raster, x, y);
        bytes.insert(bytes.end(), image.begin(), image.end());
        output.Write(bytes);
        return true;
      }
      case BitmapPrintMode::kPrintStored:
        if (slot < 0 || slot > 255) return false;
        // Slots count from 0 here and from 1 in the printer, so slot 0 is sent as 1.
        output.Write(std::array<std::uint8_t, 4>{kFs, 'p', static_cast<std::uint8_t>(slot + 1), 0});
        return true;
      default: return false;
    }
  }

  if (family == BitmapFamily::kIbmSuremark) {
    switch (mode) {
      case BitmapPrintMode::kAnnounceLogos:
        // The slot is not looked at here. The pause comes before the caller can send the first
        // logo.
        output.Write(std::array<std::uint8_t, 3>{kEsc, '#', 1});
        output.Pause(1000);
        return true;
      case BitmapPrintMode::kStoreLogo:
        if (slot < 0 || slot > 39 || !has_picture) return false;
        // Each logo carries its own number here, slot 0 as 1 and slot 39 as 40, so it does not
        // depend on the order of sending.
        SuremarkImage(*this, output, kGs, static_cast<std::uint8_t>(slot + 1));
        return true;
      case BitmapPrintMode::kPrintStored:
        if (slot < 0 || slot > 39) return false;
        output.Write(std::array<std::uint8_t, 4>{kGs, '/', 0, static_cast<std::uint8_t>(slot + 1)});
        return true;
      default: return false;
    }
  }
  return false;
}

PrinterLogos& PrinterLogoTable() {
  // Created at the first call, so it is ready whichever code asks first.
  static PrinterLogos logos;
  return logos;
}

// Null for a number outside the table and for an empty place. The table owns the picture, and
// LoadPrinterLogos destroys it when it reloads.
const PrBitmap* FindPrinterLogo(int number) {
  if (number < 0 || number >= kPrinterLogoCount) return nullptr;
  return PrinterLogoTable()[static_cast<std::size_t>(number)].get();
}

void LoadPrinterLogos() {
  PrinterLogos& logos = PrinterLogoTable();
  // Emptied first, so a logo whose file has gone does not stay from an earlier load.
  for (std::unique_ptr<PrBitmap>& logo : logos) logo.reset();
  for (const std::string& name : NetListDirectory("config\\gtrlsc00.8*")) {
    const std::size_t point = name.rfind('.');
    const std::string_view extension = std::string_view(name).substr(point + 1);
    // Without a point, npos + 1 comes round to 0 and the extension is the whole name; the npos
    // test here rejects that case.
    if (point == std::string::npos || extension.size() != 3 || !StrIsAllDigits(extension)) {
      continue;
    }
    // The digit 8 is dropped and the other two are the number: "807" gives 7. The table must
    // therefore have places for 0 to 99.
    const int slot = ParseInt(extension.substr(1));
    File file(name, FileMode::kRead);
    // An empty file is passed over silently, while one with other contents that LoadBmp rejects
    // queues an error dialog; the loop goes on in both cases.
    if (!file.is_open() || file.size() == 0) continue;
    auto logo = std::make_unique<PrBitmap>();
    if (logo->LoadBmp(file)) logos[static_cast<std::size_t>(slot)] = std::move(logo);
  }
}
