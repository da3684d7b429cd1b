#pragma once

// A message between sites on the wide-area link: a 16-byte header and a payload, cut into packets
// of 1042 bytes that travel as datagrams of at most 1058 bytes, and kept in a file of its own under
// `temp` until it is done.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

inline constexpr int kWanTextMessage = 1;
inline constexpr int kWanDeliveryMessage = 2;

inline constexpr int kWanHeaderSize = 16;
inline constexpr int kWanPacketData = 1042;
inline constexpr int kWanPacketHead = 16;
inline constexpr int kWanAckSize = 12;
// More than a delivery order of a thousand lines ever needs; nothing from outside is allocated
// beyond it.
inline constexpr int kWanMostPayload = 1 << 20;
inline constexpr std::uint32_t kWanFileMagic = 0xDEADBEEF;

// Where a message comes from or goes to: {u32 IPv4 address, most significant byte first as a
// number, u16 0, u16 port} for the network, or a phone number in BCD for a device link.
struct WanAddress {
  std::array<std::uint8_t, 8> bytes{};
  bool operator==(const WanAddress&) const = default;
  bool empty() const { return *this == WanAddress{}; }
};

// `ipv4` as the socket layer holds it (network byte order in memory).
WanAddress UdpWanAddress(std::uint32_t ipv4, std::uint16_t port);
std::uint32_t WanAddressIpv4(const WanAddress& address);
std::uint16_t WanAddressPort(const WanAddress& address);
// The digits of a phone number packed from the last byte backwards, two to a byte.
WanAddress WanDeviceAddress(std::string_view phone);
// A dotted "%d.%d.%d.%d" or 12 hexadecimal digits, with the port; empty when it reads as neither.
std::optional<WanAddress> ParseWanAddress(std::string_view text, std::uint16_t port);

class WAN_Message {
 public:
  explicit WAN_Message(int kind);
  WAN_Message(const WAN_Message&) = delete;
  WAN_Message& operator=(const WAN_Message&) = delete;
  virtual ~WAN_Message();

  // The lines of its detail in the messages screen.
  virtual std::vector<std::string> ShowInList() const;

  // The entry for every sender: on the server the message is queued, on another terminal it goes
  // to the server, which answers whether it filed it. False when it went nowhere, the operator
  // told. A message sent again after a false takes the `post_id` that it had (PostWanMessage).
  [[nodiscard]] static bool Post(std::unique_ptr<WAN_Message> message);
  [[nodiscard]] static bool Post(std::unique_ptr<WAN_Message> message, std::uint64_t post_id);

  // Room for a payload of that size, with a cleared packet map; 0 frees both.
  void SetSize(int payload_size);
  int payload_size() const { return payload_size_; }
  int packet_count() const { return static_cast<int>(packet_map_.size()); }
  std::span<std::uint8_t> payload();
  ByteSpan payload() const;
  void SetPayload(ByteSpan bytes);
  // The text of a text message, up to its NUL.
  std::string Text() const;

  // The datagram of packet n (1-based), none beyond the last one.
  std::optional<Bytes> BuildPacket(int n);
  // -1 for a bad packet, 0 once every packet is in, else the first packet still missing.
  int StorePacket(ByteSpan packet, int local_store, std::int64_t now);
  // Whether packet 1, and so the header, arrived.
  bool has_header() const { return !packet_map_.empty() && packet_map_[0] != 0; }

  // The queue file: the message, then what the kind of message keeps beside it (FileNote).
  Bytes FileImage() const;
  // False for a missing file or one that is not a message's.
  [[nodiscard]] bool LoadImage(ByteSpan image);

  // What the kind keeps in its queue file after the payload, such as what a pass that had to
  // leave the message already stored for it; a file without it reads as none.
  virtual void WriteFileNote(ByteWriter& file) const;
  virtual void ReadFileNote(ByteReader& file);

  int kind = 0;
  int id = 0;
  int destination_network = 0;
  WanAddress destination_address;
  int origin_network = 0;
  WanAddress source_address;
  // Of a received message, the file that keeps it until it was taken. Whoever takes it writes the
  // file empty in the transaction that stores what it took: an empty file is a message taken.
  std::string queue_file;
  std::int64_t time = 0;
  bool waiting = false;
  int packet_index = 0;
  int tries = 0;
  std::int64_t last_send = 0;

 private:
  Bytes data_;
  std::vector<std::uint8_t> packet_map_;
  int payload_size_ = 0;
};

// The total size and packet number of a data packet, the wanted packet of an acknowledgement.
struct WanPacketHead {
  std::uint32_t word0 = 0;
  std::int32_t total_size = 0;
  std::int32_t word2 = 0;
  bool ok = false;
};
WanPacketHead ReadWanPacketHead(ByteSpan datagram);
// The acknowledgement asking for packet n (0: all arrived); without an id in the id-less form.
Bytes WanAckDatagram(int wanted, std::optional<int> id);
std::int32_t WanPacketChecksum(std::uint32_t word0, std::int32_t word1, std::int32_t word2,
                               ByteSpan data);

// Builds a message of that kind: a delivery message for kind 2 when the delivery code registered
// its maker, else a plain one.
std::unique_ptr<WAN_Message> WanCreateMessage(int kind);
using WanMessageMaker = std::unique_ptr<WAN_Message> (*)();
void SetWanDeliveryMessageMaker(WanMessageMaker maker);
