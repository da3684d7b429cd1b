#pragma once

// Reading back the spool files that keep print jobs on disk until their printer has printed them
// (written by WriteSpoolFile): even sequences wait to be printed, odd ones are printed jobs kept
// for a reprint.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"

// The pattern that lists every spool file of a printer: its number is the low 8 bits of the
// instance.
std::string SpoolFilePattern(std::uint32_t printer_instance);
std::string SpoolFilePath(std::uint32_t printer_instance, int sequence);

// The job's stream, without the checksum. Empty for a file that is missing, empty, unreadable, or
// whose checksum does not match.
std::optional<Bytes> ReadSpoolFile(const std::string& path);
