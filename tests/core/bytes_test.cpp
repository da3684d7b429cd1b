/*
 * Checks the exact bytes that the writer lays out in either byte order, and that the reader gets
 * them back or fails cleanly.
 */
#include "core/bytes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

TEST(ByteWriter, WritesLittleEndianAndCutsTextsToTheirField) {
  ByteWriter writer;
  writer.U8(1).Align(2).I16(-2).FixedText("table", 3);

  // Align adds one zero after the first byte, -2 is FE FF, and a three-byte field keeps two
  // letters and a closing zero.
  EXPECT_THAT(writer.bytes(), ElementsAre(1, 0, 0xFE, 0xFF, 't', 'a', 0));
}

TEST(ByteWriter, WritesBigEndianWhenToldAndTheReaderReadsItBack) {
  const Bytes message =
      ByteWriter(ByteOrder::kBigEndian).U16(0x0102).I32(-2).Block(Bytes{9}).Take();
  // Block puts a 32-bit length, here 0 0 0 1, before its bytes.
  EXPECT_THAT(message, ElementsAre(1, 2, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 1, 9));

  ByteReader reader(message, ByteOrder::kBigEndian);
  EXPECT_EQ(reader.U16(), 0x0102);
  EXPECT_EQ(reader.I32(), -2);
  EXPECT_THAT(reader.Block(), ElementsAre(9));
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(ByteReader(message).U16(), 0x0201) << "little-endian unless told otherwise";
}

TEST(ByteReader, DoesNotTrustALengthFromOutside) {
  const Bytes message = ByteWriter().Double(2.5).U32(0xFFFFFFFF).U8(7).Take();
  ByteReader reader(message);

  EXPECT_EQ(reader.Double(), 2.5);
  EXPECT_TRUE(reader.ok());
  // The length claims 4,294,967,295 bytes where one is left. The failure sticks: the next read
  // gives 0, not the 7.
  EXPECT_TRUE(reader.Block().empty());
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_FALSE(reader.ok());
}

}  // namespace
