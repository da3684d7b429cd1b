/*
 * Holds the closing record of a table with its payment lines, and turns it into bytes and back.
 * The layout is a fixed head, which carries the line count, followed by lines of fixed size.
 * SetPayments is the common way in for lines, whether copied from another record or read from
 * bytes, and cuts their texts to the field sizes.
 */
#include "shop/fecho_mesa.h"

#include <algorithm>

#include "core/translation.h"

namespace {

// Stops at the first zero byte, then keeps one byte less than the field for its terminator: a
// field of 10 holds at most 9. The size must be at least 1, as 0 would wrap round and cut nothing.
std::string Cut(std::string_view text, std::size_t field_size) {
  const std::string_view kept = text.substr(0, text.find('\0'));
  return std::string(kept.substr(0, field_size - 1));
}

PaymentLine Fitted(const PaymentLine& line) {
  PaymentLine fitted = line;
  fitted.dscr = Cut(line.dscr, kPaymentDescriptionSize);
  fitted.nif = Cut(line.nif, kPaymentTaxNumberSize);
  return fitted;
}

}  // namespace

std::string DefaultPaymentDescription(int table_number) {
  return Cut(TranslateText("Payment table %d\aLEN 18", table_number), kPaymentDescriptionSize);
}

void FechoMesa::SetPayments(std::span<const PaymentLine> lines) {
  payments.resize(lines.size());
  std::ranges::transform(lines, payments.begin(), Fitted);
}

void FechoMesa::CopyFrom(const FechoMesa& other) {
  if (this == &other) return;
  // Goes through SetPayments, so texts that are too long in the other record are cut here as well.
  SetPayments(other.payments);
  closing_emp = other.closing_emp;
  origin = other.origin;
  device = other.device;
  doc_type = other.doc_type;
  doc_imp = other.doc_imp;
  related_proc = other.related_proc;
  change = other.change;
  reserved = other.reserved;
}

std::string FechoMesa::ReservedText() const {
  // Without a zero byte the search ends at the end of the block, and the whole block is the text.
  const auto end = std::ranges::find(reserved, std::uint8_t{0});
  return std::string(reserved.begin(), end);
}

void FechoMesa::Serialize(ByteWriter& writer) const {
  // The order is the format: Deserialize reads the same fields in the same order, with the count
  // before related_proc. A change here needs the same change there.
  writer.I32(closing_emp)
      .I32(origin)
      .I32(device)
      .I32(doc_type)
      .I32(doc_imp)
      .I32(static_cast<std::int32_t>(payments.size()))
      .I32(related_proc)
      .Double(change)
      .Append(reserved);
  for (const PaymentLine& line : payments) {
    writer.Double(line.amount)
        .I32(line.method)
        .I32(line.client)
        .FixedText(line.dscr, kPaymentDescriptionSize)
        .FixedText(line.nif, kPaymentTaxNumberSize);
  }
}

Bytes FechoMesa::Serialize() const {
  ByteWriter writer;
  Serialize(writer);
  return writer.Take();
}

bool FechoMesa::Deserialize(ByteReader& reader) {
  // Filled apart and moved into place at the end, so a failed read leaves this record as it was,
  // though the reader has moved on.
  FechoMesa read;
  read.closing_emp = reader.I32();
  read.origin = reader.I32();
  read.device = reader.I32();
  read.doc_type = reader.I32();
  read.doc_imp = reader.I32();
  const std::int32_t count = reader.I32();
  read.related_proc = reader.I32();
  read.change = reader.Double();
  // Taken before the check, so that the bytes remaining are those after the head. It is copied
  // only once the reader is known to be good.
  const ByteSpan reserved_bytes = reader.Take(kFechoMesaReservedSize);
  // The count comes from outside: it must be matched by lines that are really there.
  if (!reader.ok() || count < 0 ||
      static_cast<std::size_t>(count) > reader.remaining() / kPaymentLineSize) {
    // A count of 3 with room for only 2 lines ends here, before memory is set aside. Dividing the
    // bytes left, instead of multiplying the count, rules out overflow; bytes beyond the last line
    // are not an error.
    return false;
  }
  std::ranges::copy(reserved_bytes, read.reserved.begin());
  std::vector<PaymentLine> lines(static_cast<std::size_t>(count));
  for (PaymentLine& line : lines) {
    line.amount = reader.Double();
    line.method = reader.I32();
    line.client = reader.I32();
    line.dscr = reader.FixedText(kPaymentDescriptionSize);
    line.nif = reader.FixedText(kPaymentTaxNumberSize);
  }
  if (!reader.ok()) return false;
  read.SetPayments(lines);
  *this = std::move(read);
  return true;
}
