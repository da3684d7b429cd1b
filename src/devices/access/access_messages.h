#pragma once

// The device messages that a gate or dispenser takes besides request data: the decision of the
// reader that checked a code, [8, direction] to let the person through, [9] to refuse.

#include <cstdint>

inline constexpr std::uint8_t kRequestDataKind = 3;  // The low byte of the request data's word.
inline constexpr std::uint8_t kAccessGrantedMessage = 8;
inline constexpr std::uint8_t kAccessDeniedMessage = 9;
