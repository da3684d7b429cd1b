#pragma once

// The journal `temp/transact.log` holds every transaction that the server has acknowledged and
// whose table lines may not be durable yet. Each entry is {u32 length, u32 CRC-32, body}; the body
// is the sealed transaction, the line writes that it makes in table files {path, i64 offset,
// bytes}, and the names of the tables that it writes whole.

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kJournalPath = "temp/transact.log";

// At start-up, before any table is read: brings the files up to date with the journal and empties
// it. A torn last entry is dropped. Running it again, after a power cut within it, does no harm.
// False when a file could not be written; the journal is then kept.
[[nodiscard]] bool RecoverJournal();

// Makes the table files durable and empties the journal. The engine does this by itself as the
// journal grows; the program also does it before it ends.
[[nodiscard]] bool CheckpointJournal();

// A file as the server acknowledged it: while the disk cannot take a write that the journal holds
// for it, the stored bytes with that write made on them. Readers that must see every acknowledged
// change, a table's image or a file served to a terminal, read through this.
std::optional<std::string> ReadAcknowledgedFile(std::string_view path);
// Only while a write to the file is owed; empty otherwise.
std::optional<std::string> OwedFileContents(std::string_view path);
