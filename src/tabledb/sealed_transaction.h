#pragma once

// A transaction as it travels and as the journal keeps it:
//
//   u32 magic "GTX1", u32 record count, then each record as u32 length and its bytes, and last the
//   CRC-32 of all that came before.
//
// A file write is {u32 kind 1, u32 offset, u32 mode, char[64] file name} followed by the data. The
// changes of one table are {u32 kind 2, u32 flags, char[64] table name, u16 field count, per field
// {u8 type, u16 width, u8 decimals, u8 key}, u32 change count, per change {u8 put 1 or erase 2,
// the row's file line}}. Each carries its fields, so a terminal on which the table is not open can
// still write its file.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/bytes.h"
#include "tabledb/schema.h"
#include "tabledb/table_file.h"
#include "tabledb/transaction.h"

enum class TableRecordFlag : std::uint32_t {
  kCleared = 1,    // Every row went before the changes.
  kWholeFile = 2,  // The file is written anew.
};

struct TableRecord {
  std::string name;
  SchemaPtr layout;  // Without field names.
  Flags<TableRecordFlag> flags;
  std::vector<std::pair<LineChange, std::string>> changes;
};

using TransactionRecord = std::variant<TableRecord, FileWrite>;

Bytes SealTransaction(const std::vector<TransactionRecord>& records);
// Empty when the bytes are damaged or cut short, or name a file outside the site.
std::optional<std::vector<TransactionRecord>> UnsealTransaction(ByteSpan sealed);
