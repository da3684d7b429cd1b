#pragma once

// Checksums, hashes and random bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"

// `before` is the CRC-32 of the bytes that came earlier.
std::uint32_t Crc32OfBuffer(ByteSpan bytes, std::uint32_t before = 0);

// 32 lower-case hexadecimal digits.
std::string Md5HexOfBuffer(ByteSpan bytes);
inline std::string Md5Hex(std::string_view text) { return Md5HexOfBuffer(AsBytes(text)); }

// Good for keys and salts.
Bytes RandomBytes(std::size_t count);
