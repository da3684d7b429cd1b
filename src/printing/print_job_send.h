#pragma once

// How a finished print job reaches its printer: redirection, the print audit and the spool.

#include <cstdint>

#include "devices/driver_type.h"
#include "printing/print_job.h"

struct DocumentPrintRecord;
class DriverInfo;

// Printers are the device instances of kPrinterKind, by number.
inline constexpr std::uint32_t PrinterInstance(int printer) {
  return MakeInstanceId(kPrinterKind, static_cast<std::uint32_t>(printer));
}

// The counter of this terminal from which spool sequences are made.
extern std::int32_t SpoolCounter;
// At start: one past the newest sequence of this terminal's spool files, halved. Sequences come
// round, so that is the one before the widest stretch of sequences without a file.
void FindNextSpoolNumber();
// The sequence of the next spooled job, terminal * 1000 + an even number below 1000; 0 while the
// key DISKPR is off.
int NextSpoolSequence();
// The next sequence whose name no job of the printer holds; 0 when all are taken.
int NextFreeSpoolSequence(int printer);

// One step: 0 for a printer switched off (STATUS 1) or number 0, REDIREC for one redirected
// (STATUS 3), else the number itself.
int GetPrinterRedirect(int printer);
// The printer that finally receives the number's jobs; 0 for none. A cycle of redirections ends
// at the printer where it closes.
int ResolvePrinterRedirection(int printer);
// Whether the chain of redirections from `from` passes through `printer`.
bool RedirectionReaches(int from, int printer);

// The print audit lines of the CONTROL log.
void LogPrintAudit(const PrintJob& job, int printer_used, int printer_asked,
                   const DocumentPrintRecord* record, const DriverInfo* settings);
