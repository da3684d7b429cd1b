/*
 * Wraps zlib's CRC-32 and libcrypto's MD5, HMAC-SHA256, random bytes and constant-time comparison.
 * The MD5 and HMAC classes hide their libcrypto contexts in a State that is defined here, which
 * keeps the OpenSSL headers out of the header. An Md5Context is changed by each update and
 * restarted by Md5Final, while an HmacSha256Key keeps its keyed context untouched and signs with
 * copies. A libcrypto call that fails ends in FatalError.
 */
#include "core/digest.h"

#include <openssl/core_names.h>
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
  // An empty span may have a null pointer, for which zlib returns its start value and so would
  // lose `before`.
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

  // Initialised before the constructor's body runs, so Restart already finds it there. A null
  // result is caught by Restart.
  EVP_MD_CTX* context = EVP_MD_CTX_new();
};

Md5Context::Md5Context() : state_(std::make_unique<State>()) {}
// The moves and destructors are defaulted here because unique_ptr needs the complete State to
// delete it. A context that was moved from has no state left and must not be updated or finished.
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
  // A finished libcrypto context takes no more data until it is initialised again.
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
  // The buffer has room for the largest digest, so only the `length` bytes that HMAC reported are
  // written out.
  return ToLower(BytesToHexText(ByteSpan(digest.data(), length)));
}

struct HmacSha256Key::State {
  ~State() { EVP_MAC_CTX_free(keyed); }

  EVP_MAC_CTX* keyed = nullptr;
};

HmacSha256Key::HmacSha256Key(ByteSpan key) : state_(std::make_unique<State>()) {
  // Fetched once: the implementation stays for the program's life.
  static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  // An array and not a literal, as the parameter takes a pointer to non-const char. The size 0
  // below makes OpenSSL measure the string itself.
  char digest[] = "SHA256";
  const OSSL_PARAM parameters[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_end()};
  state_->keyed = mac ? EVP_MAC_CTX_new(mac) : nullptr;
  if (!state_->keyed || EVP_MAC_init(state_->keyed, key.data(), key.size(), parameters) != 1) {
    FatalError("HMAC is not available.");
  }
}

HmacSha256Key::HmacSha256Key(HmacSha256Key&&) noexcept = default;
HmacSha256Key& HmacSha256Key::operator=(HmacSha256Key&&) noexcept = default;
HmacSha256Key::~HmacSha256Key() = default;

Sha256Digest HmacSha256Key::Sign(std::initializer_list<ByteSpan> pieces) const {
  // Works on a copy, so the keyed context stays as the constructor left it and every message
  // starts from the same state.
  EVP_MAC_CTX* const context = EVP_MAC_CTX_dup(state_->keyed);
  bool ok = context != nullptr;
  for (const ByteSpan piece : pieces) {
    // Once a step has failed, `ok` skips the rest, so a null context is never used. The pieces are
    // joined without a mark between them: {"ab", "c"} and {"a", "bc"} give the same digest.
    ok = ok && EVP_MAC_update(context, piece.data(), piece.size()) == 1;
  }
  Sha256Digest digest{};
  std::size_t length = 0;
  ok = ok && EVP_MAC_final(context, digest.data(), &length, digest.size()) == 1 &&
       length == digest.size();
  EVP_MAC_CTX_free(context);
  if (!ok) FatalError("HMAC is not available.");
  return digest;
}

Bytes RandomBytes(std::size_t count) {
  Bytes bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    FatalError("Random numbers are not available.");
  }
  return bytes;
}

// The sizes are compared first because CRYPTO_memcmp reads the same count from both sides. A
// difference in length is therefore answered at once.
bool SameSecret(ByteSpan a, ByteSpan b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
