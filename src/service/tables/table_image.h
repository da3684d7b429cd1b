#pragma once

// A table's record as one block of bytes, the packed table image, and where it is kept: every save
// writes it to the table's file `temp\gtrl%04d.000` through a transaction, which the server stores
// and every other terminal loads into its own record of that table. An area with "Fast table
// loading" also keeps a summary of 16 bytes a table, so that the closed tables need not be read one
// by one at start-up.
//
// Image: 8 bytes that a message may use, u32 magic 0xC40A0104, i32 business date, the 147-byte
// state block, the 88-byte opening record, the total (f64), the name (32 bytes, 0-ended), then the
// lines and the cancellations as packed line lists. Little-endian, no padding.

#include <cstddef>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "network/dispatch.h"
#include "service/tables/mesa.h"

// The record's image, from Mesa::Pack.
using PackedTableImage = Bytes;

inline constexpr std::uint32_t kTableImageMagic = 0xC40A0104;
inline constexpr std::size_t kTableImageHeadSize = 291;
inline constexpr std::size_t kTableStateBlockSize = 147;
inline constexpr std::size_t kOpeningRecordSize = 88;

inline constexpr std::uint32_t kSummaryMagic = 0xDEADBEEF;
inline constexpr std::uint32_t kSummaryVersion = 261;
inline constexpr std::size_t kSummaryHeadSize = 12;
inline constexpr std::size_t kSummaryRecordSize = 16;

// The names as every terminal and the journal spell them; the file layer finds them in `temp/`.
std::string TableImagePath(int table_number);
std::string TableSummaryPath(int area_code);

// One table's record in its area's summary.
struct TableSummary {
  bool open = false;
  int day_seconds = 0;  // 24 bits.
  int times_opened = 0;
  int day_people = 0;
  double day_total = 0;

  bool operator==(const TableSummary&) const = default;
};
TableSummary SummaryOf(const Mesa& table);
Bytes PackSummary(const TableSummary& summary);
TableSummary UnpackSummary(ByteSpan record);

// Builds or completes the table list from the areas, at start-up and after they were changed.
// `first_phase` is the start-up's, which sizes the list once.
void BuildTableListAtStartup(bool first_phase = true);

// The table whose image the path names; nothing for any other file.
std::optional<int> TableOfImagePath(std::string_view path);
// A file write of a stored or received transaction: an image is loaded into its table.
void OnTableFileWritten(std::string_view path, ByteSpan data);
// MUDOU_MESA: byte 0 the type, bytes 1-4 the table number, then the image from its byte 8.
void HandleTableChanged(const NetMessage& message);
