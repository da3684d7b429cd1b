/*
 * Carries a printer's trouble between terminals as a fixed-size message and turns it into the
 * translated sentence queued for the operator. A report is encoded once, and the sending terminal
 * decodes those same bytes through the handler for messages.
 */
#include "printing/printer_error.h"

#include <array>

#include "core/error_queue.h"
#include "core/translation.h"
#include "network/terminal_network.h"

namespace {

// The position is the error code, so the order must follow PrinterErrorCode.
constexpr std::array<std::string_view, 6> kErrorTexts = {
    "Paper out", "Timeout", "Printer not ready", "Invalid File", "low on paper", "printer off-line",
};

constexpr std::size_t kMaxShownText = 255;

}  // namespace

// The fields take 1 + 2 + 1 + 32 = 36 bytes, in the order in which DecodePrinterError reads them.
Bytes EncodePrinterError(const PrinterErrorReport& report) {
  return ByteWriter()
      .U8(kErrorInPrinterMessage)
      .U16(report.instance)
      .U8(report.code)
      .FixedText(report.name, kPrinterErrorNameSize)
      .Take();
}

std::optional<PrinterErrorReport> DecodePrinterError(ByteSpan message) {
  ByteReader reader(message);
  if (reader.U8() != kErrorInPrinterMessage) return std::nullopt;
  PrinterErrorReport report;
  report.instance = reader.U16();
  report.code = reader.U8();
  report.name = reader.FixedText(kPrinterErrorNameSize);
  if (!reader.ok()) return std::nullopt;
  return report;
}

std::string GetPrinterErrorText(int code) {
  // The lower bound comes before the cast, as a negative code would turn into a huge index: -3
  // gives 0, 9 gives 5.
  const std::size_t index =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(code, 0)), kErrorTexts.size() - 1);
  return TranslateText(kErrorTexts[index]);
}

std::string PrinterErrorMessage(const PrinterErrorReport& report) {
  std::string text = report.code == static_cast<std::uint8_t>(PrinterErrorCode::kLowOnPaper)
                         ? TranslateText("Printer %s is low on paper.", report.name)
                         : TranslateText("Printer %s not responding. Error: %s", report.name,
                                         GetPrinterErrorText(report.code));
  // The limit holds for the finished sentence, with translation and name filled in.
  if (text.size() > kMaxShownText) text.resize(kMaxShownText);
  return text;
}

void HandlePrinterError(ByteSpan message) {
  if (const std::optional<PrinterErrorReport> report = DecodePrinterError(message)) {
    QueueErrorDialog(ErrorType::kPrinter, PrinterErrorMessage(*report));
  }
}

void SendPrinterError(const PrinterErrorReport& report) {
  const Bytes message = EncodePrinterError(report);
  HandlePrinterError(message);
  // This send leaves out the source, hence the local call before it.
  NetSendMessage(kToAllButSource, message);
}
