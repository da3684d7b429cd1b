/*
 * Turns a list of transaction records into one block of bytes closed by a CRC-32, and reads such a
 * block back. Sealing picks a writer by the variant's type, and the writer puts its kind number
 * first; unsealing checks the CRC, then gives each record its own reader and picks the parser by
 * that number. One bad record makes the whole result empty, so a caller gets the full list or
 * nothing. Writers and parsers mirror each other field by field, so a change of order or width in
 * one needs the same in the other.
 */
#include "tabledb/sealed_transaction.h"

#include "core/digest.h"
#include "core/path.h"
#include "tabledb/table_line.h"

namespace {

constexpr std::uint32_t kMagic = 0x31585447;  // "GTX1"
constexpr std::uint32_t kFileWriteKind = 1;
constexpr std::uint32_t kTableKind = 2;
constexpr std::size_t kNameSize = 64;
constexpr std::size_t kMostFields = 1024;
constexpr int kWidestField = 65535;

Bytes FileWriteBytes(const FileWrite& write) {
  ByteWriter writer;
  writer.U32(kFileWriteKind)
      .U32(write.offset)
      .U32(static_cast<std::uint32_t>(write.mode))
      .FixedText(write.path, kNameSize)
      .Append(write.data);
  return writer.Take();
}

Bytes TableBytes(const TableRecord& table) {
  ByteWriter writer;
  writer.U32(kTableKind).U32(table.flags.bits()).FixedText(table.name, kNameSize);
  writer.U16(static_cast<std::uint16_t>(table.layout->field_count()));
  for (const FieldDef& field : table.layout->fields()) {
    writer.U8(static_cast<std::uint8_t>(field.spec.type))
        .U16(static_cast<std::uint16_t>(field.spec.width))
        .U8(static_cast<std::uint8_t>(field.spec.decimals))
        .U8(field.spec.key ? 1 : 0);
  }
  writer.U32(static_cast<std::uint32_t>(table.changes.size()));
  for (const auto& [change, line] : table.changes) {
    writer.U8(static_cast<std::uint8_t>(change)).Append(AsBytes(line));
  }
  return writer.Take();
}

bool IsFieldType(std::uint8_t type) {
  switch (static_cast<FieldType>(type)) {
    case FieldType::kText:
    case FieldType::kDate:
    case FieldType::kPacked:
    case FieldType::kLogical:
    case FieldType::kMoney:
    case FieldType::kNumber: return true;
  }
  return false;
}

std::optional<FileWrite> ReadFileWrite(ByteReader& reader) {
  FileWrite write;
  write.offset = reader.U32();
  const std::uint32_t mode = reader.U32();
  write.path = reader.FixedText(kNameSize);
  // The data has no length of its own: it is what the record's block still holds, so it must come
  // last.
  const ByteSpan data = reader.Rest();
  write.data.assign(data.begin(), data.end());
  if (!reader.ok() || write.path.empty() || !IsPathInsideSite(write.path)) return std::nullopt;
  // Checked as a plain number before the cast: 0, 2 and 3 pass, 1 is refused.
  if (mode != 0 && mode != 2 && mode != 3) return std::nullopt;
  write.mode = static_cast<WriteMode>(mode);
  return write;
}

std::optional<TableRecord> ReadTable(ByteReader& reader) {
  TableRecord table;
  table.flags = Flags<TableRecordFlag>::FromBits(reader.U32());
  table.name = reader.FixedText(kNameSize);
  const std::size_t field_count = reader.U16();
  if (!reader.ok() || table.name.empty() || field_count > kMostFields ||
      !IsPathInsideSite(TableFilePath(table.name))) {
    return std::nullopt;
  }
  std::vector<FieldDef> fields;
  for (std::size_t i = 0; i < field_count; ++i) {
    const std::uint8_t type = reader.U8();
    const int width = reader.U16();
    const int decimals = reader.U8();
    const bool key = reader.U8() != 0;
    // A field of width 5 may have at most 4 decimals; max(width, 1) lets one of width 0 through
    // with 0 decimals.
    if (!IsFieldType(type) || width > kWidestField || decimals >= std::max(width, 1)) {
      return std::nullopt;
    }
    fields.push_back({"", {static_cast<FieldType>(type), width, decimals, key}});
  }
  table.layout = MakeSchema(std::move(fields));
  const std::size_t line_width = LineWidth(*table.layout);
  const std::uint32_t change_count = reader.U32();
  // A change takes one byte and a line: with lines of 20 bytes and 210 bytes left, at most 10
  // changes fit. Dividing cannot overflow as a product could, and the check keeps a false count
  // from reserving memory for rows that are not there.
  if (!reader.ok() || change_count > reader.remaining() / (line_width + 1)) return std::nullopt;
  table.changes.reserve(change_count);
  for (std::uint32_t i = 0; i < change_count; ++i) {
    const std::uint8_t change = reader.U8();
    const std::string line(AsText(reader.Take(line_width)));
    if (change != 1 && change != 2) return std::nullopt;
    table.changes.emplace_back(static_cast<LineChange>(change), line);
  }
  if (!reader.ok() || reader.remaining() != 0) return std::nullopt;
  return table;
}

}  // namespace

Bytes SealTransaction(const std::vector<TransactionRecord>& records) {
  ByteWriter writer;
  writer.U32(kMagic).U32(static_cast<std::uint32_t>(records.size()));
  for (const TransactionRecord& record : records) {
    const Bytes bytes = std::holds_alternative<FileWrite>(record)
                            ? FileWriteBytes(std::get<FileWrite>(record))
                            : TableBytes(std::get<TableRecord>(record));
    writer.Block(bytes);
  }
  // Taken before the CRC itself is appended, as UnsealTransaction computes it over all but the
  // last four bytes.
  const std::uint32_t crc = Crc32OfBuffer(writer.bytes());
  writer.U32(crc);
  return writer.Take();
}

std::optional<std::vector<TransactionRecord>> UnsealTransaction(ByteSpan sealed) {
  // Magic, count and CRC take 4 bytes each, so 12 is an empty transaction; the check also keeps
  // the two slices below within the data.
  if (sealed.size() < 12) return std::nullopt;
  const ByteSpan body = sealed.first(sealed.size() - 4);
  ByteReader trailer(sealed.last(4));
  if (Crc32OfBuffer(body) != trailer.U32()) return std::nullopt;

  ByteReader reader(body);
  if (reader.U32() != kMagic) return std::nullopt;
  const std::uint32_t count = reader.U32();
  // A record needs at least 8 bytes, its length and its kind, so 32 bytes left allow a count of 4
  // at most.
  if (!reader.ok() || count > reader.remaining() / 8) return std::nullopt;
  std::vector<TransactionRecord> records;
  for (std::uint32_t i = 0; i < count; ++i) {
    ByteReader record(reader.Block());
    const std::uint32_t kind = record.U32();
    if (!reader.ok() || !record.ok()) return std::nullopt;
    if (kind == kFileWriteKind) {
      std::optional<FileWrite> write = ReadFileWrite(record);
      if (!write) return std::nullopt;
      records.emplace_back(std::move(*write));
    } else if (kind == kTableKind) {
      std::optional<TableRecord> table = ReadTable(record);
      if (!table) return std::nullopt;
      records.emplace_back(std::move(*table));
    } else {
      return std::nullopt;
    }
  }
  if (reader.remaining() != 0) return std::nullopt;
  return records;
}
