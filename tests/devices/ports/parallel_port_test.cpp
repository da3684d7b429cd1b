/*
 * Checks how the parallel port finds its device, answers register requests and writes its queue. A
 * fake line stands for the printer and is attached under a device path; text goes from the
 * consumer through the pipe to that line as the port is polled. Failed writes keep their bytes, so
 * the tests also follow them through unplugging, reconnecting and discarding.
 */
#include "devices/ports/parallel_port.h"

#include <gmock/gmock.h>

#include "core/translation.h"
#include "port_fixture.h"
#include "support/scripted_peer.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

class ParallelPort : public PortFixture<Device06010001> {
 protected:
  ParallelPort() : PortFixture(kParallelPortType) {}

  FakePortIo ports;
  FakeLine printer;
};

TEST(ParallelPortAddress, PortWinsOverDevAndAPathIsUsedAsItIs) {
  struct Case {
    std::string port, dev, path;
    std::uint16_t base;
  };
  // A number n names /dev/lp(n-1), and 1 to 3 also have a register base; a number beyond these or
  // a path has base 0. PORT counts unless it is empty or "0", so PORT 3 beats DEV 1, while PORT 0
  // leaves DEV 3 in force.
  for (const Case& c :
       {Case{"", "1", "/dev/lp0", 0x378}, Case{"", "2", "/dev/lp1", 0x278},
        Case{"3", "1", "/dev/lp2", 0x3BC}, Case{"0", "3", "/dev/lp2", 0x3BC},
        Case{"", "4", "/dev/lp3", 0}, Case{"", "/dev/usb/lp0", "/dev/usb/lp0", 0}}) {
    DriverInfo info;
    if (!c.port.empty()) info.SetText("PORT", c.port);
    info.SetText("DEV", c.dev);
    const ParallelPortAddress address = ParallelPortAddressOf(info);
    EXPECT_EQ(address.path, c.path) << c.port << " " << c.dev;
    EXPECT_EQ(address.base, c.base) << c.port << " " << c.dev;
  }
}

TEST_F(ParallelPort, ThePortsRegistersAnswerAtItsBaseAddress) {
  Set("DEV", "2");
  ports.Add("/dev/lp1", printer);
  ports.SetInByte(0x279, 0xDF);
  port->Start();
  ASSERT_EQ(port->state, device_state::kReady);

  // Status is read at base + 1 and comes back with the bits of 0x78 inverted: 0xDF becomes 0xA7.
  // Data goes to the base itself and control to base + 2.
  EXPECT_EQ(port->Message(Bytes{1, 0}), 0xDF ^ 0x78);
  port->Message(Bytes{2, 0x55});
  port->Message(Bytes{3, 0x0C});
  EXPECT_THAT(ports.writes(), ElementsAre(Pair(0x278, 0x55), Pair(0x27A, 0x0C)));
}

TEST_F(ParallelPort, APortThatDoesNotExistFailsWithOneError) {
  port->Start();
  EXPECT_EQ(port->state, device_state::kFailed);
  EXPECT_THAT(QueuedMessages(),
              ElementsAre(QueuedMessage{ErrorType::kHardware,
                                        TranslateText("Printer port does not exist on this PC.")}));
  Write("job");
  PollFor(100);
  EXPECT_EQ(queued(), 1u);
}

TEST_F(ParallelPort, WritesEightyBytesAtATimeAndThenReportsReady) {
  ports.Add("/dev/lp0", printer);
  port->Start();
  consumer->state = device_state::kBusy;
  Write(std::string(100, 'a'));
  EXPECT_FALSE(port->Poll());
  EXPECT_EQ(printer.received().size(), 80u);
  port->Poll();
  EXPECT_EQ(printer.received(), std::string(100, 'a'));
  // The 100 bytes went as 80 and 20. Poll() answers false while there is more to write and true
  // once it has nothing left to do.
  EXPECT_TRUE(port->Poll());
  EXPECT_EQ(consumer_state(), device_state::kReady);
}

TEST_F(ParallelPort, AWriteThatFailsKeepsItsBytesAndIsReportedAfterThirtySeconds) {
  ports.Add("/dev/lp0", printer);
  port->Start();
  printer.SetPlugged(false);
  consumer->state = device_state::kBusy;
  Write("receipt");

  PollFor(29'000);
  EXPECT_EQ(consumer_state(), device_state::kBusy);
  // The unwritten bytes still count as output, so an unforced stop is refused.
  EXPECT_FALSE(port->Stop(false));
  // This brings the total to 31 s, past the 30 s after which the consumer is told.
  PollFor(2000);
  EXPECT_EQ(consumer_state(), kNotDelivered);

  // Plugged in again, it is a new device, which the port finds within a second.
  FakeLine replugged;
  ports.Add("/dev/lp0", replugged);
  PollFor(1010);
  EXPECT_EQ(printer.received(), "");
  EXPECT_EQ(replugged.received(), "receipt");
  EXPECT_EQ(consumer_state(), device_state::kReady);
}

TEST_F(ParallelPort, DiscardingCancelsThePendingWrite) {
  ports.Add("/dev/lp0", printer);
  port->Start();
  printer.SetWriteLimit(0);
  Write("half");
  Write("rest");
  // Polling lets the port start a write that the line refuses. The discard must then drop that
  // write as well as what is queued, or the text would come out once the limit is lifted.
  PollFor(20);
  port->Message(Bytes{101, 0});
  EXPECT_EQ(queued(), 0u);
  EXPECT_TRUE(port->Stop(false));
  printer.SetWriteLimit(SIZE_MAX);
  PollFor(20);
  EXPECT_EQ(printer.received(), "");
}

}  // namespace
