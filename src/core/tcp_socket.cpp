#include "core/tcp_socket.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/log.h"
#include "core/peer_log.h"
#include "platform/program.h"

namespace {

// How long a blocking connect waits for the other side.
constexpr int kConnectPatienceMs = 10'000;
constexpr int kOverdueCheckPeriodMs = 1000;
constexpr std::int64_t kRefusalLogPeriodMs = 60'000;
// Descriptors kept for the program's own files, devices and outgoing connections, whatever comes
// in: a quarter of what the process may hold, and at least this many.
constexpr int kLeastReservedDescriptors = 64;

// The connections of every budget together.
int limited_connections = 0;

int MostLimitedConnections() {
  const int limit = platform::DescriptorLimit();
  return limit - std::max(kLeastReservedDescriptors, limit / 4);
}

}  // namespace

TcpBudget::TcpBudget(std::string name, TcpLimits limits) : name_(std::move(name)), limits_(limits) {
  if (limits_.request_patience > 0) {
    overdue_task_ = SchedulerTask(
        name_ + " time-out", [this] { return CloseOverdue(); }, TaskFlag::kUrgent,
        kOverdueCheckPeriodMs);
  }
}

TcpBudget::~TcpBudget() {
  for (TcpAllowance* allowance : allowances_) allowance->on_overdue_ = nullptr;
}

platform::IpAddress RemoteAddress(const platform::Socket& socket) {
  const std::optional<platform::Endpoint> remote = socket.RemoteEndpoint();
  return remote ? remote->address : platform::kAnyAddress;
}

void TcpBudget::LogAtMostOnceAMinute(std::int64_t& logged_ms, std::string_view text) {
  const std::int64_t now = MillisecondClock();
  if (logged_ms >= 0 && now - logged_ms < kRefusalLogPeriodMs) return;
  logged_ms = now;
  LogMessage(LogClass::kNet, 1, "%s: %s", name_, text);
}

bool TcpBudget::MayAccept() {
  if (limited_connections >= MostLimitedConnections()) {
    LogAtMostOnceAMinute(refusal_logged_ms_, "too many connections, new ones are closed");
    return false;
  }
  // Each pick either closes a connection or renews it, so that it is not picked again.
  for (std::size_t tries = allowances_.size(); connection_count() >= limits_.connections;) {
    if (tries-- == 0 || !MakeRoom()) {
      LogAtMostOnceAMinute(refusal_logged_ms_, "too many connections, new ones are closed");
      return false;
    }
  }
  return true;
}

bool TcpBudget::MakeRoom() {
  std::map<platform::IpAddress, int> held_by;
  for (const TcpAllowance* allowance : allowances_) {
    if (!allowance->keep_open_ && allowance->on_overdue_) ++held_by[allowance->from_];
  }
  if (held_by.empty()) return false;
  const platform::IpAddress most =
      std::ranges::max_element(held_by, {}, [](const auto& entry) { return entry.second; })->first;
  TcpAllowance* oldest = nullptr;
  for (TcpAllowance* allowance : allowances_) {
    if (allowance->keep_open_ || !allowance->on_overdue_ || allowance->from_ != most) continue;
    if (!oldest || std::pair(allowance->spoke_, allowance->renewed_) <
                       std::pair(oldest->spoke_, oldest->renewed_)) {
      oldest = allowance;
    }
  }
  LogAtMostOnceAMinute(room_logged_ms_,
                       "all connections taken, the longest without a request "
                       "is closed for a newcomer");
  // Not picked again, should the callback keep the connection.
  oldest->renewed_ = TickClock();
  const std::function<void()> on_overdue = oldest->on_overdue_;
  on_overdue();
  return true;
}

bool TcpBudget::CloseOverdue() {
  bool closed = false;
  // One at a time, as closing one may destroy others.
  for (;;) {
    const Ticks now = TickClock();
    const auto overdue = std::ranges::find_if(allowances_, [&](const TcpAllowance* allowance) {
      return !allowance->keep_open_ && now - allowance->renewed_ > limits_.request_patience;
    });
    if (overdue == allowances_.end()) return closed;
    TcpAllowance& allowance = **overdue;
    // Not picked again, should the callback keep the connection.
    allowance.renewed_ = now;
    LogFromPeer(LogClass::kNet, 1, name_ + " no whole request", allowance.from_,
                "%s: no whole request for %d s, the connection is closed", name_,
                static_cast<int>(limits_.request_patience / kTicksPerSecond));
    const std::function<void()> on_overdue = allowance.on_overdue_;
    if (on_overdue) on_overdue();
    closed = true;
  }
}

TcpAllowance::TcpAllowance(TcpBudget& budget, platform::IpAddress from,
                           std::function<void()> on_overdue)
    : budget_(budget), on_overdue_(std::move(on_overdue)), from_(from), renewed_(TickClock()) {
  budget_.allowances_.push_back(this);
  ++limited_connections;
}

TcpAllowance::~TcpAllowance() {
  budget_.held_ -= held_;
  std::erase(budget_.allowances_, this);
  --limited_connections;
}

bool TcpAllowance::Hold(std::size_t bytes) {
  const TcpLimits& limits = budget_.limits_;
  if (bytes > limits.connection_bytes - held_ || bytes > limits.total_bytes - budget_.held_) {
    return false;
  }
  held_ += bytes;
  budget_.held_ += bytes;
  return true;
}

void TcpAllowance::Release(std::size_t bytes) {
  bytes = std::min(bytes, held_);
  held_ -= bytes;
  budget_.held_ -= bytes;
}

void TcpAllowance::Renew() { renewed_ = TickClock(); }

TcpClientSocket::TcpClientSocket(DataCallback on_data, EventCallback on_close)
    : on_data_(std::move(on_data)), on_close_(std::move(on_close)) {}

TcpClientSocket::~TcpClientSocket() = default;

bool TcpClientSocket::Connect(platform::IpAddress address, int port, bool blocking) {
  // Quietly: the close callback belongs to the connection that is made now.
  DropSocket();
  platform::Socket socket = platform::Socket::Connect({address, port});
  if (!socket) return false;
  Adopt(std::move(socket), true);
  if (blocking) {
    if (!socket_.AwaitConnection(kConnectPatienceMs)) {
      Close();
      return false;
    }
    connect_pending_ = false;
  }
  return true;
}

void TcpClientSocket::Adopt(platform::Socket socket, bool connecting) {
  socket_ = std::move(socket);
  connect_pending_ = connecting;
  data_task_ = SchedulerTask(
      "Client Socket Data Available", [this] { return ReadOnce(); }, TaskFlag::kUrgent);
  data_task_.AttachSocket(socket_.descriptor());
  if (on_writable_) SetWriteCallback(on_writable_);
}

platform::Transfer TcpClientSocket::Send(ByteSpan bytes) {
  if (!socket_) return {platform::TransferStatus::kClosed};
  return socket_.Send(bytes);
}

void TcpClientSocket::SetWriteCallback(EventCallback on_writable) {
  on_writable_ = std::move(on_writable);
  if (!on_writable_ || !socket_) {
    write_task_.Remove();
  } else if (!write_task_) {
    write_task_ = SchedulerTask(
        "Client Socket Write Possible", [this] { return OnWritable(); }, TaskFlag::kUrgent);
    write_task_.AttachSocket(socket_.descriptor(), SocketEvent::kWritable);
  }
}

void TcpClientSocket::ShutdownSend() {
  on_writable_ = nullptr;
  write_task_.Remove();
  if (socket_) socket_.ShutdownSend();
}

void TcpClientSocket::Close() {
  if (!socket_) return;
  DropSocket();
  // A copy, as the callback may destroy this object and with it the original.
  const EventCallback on_close = on_close_;
  if (on_close) on_close(*this);
}

void TcpClientSocket::DropSocket() {
  data_task_.Remove();
  write_task_.Remove();
  socket_ = {};
  connect_pending_ = false;
}

bool TcpClientSocket::ReadOnce() {
  std::array<std::uint8_t, kReadSize> buffer;
  const platform::Transfer received = socket_.Receive(buffer);
  if (received.status == platform::TransferStatus::kWouldBlock) return false;
  if (received.broken()) {
    Close();
    return true;
  }
  connect_pending_ = false;
  const DataCallback on_data = on_data_;
  if (on_data) on_data(*this, ByteSpan(buffer).first(received.count));
  return true;
}

bool TcpClientSocket::OnWritable() {
  if (connect_pending_) {
    connect_pending_ = false;
    if (socket_.ConnectFailed()) Close();
    return true;
  }
  const EventCallback on_writable = on_writable_;
  if (on_writable) on_writable(*this);
  return true;
}

void TcpClientSocket::SetBlocking(bool blocking) {
  if (socket_) socket_.SetBlocking(blocking);
}

void TcpClientSocket::SetNoDelay(bool on) {
  if (socket_) socket_.SetNoDelay(on);
}

void TcpClientSocket::SetKeepAlive(bool on) {
  if (socket_) socket_.SetKeepAlive(on);
}

TcpServerSocket::TcpServerSocket(EventCallback on_accept, DataCallback on_data,
                                 EventCallback on_close)
    : on_accept_(std::move(on_accept)),
      on_data_(std::move(on_data)),
      on_close_(std::move(on_close)) {}

// The connections go quietly, as their callbacks may belong to what is being destroyed.
TcpServerSocket::~TcpServerSocket() = default;

void TcpServerSocket::SetLimits(std::string name, TcpLimits limits) {
  budget_ = std::make_unique<TcpBudget>(std::move(name), limits);
}

bool TcpServerSocket::Listen(int port) {
  if (listener_) return true;
  listener_ = platform::Socket::Listen({platform::kAnyAddress, port});
  if (!listener_) return false;
  listen_task_ = SchedulerTask(
      "Socket Server Listen", [this] { return AcceptOne(); }, TaskFlag::kUrgent);
  listen_task_.AttachSocket(listener_.descriptor());
  return true;
}

void TcpServerSocket::StopListening() {
  listen_task_.Remove();
  listener_ = {};
}

void TcpServerSocket::Close() {
  StopListening();
  while (!connections_.empty()) {
    TcpClientSocket& connection = *connections_.front();
    if (connection.is_open()) {
      connection.Close();
    } else {
      connections_.pop_front();
    }
  }
}

bool TcpServerSocket::AcceptOne() {
  platform::Socket accepted = listener_.Accept();
  if (!accepted) return false;
  // Taken from the queue and closed, so that the listener does not stay ready for nothing.
  const platform::IpAddress from = RemoteAddress(accepted);
  if (budget_ && !budget_->MayAccept()) return true;
  LogFromPeer(LogClass::kNet, 1, "Client connect", from, "Client connect. Handle: %d",
              accepted.descriptor());

  auto connection = std::make_unique<TcpClientSocket>(
      [this](TcpClientSocket& from, ByteSpan bytes) {
        const DataCallback on_data = on_data_;
        if (on_data) on_data(from, bytes);
      },
      [this](TcpClientSocket& closed) {
        const EventCallback on_close = on_close_;
        if (on_close) on_close(closed);
        Forget(closed);
      });
  connection->server_ = this;
  if (budget_) {
    connection->allowance_ = std::make_unique<TcpAllowance>(
        *budget_, from, [held = connection.get()] { held->Close(); });
  }
  connection->Adopt(std::move(accepted), false);
  TcpClientSocket& added = *connections_.emplace_back(std::move(connection));
  const EventCallback on_accept = on_accept_;
  if (on_accept) on_accept(added);
  return true;
}

void TcpServerSocket::Forget(TcpClientSocket& connection) {
  connections_.remove_if([&](const auto& held) { return held.get() == &connection; });
}
