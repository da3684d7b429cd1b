/*
 * Encrypts one zip member and authenticates the result, using OpenSSL. The constructor derives the
 * keys and the password check from the password and a random salt. Encrypt then takes the data in
 * order, in pieces of any size, and AuthenticationCode closes the HMAC after the last piece.
 * position_ and key_block_ carry the key stream from one call to the next.
 */
#include "core/zip_cipher.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "core/digest.h"

namespace {

constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kKeySize = 16;
constexpr std::size_t kPasswordCheckSize = 2;
constexpr std::size_t kAuthenticationCodeSize = 10;
constexpr int kKeyIterations = 1000;

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

}  // namespace

struct ZipCipher::Contexts {
  Owned<EVP_CIPHER_CTX> aes{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
  Owned<EVP_MD_CTX> hmac{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

ZipCipher::ZipCipher(std::string_view password)
    : contexts_(std::make_unique<Contexts>()), preamble_(RandomBytes(kSaltSize)) {
  // The cipher's key, the authentication key, and the password check.
  std::array<std::uint8_t, 2 * kKeySize + kPasswordCheckSize> keys;
  if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), password.size(), preamble_.data(), kSaltSize,
                             kKeyIterations, keys.size(), keys.data()) != 1) {
    return;
  }
  // The last 2 of the 34 derived bytes; bytes 0 to 15 are the cipher's key and 16 to 31 the
  // HMAC's.
  for (const std::uint8_t byte : ByteSpan(keys).last(kPasswordCheckSize)) preamble_.push_back(byte);

  const Owned<EVP_PKEY> hmac_key(
      EVP_PKEY_new_raw_private_key(EVP_PKEY_HMAC, nullptr, &keys[kKeySize], kKeySize),
      EVP_PKEY_free);
  ok_ =
      contexts_->aes && contexts_->hmac && hmac_key &&
      EVP_EncryptInit(contexts_->aes.get(), EVP_aes_128_ecb(), keys.data(), nullptr) == 1 &&
      EVP_DigestSignInit(contexts_->hmac.get(), nullptr, EVP_sha1(), nullptr, hmac_key.get()) == 1;
}

ZipCipher::~ZipCipher() = default;

// Counter mode, but the library's own counts big-endian and WinZip's little-endian, from 1.
void ZipCipher::NextKeyBlock() {
  // Data bytes 0 to 15 use counter 1, and byte 16 starts counter 2.
  ByteWriter counter;
  counter.I64(position_ / kBlockSize + 1).Align(kBlockSize);
  int size = 0;
  ok_ = ok_ && EVP_EncryptUpdate(contexts_->aes.get(), key_block_.data(), &size,
                                 counter.bytes().data(), kBlockSize) == 1;
}

void ZipCipher::Encrypt(Bytes& bytes) {
  for (std::uint8_t& byte : bytes) {
    // A piece may end inside a block: after 10 bytes, the next call goes on with key byte 10.
    if (position_ % kBlockSize == 0) NextKeyBlock();
    byte ^= key_block_[position_++ % kBlockSize];
  }
  // The HMAC covers the encrypted bytes, so this must follow the loop.
  ok_ = ok_ && EVP_DigestSignUpdate(contexts_->hmac.get(), bytes.data(), bytes.size()) == 1;
}

Bytes ZipCipher::AuthenticationCode() {
  Bytes code(SHA_DIGEST_LENGTH);
  std::size_t size = code.size();
  ok_ = ok_ && EVP_DigestSignFinal(contexts_->hmac.get(), code.data(), &size) == 1;
  // SHA-1 gives 20 bytes, of which the member stores the first 10.
  code.resize(kAuthenticationCodeSize);
  return code;
}
