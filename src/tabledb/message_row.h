#pragma once

// A row inside a message is laid out as the 32-bit C struct of its table: a text of width n takes
// n + 1 bytes with its terminating zero, whole numbers, dates and logical fields are 32-bit
// integers, and doubles take 8 bytes; numbers are aligned to 4, and so is the whole.

#include <cstddef>

#include "core/bytes.h"
#include "tabledb/record.h"

std::size_t MessageRowSize(const Schema& schema);

// False, with nothing written, when a whole number does not fit in 32 bits.
[[nodiscard]] bool WriteMessageRow(ByteWriter& writer, RowView row);
// False when the bytes run out.
[[nodiscard]] bool ReadMessageRow(ByteReader& reader, Record& row);
