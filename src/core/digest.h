#pragma once

// Checksums, hashes and random bytes.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "core/bytes.h"

// `before` is the CRC-32 of the bytes that came earlier.
std::uint32_t Crc32OfBuffer(ByteSpan bytes, std::uint32_t before = 0);

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 of bytes that come in pieces: Md5Init, then Md5Update for each piece, then Md5Final.
class Md5Context {
 public:
  Md5Context();
  Md5Context(Md5Context&&) noexcept;
  ~Md5Context();

 private:
  friend void Md5Update(Md5Context& context, ByteSpan bytes);
  friend Md5Digest Md5Final(Md5Context& context);
  struct State;
  std::unique_ptr<State> state_;
};

Md5Context Md5Init();
void Md5Update(Md5Context& context, ByteSpan bytes);
// The context starts again afterwards.
Md5Digest Md5Final(Md5Context& context);
std::string Md5DigestToHex(const Md5Digest& digest);

// 32 lower-case hexadecimal digits.
std::string Md5HexOfBuffer(ByteSpan bytes);
inline std::string Md5Hex(std::string_view text) { return Md5HexOfBuffer(AsBytes(text)); }

// HMAC-SHA256 of the message under the key: 64 lower-case hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

using Sha256Digest = std::array<std::uint8_t, 32>;

// HMAC-SHA256 under one key, prepared once for many messages. A message may come in pieces,
// which are taken one after another.
class HmacSha256Key {
 public:
  explicit HmacSha256Key(ByteSpan key);
  HmacSha256Key(HmacSha256Key&&) noexcept;
  HmacSha256Key& operator=(HmacSha256Key&&) noexcept;
  ~HmacSha256Key();

  Sha256Digest Sign(std::initializer_list<ByteSpan> pieces) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

inline Sha256Digest HmacSha256(ByteSpan key, std::initializer_list<ByteSpan> pieces) {
  return HmacSha256Key(key).Sign(pieces);
}

// Good for keys and salts.
Bytes RandomBytes(std::size_t count);

// Equal bytes, compared in a time that does not tell where they differ.
bool SameSecret(ByteSpan a, ByteSpan b);
// Equal texts, compared in a time that does not tell where they differ.
bool SameSecret(std::string_view a, std::string_view b);
