#pragma once

// The archive of printed documents: with DOCARQ set, a copy of every fiscal document and every
// withdrawal slip printed is kept in temp\archive.000 on the server, as records of a 20-byte head
// {kind | parameter << 8, number, process, length, 0xDEADBE00 + code} and the serialised job. At
// the day close it becomes a text file of the day in files\export (and files\modem with EXPRT8),
// which outside programs read, and the archive is removed.

#include <string>
#include <string_view>

#include "network/dispatch.h"

class PrintJob;

inline constexpr std::string_view kDocumentArchivePath = "temp\\archive.000";
inline constexpr char kWithdrawalSlipKind = 'S';
inline constexpr int kNoArchiveCode = 0xEF;  // "no code"

// Appends the record, within the open transaction or one of its own. False when it could not be
// stored.
[[nodiscard]] bool ArchiveDocument(const PrintJob& job, char kind, int number, int process,
                                   int parameter, int code);
// DOC_ARCHIVE_DATA (75) from another terminal.
void OnArchiveDocumentMessage(const NetMessage& message);
// The day close's step: the text files, then the archive is removed once they are whole. An
// archive that could not be converted whole is kept aside, and the operator is told.
void ExportPrintedDocuments();
// The day's text file in files\<folder>. False when it could not be written whole.
[[nodiscard]] bool WriteDocumentArchiveText(std::string_view folder);
// The text file's name for the business date and store: files\export\f2403150.002.
std::string DocumentArchiveTextPath(std::string_view folder);
