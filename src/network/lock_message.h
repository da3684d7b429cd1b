#pragma once

// The 36-byte body of every lock message: u8 type, the lock name in 31 bytes (at most 30
// characters, zero-ended), i32 value.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "network/message_types.h"

inline constexpr std::size_t kLockMessageSize = 36;
inline constexpr std::size_t kLockNameField = 31;
inline constexpr std::size_t kMaxLockNameLength = 30;

struct LockMessage {
  NetMessageType type = NetMessageType::kRequestLock;
  std::string name;
  std::int32_t value = 0;
};

Bytes EncodeLockMessage(const LockMessage& message);
// The name is cut to 30 characters. Empty when the body is too short.
std::optional<LockMessage> DecodeLockMessage(ByteSpan body);
