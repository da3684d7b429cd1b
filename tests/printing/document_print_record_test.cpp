/*
 * Checks the byte layout of a stored DocumentPrintRecord by writing one with ToBytes and looking
 * at fixed offsets, then reading it back with FromBytes. The payments and tax lines themselves are
 * not stored: their counts are, beside reference fields written as 0.
 */
#include "printing/document_print_record.h"

#include <gtest/gtest.h>

namespace {

// Offsets such as 495 are not multiples of four, so the number is read through ByteReader and not
// through a cast pointer.
std::int32_t IntAt(const Bytes& bytes, std::size_t offset) {
  ByteReader reader(ByteSpan(bytes).subspan(offset));
  return reader.I32();
}

TEST(DocumentPrintRecord, KeepsTheStoredLayoutWithZerosForReferences) {
  DocumentPrintRecord record;
  record.date_time.second = 59;
  record.number = "FR 1/2";
  record.table_number = 7;
  record.client_tax_number = "123456789";
  record.change = 1.5;
  record.process_number = 42;
  record.document_kind = 14;
  record.signature = "AbCd";
  record.other_table_number = 9;
  record.area = 3;
  record.note = "Sem sal";
  record.payments.resize(2);
  record.tax_lines.resize(3);

  const Bytes bytes = record.ToBytes();

  ASSERT_EQ(bytes.size(), kDocumentPrintRecordSize);
  EXPECT_EQ(IntAt(bytes, 0), 59);
  // The length of 7 takes in the NUL after the six characters; a plain literal would stop before
  // it.
  EXPECT_EQ(AsText(ByteSpan(bytes).subspan(44, 7)), std::string_view("FR 1/2\0", 7));
  EXPECT_EQ(IntAt(bytes, 98), 7);
  EXPECT_EQ(AsText(ByteSpan(bytes).subspan(170, 9)), "123456789");
  for (const std::size_t reference : {387u, 632u, 640u, 644u})
    EXPECT_EQ(IntAt(bytes, reference), 0);
  EXPECT_EQ(IntAt(bytes, 391), 2);
  EXPECT_EQ(IntAt(bytes, 636), 3);
  EXPECT_EQ(IntAt(bytes, 495), 42);
  EXPECT_EQ(IntAt(bytes, 623), 14);
  EXPECT_EQ(AsText(ByteSpan(bytes).subspan(627, 4)), "AbCd");
  EXPECT_EQ(IntAt(bytes, 680), 9);
  EXPECT_EQ(IntAt(bytes, 696), 3);
  EXPECT_EQ(AsText(ByteSpan(bytes).subspan(700, 7)), "Sem sal");

  const std::optional<DocumentPrintRecord> read = DocumentPrintRecord::FromBytes(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->number, "FR 1/2");
  EXPECT_EQ(read->change, 1.5);
  EXPECT_EQ(read->note, "Sem sal");
  // The count of 2 survives from offset 391, but the list comes back empty because its entries
  // were not in the bytes.
  EXPECT_EQ(read->stored_payment_count, 2);
  EXPECT_TRUE(read->payments.empty());
  // Input shorter than the record is refused whole.
  EXPECT_FALSE(DocumentPrintRecord::FromBytes(ByteSpan(bytes).first(827)));
}

}  // namespace
