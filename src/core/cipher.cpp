#include "core/cipher.h"

#include <openssl/evp.h>

#include <memory>

std::optional<Bytes> TripleDesEcbEncrypt(ByteSpan key, ByteSpan data) {
  if (key.size() != kTripleDesKeySize || data.size() % kDesBlockSize != 0) return std::nullopt;
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
      EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Bytes out(data.size() + kDesBlockSize);
  int written = 0;
  int finished = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_des_ede3_ecb(), nullptr, key.data(), nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
      EVP_EncryptUpdate(context.get(), out.data(), &written, data.data(),
                        static_cast<int>(data.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), out.data() + written, &finished) != 1) {
    return std::nullopt;
  }
  out.resize(written + finished);
  return out;
}
