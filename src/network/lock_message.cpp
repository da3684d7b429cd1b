/*
 * Writes and reads the lock message in one field order, which both functions must keep alike.
 */
#include "network/lock_message.h"

#include <optional>

Bytes EncodeLockMessage(const LockMessage& message) {
  ByteWriter writer;
  writer.U8(TypeByte(message.type))
      .FixedText(std::string_view(message.name).substr(0, kMaxLockNameLength), kLockNameField)
      .I32(message.value);
  return writer.Take();
}

std::optional<LockMessage> DecodeLockMessage(ByteSpan body) {
  ByteReader reader(body);
  LockMessage message;
  message.type = static_cast<NetMessageType>(reader.U8());
  message.name = reader.FixedText(kLockNameField).substr(0, kMaxLockNameLength);
  message.value = reader.I32();
  // The reads above are not checked one by one; a short body is noticed here, before the message
  // is given out.
  if (!reader.ok()) return std::nullopt;
  return message;
}
