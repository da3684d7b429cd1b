/*
 * Drives a listening port from both of its ends: loopback clients connect to it while the fixture
 * writes to and reads from the pipe behind it. Start opens the listener, Connect adds a client,
 * and Until repeats a check until the expected bytes or state turn up. The tests fix that output
 * goes to the client that came first, that input is taken from both, and that output without a
 * client is held until one connects.
 */
#include "devices/ports/server_socket_port.h"

#include <gmock/gmock.h>

#include "platform/socket.h"
#include "port_fixture.h"

namespace {

class ServerSocketPort : public PortFixture<Device06060002> {
 protected:
  ServerSocketPort() : PortFixture(kServerSocketPortType) {
    // Port 0 lets the system choose a free port, so Connect asks port->port() for the real number,
    // which means after Start.
    Set("PORT", "0");
    StartPolling();
  }

  platform::Socket Connect() {
    platform::Socket client = platform::Socket::Connect({platform::kLoopbackAddress, port->port()});
    EXPECT_TRUE(client.AwaitConnection(1000));
    return client;
  }

  static std::string ReadFrom(platform::Socket& client) {
    std::uint8_t buffer[256];
    const platform::Transfer transfer = client.Receive(buffer);
    return std::string(reinterpret_cast<const char*>(buffer), transfer.count);
  }
};

TEST_F(ServerSocketPort, ANewPortListensOn2425) {
  DriverInfo fresh;
  ApplyDefaultSettings(FindDriverType(kServerSocketPortType)->functions.settings, fresh);
  EXPECT_EQ(fresh.GetInt("PORT"), 2425);
}

TEST_F(ServerSocketPort, SendsToTheFirstProgramAndHearsThemAll) {
  port->Start();
  ASSERT_TRUE(port->listening());
  platform::Socket first = Connect();
  // The second client connects after the first is counted, which settles which of them is the
  // first.
  ASSERT_TRUE(Until([&] { return port->connection_count() == 1; }));
  platform::Socket second = Connect();
  ASSERT_TRUE(Until([&] { return port->connection_count() == 2; }));

  Write("display");
  std::string to_first;
  ASSERT_TRUE(Until([&] { return (to_first += ReadFrom(first)) == "display"; }));
  clock.RunForMs(100);
  EXPECT_EQ(ReadFrom(second), "");

  ASSERT_EQ(first.Send(AsBytes("one")).count, 3u);
  std::string heard;
  ASSERT_TRUE(Until([&] { return (heard += Received()) == "one"; }));
  ASSERT_EQ(second.Send(AsBytes("two")).count, 3u);
  ASSERT_TRUE(Until([&] { return (heard += Received()) == "onetwo"; }));
}

TEST_F(ServerSocketPort, OutputWaitsForAProgramAndThenTheConsumerIsReadyAgain) {
  port->Start();
  consumer->state = device_state::kBusy;
  Write("copy 1");
  clock.RunForMs(500);
  EXPECT_EQ(consumer_state(), device_state::kBusy);
  // An unforced stop is refused while copy 1 still waits for a client.
  EXPECT_FALSE(port->Stop(false));

  platform::Socket client = Connect();
  std::string got;
  ASSERT_TRUE(Until([&] { return (got += ReadFrom(client)) == "copy 1"; }));
  ASSERT_TRUE(Until([&] { return consumer_state() == device_state::kReady; }));

  // A printer that waits for the port after each copy goes on to the next.
  Write("copy 2");
  // Set before the wait, so the ready state seen below has to come from the delivery of copy 2.
  consumer->state = device_state::kBusy;
  ASSERT_TRUE(Until([&] { return (got += ReadFrom(client)) == "copy 1copy 2"; }));
  ASSERT_TRUE(Until([&] { return consumer_state() == device_state::kReady; }));

  EXPECT_TRUE(port->Stop(false));
  EXPECT_FALSE(port->listening());
  EXPECT_EQ(port->connection_count(), 0u);
}

}  // namespace
