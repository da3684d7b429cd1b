#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Our own files and messages are little-endian; some peers' protocols (the remote screen's) are
// big-endian.
enum class ByteOrder { kLittleEndian, kBigEndian };

// Reads fields from bytes that it does not own, little-endian unless told otherwise. A read past
// the end gives zero or nothing and fails the reader for good, so a caller reads a whole record
// and then asks ok() once.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes, ByteOrder order = ByteOrder::kLittleEndian)
      : bytes_(bytes), order_(order) {}
  // The reader only looks at the bytes: a buffer that dies with the statement cannot be read.
  explicit ByteReader(Bytes&& bytes, ByteOrder order = ByteOrder::kLittleEndian) = delete;

  std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  std::int16_t I16() { return static_cast<std::int16_t>(Unsigned(2)); }
  std::int32_t I32() { return static_cast<std::int32_t>(Unsigned(4)); }
  std::int64_t I64() { return static_cast<std::int64_t>(Unsigned(8)); }
  double Double();

  // A field of `size` bytes whose text ends at its first zero.
  std::string FixedText(std::size_t size);
  // A text up to and including its terminating zero.
  std::string ZeroEndedText();
  // A 32-bit length and that many bytes.
  ByteSpan Block();
  ByteSpan Take(std::size_t count);
  ByteSpan Rest() { return Take(remaining()); }
  void Skip(std::size_t count) { Take(count); }
  void Align(std::size_t boundary);

  [[nodiscard]] bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }

 private:
  std::uint64_t Unsigned(std::size_t size);

  ByteSpan bytes_;
  ByteOrder order_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

// Writes the fields that ByteReader reads, in the same byte order.
class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(ByteOrder order) : order_(order) {}

  ByteWriter& U8(std::uint8_t value) { return Unsigned(value, 1); }
  ByteWriter& U16(std::uint16_t value) { return Unsigned(value, 2); }
  ByteWriter& U32(std::uint32_t value) { return Unsigned(value, 4); }
  ByteWriter& I16(std::int16_t value) { return Unsigned(value, 2); }
  ByteWriter& I32(std::int32_t value) { return Unsigned(value, 4); }
  ByteWriter& I64(std::int64_t value) { return Unsigned(value, 8); }
  ByteWriter& Double(double value);

  // Exactly `size` bytes: at most size - 1 characters, then zeros.
  ByteWriter& FixedText(std::string_view text, std::size_t size);
  ByteWriter& ZeroEndedText(std::string_view text);
  ByteWriter& Block(ByteSpan bytes);
  ByteWriter& Append(ByteSpan bytes);
  ByteWriter& Zeros(std::size_t count);
  ByteWriter& Align(std::size_t boundary);

  std::size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  ByteWriter& Unsigned(std::uint64_t value, std::size_t size);

  Bytes bytes_;
  ByteOrder order_ = ByteOrder::kLittleEndian;
};
