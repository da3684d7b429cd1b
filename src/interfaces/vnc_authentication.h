#pragma once

// The challenge and response with which a remote-screen viewer proves that it knows the password.

#include <string_view>

#include "core/bytes.h"

inline constexpr std::size_t kVncChallengeSize = 16;

// The challenge encrypted as the viewer must: DES over each half, keyed by the first 8 bytes of the
// password, zero-padded, with the bits of each byte reversed. Single DES is triple DES with the
// same key three times.
Bytes VncAuthenticationResponse(std::string_view password, ByteSpan challenge);

// In a time that does not depend on where the two differ.
bool VncResponseMatches(std::string_view password, ByteSpan challenge, ByteSpan response);
