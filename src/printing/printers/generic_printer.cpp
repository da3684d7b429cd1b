/*
 * Turns print jobs into bytes for a printer whose control sequences come from its settings, and
 * relays cash drawers and a display through the same printer. Starting loads the sequences and
 * bitmap settings, which rendering relies on. Rendering walks a job item by item, converting text
 * and turning codes into sequences, rules, barcodes or pictures, all written to the input link.
 * Polling then carries drawer requests, display bytes and the status byte between the output links
 * and the printer. A wanted colour, a sent colour and a line-start flag are shared by the printing
 * methods, so that a colour change can wait for a new line.
 */
#include "printing/printers/generic_printer.h"

#include "core/code_page.h"
#include "core/encoding.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/barcode.h"
#include "devices/driver_type.h"

namespace {

// Indexed by the same code that selects a configured sequence, so the order must match the codes:
// index 0 names the sequence kept under SPEC1.
constexpr std::array<std::string_view, 14> kSequenceNames = {
    "Red (Emphasized)",
    "Black (Emphasized off)",
    "Double Size",
    "Clear Double Size",
    "Underline",
    "Clear Underline",
    "Bell",
    "Line Feed",
    "Open First Drawer",
    "Open Second Drawer",
    "Upsidedown printing",
    "Normal printing",
    "Start Document",
    "End Document",
};

constexpr std::size_t kMaxSentText = 255;
constexpr int kMaxRuleColumns = 80;
constexpr std::size_t kMaxDisplayBlock = 128;
constexpr std::size_t kFirstDrawer = 0;
constexpr std::size_t kSecondDrawer = 1;
constexpr std::size_t kDisplaySlot = 2;
constexpr int kOpenDrawerRequest = 1;
constexpr int kDrawerStatusRequest = 2;
constexpr int kStatusByteFlag = 0x10;

const DriverRegistration kRegistration{
    kGenericPrinterType,
    MakeDriver<Device01010001>,
    {.settings_dialog = GenericPrinterDialog, .defaults = GenericPrinterDefaults}};

int CodeNumber(PrintJobCode code) { return static_cast<int>(code); }

}  // namespace

// The printer's input link, as the bitmap layer writes to it.
class Device01010001::PortOutput : public PrinterOutput {
 public:
  PortOutput(const Device01010001& printer, const DeviceLink& link)
      : printer_(printer), link_(link) {}
  void Write(ByteSpan bytes) override { link_.Send(printer_, bytes); }
  void Pause(int milliseconds) override { link_.SendPause(printer_, milliseconds); }

 private:
  const Device01010001& printer_;
  const DeviceLink& link_;
};

// A code outside the table, negative or 14 and above, gives an empty view. The views point at
// literals, so they stay valid for the whole run.
std::string_view PrinterSequenceName(int code) {
  return code >= 0 && code < static_cast<int>(kSequenceNames.size())
             ? kSequenceNames[static_cast<std::size_t>(code)]
             : std::string_view();
}

void Device01010001::Start() {
  PrinterDriver::Start();
  for (int k = 0; k < kPrinterSequenceCount; ++k) {
    // Settings count from 1 and codes from 0, so code 7 is read from SPEC8. When the hex text
    // yields no bytes the sequence stays empty, and sending that code later writes nothing.
    const std::string text = settings.GetText(Format("SPEC%d", k + 1));
    sequences_[static_cast<std::size_t>(k)] =
        HexTextToBytes(text, kMaxPrinterSequence).value_or(Bytes{});
  }
  logo_size_ = settings.GetInt("BMP_SIZE");
  bitmap_driver_ = BitmapFamilyFromName(settings.GetText("BMP_DRIVER"));
  // Caching needs the key to be present and zero; a printer without the key prints its logos from
  // the full picture each time.
  logo_cache_ = settings.Has("BMP_NOT_CACHE") && settings.GetInt("BMP_NOT_CACHE") == 0;
  // Must come after the logo size and bitmap driver are read, since both choose what is stored and
  // how.
  if (logo_cache_) StoreLogos();
  colour_after_newline_ = settings.GetInt("CCOLORNL") != 0;
  // The printer is taken to be at a line start with code 1 in force, so no colour sequence goes
  // out until a job asks for code 0.
  at_line_start_ = true;
  colour_sent_ = 1;
  colour_wanted_ = 1;
  state = device_state::kReady;
}

// Logos are looked up by size times ten plus slot: size 2, slot 3 is logo 23. The printer is first
// told how many will come, then gets each under its own slot, the number it is later printed by.
// Empty slots are skipped, and without a single logo nothing is sent.
void Device01010001::StoreLogos() {
  const DeviceLink* port = input();
  if (!port) return;
  PortOutput output(*this, *port);
  std::vector<std::pair<int, const PrBitmap*>> present;
  for (int slot = 0; slot < 10; ++slot) {
    if (const PrBitmap* logo = FindPrinterLogo(logo_size_ * 10 + slot)) {
      present.emplace_back(slot, logo);
    }
  }
  if (present.empty()) return;
  (void)present.front().second->Print(bitmap_driver_, output, BitmapPrintMode::kAnnounceLogos,
                                      static_cast<int>(present.size()));
  for (const auto& [slot, logo] : present) {
    (void)logo->Print(bitmap_driver_, output, BitmapPrintMode::kStoreLogo, slot);
  }
}

void Device01010001::Send(ByteSpan bytes) const {
  if (const DeviceLink* port = input(); port && !bytes.empty()) port->Send(*this, bytes);
}

void Device01010001::SendSequence(int code) const {
  if (code >= 0 && code < kPrinterSequenceCount) Send(sequences_[static_cast<std::size_t>(code)]);
}

// Called before anything is printed. With CCOLORNL set, a change asked for in mid-line is only
// remembered: code 0 after some text sends nothing, and the first output after the line feed sends
// it. Switching on and off again within one line sends nothing at all. The line-start flag is
// cleared in either case, because output follows.
void Device01010001::FlushColour() {
  if (colour_after_newline_ && at_line_start_ && colour_wanted_ != colour_sent_) {
    SendSequence(colour_wanted_);
    colour_sent_ = colour_wanted_;
  }
  at_line_start_ = false;
}

void Device01010001::PrintBitmap(const PrBitmap& picture, int slot) {
  const DeviceLink* port = input();
  if (!port) return;
  FlushColour();
  PortOutput output(*this, *port);
  // If printing the stored copy does not succeed, control falls through and the whole picture is
  // sent instead.
  if (logo_cache_ && picture.Print(bitmap_driver_, output, BitmapPrintMode::kPrintStored, slot)) {
    return;
  }
  (void)picture.Print(bitmap_driver_, output, BitmapPrintMode::kPrint, slot);
}

void Device01010001::PrintBarcode(std::string_view text) {
  const std::string data = StrTrim(ConvertCodePage(text, "gastrel", "ascii"));
  const BarcodeSymbology symbology = settings.GetInt("ITF_SYS") == 1
                                         ? BarcodeSymbology::kInterleaved2of5
                                         : BarcodeSymbology::kCode128;
  // With this setting the barcode goes out as printer commands; otherwise it is drawn here as a
  // bitmap and takes the same path as any picture. A barcode that cannot be drawn is left out.
  if (settings.GetInt("ESCPOS_BARCODE") == 1) {
    FlushColour();
    Send(RenderBarcodeEscPos(data, symbology));
    return;
  }
  const bool tall = bitmap_driver_ == BitmapFamily::kEpsonT;
  if (std::optional<gtrl_bitmap> image =
          RenderBarcodeBitmap(data, tall ? 16 : 8, 3, tall ? 0 : 1, symbology)) {
    PrintBitmap(PrBitmap(std::move(*image)), kNoLogoSlot);
  }
}

void Device01010001::Render(const PrintJob& job, bool own_code_page) {
  if (!input()) return;
  // Decides between two ways of showing rules: when set, underline codes are ignored and the rule
  // code prints dashes; when clear, it is the other way round.
  const bool rule_mode = settings.GetInt("TRACEJADO") != 0;
  std::string target = own_code_page ? "gastrel" : settings.GetText("CODEPAGE");
  if (target.empty()) target = "ascii";

  PrintItemReader reader(job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    if (item->is_text()) {
      FlushColour();
      // The limit counts bytes before conversion, and what lies beyond 255 in one text item is
      // dropped.
      std::string text = ConvertCodePage(item->text.substr(0, kMaxSentText), "gastrel", target);
      // Cuts the text at its first NUL; without one, find gives npos and the minimum keeps the
      // full size.
      text.resize(std::min(text.size(), text.find('\0')));
      Send(AsBytes(text));
      continue;
    }
    const int code = CodeNumber(*item->code);
    switch (*item->code) {
      case PrintJobCode::kEmphasis:
      case PrintJobCode::kEmphasisOff:
        colour_wanted_ = code;
        // Without the wait for a new line the sequence goes out at once. The flush then sends no
        // colour itself and only clears the line-start flag.
        if (!colour_after_newline_) {
          FlushColour();
          SendSequence(code);
          colour_sent_ = code;
        }
        break;
      case PrintJobCode::kUnderline:
      case PrintJobCode::kUnderlineOff:
        if (rule_mode) break;
        FlushColour();
        SendSequence(code);
        break;
      case PrintJobCode::kRule:
        if (!rule_mode) break;
        FlushColour();
        // The clamp keeps a bad setting from becoming a huge length: 132 columns give 80 dashes,
        // and a negative number gives none.
        Send(AsBytes(std::string(
            static_cast<std::size_t>(std::clamp(settings.GetInt("COLUMNS"), 0, kMaxRuleColumns)),
            '-')));
        SendSequence(CodeNumber(PrintJobCode::kLineFeed));
        // The rule ends its line with the line-feed sequence, after which a printer that takes
        // colour changes only at a line start takes one.
        at_line_start_ = true;
        break;
      case PrintJobCode::kUnused: break;
      case PrintJobCode::kBarcode:
        // The text run after the code is the barcode's data, so it is taken from the reader here
        // and not printed as ordinary text.
        if (const std::optional<std::string_view> text = reader.NextTextRun()) PrintBarcode(*text);
        break;
      case PrintJobCode::kBitmapFile:
        if (const std::optional<std::string_view> path = reader.NextTextRun()) {
          File file(std::string(*path), FileMode::kRead);
          PrBitmap picture;
          // A file that does not open or load is skipped, and the rest of the job still prints.
          if (file.is_open() && picture.LoadBmp(file)) PrintBitmap(picture, kNoLogoSlot);
        }
        break;
      default:
        // Logo codes are consecutive, so the distance from the first is the slot. A slot without a
        // logo prints nothing.
        if (*item->code >= PrintJobCode::kLogo0 && *item->code <= PrintJobCode::kLogo9) {
          const int slot = code - CodeNumber(PrintJobCode::kLogo0);
          if (const PrBitmap* logo = FindPrinterLogo(logo_size_ * 10 + slot)) {
            PrintBitmap(*logo, slot);
          }
          break;
        }
        FlushColour();
        SendSequence(code);
        if (*item->code == PrintJobCode::kLineFeed) at_line_start_ = true;
        break;
    }
  }
  // Sends a colour change still pending after a final line feed; one asked for in mid-line stays
  // remembered.
  FlushColour();
  state = device_state::kBusy;
}

// Each pass takes at most one request byte per drawer and 128 bytes for the display. Opening a
// drawer or feeding the display makes the pass return false before the base class polls.
bool Device01010001::Poll() {
  bool idle = true;
  for (const std::size_t slot : {kFirstDrawer, kSecondDrawer}) {
    const DeviceLink* drawer = output(slot);
    if (!drawer) continue;
    const int request = drawer->ReadByte();
    if (request == kOpenDrawerRequest) {
      SendSequence(CodeNumber(slot == kFirstDrawer ? PrintJobCode::kOpenFirstDrawer
                                                   : PrintJobCode::kOpenSecondDrawer));
      idle = false;
    } else if (request == kDrawerStatusRequest) {
      if (slot == kFirstDrawer) {
        // Automatic status back on the drawer-kick connector.
        Send(std::array<std::uint8_t, 3>{0x1D, 0x61, 0xFF});
      } else {
        QueueErrorDialog(ErrorType::kPort,
                         TranslateText("Can not read status from the second drawer"));
      }
    }
  }
  if (const DeviceLink* display = output(kDisplaySlot)) {
    Bytes shown;
    for (int byte; shown.size() < kMaxDisplayBlock && (byte = display->ReadByte()) != kNoByte;) {
      shown.push_back(static_cast<std::uint8_t>(byte));
    }
    if (!shown.empty()) {
      // ESC = 2 directs what follows to the display, and ESC = 1 returns to the printer. Without
      // the second, later print data would go to the display.
      Send(std::array<std::uint8_t, 3>{0x1B, 0x3D, 0x02});
      Send(shown);
      Send(std::array<std::uint8_t, 3>{0x1B, 0x3D, 0x01});
      idle = false;
    }
  }
  if (const DeviceLink* port = input()) {
    const int received = port->ReadByte();
    const DeviceLink* drawer = output(kFirstDrawer);
    // Only bytes with bit 4 set count as status. The level is bit 1 XOR bit 2: 0x14 gives 1, 0x10
    // and 0x16 give 0. It is passed to the first drawer's link as a single byte.
    if (received > 0 && (received & kStatusByteFlag) && drawer) {
      // The level of the drawer-kick connector's sensor.
      const std::uint8_t level = ((received >> 1) ^ (received >> 2)) & 1;
      drawer->Send(*this, {&level, 1});
    }
  }
  if (!idle) return false;
  return PrinterDriver::Poll();
}

// These values leave logo caching off, make colour changes wait for a new line, and draw barcodes
// as bitmaps in Code 128.
void GenericPrinterDefaults(DriverInfo& info) {
  const std::pair<std::string_view, int> numbers[] = {
      {"STATUS", 0},  {"REDIREC", 0},   {"TRACEJADO", 0},      {"INVERTE", 0},
      {"COPIAS", 1},  {"IMPCARD", 0},   {"ESCPOS_BARCODE", 0}, {"ITF_SYS", 0},
      {"BACKLOG", 2}, {"PAGELINES", 0}, {"HEADERLINES", 0},    {"FOOTERLINES", 0},
  };
  for (const auto& [key, value] : numbers) info.SetInt(key, value);
  info.SetText("CODEPAGE", "ascii");
  info.SetInt("COLUMNS", 40);
  info.SetInt("BMP_SIZE", 0);
  info.SetText("BMP_DRIVER", "NONE");
  info.SetInt("CCOLORNL", 1);
  info.SetInt("BMP_NOT_CACHE", 1);
}
