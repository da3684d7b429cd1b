/*
 * Converts order lines between their in-memory form, a compact byte record and the stored document
 * row, and computes the money values of a single line. Pack opens the record with a flag word that
 * says which fields follow and how wide they are; Unpack reads that word first and fills in the
 * usual value for each field left out. The two must agree on order and width field by field, and
 * both look up the product catalogue for texts that need not be stored.
 */
#include "service/lines/line_data.h"

#include <bit>
#include <cmath>

#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"

namespace {

// The bits of a packed record's flag word.
enum PackedField : std::uint16_t {
  kSaleOperation = 0x0001,  // `operation` is 1 and left out.
  kShortQuantity = 0x0002,  // A whole quantity in 16 bits.
  kNoDiscount = 0x0004,
  kNoOffer = 0x0008,
  kWholeTax = 0x0010,  // The rate in one byte.
  kNoRelationTimeField = 0x0020,
  kNoRelatedLine = 0x0040,
  // Set for any warehouse but kDefaultWarehouse; its code then takes one byte, or three with
  // kWideWarehouse.
  kWarehouse = 0x0080,
  kWideFlags = 0x0100,  // Always written: the flags take two bytes.
  kTable = 0x1000,
  kOwnDescription = 0x2000,  // Order code and description differ from the product's.
  kWideWarehouse = 0x4000,
};
// The promotion sits in bits 9 to 11, between kWideFlags and kTable, so levels 0 to 7 survive
// packing. Level 2 gives 0x0400.
constexpr int kPromotionShift = 9;
constexpr int kPromotionBits = 7;

bool FitsShort(double quantity) {
  // The range test keeps the cast to int defined and, being negated, also refuses NaN. A value
  // beyond 16 bits wraps and then fails the comparison: 35000 becomes -30464.
  if (!(quantity > -40000 && quantity < 40000)) return false;
  const auto truncated = static_cast<std::int16_t>(static_cast<int>(quantity));
  return !IsNonZeroAmount(quantity - truncated);
}

bool FitsByte(double rate) {
  if (!(rate > -1e9 && rate < 1e9)) return false;
  // Wraps in the same way, so 300 becomes 44 and -1 becomes 255, and both are refused.
  const auto truncated = static_cast<std::uint8_t>(static_cast<int>(rate));
  return !IsNonZeroAmount(rate - truncated);
}

bool HasProductsOwnTexts(const LineData& line) {
  // An unknown product answers false, which makes Pack write the line's own texts instead of
  // losing them.
  const auto product = gtrlmart.FindByKey(line.product_code);
  return product && product->order_code == line.order_code &&
         StrLeft(product->short_name, kDescriptionSize - 1) == line.description;
}

}  // namespace

std::string ProductDescription(int product_code) {
  if (product_code == 0) return {};
  const auto product = gtrlmart.FindByKey(product_code);
  return StrLeft(product ? product->short_name : TranslateText("Invalid"), kDescriptionSize - 1);
}

int ProductOrderCode(int product_code) {
  const auto product = gtrlmart.FindByKey(product_code);
  return product ? product->order_code : 0;
}

void LineData::Pack(ByteWriter& out) const {
  std::uint16_t flags = kWideFlags | (promotion & kPromotionBits) << kPromotionShift;
  const bool own_texts = !HasProductsOwnTexts(*this);
  const bool short_quantity = FitsShort(qnt);
  const bool whole_tax = FitsByte(tax);
  const bool plain_relation_time = StrLeft(relation_time, kTimeSize - 1) == kNoRelationTime;
  // The whole value must be 1. A sale with macro 2 above its kind is 33 and is written out in its
  // byte.
  if (operation == static_cast<int>(LineKind::kSale)) flags |= kSaleOperation;
  if (short_quantity) flags |= kShortQuantity;
  if (!IsNonZeroAmount(discount)) flags |= kNoDiscount;
  if (!IsNonZeroAmount(offer)) flags |= kNoOffer;
  if (whole_tax) flags |= kWholeTax;
  if (plain_relation_time) flags |= kNoRelationTimeField;
  if (relation_seq_number == 0) flags |= kNoRelatedLine;
  if (warehouse_code != kDefaultWarehouse) flags |= kWarehouse;
  if (warehouse_code != kDefaultWarehouse && warehouse_code >= 256) flags |= kWideWarehouse;
  if (table != 0) flags |= kTable;
  if (own_texts) flags |= kOwnDescription;

  // The flags must come first, as Unpack cannot place any other field without them. The sequence
  // number keeps 16 bits.
  out.U16(flags).I32(process).U16(static_cast<std::uint16_t>(seq_number));
  if (!(flags & kSaleOperation)) out.U8(static_cast<std::uint8_t>(operation));
  out.I32(abs_number).I32(product_code);
  if (own_texts) out.I32(order_code).FixedText(description, kDescriptionSize);
  if (short_quantity) {
    out.I16(static_cast<std::int16_t>(static_cast<int>(qnt)));
  } else {
    out.Double(qnt);
  }
  out.Double(base_price);
  if (!(flags & kNoDiscount)) out.Double(discount);
  if (!(flags & kNoOffer)) out.Double(offer);
  if (whole_tax) {
    out.U8(static_cast<std::uint8_t>(static_cast<int>(tax)));
  } else {
    // A fractional rate is stored in single precision, so 6.5 returns exactly but 5.2 only nearly.
    out.U32(std::bit_cast<std::uint32_t>(static_cast<float>(tax)));
  }
  out.FixedText(operation_time, kTimeSize).I32(employee_code);
  if (!plain_relation_time) out.FixedText(relation_time, kTimeSize);
  if (relation_seq_number != 0) out.U16(static_cast<std::uint16_t>(relation_seq_number));
  out.U8(static_cast<std::uint8_t>(source));
  if (flags & kWarehouse) {
    // Lowest byte first: warehouse 300 is written as 44, 1 and 0.
    out.U8(static_cast<std::uint8_t>(warehouse_code));
    if (flags & kWideWarehouse) {
      out.U8(static_cast<std::uint8_t>(warehouse_code >> 8));
      out.U8(static_cast<std::uint8_t>(warehouse_code >> 16));
    }
  }
  if (table != 0) out.U16(static_cast<std::uint16_t>(table));
}

bool LineData::Unpack(ByteReader& in) {
  *this = LineData{};
  unsigned flags = in.U8();
  // A copy of the reader looks at the next byte without moving `in`. In the two-byte form its
  // lowest bit is kWideFlags; when that is clear, the byte is left for `process` and the upper
  // flags stay 0, which means no table, no promotion and no texts of its own.
  ByteReader probe = in;
  if (probe.U8() & 1)
    flags |= static_cast<unsigned>(in.U8()) << 8;  // Else the older one-byte form.

  process = in.I32();
  seq_number = in.U16();
  operation = flags & kSaleOperation ? static_cast<int>(LineKind::kSale) : in.U8();
  abs_number = in.I32();
  product_code = in.I32();
  if (flags & kOwnDescription) {
    order_code = in.I32();
    description = StrLeft(in.FixedText(kDescriptionSize), kDescriptionSize - 1);
  } else {
    order_code = ProductOrderCode(product_code);
    // The existence test comes first because ProductDescription answers an empty text for product
    // 0, while a product without a row must show as invalid here.
    description = gtrlmart.ExistsByKey(product_code) ? ProductDescription(product_code)
                                                     : StrLeft(TranslateText("Invalid"), 13);
  }
  qnt = flags & kShortQuantity ? in.I16() : in.Double();
  base_price = in.Double();
  // A skipped discount or offer is 0 already, from the reset at the top.
  if (!(flags & kNoDiscount)) discount = in.Double();
  if (!(flags & kNoOffer)) offer = in.Double();
  tax = flags & kWholeTax ? in.U8() : static_cast<double>(std::bit_cast<float>(in.U32()));
  operation_time = in.FixedText(kTimeSize);
  employee_code = in.I32();
  relation_time =
      flags & kNoRelationTimeField ? std::string(kNoRelationTime) : in.FixedText(kTimeSize);
  relation_seq_number = flags & kNoRelatedLine ? 0 : in.U16();
  source = in.U8();
  // Needs setting because a fresh LineData has warehouse 0, whereas a cleared flag stands for
  // kDefaultWarehouse.
  warehouse_code = kDefaultWarehouse;
  if (flags & kWarehouse) {
    warehouse_code = in.U8();
    if (flags & kWideWarehouse) {
      warehouse_code |= in.U8() << 8;
      warehouse_code |= in.U8() << 16;
    }
  }
  if (flags & kTable) table = in.U16();
  promotion = static_cast<int>(flags >> kPromotionShift) & kPromotionBits;
  // Checked once for all the reads, so on false the fields may already hold a partial record.
  return in.ok();
}

double DiscountTotalOf(const LineData& part) {
  // The two are rounded apart. With two decimals, 0.3 units with 0.11 off and a 0.11 offer give
  // 0.03 + 0.03 = 0.06, where rounding the sum would give 0.07.
  return RoundMoneyAmount(part.qnt * part.discount) + RoundMoneyAmount(part.qnt * part.offer);
}

double NetValueOf(const LineData& part) {
  return RoundMoneyAmount(part.qnt * part.base_price) - DiscountTotalOf(part);
}

// A net value of 12.30 at 23 percent gives 10.00.
double ValueWithoutTaxOf(const LineData& part) { return NetValueOf(part) / (1 + part.tax * 0.01); }

double IncludedTaxOf(double value, double rate) {
  // The counterpart share: 12.30 at 23 percent holds 2.30 of tax.
  return RoundMoneyAmount((1 - 1 / (rate * 0.01 + 1)) * value);
}

LineData ToLineData(const DetailRow& row) {
  // Two names differ between the forms: `operation` is the row's `operation_type`, and
  // `order_code` its `request_code`. A field added to LineData must be added here and in
  // ToDetailRow, or it silently takes its default.
  return {.process = row.process,
          .seq_number = row.seq_number,
          .operation = row.operation_type,
          .abs_number = row.abs_number,
          .product_code = row.product_code,
          .order_code = row.request_code,
          .description = row.description,
          .qnt = row.qnt,
          .base_price = row.base_price,
          .discount = row.discount,
          .offer = row.offer,
          .tax = row.tax,
          .operation_time = row.operation_time,
          .employee_code = row.employee_code,
          .relation_time = row.relation_time,
          .relation_seq_number = row.relation_seq_number,
          .source = row.source,
          .promotion = row.promotion,
          .warehouse_code = row.warehouse_code,
          .table = row.table};
}

DetailRow ToDetailRow(const LineData& line) {
  return {.process = line.process,
          .seq_number = line.seq_number,
          .operation_type = line.operation,
          .abs_number = line.abs_number,
          .product_code = line.product_code,
          .request_code = line.order_code,
          .description = line.description,
          .qnt = line.qnt,
          .base_price = line.base_price,
          .discount = line.discount,
          .offer = line.offer,
          .tax = line.tax,
          .operation_time = line.operation_time,
          .employee_code = line.employee_code,
          .relation_time = line.relation_time,
          .relation_seq_number = line.relation_seq_number,
          .source = line.source,
          .promotion = line.promotion,
          .warehouse_code = line.warehouse_code,
          .table = line.table};
}
