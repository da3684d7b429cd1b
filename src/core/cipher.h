#pragma once

// Block ciphers that peers of the program speak.

#include <optional>

#include "core/bytes.h"

inline constexpr std::size_t kDesBlockSize = 8;
inline constexpr std::size_t kTripleDesKeySize = 24;

// Triple DES, block by block, without padding. Nothing unless the key has 24 bytes and the data a
// whole number of blocks.
std::optional<Bytes> TripleDesEcbEncrypt(ByteSpan key, ByteSpan data);
