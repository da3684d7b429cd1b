/*
 * Cuts a message into numbered packets, puts received packets together again, and turns messages,
 * acknowledgements and addresses into bytes and back. One buffer holds a header followed by the
 * payload, so packets are plain slices of it and packet 1 is the one that carries the header. A
 * sender sets the payload and then builds packets by number. A receiver stores each packet as it
 * comes and learns from the result which one to ask for next. The file image is a separate layout
 * that keeps the message's fields beside the payload.
 */
#include "network/wan_message.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>

#include "core/encoding.h"
#include "core/text.h"

namespace {

constexpr std::size_t kMostPhoneDigits = 16;
constexpr int kHexAddressBytes = 6;
// Tells an acknowledgement whose id byte is 0 from one that names no message.
constexpr std::uint32_t kAckIdFlag = 0x80000000U;

// Rounds up, with the header counted in: a payload of exactly `kWanPacketData` bytes spills over
// into a second packet. `StorePacket` bounds packet numbers by the same sum, so the two must
// change together.
int PacketCountFor(int payload_size) {
  return (payload_size + kWanHeaderSize + kWanPacketData - 1) / kWanPacketData;
}

// Handing out a reference to a local static lets the setter assign through it, and the maker is
// initialised at first use even when it is set during program start.
WanMessageMaker& DeliveryMaker() {
  static WanMessageMaker maker = nullptr;
  return maker;
}

// The whole text must be a number from 0 to 255: "12a", "256" and an empty part are all refused.
std::optional<int> ReadByteNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > 255) {
    return std::nullopt;
  }
  return value;
}

void PutAddress(ByteWriter& writer, const WanAddress& address) {
  writer.Append(ByteSpan(address.bytes));
}

WanAddress TakeAddress(ByteReader& reader) {
  WanAddress address;
  const ByteSpan bytes = reader.Take(address.bytes.size());
  if (bytes.size() == address.bytes.size()) std::ranges::copy(bytes, address.bytes.begin());
  return address;
}

}  // namespace

WanAddress UdpWanAddress(std::uint32_t ipv4, std::uint16_t port) {
  const auto octets = std::bit_cast<std::array<std::uint8_t, 4>>(ipv4);
  const std::uint32_t number = (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) |
                               (std::uint32_t{octets[2]} << 8) | octets[3];
  ByteWriter writer;
  writer.U32(number).U16(0).U16(port);
  WanAddress address;
  std::ranges::copy(writer.bytes(), address.bytes.begin());
  return address;
}

std::uint32_t WanAddressIpv4(const WanAddress& address) {
  ByteReader reader(address.bytes);
  const std::uint32_t number = reader.U32();
  const std::array<std::uint8_t, 4> octets = {
      static_cast<std::uint8_t>(number >> 24), static_cast<std::uint8_t>(number >> 16),
      static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)};
  return std::bit_cast<std::uint32_t>(octets);
}

std::uint16_t WanAddressPort(const WanAddress& address) {
  ByteReader reader(address.bytes);
  reader.Skip(6);
  return reader.U16();
}

// Packs two digits to a byte from the last byte backwards, the earlier digit in the low half:
// "12-34" gives 0x21 in byte 7 and 0x43 in byte 6. Other characters are skipped without using a
// place, and digits past the sixteenth are dropped because the eight bytes are full.
WanAddress WanDeviceAddress(std::string_view phone) {
  WanAddress address;
  std::size_t k = 0;
  for (const char c : phone) {
    if (k >= kMostPhoneDigits) break;
    if (c < '0' || c > '9') continue;
    const auto digit = static_cast<std::uint8_t>(c - '0');
    std::uint8_t& byte = address.bytes[7 - k / 2];
    byte = k % 2 == 0 ? static_cast<std::uint8_t>((byte & 0xF0) | digit)
                      : static_cast<std::uint8_t>((byte & 0x0F) | (digit << 4));
    ++k;
  }
  return address;
}

std::optional<WanAddress> ParseWanAddress(std::string_view text, std::uint16_t port) {
  const std::string trimmed = StrTrim(text);
  if (trimmed.find('.') != std::string::npos) {
    const std::vector<std::string> parts = Split(trimmed, '.');
    if (parts.size() != 4) return std::nullopt;
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::optional<int> value = ReadByteNumber(parts[i]);
      if (!value) return std::nullopt;
      octets[i] = static_cast<std::uint8_t>(*value);
    }
    return UdpWanAddress(std::bit_cast<std::uint32_t>(octets), port);
  }
  // Text without a dot must be six bytes in hex; the port fills the last two, low byte first.
  const std::optional<Bytes> bytes = ParseHexText(trimmed);
  if (!bytes || bytes->size() != kHexAddressBytes) return std::nullopt;
  WanAddress address;
  std::ranges::copy(*bytes, address.bytes.begin());
  address.bytes[6] = static_cast<std::uint8_t>(port);
  address.bytes[7] = static_cast<std::uint8_t>(port >> 8);
  return address;
}

WAN_Message::WAN_Message(int message_kind) : kind(message_kind) {}

WAN_Message::~WAN_Message() = default;

std::vector<std::string> WAN_Message::ShowInList() const { return {"User Message:", Text()}; }

void WAN_Message::SetSize(int size) {
  // Keeping the buffer when the size is unchanged is what lets `StorePacket` call this for each
  // packet without losing those already stored. A different size clears both the data and the
  // packet marks.
  if (size == payload_size_ && (size == 0 || !data_.empty())) return;
  payload_size_ = std::max(0, size);
  if (payload_size_ == 0) {
    data_.clear();
    packet_map_.clear();
    return;
  }
  data_.assign(static_cast<std::size_t>(payload_size_ + kWanHeaderSize), 0);
  packet_map_.assign(static_cast<std::size_t>(PacketCountFor(payload_size_)), 0);
}

std::span<std::uint8_t> WAN_Message::payload() {
  if (data_.empty()) return {};
  return std::span<std::uint8_t>(data_).subspan(kWanHeaderSize);
}

ByteSpan WAN_Message::payload() const {
  if (data_.empty()) return {};
  return ByteSpan(data_).subspan(kWanHeaderSize);
}

// Bytes beyond `kWanMostPayload` are cut off without notice. The source must not lie in this
// message's own buffer, which a change of size refills.
void WAN_Message::SetPayload(ByteSpan bytes) {
  SetSize(static_cast<int>(std::min<std::size_t>(bytes.size(), kWanMostPayload)));
  std::copy_n(bytes.begin(), payload_size_, payload().begin());
}

// The text ends at the first zero byte, or at the end of the payload when there is none.
std::string WAN_Message::Text() const {
  const ByteSpan bytes = payload();
  const std::string_view text = AsText(bytes);
  return std::string(text.substr(0, text.find('\0')));
}

std::optional<Bytes> WAN_Message::BuildPacket(int n) {
  if (n < 1 || n > packet_count()) return std::nullopt;
  // The header is written into the buffer only here, so the id, origin and destination address
  // must be final before packet 1 is built.
  if (n == 1) {
    ByteWriter header;
    header.I32(id).I16(static_cast<std::int16_t>(origin_network)).I16(0);
    PutAddress(header, destination_address);
    std::ranges::copy(header.bytes(), data_.begin());
  }
  const std::size_t start = static_cast<std::size_t>(kWanPacketData) * (n - 1);
  const std::size_t count = std::min<std::size_t>(kWanPacketData, data_.size() - start);
  const ByteSpan bytes = ByteSpan(data_).subspan(start, count);
  // The kind travels in the top byte: kind 2 gives 0x02000000.
  const std::uint32_t word0 = static_cast<std::uint32_t>(kind) << 24;
  const std::int32_t total = payload_size_ + kWanHeaderSize;
  ByteWriter packet;
  packet.U32(word0).I32(total).I32(n).I32(WanPacketChecksum(word0, total, n, bytes)).Append(bytes);
  return packet.Take();
}

// Returns -1 for a refused packet, 0 once the message is whole, and otherwise the lowest packet
// number still missing. The checks all come before the first change, so a refused packet leaves
// the message as it was. A repeated packet just overwrites its own slice.
int WAN_Message::StorePacket(ByteSpan packet, int local_store, std::int64_t now) {
  const WanPacketHead head = ReadWanPacketHead(packet);
  if (!head.ok || packet.size() < kWanPacketHead) return -1;
  const int total = head.total_size;
  const int n = head.word2;
  if (total <= kWanHeaderSize || total > kWanMostPayload + kWanHeaderSize) return -1;
  // Also keeps `start` below `total`, without which the unsigned subtraction for the expected
  // length would wrap.
  if (n < 1 || n > (total + kWanPacketData - 1) / kWanPacketData) return -1;
  ByteReader reader(packet);
  reader.Skip(12);
  const std::int32_t checksum = reader.I32();
  const ByteSpan bytes = packet.subspan(kWanPacketHead);
  if (checksum != WanPacketChecksum(head.word0, total, n, bytes)) return -1;
  const std::size_t start = static_cast<std::size_t>(kWanPacketData) * (n - 1);
  const std::size_t expected =
      std::min<std::size_t>(kWanPacketData, static_cast<std::size_t>(total) - start);
  if (bytes.size() != expected) return -1;

  // A first packet of another message from the same address starts over: the packets that an
  // abandoned message left are not this one's.
  if (n == 1 && has_header()) {
    ByteReader header(bytes);
    // Dropping to size 0 is needed because a new message of the same total size would otherwise
    // inherit the old marks.
    if (header.I32() != id) SetSize(0);
  }
  SetSize(total - kWanHeaderSize);
  if (destination_network == 0) destination_network = local_store;
  time = now;
  std::ranges::copy(bytes, data_.begin() + static_cast<std::ptrdiff_t>(start));
  packet_map_[n - 1] = 1;
  if (n == 1) {
    ByteReader header(bytes);
    id = header.I32();
    origin_network = header.I16();
    header.Skip(2);
    destination_address = TakeAddress(header);
    kind = static_cast<int>(head.word0 >> 24);
  }
  // Marks of 1, 0, 1 give 2, the packet to ask for next.
  const auto missing = std::ranges::find(packet_map_, 0);
  if (missing == packet_map_.end()) return 0;
  return static_cast<int>(missing - packet_map_.begin()) + 1;
}

Bytes WAN_Message::FileImage() const {
  ByteWriter file;
  file.U32(kWanFileMagic).I32(destination_network).I32(origin_network).I32(kind).I32(id);
  file.I32(static_cast<std::int32_t>(time));
  PutAddress(file, source_address);
  PutAddress(file, destination_address);
  file.I32(payload_size_).Append(payload());
  WriteFileNote(file);
  return file.Take();
}

void WAN_Message::WriteFileNote(ByteWriter& /*file*/) const {}

void WAN_Message::ReadFileNote(ByteReader& /*file*/) {}

// Reads the fields in the order in which `FileImage` writes them. They are filled in as they are
// read, so after a false the message may be half overwritten and should be discarded.
bool WAN_Message::LoadImage(ByteSpan image) {
  ByteReader file(image);
  if (file.U32() != kWanFileMagic) return false;
  destination_network = file.I32();
  origin_network = file.I32();
  kind = file.I32();
  id = file.I32();
  time = file.I32();
  source_address = TakeAddress(file);
  destination_address = TakeAddress(file);
  const std::int32_t size = file.I32();
  if (!file.ok() || size < 0 || size > kWanMostPayload) return false;
  const ByteSpan bytes = file.Take(static_cast<std::size_t>(size));
  if (!file.ok()) return false;
  // The payload is in place before the note is read, so an override of `ReadFileNote` can rely on
  // it.
  SetPayload(bytes);
  ReadFileNote(file);
  return true;
}

// The third word is the packet number in a data packet and the packed wanted number and id in an
// acknowledgement, where the id flag makes it negative.
WanPacketHead ReadWanPacketHead(ByteSpan datagram) {
  ByteReader reader(datagram);
  WanPacketHead head;
  head.word0 = reader.U32();
  head.total_size = reader.I32();
  head.word2 = reader.I32();
  head.ok = reader.ok();
  return head;
}

// Only the low byte of the id fits: wanted 3 with id 0x1205 gives 0x80050003, and without an id
// just 3. The total size of 0 keeps `StorePacket` from taking an acknowledgement for data.
Bytes WanAckDatagram(int wanted, std::optional<int> id) {
  std::uint32_t word2 = static_cast<std::uint32_t>(wanted) & 0xFFFF;
  if (id) word2 |= ((static_cast<std::uint32_t>(*id) & 0xFF) << 16) | kAckIdFlag;
  ByteWriter ack;
  ack.U32(0).I32(0).U32(word2);
  return ack.Take();
}

// Each byte is weighted by its position, so bytes that changed places alter the sum: 1, 2, 3 add 0
// + 2 + 6. The sum is unsigned so that overflow wraps the same way at both ends.
std::int32_t WanPacketChecksum(std::uint32_t word0, std::int32_t word1, std::int32_t word2,
                               ByteSpan data) {
  std::uint32_t sum = word0 + static_cast<std::uint32_t>(word1) + static_cast<std::uint32_t>(word2);
  for (std::size_t i = 0; i < data.size(); ++i) sum += static_cast<std::uint32_t>(i) * data[i];
  return static_cast<std::int32_t>(sum);
}

// Until a maker is set, a delivery message is created as a plain `WAN_Message`, whose file note is
// empty.
std::unique_ptr<WAN_Message> WanCreateMessage(int kind) {
  if (kind == kWanDeliveryMessage && DeliveryMaker() != nullptr) return DeliveryMaker()();
  return std::make_unique<WAN_Message>(kind);
}

void SetWanDeliveryMessageMaker(WanMessageMaker maker) { DeliveryMaker() = maker; }
