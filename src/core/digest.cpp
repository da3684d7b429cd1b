#include "core/digest.h"

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <array>

#include "core/encoding.h"
#include "core/program_end.h"
#include "core/text.h"

std::uint32_t Crc32OfBuffer(ByteSpan bytes, std::uint32_t before) {
  return bytes.empty() ? before : crc32_z(before, bytes.data(), bytes.size());
}

// Both fail only where libcrypto itself is broken, and no made-up value would be safe to go on
// with.

std::string Md5HexOfBuffer(ByteSpan bytes) {
  std::array<std::uint8_t, MD5_DIGEST_LENGTH> digest;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr) != 1) {
    FatalError("MD5 is not available.");
  }
  return ToLower(BytesToHexText(digest));
}

Bytes RandomBytes(std::size_t count) {
  Bytes bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    FatalError("Random numbers are not available.");
  }
  return bytes;
}
