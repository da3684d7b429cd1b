/*
 * Owns one UDP socket and an urgent task that reads it until nothing waits. Datagrams that begin
 * with two zero bytes go into a bounded queue, from which the wide-area link pops them; those that
 * begin with the discovery magic are handled at once, by the server as a question and by a client
 * as an answer. UdpOpen must succeed before anything can pass: without a socket, sending returns
 * false and receiving returns empty.
 */
#include "network/udp_link.h"

#include <array>
#include <deque>

#include "core/error_queue.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/terminal_network.h"

namespace {

constexpr int kAddressFormLogLevel = 3;
constexpr int kHexDumpLevel = 4;

platform::Socket udp_socket;
SchedulerTask receive_task;

// Built on first use and never destroyed, so a task that still runs while the program exits finds
// it intact.
std::deque<WanDatagram>& WanQueue() {
  static auto& queue = *new std::deque<WanDatagram>;
  return queue;
}

std::string DottedText(platform::IpAddress address) { return platform::AddressToText(address); }

// Kind 0 is a client's question and kind 1 the server's answer. Each side ignores the other kind,
// so a question that reaches another client does nothing.
void OnDiscovery(const platform::Endpoint& sender, ByteSpan datagram) {
  ByteReader reader(datagram);
  reader.Skip(4);
  const std::uint32_t kind = reader.U32();
  if (!reader.ok()) return;
  if (IsServerTerminal()) {
    if (kind != 0) return;
    const Bytes answer = DiscoveryDatagram(true);
    // The answer goes to the port that the question came from, since a client's port is whichever
    // one the system gave it.
    UdpSendTo({.port = static_cast<std::uint16_t>(sender.port), .address = sender.address}, answer);
    return;
  }
  if (kind != 1) return;
  const std::optional<platform::IpAddress> known = ServerAddress();
  if (known && *known != sender.address) {
    QueueErrorDialog(ErrorType::kNetwork,
                     TranslateText("There is more than one server on net %d", NetworkNumber));
  }
  // The last answer wins.
  SetServerAddressFound(sender.address);
}

bool NetUdpReceiveTask() {
  bool worked = false;
  std::array<std::uint8_t, kWanMaxDatagramSize> buffer;
  UdpAddress from;
  while (const std::optional<std::size_t> size = UdpReceiveFrom(from, buffer)) {
    worked = true;
    const ByteSpan bytes = ByteSpan(buffer).first(*size);
    ByteReader reader(bytes);
    // The two tests cannot both hold: the first two bytes of the discovery magic are not zero in
    // either byte order.
    if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] == 0) {
      LogMessage(LogClass::kNet, 3, "RECV size %d to WAN", bytes.size());
      // A dropped packet is not lost for good, because the sending link repeats what is not
      // acknowledged.
      if (WanQueue().size() >= kMostWaitingWanDatagrams) WanQueue().pop_front();
      WanQueue().push_back({from.address, from.port, Bytes(bytes.begin(), bytes.end())});
    } else if (reader.U32() == kDiscoveryMagic && reader.ok()) {
      OnDiscovery({from.address, from.port}, bytes);
    }
  }
  return worked;
}

}  // namespace

Bytes DiscoveryDatagram(bool answer) {
  ByteWriter writer;
  writer.U32(kDiscoveryMagic).U32(answer ? 1 : 0);
  return writer.Take();
}

bool UdpOpen(int net_number) {
  // Port 0 lets the system choose one for a client; net 3 gives kNetBasePort + 3, which is 6503.
  const int port = net_number < 0 ? 0 : net_number + kNetBasePort;
  udp_socket = platform::Socket::OpenUdp({platform::kAnyAddress, port});
  if (!udp_socket) return false;
  receive_task = SchedulerTask("Network low-level receive", NetUdpReceiveTask, TaskFlag::kUrgent);
  receive_task.AttachSocket(udp_socket.descriptor());
  return true;
}

void UdpClose() {
  // The task goes first, so it is never left attached to a descriptor that is already closed.
  receive_task.Remove();
  udp_socket = {};
}

bool UdpSendTo(const UdpAddress& to, ByteSpan bytes) {
  if (!udp_socket) return false;
  const platform::IpAddress address = to.broadcast ? platform::kBroadcastAddress : to.address;
  platform::Transfer sent;
  // Repeats while the socket would block, so the caller is held until the datagram is taken or
  // fails.
  do {
    sent = udp_socket.SendTo({address, to.port}, bytes);
  } while (sent.status == platform::TransferStatus::kWouldBlock);
  if (to.broadcast) {
    LogMessage(LogClass::kNet, 3, "  sendto broadcast:%d  size %d, ret %d", to.port, bytes.size(),
               sent.count);
  } else {
    LogMessage(LogClass::kNet, 3, "  sendto addr %s:%d  size %d, ret %d", DottedText(address),
               to.port, bytes.size(), sent.count);
  }
  return sent.status == platform::TransferStatus::kDone && sent.count == bytes.size();
}

std::optional<std::size_t> UdpReceiveFrom(UdpAddress& from, std::span<std::uint8_t> buffer) {
  if (!udp_socket) return std::nullopt;
  const std::optional<platform::Socket::Datagram> datagram = udp_socket.ReceiveFrom(buffer);
  if (!datagram) return std::nullopt;
  from = {.port = static_cast<std::uint16_t>(datagram->sender.port),
          .address = datagram->sender.address};
  LogMessage(LogClass::kNet, kAddressFormLogLevel, "  recvfrom addr %s:%d size %d",
             DottedText(from.address), from.port, datagram->size);
  const ByteSpan bytes = ByteSpan(buffer).first(datagram->size);
  if (IsLogging(LogClass::kNet, kHexDumpLevel)) LogHexDump(LogClass::kNet, kHexDumpLevel, bytes);
  return datagram->size;
}

bool ResolveHostAddress(UdpAddress& address, std::string_view host) {
  const std::optional<platform::IpAddress> found = platform::LookUpHost(std::string(host));
  if (!found) return false;
  // The port is left at 0, so the caller has to fill it in before sending.
  address = {.kind = 1, .broadcast = false, .port = 0, .address = *found};
  return true;
}

std::size_t WanSendDatagram(const WanDatagram& datagram) {
  const ByteSpan bytes =
      ByteSpan(datagram.bytes).first(std::min(datagram.bytes.size(), kWanMaxDatagramSize));
  if (!UdpSendTo({.port = datagram.port, .address = datagram.address}, bytes)) return 0;
  return bytes.size();
}

bool WanHasDatagram() { return !WanQueue().empty(); }

std::optional<WanDatagram> WanPopDatagram() {
  if (WanQueue().empty()) return std::nullopt;
  WanDatagram datagram = std::move(WanQueue().front());
  WanQueue().pop_front();
  return datagram;
}
