/*
 * Plays the remote end of a connecting port with a scripted peer whose port number is known before
 * it listens. A test writes into the pipe, lets time pass through Until, and compares what the
 * peer received in total with what was written. Together the tests fix that output survives a
 * missing listener or a lost connection, goes out once, and blocks an unforced stop until it is
 * sent or discarded.
 */
#include "devices/ports/socket_port.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "port_fixture.h"
#include "support/scripted_peer.h"

namespace {

class SocketPort : public PortFixture<Device06060001> {
 protected:
  SocketPort() : PortFixture(kSocketPortType) {
    // The peer is a member, so it is built before this body runs and can already give its port
    // number.
    Set("PORT", std::to_string(peer.port()));
    StartPolling();
  }

  TcpPeer peer{false};
};

TEST_F(SocketPort, ANewPortConnectsToTheLocalMachine) {
  EXPECT_EQ(port->settings.GetText("ADDRESS"), "127.0.0.1");
  EXPECT_EQ(DriverInfo(port->settings).GetInt("PORT"), peer.port());
  DriverInfo fresh;
  ApplyDefaultSettings(FindDriverType(kSocketPortType)->functions.settings, fresh);
  EXPECT_EQ(fresh.GetInt("PORT"), 2425);
}

TEST_F(SocketPort, AJobWaitingForAListenerArrivesOnceItListens) {
  port->Start();
  Write("job 1");
  ASSERT_TRUE(Until([&] { return consumer_state() == kNotDelivered; }));

  peer.Listen();
  const Ticks listening = TickClock();
  ASSERT_TRUE(Until([&] { return peer.received() == "job 1"; }));
  EXPECT_LE(TickClock() - listening, 60);
  EXPECT_EQ(port->link_state(), Device06060001::LinkState::kConnected);
  EXPECT_EQ(consumer_state(), device_state::kReady);

  // Two more seconds would show a job sent twice or a needless second connection.
  clock.RunForMs(2000);
  EXPECT_EQ(peer.received(), "job 1");
  EXPECT_EQ(peer.connections(), 1);
}

TEST_F(SocketPort, APeerThatClosesIsReconnectedAndGetsWhatWasQueuedMeanwhile) {
  peer.Listen();
  port->Start();
  peer.Expect("ping").Reply("pong");
  Write("ping");
  std::string answer;
  ASSERT_TRUE(Until([&] { return (answer += Received()) == "pong"; }));

  peer.Disconnect();
  // The port has to notice the loss first, or the next job could go into the dead connection.
  ASSERT_TRUE(Until([&] { return port->link_state() != Device06060001::LinkState::kConnected; }));
  Write("after");
  const Ticks lost = TickClock();
  // The peer's text runs on over both connections: "ping" from the first, "after" from the second.
  ASSERT_TRUE(Until([&] { return peer.received() == "pingafter"; }));
  EXPECT_EQ(peer.connections(), 2);
  EXPECT_LE(TickClock() - lost, 60);
}

TEST_F(SocketPort, APauseInThePipeHoldsTheRestBackOnTheWire) {
  peer.Listen();
  port->Start();
  consumer_end->Send(*consumer, AsBytes("ABC"));
  consumer_end->SendPause(*consumer, 50);
  consumer_end->Send(*consumer, AsBytes("DE"));

  ASSERT_TRUE(Until([&] { return peer.received().size() >= 3; }));
  // Exactly three bytes are in, so the pause was not skipped; the 50 ms are then measured from
  // here.
  EXPECT_EQ(peer.received(), "ABC");
  const std::int64_t first = MillisecondClock();
  ASSERT_TRUE(Until([&] { return peer.received() == "ABCDE"; }));
  EXPECT_GE(MillisecondClock() - first, 50);
}

TEST_F(SocketPort, DiscardingEmptiesTheQueueAndTheUnsentBytes) {
  port->Start();
  Write("half a copy");
  ASSERT_TRUE(Until([&] { return consumer_state() == kNotDelivered; }));
  port->Message(Bytes{101, 0});
  EXPECT_EQ(queued(), 0u);
  EXPECT_TRUE(port->Stop(false));

  port->Start();
  peer.Listen();
  Write("copy");
  // An exact match shows that nothing of the discarded job comes before the new one.
  ASSERT_TRUE(Until([&] { return peer.received() == "copy"; }));
}

TEST_F(SocketPort, StopWaitsForQueuedOutputUnlessForced) {
  port->Start();
  Write("left");
  EXPECT_FALSE(port->Stop(false));
  EXPECT_TRUE(port->Stop(true));
}

TEST_F(SocketPort, AHostNameIsLookedUpWithoutHoldingTheProgram) {
  Set("ADDRESS", "localhost");
  peer.Listen();
  port->Start();
  Write("named");
  // The wide limit leaves time for a slow name lookup.
  ASSERT_TRUE(Until([&] { return peer.received() == "named"; }, 60'000));
}

TEST_F(SocketPort, WithoutAnAddressTheOutputWaits) {
  Set("ADDRESS", "");
  port->Start();
  Write("kept");
  ASSERT_TRUE(Until([&] { return consumer_state() == kNotDelivered; }));
  clock.RunForMs(2000);
  EXPECT_EQ(queued(), 1u);
}

}  // namespace
