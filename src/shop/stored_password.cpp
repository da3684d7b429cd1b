/*
 * Derives a salted PBKDF2 hash of a password, and stores and checks it in a site-wide
 * configuration key. The stored text begins with its own salt, so a check cuts the salt off,
 * hashes the typed text with it and compares the whole. The row's number tells a hash from clear
 * text.
 */
#include "shop/stored_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "core/digest.h"
#include "core/encoding.h"
#include "core/text.h"
#include "tabledb/config_keys.h"

namespace {

constexpr std::size_t kSaltCharacters = 4;  // Three random bytes.
constexpr std::size_t kSaltBytes = 3;
// Both byte counts are multiples of three, so base 64 adds no padding and 4 + 16 characters fill
// the 20 of the field.
constexpr std::size_t kKeyBytes = 12;  // Sixteen characters.
// The count is not stored with the hash: after a change here, passwords hashed before would no
// longer match.
constexpr int kIterations = 20000;

std::optional<ConfigKeyRow> KeyRow(std::string_view key) {
  return gtrlsc01.FindByKey(kWholeSite, std::string(key));
}

}  // namespace

std::string HashStoredPassword(std::string_view clear, std::string_view salt) {
  unsigned char key[kKeyBytes];
  // The salt goes in as its base 64 characters, not as the decoded bytes, so a check can use the
  // stored prefix as it stands.
  PKCS5_PBKDF2_HMAC(clear.data(), static_cast<int>(clear.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), kIterations, EVP_sha256(), sizeof key, key);
  return std::string(salt) +
         Base64Encode(std::string_view(reinterpret_cast<char*>(key), sizeof key));
}

std::string HashStoredPassword(std::string_view clear) {
  const Bytes random = RandomBytes(kSaltBytes);
  const std::string salt = Base64Encode(AsText(random));
  return HashStoredPassword(clear, salt);
}

bool HasStoredPassword(std::string_view key) {
  const auto row = KeyRow(key);
  return row && !StrIsBlank(row->dscr);
}

bool MatchesStoredPassword(std::string_view stored_text, int form, std::string_view typed) {
  if (StrIsBlank(stored_text)) return false;
  const std::string stored = StrTrimRight(stored_text);
  if (form != kHashedStoredPassword) return SameSecret(stored, typed);
  // A text no longer than the salt has no derived key to compare with.
  if (stored.size() <= kSaltCharacters) return false;
  return SameSecret(stored, HashStoredPassword(typed, stored.substr(0, kSaltCharacters)));
}

bool StoredPasswordMatches(std::string_view key, std::string_view typed) {
  const auto row = KeyRow(key);
  return row && MatchesStoredPassword(row->dscr, row->valor, typed);
}

bool StorePassword(std::string_view key, std::string_view clear) {
  // With an empty password the row is written with a blank text, which HasStoredPassword takes as
  // none.
  ConfigKeyRow row{.codigo = kWholeSite, .tipo = std::string(key)};
  if (!clear.empty()) {
    row.dscr = HashStoredPassword(clear);
    row.valor = kHashedStoredPassword;
  }
  return gtrlsc01.InsertOrUpdate(row) && gtrlsc01.Save();
}

bool HashClearStoredPassword(std::string_view key) {
  const auto row = KeyRow(key);
  if (!row || row->valor == kHashedStoredPassword || StrIsBlank(row->dscr)) return true;
  return StorePassword(key, StrTrimRight(row->dscr));
}
