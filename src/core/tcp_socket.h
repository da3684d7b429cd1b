#pragma once

// TCP connections driven by the scheduler. Nothing here blocks, unless asked to. Every callback
// may close its connection, and may destroy its object, as long as it touches it no more.

#include <functional>
#include <list>
#include <memory>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "platform/socket.h"

class TcpServerSocket;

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

  // On every local address; port 0 takes any free one. True when already listening.
  bool Listen(int port);
  // Closes the listening socket only; the connections go on.
  void StopListening();
  // Stops listening and closes every connection.
  void Close();

  bool is_listening() const { return static_cast<bool>(listener_); }
  int port() const { return listener_.LocalEndpoint().port; }
  std::size_t connection_count() const { return connections_.size(); }

 private:
  bool AcceptOne();
  void Forget(TcpClientSocket& connection);

  EventCallback on_accept_;
  DataCallback on_data_;
  EventCallback on_close_;
  platform::Socket listener_;
  SchedulerTask listen_task_;
  // A connection is freed once its close callback has run.
  std::list<std::unique_ptr<TcpClientSocket>> connections_;
};
