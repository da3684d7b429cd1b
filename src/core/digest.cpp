#include "core/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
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
  Md5Context context;
  Md5Update(context, bytes);
  return Md5DigestToHex(Md5Final(context));
}

struct Md5Context::State {
  State() { Restart(); }
  ~State() { EVP_MD_CTX_free(context); }
  void Restart() {
    if (!context || EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1) {
      FatalError("MD5 is not available.");
    }
  }

  EVP_MD_CTX* context = EVP_MD_CTX_new();
};

Md5Context::Md5Context() : state_(std::make_unique<State>()) {}
Md5Context::Md5Context(Md5Context&&) noexcept = default;
Md5Context::~Md5Context() = default;

Md5Context Md5Init() { return {}; }

void Md5Update(Md5Context& context, ByteSpan bytes) {
  if (EVP_DigestUpdate(context.state_->context, bytes.data(), bytes.size()) != 1) {
    FatalError("MD5 is not available.");
  }
}

Md5Digest Md5Final(Md5Context& context) {
  Md5Digest digest;
  if (EVP_DigestFinal_ex(context.state_->context, digest.data(), nullptr) != 1) {
    FatalError("MD5 is not available.");
  }
  context.state_->Restart();
  return digest;
}

std::string Md5DigestToHex(const Md5Digest& digest) { return ToLower(BytesToHexText(digest)); }

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(),
            &length)) {
    FatalError("HMAC is not available.");
  }
  return ToLower(BytesToHexText(ByteSpan(digest.data(), length)));
}

Bytes RandomBytes(std::size_t count) {
  Bytes bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    FatalError("Random numbers are not available.");
  }
  return bytes;
}

bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
