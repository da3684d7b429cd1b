/*
 * Checks the binary form of a table's closing record and the lines of payment it carries.
 * `CashClose` builds a record with one line; the tests serialize it, look at bytes by offset, and
 * read it back through a `ByteReader`. The form is a fixed part of 1060 bytes followed by 68 bytes
 * for each payment line, and the fixed part holds the count of lines. The last test covers the
 * empty document parts that embed such a record.
 */
#include "shop/fecho_mesa.h"

#include <cstring>

#include <gmock/gmock.h>

#include "service/closing/fac_rec.h"

namespace {

double DoubleAt(const Bytes& bytes, std::size_t offset) {
  double value = 0;
  // Copied rather than read through a cast pointer, because fields such as those at 28 and 1060
  // are not aligned for a double.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::int32_t IntAt(const Bytes& bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

FechoMesa CashClose() {
  FechoMesa record{.closing_emp = 7, .origin = 2, .doc_type = 1, .doc_imp = 1, .change = 2.5};
  record.SetPayments(
      std::vector<PaymentLine>{{.amount = 7.50, .method = 1, .dscr = "Payment table 5"}});
  return record;
}

TEST(FechoMesa, TheFieldsLieAtTheirOffsets) {
  const Bytes bytes = CashClose().Serialize();
  // 1060 for the fixed part and 68 for the one line: 8 for the amount, 4 for the method, 4 for the
  // client, 19 for the description and 33 for the nif, the texts with their closing zero.
  ASSERT_EQ(bytes.size(), 1128u);
  EXPECT_EQ(IntAt(bytes, 0), 7);
  EXPECT_EQ(IntAt(bytes, 4), 2);
  EXPECT_EQ(IntAt(bytes, 12), 1);
  EXPECT_EQ(IntAt(bytes, 20), 1);
  EXPECT_DOUBLE_EQ(DoubleAt(bytes, 28), 2.5);
  EXPECT_DOUBLE_EQ(DoubleAt(bytes, 1060), 7.5);
  EXPECT_EQ(IntAt(bytes, 1068), 1);
  EXPECT_EQ(IntAt(bytes, 1072), 999999);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 1076), "Payment table 5");
  // The nif starts 35 bytes into the line, after 8 + 4 + 4 + 19, and is empty here.
  EXPECT_EQ(bytes[1060 + 35], 0);
}

TEST(FechoMesa, ReadsBackWhatItWrote) {
  FechoMesa record = CashClose();
  // A byte in the reserved area must survive the round trip too.
  record.reserved[100] = 9;
  record.payments.push_back({.amount = -1.25, .method = 0, .client = 12, .nif = "123456789"});
  const Bytes bytes = record.Serialize();
  ASSERT_EQ(bytes.size(), record.SerializedSize());

  ByteReader reader(bytes);
  FechoMesa read;
  ASSERT_TRUE(read.Deserialize(reader));
  EXPECT_EQ(read, record);
  // The reader stops exactly at the end, so a record can be followed by other data.
  EXPECT_EQ(reader.position(), bytes.size());
}

TEST(FechoMesa, AnEmptyRecordIsTheFixedPartAlone) {
  const Bytes bytes = FechoMesa{}.Serialize();
  EXPECT_EQ(bytes, Bytes(1060, 0));
  ByteReader reader(bytes);
  // Starts with a payment line, to show that reading replaces the old lines instead of adding to
  // them.
  FechoMesa read = CashClose();
  ASSERT_TRUE(read.Deserialize(reader));
  EXPECT_TRUE(read.payments.empty());
  EXPECT_EQ(read, FechoMesa{});
}

TEST(FechoMesa, ACountThatTheLinesDoNotMatchIsRefused) {
  // The bytes hold one line, so 2 asks for more than there is, -1 is negative, and 0x7fffffff
  // times 68 would overflow 32 bits.
  for (const std::int32_t count : {2, -1, 0x7fffffff}) {
    Bytes bytes = CashClose().Serialize();
    std::memcpy(bytes.data() + 20, &count, sizeof count);
    ByteReader reader(bytes);
    FechoMesa read = CashClose();
    // Differs from the 7 in the bytes, so a field written before the refusal would show.
    read.closing_emp = 99;
    EXPECT_FALSE(read.Deserialize(reader)) << count;
    EXPECT_EQ(read.closing_emp, 99) << "a refused record is left as it was";
  }
}

TEST(FechoMesa, TextsAreCutToTheirFields) {
  FechoMesa record;
  // The first description has exactly 18 characters and stays whole; the second has 19 and loses
  // its last one.
  record.SetPayments(
      std::vector<PaymentLine>{{.dscr = "123456789012345678", .nif = std::string(40, '9')},
                               {.dscr = "1234567890123456789"}});
  EXPECT_EQ(record.payments[0].dscr, "123456789012345678");
  EXPECT_EQ(record.payments[0].nif, std::string(32, '9'));
  EXPECT_EQ(record.payments[1].dscr, "123456789012345678");
  EXPECT_EQ(DefaultPaymentDescription(5), "Payment table 5");
  // "Payment table " takes 14 characters, so only four of the nine digits fit.
  EXPECT_EQ(DefaultPaymentDescription(123456789).size(), 18u);
}

TEST(FechoMesa, ACopyOwnsItsLines) {
  const FechoMesa first = CashClose();
  FechoMesa copy;
  copy.CopyFrom(first);
  EXPECT_EQ(copy, first);
  copy.payments[0].amount = 1;
  EXPECT_DOUBLE_EQ(first.payments[0].amount, 7.5);
  copy.SetPayments({});
  EXPECT_TRUE(copy.payments.empty());
}

TEST(DocumentParts, StartAsAnEmptyTableAndARecordOfZeros) {
  const std::vector<fac_rec> parts = MakeDocumentParts(3);
  ASSERT_EQ(parts.size(), 3u);
  for (const fac_rec& part : parts) {
    EXPECT_EQ(part.table.number(), 0);
    EXPECT_EQ(part.table.area(), 0);
    EXPECT_EQ(part.table.opening.client_code, kNoClient);
    EXPECT_TRUE(part.table.detached);
    EXPECT_EQ(part.record, FechoMesa{});
    EXPECT_FALSE(part.fixed);
  }
}

}  // namespace
