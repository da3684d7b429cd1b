#pragma once

// Printer bitmaps: logos, barcodes drawn as pictures and monochrome BMP files, and their raster
// commands for the printer families that a printer's BMP_DRIVER setting names.

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "screen/bitmap.h"

class File;

// Where a printer's bytes go: the queue towards its port, in order.
class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  virtual void Write(ByteSpan bytes) = 0;
  virtual void Pause(int milliseconds) = 0;
};

// The numbers are stored in printer settings.
enum class BitmapFamily {
  kNone = 0,
  kEpson = 1,
  kEpsonHi = 2,
  kEpsonT = 3,
  kEpsonSlip = 4,
  kCitizen = 5,
  kStar = 6,
  kCustom = 7,
  kIbmSuremark = 8,
  kEpsonT2 = 9,
};

// Without regard to case; an unknown name is kNone.
BitmapFamily BitmapFamilyFromName(std::string_view name);
std::string_view BitmapFamilyName(BitmapFamily family);
// In the order in which the printer settings offer them.
inline constexpr std::array<BitmapFamily, 10> kBitmapFamilyChoices = {
    BitmapFamily::kNone,      BitmapFamily::kEpson,   BitmapFamily::kEpsonHi,
    BitmapFamily::kEpsonT,    BitmapFamily::kCitizen, BitmapFamily::kStar,
    BitmapFamily::kEpsonSlip, BitmapFamily::kCustom,  BitmapFamily::kIbmSuremark,
    BitmapFamily::kEpsonT2,
};

enum class BitmapPrintMode {
  kPrint = 0,          // Print the picture now.
  kStoreLogo = 1,      // Keep it in the printer's memory at the slot.
  kPrintStored = 2,    // Print the logo kept at the slot.
  kAnnounceLogos = 3,  // The slot is the number of logos about to be stored.
};

// The slot given when a picture is no logo (a barcode, a bitmap file).
inline constexpr int kNoLogoSlot = -1;

// One printer bitmap: one byte a pixel, 0 ink and 255 paper.
class PrBitmap {
 public:
  PrBitmap() = default;
  explicit PrBitmap(gtrl_bitmap bitmap) { SetBitmap(std::move(bitmap)); }

  // Replaces the picture with the file's; false, with the error queued, for a file that is not a
  // whole monochrome BMP.
  [[nodiscard]] bool LoadBmp(File& file);
  [[nodiscard]] bool LoadBmp(ByteSpan contents);
  void SetBitmap(gtrl_bitmap bitmap);

  const std::optional<gtrl_bitmap>& bitmap() const { return bitmap_; }
  int width() const { return bitmap_ ? bitmap_->width() : 0; }
  int height() const { return bitmap_ ? bitmap_->height() : 0; }
  bool Inked(int x, int y) const;

  // Writes the family's commands; false, writing nothing, when the family cannot do the mode or
  // the slot is out of its range.
  [[nodiscard]] bool Print(BitmapFamily family, PrinterOutput& output, BitmapPrintMode mode,
                           int slot) const;

 private:
  std::optional<gtrl_bitmap> bitmap_;
};

inline constexpr int kPrinterLogoCount = 100;
using PrinterLogos = std::array<std::unique_ptr<PrBitmap>, kPrinterLogoCount>;

// Logo n comes from the file "config\gtrlsc00.8nn". Empty slots are null.
PrinterLogos& PrinterLogoTable();
const PrBitmap* FindPrinterLogo(int number);
// Empties the table and loads every logo file; a file that fails leaves its slot empty.
void LoadPrinterLogos();
