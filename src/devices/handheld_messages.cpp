#include "devices/handheld_messages.h"

#include "core/encoding.h"
#include "network/message_types.h"

namespace {

constexpr std::size_t kMessageHeader = 5;  // The kind and the hand-held's number.

std::optional<std::size_t> PayloadSize(HandheldMessageKind kind, ByteReader count) {
  switch (kind) {
    case HandheldMessageKind::kText: return kHandheldTextSize;
    case HandheldMessageKind::kUpload: {
      const std::int32_t items = count.I32();
      if (!count.ok() || items < 0) return std::nullopt;
      return 4 + kUploadItemSize * static_cast<std::size_t>(items);
    }
    case HandheldMessageKind::kTableEdit: {
      const std::uint8_t pairs = count.U8();
      if (!count.ok()) return std::nullopt;
      return kTableEditGroupSize * (1 + std::size_t{pairs});
    }
    case HandheldMessageKind::kFrame: break;
  }
  return std::nullopt;
}

}  // namespace

std::size_t HandheldMessage::count() const {
  ByteReader reader(payload);
  switch (kind) {
    case HandheldMessageKind::kUpload: return static_cast<std::size_t>(reader.I32());
    case HandheldMessageKind::kTableEdit: return reader.U8();
    case HandheldMessageKind::kText:
    case HandheldMessageKind::kFrame: break;
  }
  return 0;
}

std::optional<HandheldMessage> ReadHandheldMessage(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto kind = static_cast<HandheldMessageKind>(reader.U8());
  const std::int32_t handheld = reader.I32();
  if (!reader.ok() || kind == HandheldMessageKind::kFrame) return std::nullopt;
  const std::optional<std::size_t> size =
      PayloadSize(kind, ByteReader(bytes.subspan(kMessageHeader)));
  if (!size || *size > reader.remaining()) return std::nullopt;
  const ByteSpan payload = reader.Take(*size);
  return HandheldMessage{kind, handheld, Bytes(payload.begin(), payload.end())};
}

Bytes FromAntenaMessage(std::uint32_t instance_id, ByteSpan packet) {
  ByteWriter message;
  message.U8(TypeByte(NetMessageType::kFromAntena)).U32(instance_id).Append(packet);
  return message.Take();
}

Bytes UploadDeliveredMessage(std::uint32_t instance_id, int handheld) {
  ByteWriter message;
  message.U8(TypeByte(NetMessageType::kFromAntena))
      .I32(-static_cast<std::int32_t>(instance_id))
      .I32(handheld);
  return message.Take();
}

std::string PacketLogText(ByteSpan packet, std::size_t most_bytes) {
  using namespace handheld_packet;
  const bool secret = packet.size() > kLetterOffset && packet[kLetterOffset] == kEmployeeCommand;
  std::string text;
  for (std::size_t at = 0; at < packet.size() && at < most_bytes; ++at) {
    // The quantity is the second half of each pair.
    const bool quantity = at >= kHeaderSize && (at - kHeaderSize) % kPairSize >= kPairSize / 2;
    if (!text.empty()) text += ' ';
    text += secret && quantity ? "**" : BytesToHexText(packet.subspan(at, 1));
  }
  return text;
}
