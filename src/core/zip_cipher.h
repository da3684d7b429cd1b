#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/bytes.h"

// WinZip's AES-128 encryption of one member, whose data are Preamble, everything that went through
// Encrypt, and AuthenticationCode.
class ZipCipher {
 public:
  explicit ZipCipher(std::string_view password);
  ~ZipCipher();

  // The salt and the password check.
  const Bytes& Preamble() const { return preamble_; }
  void Encrypt(Bytes& bytes);
  Bytes AuthenticationCode();

  // False for good once a step has failed; its output must not be used.
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  static constexpr std::size_t kBlockSize = 16;
  struct Contexts;

  void NextKeyBlock();

  std::unique_ptr<Contexts> contexts_;
  Bytes preamble_;
  std::array<std::uint8_t, kBlockSize> key_block_ = {};
  std::uint64_t position_ = 0;
  bool ok_ = false;
};
