#pragma once

// IPv4 sockets. All are close-on-exec, begin non-blocking and never raise SIGPIPE.

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/descriptor.h"

namespace platform {

// In network byte order, as messages carry it.
using IpAddress = std::uint32_t;

constexpr IpAddress MakeIpAddress(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  const std::uint8_t bytes[] = {a, b, c, d};
  return std::bit_cast<IpAddress>(bytes);
}

inline constexpr IpAddress kAnyAddress = MakeIpAddress(0, 0, 0, 0);
inline constexpr IpAddress kLoopbackAddress = MakeIpAddress(127, 0, 0, 1);
inline constexpr IpAddress kBroadcastAddress = MakeIpAddress(255, 255, 255, 255);

struct Endpoint {
  IpAddress address = kAnyAddress;
  int port = 0;

  bool operator==(const Endpoint&) const = default;
};

// A dotted address, or the first address of a host name. A name may keep the caller waiting.
std::optional<IpAddress> LookUpHost(const std::string& host);

// What answers LookUpHost: the system's name service, unless a name server of the caller's own is
// put in its place (an empty one puts the system's back). It may be asked on any thread.
using HostResolver = std::function<std::optional<IpAddress>(const std::string& host)>;
void SetHostResolver(HostResolver resolver);
std::string AddressToText(IpAddress address);

// A look-up that runs beside the program's thread, so that a slow name server holds nothing up.
// A dotted address, and an empty name, are answered at once. Dropping it before the answer came
// forgets the answer.
class HostLookUp {
 public:
  explicit HostLookUp(const std::string& host);

  bool done() const;
  // Once done: the address, or empty when the name is not known.
  std::optional<IpAddress> address() const;

 private:
  struct Answer;
  std::shared_ptr<Answer> answer_;
};

enum class TransferStatus { kDone, kWouldBlock, kClosed, kFailed };

struct Transfer {
  TransferStatus status = TransferStatus::kFailed;
  std::size_t count = 0;

  // The connection is of no further use.
  bool broken() const {
    return status == TransferStatus::kClosed || status == TransferStatus::kFailed;
  }
};

// Whatever makes a socket gives an empty one on failure. Port 0 asks for any free port.
class Socket {
 public:
  Socket() = default;

  static Socket Listen(Endpoint local);
  // Only starts to connect. The socket can be written once the outcome is known.
  static Socket Connect(Endpoint remote);
  // A UDP socket that may broadcast.
  static Socket OpenUdp(Endpoint local = {});
  Socket Accept();

  explicit operator bool() const { return static_cast<bool>(descriptor_); }
  int descriptor() const { return descriptor_.number(); }
  Endpoint LocalEndpoint() const;
  // Empty while there is no connection.
  std::optional<Endpoint> RemoteEndpoint() const;

  // Whether a connection that was started has failed, as far as is known yet.
  bool ConnectFailed() const;
  // Whether a send would go through, or an error is known, without waiting: for a connection that
  // was started, that its outcome is known.
  bool Writable() const;
  // Waits for a connection that was started; false when it failed or took longer.
  bool AwaitConnection(int timeout_ms);

  Transfer Send(std::span<const std::uint8_t> bytes);
  Transfer Receive(std::span<std::uint8_t> buffer);
  void ShutdownSend();
  // Whether the other side has ended the connection or it broke, though unread bytes may remain.
  bool PeerClosed() const;
  // What was sent and the peer has not acknowledged yet, the end of sending included.
  std::size_t UnacknowledgedBytes() const;

  Transfer SendTo(Endpoint remote, std::span<const std::uint8_t> bytes);
  struct Datagram {
    Endpoint sender;
    std::size_t size = 0;  // Cut to the buffer.
  };
  // Empty when none waits.
  std::optional<Datagram> ReceiveFrom(std::span<std::uint8_t> buffer);

  // Only sending ever blocks, and it gives up on a peer that takes nothing for ten seconds.
  void SetBlocking(bool blocking);
  void SetNoDelay(bool on);
  void SetKeepAlive(bool on);
  void SetSendBufferSize(int bytes);
  void SetReceiveBufferSize(int bytes);

 private:
  explicit Socket(int descriptor) : descriptor_(descriptor) {}
  static Socket Create(int type);
  bool Bind(Endpoint local);

  Descriptor descriptor_;
};

}  // namespace platform
