#pragma once

// Reading back the spool files that keep print jobs on disk until their printer has printed them
// (written by WriteSpoolFile): even sequences wait to be printed, odd ones are printed jobs kept
// for a reprint.
//
// A job sent inside a transaction is printed only once the transaction is stored. Until then it
// waits, synced, in "temp\i%02d%05d.new", and the transaction itself writes the job's check value
// as its mark: in place, in the slot of its sequence in "temp\i%02d%02d.ok" (printer, terminal).
// Once stored, the waiting file becomes the spool file; after a crash in between, the next start
// does the same when the mark matches, and drops the job when it does not. A slot is written
// again when its sequence comes round, so the mark of an older job matches no newer one.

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

std::string WaitingSpoolPath(SpoolName spool);
// The write that marks the job as stored, for the job's transaction.
FileWrite StoredMarkWrite(SpoolName spool, ByteSpan job);

// The files in "temp" that a job of the name may have, lower-cased as NetListDirectory gives them:
// waiting, kept for a reprint (the odd sequence), and waiting for its transaction.
std::array<std::string, 3> SpoolFileNames(SpoolName spool);
// Whether a job holds the name.
bool IsSpoolNameInUse(SpoolName spool);

// At start, once the journal is recovered and before the printers start: every job of this
// terminal that waited for its transaction becomes a spool file when the transaction was stored,
// and is dropped when it was not.
void SettleWaitingSpoolFiles();
