#pragma once

// The Generic Printer: any receipt or kitchen printer reached through a port and driven by byte
// sequences that the operator enters, one for each command code of a print job. Texts go out in
// the printer's code page; logos, bitmap files and barcodes go in a raster format of the printer
// family, or barcodes as ESC/POS commands. Below it may hang two cash drawers (output slots 1 and
// 2) and a customer display wired through the printer (slot 3).

#include <array>

#include "printing/printer_bitmap.h"
#include "printing/printers/printer_driver.h"

class DriverInfo;

inline constexpr int kPrinterSequenceCount = 18;
inline constexpr std::size_t kMaxPrinterSequence = 32;

// The names under which the settings list the sequences of codes 0 to 13.
std::string_view PrinterSequenceName(int code);

class Device01010001 : public PrinterDriver {
 public:
  void Start() override;
  bool Poll() override;
  void Render(const PrintJob& job, bool own_code_page) override;

  const Bytes& sequence(int code) const { return sequences_[static_cast<std::size_t>(code)]; }

 protected:
  bool HasOutput() const override { return input() != nullptr; }

 private:
  class PortOutput;

  void Send(ByteSpan bytes) const;
  void SendSequence(int code) const;
  // A colour change waits for the next line start when the printer takes it only there.
  void FlushColour();
  void PrintBitmap(const PrBitmap& picture, int slot);
  void PrintBarcode(std::string_view text);
  void StoreLogos();

  std::array<Bytes, kPrinterSequenceCount> sequences_;
  int logo_size_ = 0;
  BitmapFamily bitmap_driver_ = BitmapFamily::kNone;
  bool logo_cache_ = false;
  bool colour_after_newline_ = false;
  bool at_line_start_ = true;
  int colour_sent_ = 1;
  int colour_wanted_ = 1;
};

void GenericPrinterDefaults(DriverInfo& info);
void GenericPrinterDialog(DriverInfo& info);
void SpecialSequencesDialog(DriverInfo& info);
