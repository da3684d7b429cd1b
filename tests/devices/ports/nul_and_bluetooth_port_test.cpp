/*
 * Covers two ports that deliver nothing: one takes the queue and drops it, the other leaves it
 * alone until told to discard. Both are polled by hand through the port fixture.
 */
#include <gmock/gmock.h>

#include "devices/ports/bluetooth_port.h"
#include "devices/ports/nul_port.h"
#include "port_fixture.h"

namespace {

class NulPort : public PortFixture<Device06050001> {
 protected:
  NulPort() : PortFixture(kNulPortType) {}
};

TEST_F(NulPort, SwallowsAQueueInOnePollUpToAPause) {
  port->Start();
  consumer->state = device_state::kBusy;
  Write(std::string(1000, 'x'));
  port->Poll();
  EXPECT_EQ(queued(), 0u);
  EXPECT_EQ(consumer_state(), device_state::kReady);

  Write("a");
  consumer_end->SendPause(*consumer, 100);
  Write("b");
  port->Poll();
  // The pause and "b" are the two entries left. "a" went at once, but nothing behind the pause may
  // go until its 100 ms are over.
  EXPECT_EQ(queued(), 2u);
  PollFor(150);
  EXPECT_EQ(queued(), 0u);
  EXPECT_TRUE(port->Stop(false));
}

class BluetoothPort : public PortFixture<Device06020006> {
 protected:
  BluetoothPort() : PortFixture(kBluetoothPortType) {}
};

TEST_F(BluetoothPort, MovesNothingAndDiscardsOnRequest) {
  port->Start();
  Write("job");
  EXPECT_TRUE(port->Poll());
  EXPECT_EQ(queued(), 1u);
  // Output still in the queue does not hold up this port's Stop().
  EXPECT_TRUE(port->Stop(false));
  port->Message(Bytes{101, 0});
  EXPECT_EQ(queued(), 0u);
  // The address is the part after the tab.
  EXPECT_EQ(BluetoothAddressOf("Printer\t00:11:22:33:44:55"), "00:11:22:33:44:55");
  EXPECT_TRUE(PairedBluetoothDevices().empty());
}

}  // namespace
