#pragma once

// TCP connections driven by the scheduler. Nothing here blocks, unless asked to. Every callback
// may close its connection, and may destroy its object, as long as it touches it no more.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "platform/socket.h"

class TcpServerSocket;

// What a server lets its callers hold, so that no caller, and no crowd of them, can take the
// terminal's memory, its descriptors or its attention. A server opts in with a `TcpBudget`.
struct TcpLimits {
  // Connections at once. When they are all taken, a newcomer is taken in all the same and the
  // connection that makes room is closed: of the address that holds most of them, one that has
  // said nothing before one that has, and the one that has gone longest without a whole request,
  // so that nobody keeps the server full by saying nothing.
  // Those that may stay quiet, and those that may not be closed just now, are never picked. All the
  // servers together never hold so many that the process would run out of descriptors for its own
  // files: beyond that, newcomers are closed as they come.
  int connections = 64;
  // What one connection may hold: received and not yet handled, and owed and not yet sent.
  std::size_t connection_bytes = 1 << 20;
  // What all of the server's connections may hold together.
  std::size_t total_bytes = 16 << 20;
  // A connection that completes no request for this long is closed, whatever trickles in, unless
  // it is being sent what it asked for. 0 waits for ever.
  Ticks request_patience = 60 * kTicksPerSecond;
};

class TcpAllowance;

// The address of the other side of a connection; any address when it is not known.
platform::IpAddress RemoteAddress(const platform::Socket& socket);

// One server's share: its connections, and what they hold. Named for the log.
class TcpBudget {
 public:
  TcpBudget(std::string name, TcpLimits limits);
  TcpBudget(const TcpBudget&) = delete;
  TcpBudget& operator=(const TcpBudget&) = delete;
  // Its connections must be gone first.
  ~TcpBudget();

  // Whether one more connection may come in; when the server is full, this
  // closes the connection that makes room (its close callback runs first). A refusal, or a
  // connection closed to make room, is logged at most once a minute.
  bool MayAccept();
  const TcpLimits& limits() const { return limits_; }
  std::size_t held() const { return held_; }
  int connection_count() const { return static_cast<int>(allowances_.size()); }

 private:
  friend class TcpAllowance;
  bool CloseOverdue();
  // Closes one connection to make room; false when none may be closed.
  bool MakeRoom();
  void LogAtMostOnceAMinute(std::int64_t& logged_ms, std::string_view text);

  std::string name_;
  TcpLimits limits_;
  std::size_t held_ = 0;
  std::vector<TcpAllowance*> allowances_;
  std::int64_t refusal_logged_ms_ = -1;
  std::int64_t room_logged_ms_ = -1;
  SchedulerTask overdue_task_;
};

// One connection's share of its server's budget, for as long as the connection lives.
class TcpAllowance {
 public:
  // `on_overdue` closes the connection once its patience has run out, or to make room for a
  // newcomer; it may destroy this. `from` is the address of the other side.
  TcpAllowance(TcpBudget& budget, platform::IpAddress from, std::function<void()> on_overdue);
  TcpAllowance(const TcpAllowance&) = delete;
  TcpAllowance& operator=(const TcpAllowance&) = delete;
  ~TcpAllowance();

  // Counts bytes against the connection's cap and the server's; false, and nothing counted, when
  // either would be passed.
  [[nodiscard]] bool Hold(std::size_t bytes);
  void Release(std::size_t bytes);
  // A whole request came, or what one asked for is going out: the patience starts again.
  void Renew();
  // From now on the connection may stay quiet for as long as it likes, as one that has logged in
  // to watch may; it still counts against the caps.
  void KeepOpen() { keep_open_ = true; }
  // The other side has said something of its protocol: to make room, the connections of its
  // address that have said nothing go first.
  void Spoke() { spoke_ = true; }
  std::size_t held() const { return held_; }

 private:
  friend class TcpBudget;

  TcpBudget& budget_;
  std::function<void()> on_overdue_;
  platform::IpAddress from_;
  std::size_t held_ = 0;
  Ticks renewed_ = 0;
  bool keep_open_ = false;
  bool spoke_ = false;
};

class TcpClientSocket {
 public:
  using DataCallback = std::function<void(TcpClientSocket&, ByteSpan bytes)>;
  using EventCallback = std::function<void(TcpClientSocket&)>;

  // The most that one run of the data task reads.
  static constexpr std::size_t kReadSize = 8192;

  TcpClientSocket(DataCallback on_data = {}, EventCallback on_close = {});
  TcpClientSocket(const TcpClientSocket&) = delete;
  TcpClientSocket& operator=(const TcpClientSocket&) = delete;
  // Closes the socket without calling the close callback.
  ~TcpClientSocket();

  // Closes the socket that there was, then connects, waiting for the outcome when `blocking`. On
  // failure the socket is closed (and the close callback called) before this returns false.
  bool Connect(platform::IpAddress address, int port, bool blocking = false);
  // Count is what was sent, which may be short; kClosed without a socket.
  platform::Transfer Send(ByteSpan bytes);
  // While set, it is called whenever a send may go through. The first event after a connect only
  // confirms the connection.
  void SetWriteCallback(EventCallback on_writable);
  // No more sending; the other side sees the end, and the write callback is removed.
  void ShutdownSend();
  // Removes the tasks, closes the socket and then calls the close callback. Nothing when closed.
  void Close();
  // Whether the other side has ended the connection, though what it sent before may be unread.
  bool PeerClosed() const { return socket_ && socket_.PeerClosed(); }
  // One read, as when the scheduler comes to it: false when nothing waits. Its callbacks may close
  // the connection and destroy this object.
  bool ReadOnce();

  void SetBlocking(bool blocking);
  void SetNoDelay(bool on);
  void SetKeepAlive(bool on);

  bool is_open() const { return static_cast<bool>(socket_); }
  int descriptor() const { return socket_.descriptor(); }
  std::optional<platform::Endpoint> RemoteEndpoint() const { return socket_.RemoteEndpoint(); }
  // The server that accepted it, or null.
  TcpServerSocket* server() const { return server_; }
  // Its share of the server's limits, when the server has them; null otherwise.
  TcpAllowance* allowance() const { return allowance_.get(); }

 private:
  friend class TcpServerSocket;

  void Adopt(platform::Socket socket, bool connecting);
  bool OnWritable();
  void DropSocket();

  DataCallback on_data_;
  EventCallback on_close_;
  EventCallback on_writable_;
  platform::Socket socket_;
  bool connect_pending_ = false;
  SchedulerTask data_task_;
  SchedulerTask write_task_;
  TcpServerSocket* server_ = nullptr;
  std::unique_ptr<TcpAllowance> allowance_;
};

class TcpServerSocket {
 public:
  using DataCallback = TcpClientSocket::DataCallback;
  using EventCallback = TcpClientSocket::EventCallback;

  TcpServerSocket(EventCallback on_accept = {}, DataCallback on_data = {},
                  EventCallback on_close = {});
  TcpServerSocket(const TcpServerSocket&) = delete;
  TcpServerSocket& operator=(const TcpServerSocket&) = delete;
  // Closes everything without calling the close callback.
  ~TcpServerSocket();

  // From now on connections are taken in, held and closed within these limits. Before Listen.
  void SetLimits(std::string name, TcpLimits limits);
  // On every local address; port 0 takes any free one. True when already listening.
  bool Listen(int port);
  // Closes the listening socket only; the connections go on.
  void StopListening();
  // Stops listening and closes every connection.
  void Close();

  bool is_listening() const { return static_cast<bool>(listener_); }
  int port() const { return listener_.LocalEndpoint().port; }
  std::size_t connection_count() const { return connections_.size(); }
  const std::list<std::unique_ptr<TcpClientSocket>>& connections() const { return connections_; }

 private:
  bool AcceptOne();
  void Forget(TcpClientSocket& connection);

  EventCallback on_accept_;
  DataCallback on_data_;
  EventCallback on_close_;
  platform::Socket listener_;
  SchedulerTask listen_task_;
  std::unique_ptr<TcpBudget> budget_;
  // A connection is freed once its close callback has run.
  std::list<std::unique_ptr<TcpClientSocket>> connections_;
};
