/*
 * Checks the terminal's configured number against the known devices on each call, so a setting
 * that stays unusable queues its error dialog again every time it is asked for.
 */
#include "printing/system_printer.h"

#include "core/error_queue.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "printing/print_job_send.h"

namespace {

constexpr int kFallbackPrinter = 1;

}  // namespace

int GetSystemPrinter(int terminal) {
  const int printer = GetTerminalConfigInt("IMPSIS", 0, terminal);
  if (printer != 0 && FindDeviceInfo(PrinterInstance(printer))) return printer;
  QueueErrorDialog(ErrorType::kAccess,
                   TranslateText("Must configure a system printer for the terminal."));
  return kFallbackPrinter;
}
