#pragma once

// The UDP socket of the terminal network, on port 6500 plus the network number. It answers the
// clients' search for the server and carries the datagrams of the wide-area link.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/bytes.h"
#include "platform/socket.h"

struct UdpAddress {
  std::uint8_t kind = 1;
  bool broadcast = false;
  std::uint16_t port = 0;
  platform::IpAddress address = platform::kAnyAddress;  // Network byte order.
};

// The server binds the socket to its port; a client (net -1) does not. False on failure.
bool UdpOpen(int net_number);
void UdpClose();
// True when every byte went.
bool UdpSendTo(const UdpAddress& to, ByteSpan bytes);

// The size of the datagram taken into the buffer, or empty when none waits.
std::optional<std::size_t> UdpReceiveFrom(UdpAddress& from, std::span<std::uint8_t> buffer);

// Fills the address of a dotted text or a host name; false when neither works.
bool ResolveHostAddress(UdpAddress& address, std::string_view host);

// A datagram of the wide-area link with where it came from, or where it goes.
struct WanDatagram {
  platform::IpAddress address = platform::kAnyAddress;
  std::uint16_t port = 0;
  Bytes bytes;
};

inline constexpr std::size_t kWanMaxDatagramSize = 1058;
// Anyone on the network can send them: beyond these many waiting, the oldest goes.
inline constexpr std::size_t kMostWaitingWanDatagrams = 256;
constexpr std::size_t WanMaxDatagramSize() { return kWanMaxDatagramSize; }
// Sends at most 1058 bytes of it; returns how many were handed over.
std::size_t WanSendDatagram(const WanDatagram& datagram);
bool WanHasDatagram();
std::optional<WanDatagram> WanPopDatagram();

// The 8-byte question and answer of the search for the server.
inline constexpr std::uint32_t kDiscoveryMagic = 0xC4190105;
Bytes DiscoveryDatagram(bool answer);
