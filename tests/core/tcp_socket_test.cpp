/*
 * Checks TCP client and server sockets over the loopback address, with both ends in one process.
 * Everything happens in callbacks that the scheduler runs, so a test acts on a socket and then
 * waits until a counter or a received text shows the effect. Covered are the order of closing,
 * destruction inside a callback, half-closed connections, failed connects and the limits a server
 * puts on its connections.
 */
#include "core/tcp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/test_clock.h"

namespace {

using platform::kLoopbackAddress;
using platform::TransferStatus;

// Runs all tasks while it waits, so client and server both make progress. There is no time limit:
// a condition that does not come true stops the test here.
bool WaitFor(const std::function<bool()>& done) {
  return WaitUntil(done, kNoTimeout, Urgency::kAllTasks, "test");
}

void SendAll(TcpClientSocket& socket, std::string_view text) {
  // Expects a single Send to take the whole text, so it suits short texts.
  ASSERT_EQ(socket.Send(AsBytes(text)).count, text.size());
}

// An echo server whose connections end when they receive "bye".
struct EchoServer {
  TcpServerSocket server{[this](TcpClientSocket&) { ++accepted; },
                         [this](TcpClientSocket& from, ByteSpan bytes) {
                           // Returns right after closing, so that nothing is sent on the closed
                           // connection.
                           if (AsText(bytes) == "bye") return from.Close();
                           from.Send(bytes);
                         },
                         [this](TcpClientSocket&) { ++closed; }};
  int accepted = 0;
  int closed = 0;
};

struct Client {
  TcpClientSocket socket{[this](TcpClientSocket&, ByteSpan bytes) { received += AsText(bytes); },
                         [this](TcpClientSocket&) { ++closed; }};
  std::string received;
  int closed = 0;
};

TEST(TcpSocket, CarriesBytesBothWaysAndEndsInOrder) {
  TestClock clock;
  EchoServer echo;
  // Port 0 lets the system choose a free port, which port() then reports.
  ASSERT_TRUE(echo.server.Listen(0));
  EXPECT_TRUE(echo.server.Listen(0)) << "already listening";

  Client client;
  ASSERT_TRUE(client.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return echo.accepted == 1; }));
  SendAll(client.socket, "hello");
  ASSERT_TRUE(WaitFor([&] { return client.received == "hello"; }));

  // A block larger than one read arrives whole, in pieces of at most one read.
  const std::string large(3 * TcpClientSocket::kReadSize + 5, 'x');
  std::size_t sent = 0;
  client.received.clear();
  client.socket.SetWriteCallback([&](TcpClientSocket& socket) {
    // Send may take just a part, so sent marks where the next call goes on.
    sent += socket.Send(AsBytes(large).subspan(sent)).count;
    // An open socket with room to send stays writable, so the callback has to be taken away when
    // all is sent.
    if (sent == large.size()) socket.SetWriteCallback(nullptr);
  });
  ASSERT_TRUE(WaitFor([&] { return client.received.size() == large.size(); }));
  EXPECT_EQ(client.received, large);

  // The server closes the connection inside its own data callback.
  SendAll(client.socket, "bye");
  ASSERT_TRUE(WaitFor([&] { return client.closed == 1; }));
  EXPECT_EQ(echo.closed, 1);
  EXPECT_EQ(echo.server.connection_count(), 0u);
  EXPECT_FALSE(client.socket.is_open());
  // Sending on a closed socket reports kClosed instead of failing in some other way.
  EXPECT_EQ(client.socket.Send(AsBytes("late")).status, TransferStatus::kClosed);
  client.socket.Close();
  EXPECT_EQ(client.closed, 1) << "closing twice calls back once";
}

TEST(TcpSocket, AConnectionMayBeDestroyedInItsOwnCallback) {
  TestClock clock;
  EchoServer echo;
  ASSERT_TRUE(echo.server.Listen(0));

  int closes = 0;
  std::unique_ptr<TcpClientSocket> owned;
  // The echo of "ping" runs this callback, which destroys the socket while it is still delivering
  // the data. It must not touch its own members afterwards.
  owned = std::make_unique<TcpClientSocket>([&](TcpClientSocket&, ByteSpan) { owned.reset(); },
                                            [&](TcpClientSocket&) { ++closes; });
  // Good until the wait below, in which the callback frees the socket.
  TcpClientSocket* client = owned.get();
  ASSERT_TRUE(client->Connect(kLoopbackAddress, echo.server.port(), true));
  SendAll(*client, "ping");
  ASSERT_TRUE(WaitFor([&] { return owned == nullptr; }));
  EXPECT_EQ(closes, 0) << "destroying closes quietly";
  ASSERT_TRUE(WaitFor([&] { return echo.closed == 1; }));
}

TEST(TcpSocket, AFailedConnectClosesAndCallsBack) {
  TestClock clock;
  // A port that was free a moment ago.
  int port = 0;
  {
    // The probe gives its port back at the end of this block, so nothing should listen there when
    // the clients connect.
    TcpServerSocket probe;
    ASSERT_TRUE(probe.Listen(0));
    port = probe.port();
  }
  Client blocking;
  EXPECT_FALSE(blocking.socket.Connect(kLoopbackAddress, port, true));
  EXPECT_FALSE(blocking.socket.is_open());

  Client waiting;
  // Without waiting, Connect may fail at once or return true while the attempt goes on. In the
  // second case the failure arrives through the close callback, so both ways are accepted.
  if (waiting.socket.Connect(kLoopbackAddress, port)) {
    ASSERT_TRUE(WaitFor([&] { return waiting.closed == 1; }));
  }
  EXPECT_FALSE(waiting.socket.is_open());
}

TEST(TcpSocket, HalfClosesAndNeverRaisesSigpipe) {
  TestClock clock;
  std::string heard;
  bool ended = false;
  TcpServerSocket server(
      {}, [&](TcpClientSocket&, ByteSpan bytes) { heard += AsText(bytes); },
      [&](TcpClientSocket&) { ended = true; });
  ASSERT_TRUE(server.Listen(0));

  Client client;
  int writable_events = 0;
  // Set before connecting, so the first call tells that the connection is ready to send.
  client.socket.SetWriteCallback([&](TcpClientSocket& socket) {
    ++writable_events;
    SendAll(socket, "last words");
    // Ends the sending side alone. The server reads the text, then the end of the stream, and
    // closes.
    socket.ShutdownSend();
  });
  ASSERT_TRUE(client.socket.Connect(kLoopbackAddress, server.port()));
  EXPECT_TRUE(fcntl(client.socket.descriptor(), F_GETFD) & FD_CLOEXEC);
  ASSERT_TRUE(WaitFor([&] { return ended; }));
  EXPECT_EQ(heard, "last words");
  // The callback is still set, but a side that is shut must bring no more calls.
  EXPECT_EQ(writable_events, 1);
  EXPECT_TRUE(client.socket.is_open()) << "it still receives";
  // Sending on a shut side fails, and the process lives on.
  EXPECT_EQ(client.socket.Send(AsBytes("x")).status, TransferStatus::kFailed);

  ASSERT_TRUE(WaitFor([&] { return client.closed == 1; }));
  EXPECT_EQ(server.connection_count(), 0u);
}

TEST(TcpSocket, ClosingTheServerClosesEveryConnection) {
  TestClock clock;
  EchoServer echo;
  ASSERT_TRUE(echo.server.Listen(0));
  Client first, second;
  ASSERT_TRUE(first.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(second.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return echo.accepted == 2; }));

  // Gives up the port but leaves the accepted connections working, as the echo below shows.
  echo.server.StopListening();
  Client late;
  EXPECT_FALSE(late.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  SendAll(first.socket, "still here");
  ASSERT_TRUE(WaitFor([&] { return first.received == "still here"; }));

  echo.server.Close();
  // The server's close callbacks run within Close itself, so no wait is needed here. The clients
  // hear of it later.
  EXPECT_EQ(echo.closed, 2);
  ASSERT_TRUE(WaitFor([&] { return first.closed == 1 && second.closed == 1; }));
}

TEST(TcpSocket, ALimitedServerCapsItsConnectionsAndClosesThoseThatCompleteNothing) {
  TestClock clock;
  EchoServer echo;
  echo.server.SetLimits("Echo", {.connections = 2,
                                 .connection_bytes = 100,
                                 .total_bytes = 150,
                                 .request_patience = 60 * kTicksPerSecond});
  ASSERT_TRUE(echo.server.Listen(0));
  Client first, second, third, fourth;
  ASSERT_TRUE(first.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return echo.accepted == 1; }));
  // The pauses give the connections different ages, so it is clear which one has waited longest.
  clock.RunForMs(10);
  ASSERT_TRUE(second.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return echo.accepted == 2; }));
  clock.RunForMs(10);
  // One too many: the one that has gone longest without a whole request makes room for it.
  ASSERT_TRUE(third.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return first.closed == 1 && echo.accepted == 3; }));
  EXPECT_EQ(second.closed, 0);
  EXPECT_EQ(echo.server.connection_count(), 2u);

  // The caps of one connection and of all of them together.
  std::vector<TcpAllowance*> allowances;
  for (const auto& connection : echo.server.connections()) {
    // Connections are listed from oldest to newest, so entry 0 belongs to second and entry 1 to
    // third.
    allowances.push_back(connection->allowance());
  }
  ASSERT_EQ(allowances.size(), 2u);
  EXPECT_FALSE(allowances[0]->Hold(101));
  EXPECT_TRUE(allowances[0]->Hold(100));
  // 100 are held by the other connection, and 100 + 51 would pass the total of 150, while 50 fits
  // exactly.
  EXPECT_FALSE(allowances[1]->Hold(51)) << "the server's 150 are nearly all taken";
  EXPECT_TRUE(allowances[1]->Hold(50));
  allowances[0]->Release(100);
  // After the release 50 are held in all, so this connection may reach its own cap of 100.
  EXPECT_TRUE(allowances[1]->Hold(50));
  EXPECT_EQ(allowances[1]->held(), 100u);

  // A byte every 30 s keeps neither open; one that renews its patience stays.
  allowances[1]->Renew();
  for (int trickle = 0; trickle < 2; ++trickle) {
    SendAll(second.socket, "x");
    SendAll(third.socket, "x");
    // Two rounds make 60 s and the 2 s below pass the patience. Received bytes alone do not extend
    // it, so second is closed, while third was renewed just 2 s before.
    clock.RunForMs(30'000);
    allowances[1]->Renew();
  }
  clock.RunForMs(2000);
  EXPECT_EQ(second.closed, 1);
  EXPECT_EQ(third.closed, 0);
  EXPECT_EQ(echo.server.connection_count(), 1u);

  // Connections that may stay quiet are never closed for a newcomer: once all of them are, it is
  // closed as it comes.
  allowances[1]->KeepOpen();
  Client fifth;
  ASSERT_TRUE(fourth.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return echo.accepted == 4; }));
  // The newest connection is the last in the list, so this one is fourth.
  echo.server.connections().back()->allowance()->KeepOpen();
  ASSERT_TRUE(fifth.socket.Connect(kLoopbackAddress, echo.server.port(), true));
  ASSERT_TRUE(WaitFor([&] { return fifth.closed == 1; }));
  // The fifth client does connect, but the server drops it without calling the accept callback.
  EXPECT_EQ(echo.accepted, 4);
  EXPECT_EQ(third.closed + fourth.closed, 0);
}

}  // namespace
