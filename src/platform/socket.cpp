#include "platform/socket.h"

#include "platform/clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <thread>

namespace platform {
namespace {

constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;
constexpr timeval kBlockedSendLimit = {.tv_sec = 10};

bool HasValidPort(Endpoint endpoint) {
  return endpoint.port >= 0 && endpoint.port <= std::numeric_limits<std::uint16_t>::max();
}

// An endpoint as the system calls take and give it.
struct SystemAddress {
  explicit SystemAddress(Endpoint endpoint = {})
      : value{.sin_family = AF_INET,
              .sin_port = htons(endpoint.port),
              .sin_addr = {endpoint.address}} {}

  sockaddr* get() { return reinterpret_cast<sockaddr*>(&value); }
  Endpoint endpoint() const { return {value.sin_addr.s_addr, ntohs(value.sin_port)}; }

  sockaddr_in value;
  socklen_t size = sizeof value;
};

template <typename Value>
void SetOption(int descriptor, int level, int option, const Value& value) {
  setsockopt(descriptor, level, option, &value, sizeof value);
}

Transfer Outcome(ssize_t count) {
  if (count >= 0) return {TransferStatus::kDone, static_cast<std::size_t>(count)};
  return {errno == EAGAIN || errno == EINTR ? TransferStatus::kWouldBlock
                                            : TransferStatus::kFailed};
}

std::optional<IpAddress> AskTheSystem(const std::string& host) {
  const addrinfo wanted = {.ai_family = AF_INET};
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0) return std::nullopt;
  const IpAddress address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

// Set before the look-ups that use it start; each thread takes its own copy.
HostResolver& Resolver() {
  static HostResolver resolver = AskTheSystem;
  return resolver;
}

}  // namespace

void SetHostResolver(HostResolver resolver) {
  Resolver() = resolver ? std::move(resolver) : HostResolver(AskTheSystem);
}

std::optional<IpAddress> LookUpHost(const std::string& host) {
  in_addr dotted{};
  if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) return dotted.s_addr;
  return Resolver()(host);
}

struct HostLookUp::Answer {
  std::atomic<bool> done = false;
  std::optional<IpAddress> address;  // Written before `done`.
};

HostLookUp::HostLookUp(const std::string& host) : answer_(std::make_shared<Answer>()) {
  in_addr dotted{};
  if (host.empty() || inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    if (!host.empty()) answer_->address = dotted.s_addr;
    answer_->done = true;
    return;
  }
  // The thread keeps the answer alive for as long as it needs it.
  std::thread([answer = answer_, host, resolver = Resolver()] {
    answer->address = resolver(host);
    answer->done.store(true, std::memory_order_release);
  }).detach();
}

bool HostLookUp::done() const { return answer_->done.load(std::memory_order_acquire); }

std::optional<IpAddress> HostLookUp::address() const {
  return done() ? answer_->address : std::nullopt;
}

std::string AddressToText(IpAddress address) {
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

Socket Socket::Create(int type) { return Socket(socket(AF_INET, type | kSocketFlags, 0)); }

bool Socket::Bind(Endpoint local) {
  SystemAddress address(local);
  return HasValidPort(local) && bind(descriptor(), address.get(), address.size) == 0;
}

Socket Socket::Listen(Endpoint local) {
  Socket listener = Create(SOCK_STREAM);
  SetOption(listener.descriptor(), SOL_SOCKET, SO_REUSEADDR, 1);
  // When the server comes back, every terminal of the site calls at the same moment.
  if (!listener.Bind(local) || listen(listener.descriptor(), SOMAXCONN) != 0) return {};
  return listener;
}

Socket Socket::Connect(Endpoint remote) {
  if (!HasValidPort(remote)) return {};
  Socket client = Create(SOCK_STREAM);
  SystemAddress address(remote);
  if (connect(client.descriptor(), address.get(), address.size) != 0 && errno != EINPROGRESS) {
    return {};
  }
  return client;
}

Socket Socket::OpenUdp(Endpoint local) {
  Socket udp = Create(SOCK_DGRAM);
  SetOption(udp.descriptor(), SOL_SOCKET, SO_BROADCAST, 1);
  if (!udp.Bind(local)) return {};
  return udp;
}

Socket Socket::Accept() { return Socket(accept4(descriptor(), nullptr, nullptr, kSocketFlags)); }

Endpoint Socket::LocalEndpoint() const {
  SystemAddress address;
  getsockname(descriptor(), address.get(), &address.size);
  return address.endpoint();
}

std::optional<Endpoint> Socket::RemoteEndpoint() const {
  SystemAddress address;
  if (getpeername(descriptor(), address.get(), &address.size) != 0) return std::nullopt;
  return address.endpoint();
}

bool Socket::ConnectFailed() const {
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(descriptor(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0;
}

bool Socket::Writable() const {
  Watch watch{descriptor(), true};
  return SystemClock().Poll({&watch, 1}, 0);
}

// The other side answers in real time, whatever clock the program runs on.
bool Socket::AwaitConnection(int timeout_ms) {
  Watch watch{descriptor(), true};
  return SystemClock().Poll({&watch, 1}, timeout_ms) && !ConnectFailed() && RemoteEndpoint();
}

Transfer Socket::Send(std::span<const std::uint8_t> bytes) {
  return Outcome(send(descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

Transfer Socket::Receive(std::span<std::uint8_t> buffer) {
  const ssize_t count = recv(descriptor(), buffer.data(), buffer.size(), MSG_DONTWAIT);
  return count == 0 ? Transfer{TransferStatus::kClosed} : Outcome(count);
}

void Socket::ShutdownSend() { shutdown(descriptor(), SHUT_WR); }

bool Socket::PeerClosed() const {
  pollfd request{.fd = descriptor(), .events = POLLRDHUP, .revents = 0};
  return poll(&request, 1, 0) > 0 && (request.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::size_t Socket::UnacknowledgedBytes() const {
  int count = 0;
  // Unknown counts as unacknowledged: nothing is taken as delivered on a guess.
  if (ioctl(descriptor(), SIOCOUTQ, &count) != 0 || count < 0) {
    return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(count);
}

Transfer Socket::SendTo(Endpoint remote, std::span<const std::uint8_t> bytes) {
  if (!HasValidPort(remote)) return {};
  SystemAddress address(remote);
  return Outcome(
      sendto(descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL, address.get(), address.size));
}

std::optional<Socket::Datagram> Socket::ReceiveFrom(std::span<std::uint8_t> buffer) {
  SystemAddress sender;
  const ssize_t count = recvfrom(descriptor(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                 sender.get(), &sender.size);
  if (count < 0) return std::nullopt;
  return Datagram{sender.endpoint(), static_cast<std::size_t>(count)};
}

void Socket::SetBlocking(bool blocking) {
  const int flags = fcntl(descriptor(), F_GETFL);
  fcntl(descriptor(), F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
  SetOption(descriptor(), SOL_SOCKET, SO_SNDTIMEO, kBlockedSendLimit);
}

void Socket::SetNoDelay(bool on) { SetOption(descriptor(), IPPROTO_TCP, TCP_NODELAY, int{on}); }

void Socket::SetSendBufferSize(int bytes) { SetOption(descriptor(), SOL_SOCKET, SO_SNDBUF, bytes); }

void Socket::SetReceiveBufferSize(int bytes) {
  SetOption(descriptor(), SOL_SOCKET, SO_RCVBUF, bytes);
}

void Socket::SetKeepAlive(bool on) { SetOption(descriptor(), SOL_SOCKET, SO_KEEPALIVE, int{on}); }

}  // namespace platform
