/*
 * Checks how a record is laid out inside a binary message, by its computed size, by a round trip
 * through WriteMessageRow and ReadMessageRow, and by reading the raw bytes field by field. Values
 * that do not fit and messages that end early must be refused.
 */
#include "tabledb/message_row.h"

#include <gmock/gmock.h>

namespace {

const SchemaPtr kSchema = MakeSchema({{"code", field::N(4).Key()},
                                      {"name", field::C(5)},
                                      {"price", field::M(4, 2)},
                                      {"flag", field::L()},
                                      {"note", field::C(2)}});

TEST(MessageRow, IsLaidOutAsA32BitCStruct) {
  // code 0..4, name 4..10, price aligned to 12..20, flag 20..24, note 24..27, padded to 28.
  EXPECT_EQ(MessageRowSize(*kSchema), 28u);
  // Each text takes one byte more than its width: a is 0..17 and b is 17..42. The whole number is
  // aligned to 44 and ends at 48.
  EXPECT_EQ(
      MessageRowSize(*MakeSchema({{"a", field::C(16)}, {"b", field::C(24)}, {"c", field::N(9)}})),
      48u);

  Record row(kSchema);
  row.SetInt(0, -7);
  row.SetText(1, "Tea");
  row.SetDouble(2, 1.25);
  row.SetInt(3, 1);
  row.SetText(4, "ab");
  ByteWriter writer;
  writer.U16(0xABCD);  // Rows need not start aligned within a message.
  ASSERT_TRUE(WriteMessageRow(writer, row));
  ASSERT_EQ(writer.size(), 2 + 28u);

  ByteReader reader(writer.bytes());
  EXPECT_EQ(reader.U16(), 0xABCD);
  Record read(kSchema);
  ASSERT_TRUE(ReadMessageRow(reader, read));
  EXPECT_EQ(read, row);
  EXPECT_EQ(reader.remaining(), 0u);

  // The first two bytes are the U16 written before the row. The later skip of two passes the
  // padding between name, which ends at 10, and price at 12.
  ByteReader fields(ByteSpan(writer.bytes()).subspan(2));
  EXPECT_EQ(fields.I32(), -7);
  EXPECT_EQ(fields.FixedText(6), "Tea");
  fields.Skip(2);
  EXPECT_EQ(fields.Double(), 1.25);
}

TEST(MessageRow, RefusesAWholeNumberBeyond32BitsAndAShortMessage) {
  const SchemaPtr schema = MakeSchema({{"card", field::N(10)}});
  Record row(schema);
  row.SetInt(0, 9876543210);
  ByteWriter writer;
  EXPECT_FALSE(WriteMessageRow(writer, row));
  // The refusal leaves no partial row behind in the writer.
  EXPECT_EQ(writer.size(), 0u);

  // One byte less than the 28 of the row. Only the closing padding is lacking, yet the row is
  // still refused.
  const Bytes short_message(27);
  ByteReader reader(short_message);
  Record read(kSchema);
  EXPECT_FALSE(ReadMessageRow(reader, read));
}

}  // namespace
