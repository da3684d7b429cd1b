/*
 * Converts a row to and from the byte layout it has inside a message. Sizing, writing and reading
 * each walk the schema's fields in order and follow one rule: pad to the alignment before a
 * number, not before a text, and once more at the end. The three have to change together, or a
 * reader would take its fields from the wrong offsets.
 */
#include "tabledb/message_row.h"

#include <limits>

namespace {

constexpr std::size_t kAlignment = 4;

std::size_t Aligned(std::size_t offset) {
  // Rounds up to the next multiple of 4: 5 gives 8 / 4 * 4 = 8, while 8 stays 8.
  return (offset + kAlignment - 1) / kAlignment * kAlignment;
}

std::size_t FieldSize(const FieldDef& field) {
  switch (field.kind()) {
    case ValueKind::kText: return static_cast<std::size_t>(field.spec.width) + 1;
    case ValueKind::kDouble: return sizeof(double);
    case ValueKind::kInteger: break;
  }
  return sizeof(std::int32_t);
}

}  // namespace

std::size_t MessageRowSize(const Schema& schema) {
  std::size_t size = 0;
  for (const FieldDef& field : schema.fields()) {
    // A text of width 5 takes bytes 0 to 5, so an integer after it starts at 8 and the size
    // becomes 12.
    if (field.kind() != ValueKind::kText) size = Aligned(size);
    size += FieldSize(field);
  }
  return Aligned(size);
}

bool WriteMessageRow(ByteWriter& writer, RowView row) {
  const Schema& schema = row.schema();
  // All whole numbers are checked before a byte is written, so a refusal leaves the caller's
  // writer untouched.
  for (int field = 0; field < schema.field_count(); ++field) {
    if (schema.kind(field) != ValueKind::kInteger) continue;
    const std::int64_t value = row.Int(field);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
  }
  // The row is built in a writer of its own, so padding counts from the row's start and not from
  // its place in the message.
  ByteWriter fields;
  for (int field = 0; field < schema.field_count(); ++field) {
    const FieldDef& def = schema.fields()[field];
    switch (def.kind()) {
      case ValueKind::kText: fields.FixedText(row.TextView(field), FieldSize(def)); break;
      case ValueKind::kDouble: fields.Align(kAlignment).Double(row.Double(field)); break;
      case ValueKind::kInteger:
        fields.Align(kAlignment).I32(static_cast<std::int32_t>(row.Int(field)));
        break;
    }
  }
  fields.Align(kAlignment);
  writer.Append(fields.bytes());
  return true;
}

bool ReadMessageRow(ByteReader& reader, Record& row) {
  const Schema& schema = row.view().schema();
  const std::size_t start = reader.position();
  for (int field = 0; field < schema.field_count(); ++field) {
    const FieldDef& def = schema.fields()[field];
    if (def.kind() != ValueKind::kText) {
      // Skips the padding, measured from the row's start: at offset 6 that is 8 - 6 = 2 bytes.
      reader.Skip(Aligned(reader.position() - start) - (reader.position() - start));
    }
    switch (def.kind()) {
      case ValueKind::kText: row.SetText(field, reader.FixedText(FieldSize(def))); break;
      case ValueKind::kDouble: row.SetDouble(field, reader.Double()); break;
      case ValueKind::kInteger: row.SetInt(field, reader.I32()); break;
    }
  }
  reader.Skip(Aligned(reader.position() - start) - (reader.position() - start));
  // The reader's state is checked only here, so on false the record's fields have already been
  // set.
  return reader.ok();
}
