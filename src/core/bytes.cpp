/*
 * Moves numbers, texts and blocks in and out of byte buffers. Numbers pass through Unsigned on
 * both sides, the one place where byte order matters. Every read ends in Take, which alone moves
 * the position and records a failure.
 */
#include "core/bytes.h"

#include <bit>

namespace {

std::size_t PaddingTo(std::size_t boundary, std::size_t position) {
  // The outer remainder turns a full boundary into 0: to 4, position 6 needs 2 bytes and position
  // 8 none. The boundary must not be 0.
  return (boundary - position % boundary) % boundary;
}

}  // namespace

double ByteReader::Double() { return std::bit_cast<double>(Unsigned(8)); }

std::string ByteReader::FixedText(std::size_t size) {
  const std::string_view field = AsText(Take(size));
  return std::string(field.substr(0, field.find('\0')));
}

std::string ByteReader::ZeroEndedText() {
  const std::size_t end = AsText(bytes_.subspan(position_)).find('\0');
  // Without a zero, one byte more than remains is asked for, so that Take fails the reader.
  return FixedText(end == std::string_view::npos ? remaining() + 1 : end + 1);
}

ByteSpan ByteReader::Block() { return Take(U32()); }

ByteSpan ByteReader::Take(std::size_t count) {
  // Comparing with what remains, instead of adding to the position, cannot overflow on a huge
  // count.
  if (count > remaining()) {
    ok_ = false;
    position_ = bytes_.size();
    return {};
  }
  position_ += count;
  return bytes_.subspan(position_ - count, count);
}

void ByteReader::Align(std::size_t boundary) { Skip(PaddingTo(boundary, position_)); }

std::uint64_t ByteReader::Unsigned(std::size_t size) {
  std::uint64_t value = 0;
  const ByteSpan field = Take(size);
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::size_t place = order_ == ByteOrder::kLittleEndian ? i : field.size() - 1 - i;
    // The bytes 12 34 (hex) read as 0x3412 little-endian and 0x1234 big-endian. A failed Take
    // leaves no bytes, hence 0.
    value |= std::uint64_t{field[i]} << 8 * place;
  }
  return value;
}

ByteWriter& ByteWriter::Double(double value) {
  return Unsigned(std::bit_cast<std::uint64_t>(value), 8);
}

ByteWriter& ByteWriter::FixedText(std::string_view text, std::size_t size) {
  // Size 4 keeps "ABC" of "ABCDEF" and adds one zero; size 0 writes nothing.
  const std::string_view kept = text.substr(0, size > 0 ? size - 1 : 0);
  return Append(AsBytes(kept)).Zeros(size - kept.size());
}

ByteWriter& ByteWriter::ZeroEndedText(std::string_view text) { return Append(AsBytes(text)).U8(0); }

ByteWriter& ByteWriter::Block(ByteSpan bytes) {
  return U32(static_cast<std::uint32_t>(bytes.size())).Append(bytes);
}

ByteWriter& ByteWriter::Append(ByteSpan bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteWriter& ByteWriter::Zeros(std::size_t count) {
  bytes_.resize(bytes_.size() + count);
  return *this;
}

ByteWriter& ByteWriter::Align(std::size_t boundary) { return Zeros(PaddingTo(boundary, size())); }

ByteWriter& ByteWriter::Unsigned(std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t place = order_ == ByteOrder::kLittleEndian ? i : size - 1 - i;
    // Only the low bytes are kept, so a negative I16 of -2 is written as FE FF little-endian.
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8 * place));
  }
  return *this;
}
