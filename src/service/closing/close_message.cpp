/*
 * Turns a close into the flat bytes of one network message and back. Both directions walk the same
 * order, so they must be changed together. Decoding is all or nothing: the first short or damaged
 * piece gives no message at all.
 */
#include "service/closing/close_message.h"

#include "network/message_types.h"
#include "service/tables/mesa.h"

namespace {

// The image's length, as its reader finds it; nothing for a damaged one.
std::optional<std::size_t> ImageLength(ByteSpan bytes) {
  // The image does not state its size, so a throwaway table loads it just to learn how many bytes
  // it takes.
  Mesa scratch;
  scratch.Reset(0, 0, true);
  return scratch.LoadFromPacked(bytes);
}

}  // namespace

Bytes EncodeCloseMessage(const CloseMessage& message) {
  ByteWriter writer;
  writer.I32(TypeByte(NetMessageType::kRegistaMesa))
      .I32(message.table_number)
      .I32(static_cast<std::int32_t>(message.parts.size()));
  for (const ClosePart& part : message.parts) {
    part.record.Serialize(writer);
    writer.Append(part.image);
  }
  writer.Append(message.final_image);
  return writer.Take();
}

std::optional<CloseMessage> DecodeCloseMessage(ByteSpan body) {
  ByteReader reader(body);
  if (reader.I32() != TypeByte(NetMessageType::kRegistaMesa)) return std::nullopt;
  CloseMessage message;
  message.table_number = reader.I32();
  // The count is checked by division before the loop trusts it: with 100 bytes left and records of
  // 40, at most 2 parts could fit, so 3 is refused.
  const std::int32_t count = reader.I32();
  // Every part takes at least its fixed record.
  if (!reader.ok() || count < 0 ||
      static_cast<std::size_t>(count) > reader.remaining() / kFechoMesaFixedSize) {
    return std::nullopt;
  }
  for (std::int32_t index = 0; index < count; ++index) {
    ClosePart part;
    if (!part.record.Deserialize(reader)) return std::nullopt;
    const ByteSpan rest = body.subspan(reader.position());
    const std::optional<std::size_t> length = ImageLength(rest);
    if (!length) return std::nullopt;
    const ByteSpan image = reader.Take(*length);
    part.image.assign(image.begin(), image.end());
    message.parts.push_back(std::move(part));
  }
  const ByteSpan rest = body.subspan(reader.position());
  const std::optional<std::size_t> length = ImageLength(rest);
  // The last image must end exactly where the body ends.
  if (!length || *length != rest.size()) return std::nullopt;
  message.final_image.assign(rest.begin(), rest.end());
  return message;
}
