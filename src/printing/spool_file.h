#pragma once

// Reading back the spool files that keep print jobs on disk until their printer has printed them
// (written by WriteSpoolFile): even sequences wait to be printed, odd ones are printed jobs kept
// for a reprint.
//
// A job sent inside a transaction is printed only once the transaction is stored, and its spool
// file is one of the transaction's writes: the journal's one sync keeps it, and a restart writes
// it again. A restart so brings back the files of jobs that were printed since the journal last
// made its files durable; the printer therefore marks a job as printed, synced, before its file
// goes: its check value, in the slot of its sequence in "temp\i%02d%02d.prn" (printer, terminal).
// A slot is written again when its sequence comes round, so the mark of an older job matches no
// newer one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "devices/device_message.h"
#include "tabledb/transaction.h"

// The pattern that lists every spool file of a printer: its number is the low 8 bits of the
// instance.
std::string SpoolFilePattern(std::uint32_t printer_instance);
std::string SpoolFilePath(std::uint32_t printer_instance, int sequence);

// The job's stream, without the checksum. Empty for a file that is missing, empty, unreadable, or
// whose checksum does not match.
std::optional<Bytes> ReadSpoolFile(const std::string& path);

// The write that spools the job, for the job's transaction.
FileWrite SpoolFileWrite(SpoolName spool, ByteSpan job);
// Before a printed job's file goes, or becomes a kept one: marks the job in the file as printed.
void MarkSpoolFilePrinted(std::uint32_t printer_instance, int sequence);

// The files in "temp" that a job of the name may have, lower-cased as NetListDirectory gives them:
// waiting, and kept for a reprint (the odd sequence).
std::array<std::string, 2> SpoolFileNames(SpoolName spool);
// Whether a job holds the name.
bool IsSpoolNameInUse(SpoolName spool);

// At start, once the journal is recovered and before the printers start: drops the files of this
// terminal's jobs that the journal wrote again though they were printed.
void SettlePrintedSpoolFiles();
