#include "interfaces/vnc_authentication.h"

#include <optional>

#include "core/cipher.h"

namespace {

std::uint8_t Reversed(std::uint8_t byte) {
  std::uint8_t reversed = 0;
  for (int bit = 0; bit < 8; ++bit) reversed |= ((byte >> bit) & 1) << (7 - bit);
  return reversed;
}

}  // namespace

Bytes VncAuthenticationResponse(std::string_view password, ByteSpan challenge) {
  Bytes key(kTripleDesKeySize, 0);
  for (std::size_t i = 0; i < kDesBlockSize && i < password.size(); ++i) {
    const std::uint8_t byte = Reversed(static_cast<std::uint8_t>(password[i]));
    for (std::size_t copy = 0; copy < 3; ++copy) key[copy * kDesBlockSize + i] = byte;
  }
  return TripleDesEcbEncrypt(key, challenge).value_or(Bytes{});
}

bool VncResponseMatches(std::string_view password, ByteSpan challenge, ByteSpan response) {
  const Bytes expected = VncAuthenticationResponse(password, challenge);
  if (expected.empty() || expected.size() != response.size()) return false;
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) difference |= expected[i] ^ response[i];
  return difference == 0;
}
