#pragma once

// A printer reports its errors to every terminal with the network message ERROR_IN_PRINTER:
// {30, u16 instance number, u8 error code, 32-byte name ending in zero}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"

enum class PrinterErrorCode : std::uint8_t {
  kPaperOut = 0,
  kTimeout = 1,
  kNotReady = 2,
  kInvalidFile = 3,
  kLowOnPaper = 4,
  kOffLine = 5,  // Also what an unknown code is shown as.
};

inline constexpr std::uint8_t kErrorInPrinterMessage = 30;
inline constexpr std::size_t kErrorInPrinterSize = 36;
inline constexpr std::size_t kPrinterErrorNameSize = 32;

struct PrinterErrorReport {
  std::uint16_t instance = 0;  // The low 16 bits of the printer's instance id.
  std::uint8_t code = 0;
  std::string name;

  bool operator==(const PrinterErrorReport&) const = default;
};

Bytes EncodePrinterError(const PrinterErrorReport& report);
// Empty for a message that is not a whole ERROR_IN_PRINTER.
std::optional<PrinterErrorReport> DecodePrinterError(ByteSpan message);

// The translated text of a code; codes above 5 read as "printer off-line".
std::string GetPrinterErrorText(int code);
// What the operator is shown for a report.
std::string PrinterErrorMessage(const PrinterErrorReport& report);
// Queues the report for the operator of this terminal.
void HandlePrinterError(ByteSpan message);

// Shows the report here and sends it to every other terminal.
void SendPrinterError(const PrinterErrorReport& report);
