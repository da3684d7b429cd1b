#include "core/signing.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>
#include <memory>

#include "core/encoding.h"
#include "core/file.h"
#include "core/log.h"
#include "core/settings.h"

namespace {

constexpr std::string_view kDefaultKeyFile = "config/signing-key.pem";
// The tax authority fixes the size, and the signature's field in the tables holds no more.
constexpr int kKeyBits = 1024;

using Key = std::shared_ptr<EVP_PKEY>;

Key ParseKey(std::string_view pem) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(pem.data(), pem.size()),
                                                        BIO_free);
  // Given none, the library would stop the till to ask for a pass phrase on the console.
  char pass_phrase[] = "";
  Key key(PEM_read_bio_PrivateKey(input.get(), nullptr, nullptr, pass_phrase), EVP_PKEY_free);
  const bool usable =
      key && EVP_PKEY_is_a(key.get(), "RSA") && EVP_PKEY_get_bits(key.get()) == kKeyBits;
  return usable ? key : nullptr;
}

Key LoadKey() {
  const std::string path = SigningKeyPath();
  const std::optional<std::string> pem = ReadWholeFile(path, FileFlag::kLocal);
  Key key = pem ? ParseKey(*pem) : nullptr;
  if (!key) {
    LogMessage(LogClass::kFlow, 1, "Cannot sign: %s %s", path,
               pem ? "is not a 1024-bit RSA private key without a pass phrase" : "cannot be read");
  }
  return key;
}

}  // namespace

std::string SigningKeyPath() {
  const std::string path = ProgramSettings.GetString("SigningKey");
  return path.empty() ? std::string(kDefaultKeyFile) : path;
}

std::optional<std::string> SignFiscalDocument(std::string_view text) {
  // Tried again after a failure, so that putting the key in place needs no restart.
  static Key key;
  if (!key) key = LoadKey();
  if (!key) return std::nullopt;

  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
  std::array<std::uint8_t, kKeyBits / 8> signature;
  std::size_t size = signature.size();
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &size, AsBytes(text).data(), text.size()) !=
          1) {
    LogMessage(LogClass::kFlow, 1, "Cannot sign: RSA with SHA-1 is not available");
    return std::nullopt;
  }
  return Base64Encode(AsText(signature));
}
