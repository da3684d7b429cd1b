#pragma once

// What the antennas of the radio hand-helds and the server's side of the hand-helds say to each
// other. Down: the device messages that the server queues for one hand-held (a text for its
// screen, an item-list upload, a table to edit, or a second-generation frame). Up: FROM_ANTENA,
// which relays a first-generation hand-held's packet to the server, or tells it that an item list
// has gone out.
//
// A packet from a hand-held (little-endian):
//   0 AE AE, 2 request letter, 3 hand-held, 5 radio network, 7 order number, 9 pair count n,
//   11 table, 13 auxiliary value, 15 n pairs {u16 product code, u16 quantity}.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"

enum class HandheldMessageKind : std::uint8_t {
  kText = 0,
  kUpload = 1,
  kTableEdit = 2,
  kFrame = 51,  // Only to a second-generation antenna.
};

inline constexpr std::size_t kHandheldTextSize = 32;    // Two lines of 16 on the hand-held.
inline constexpr std::size_t kUploadItemSize = 20;      // u16 code, 2 bytes not sent, the text.
inline constexpr std::size_t kUploadItemTextSize = 16;  //
inline constexpr std::size_t kTableEditGroupSize = 4;   // The count group, and each pair.
// The second text byte that makes a text a control text, whose hand-held is the one told that an
// item list went out.
inline constexpr std::uint8_t kControlTextMark = 6;

// A device message for a hand-held. The payload is what follows the hand-held's number: the text;
// the i32 item count and the items; or the count group (the count byte and 3 more) and the pairs.
struct HandheldMessage {
  HandheldMessageKind kind = HandheldMessageKind::kText;
  int handheld = 0;
  Bytes payload;

  // Of an upload: the number of items; of a table edit: the number of pairs.
  std::size_t count() const;
};

// A text, upload or table edit whose counts the message holds in full; any other kind, or one that
// holds less than it says, is empty. Nothing past what the counts say is taken.
std::optional<HandheldMessage> ReadHandheldMessage(ByteSpan bytes);

namespace handheld_packet {
inline constexpr std::uint8_t kStart = 0xAE;
inline constexpr std::size_t kLetterOffset = 2;
inline constexpr std::size_t kCountOffset = 9;
inline constexpr std::size_t kHeaderSize = 15;
inline constexpr std::size_t kPairSize = 4;
// A longer one is dropped: no hand-held sends so many pairs.
inline constexpr std::size_t kLongest = 1000;
// An employee command, whose quantities are PINs.
inline constexpr std::uint8_t kEmployeeCommand = 'O';

// The size that a packet's pair count announces.
inline constexpr std::size_t AnnouncedSize(std::uint16_t pairs) {
  return kHeaderSize + kPairSize * pairs;
}
}  // namespace handheld_packet

// FROM_ANTENA with the packet of a hand-held, heard by the antenna of this instance.
Bytes FromAntenaMessage(std::uint32_t instance_id, ByteSpan packet);
// FROM_ANTENA saying that the item list for this hand-held has gone out: the instance negated.
Bytes UploadDeliveredMessage(std::uint32_t instance_id, int handheld);

// A packet in hexadecimal for the log, a byte at a time, at most `most_bytes` of it; the quantities
// of an employee command, the PINs typed on the hand-held, show as "** **".
std::string PacketLogText(ByteSpan packet, std::size_t most_bytes);
