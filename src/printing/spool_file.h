#pragma once

// Reading back the spool files that keep print jobs on disk until their printer has printed them
// (written by WriteSpoolFile): even sequences wait to be printed, odd ones are printed jobs kept
// for a reprint.
//
// A job sent inside a transaction is printed only once the transaction is stored. Until then it
// waits, synced, in "temp\i%02d%05d.new", and the transaction itself writes the mark
// "temp\i%02d%05d.ok" with the job's check value. Once stored, the waiting file becomes the spool
// file and the mark goes; after a crash in between, the next start does the same when it finds
// the mark, and drops the job when it does not.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "devices/device_message.h"

// The pattern that lists every spool file of a printer: its number is the low 8 bits of the
// instance.
std::string SpoolFilePattern(std::uint32_t printer_instance);
std::string SpoolFilePath(std::uint32_t printer_instance, int sequence);

// The job's stream, without the checksum. Empty for a file that is missing, empty, unreadable, or
// whose checksum does not match.
std::optional<Bytes> ReadSpoolFile(const std::string& path);

std::string WaitingSpoolPath(SpoolName spool);
std::string StoredMarkPath(SpoolName spool);
// The contents of the mark: the job's 4-byte check value.
Bytes StoredMark(ByteSpan job);

// Whether the name is taken by a job that waits, by one kept for a reprint (the odd sequence) or
// by one that waits for its transaction.
bool IsSpoolNameInUse(SpoolName spool);

// At start, once the journal is recovered and before the printers start: every job of this
// terminal that waited for its transaction becomes a spool file when the transaction was stored,
// and is dropped when it was not.
void SettleWaitingSpoolFiles();
