#pragma once

// The journal `temp/transact.log` holds every transaction that the server has acknowledged and
// whose table lines may not be durable yet. It is this machine's own file, little-endian, kept at
// 1 MB and written over from the start after every checkpoint, so that a sync never changes its
// size:
//
//   header, 16 bytes:  u32 "GJN1"  i64 generation  4 zero bytes
//   entry:             u32 body length  i64 generation  u32 CRC-32  body
//   body:              block sealed transaction
//                      u32 count, then each line write  {text path  i64 offset  block bytes}
//                      u32 count, then each table written whole  {text name}
//
// A block is a u32 length and that many bytes, a text ends at its zero. Each checkpoint draws a
// new random generation, and the CRC-32 runs over the entry's generation and then its body, so an
// entry left from an older generation beyond the last is never taken for new. Reading stops at the
// first entry that is torn, damaged or of another generation; an entry whose write failed has its
// frame written over with zeros.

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
