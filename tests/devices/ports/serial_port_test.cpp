/*
 * Tests the serial port from its stored settings to the bytes on the line. Most tests poll the
 * port by hand against a fake line whose signals, write limit and plug they change, and watch the
 * consumer's state for what the port reports. Bytes pass from the queue into the port and from
 * there to the line, so output can wait in either place. The last test starts the drivers from a
 * configuration and uses a pseudo-terminal.
 */
#include "devices/ports/serial_port.h"

#include <gmock/gmock.h>

#include "devices/device_drivers.h"
#include "port_fixture.h"
#include "support/scripted_peer.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kNotReady = device_state::kLineError | device_state::kCauseNotReady;
constexpr std::uint32_t kCannotOpen = device_state::kLineError | device_state::kCauseCannotOpen;

class SerialPort : public PortFixture<Device06020004> {
 protected:
  // The line is attached where the default port, COM1, is looked for, so the tests need not set
  // PORT.
  SerialPort() : PortFixture(kSerialPortType) { ports.Add("/dev/ttyS0", line); }

  FakePortIo ports;
  FakeLine line;
};

TEST(SerialSettings, StoredRatesAndIndicesMapToTheLinesSettings) {
  struct Case {
    int stored, bits_per_second;
  };
  // Small numbers are indices and larger ones rates: 4 means 1200 and 13 means 115200, while 4800
  // is taken as it is. 14400 is not used and falls to 9600, as index 8 does.
  for (const Case& c : {Case{4800, 4800}, Case{14400, 9600}, Case{7, 9600}, Case{4, 1200},
                        Case{13, 115200}, Case{8, 9600}, Case{115200, 115200}}) {
    EXPECT_EQ(SerialBitsPerSecond(c.stored), c.bits_per_second) << c.stored;
  }
  // Data bits follow the same scheme: index 0 is 5 and index 3 is 8, but 7 is already a number of
  // bits.
  EXPECT_EQ(SerialDataBits(3), 8);
  EXPECT_EQ(SerialDataBits(0), 5);
  EXPECT_EQ(SerialDataBits(7), 7);

  DriverInfo info;
  // Handshake 4 is XON/XOFF, which leaves DTR and RTS off; 3 hands both lines to the handshake.
  info.SetInt("HANDSHAKE", 4);
  info.SetInt("PARITY", 2);
  info.SetInt("STOPBITS", 2);
  const platform::SerialSettings xon = SerialSettingsOf(info);
  EXPECT_TRUE(xon.xon_xoff);
  EXPECT_EQ(xon.dtr, platform::LineControl::kOff);
  EXPECT_EQ(xon.rts, platform::LineControl::kOff);
  EXPECT_EQ(xon.parity, platform::SerialParity::kEven);
  EXPECT_TRUE(xon.two_stop_bits);
  info.SetInt("HANDSHAKE", 3);
  info.SetInt("STOPBITS", 1);
  const platform::SerialSettings both = SerialSettingsOf(info);
  EXPECT_EQ(both.dtr, platform::LineControl::kHandshake);
  EXPECT_EQ(both.rts, platform::LineControl::kHandshake);
  EXPECT_FALSE(both.two_stop_bits);
}

TEST(SerialSettings, PortNamesMapToDevicePaths) {
  // COM numbers count from 1 and ttyS from 0, in either letter case. A path under /dev passes
  // unchanged, and a name that fits neither form gives an empty path.
  EXPECT_EQ(platform::SerialDevicePath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(platform::SerialDevicePath("com12"), "/dev/ttyS11");
  EXPECT_EQ(platform::SerialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(platform::SerialDevicePath("COM0"), "");
  EXPECT_EQ(platform::SerialDevicePath("COM1x"), "");
  EXPECT_EQ(platform::SerialDevicePath("ttyS0"), "");
}

TEST_F(SerialPort, ANewPortHasTheDefaultLine) {
  EXPECT_EQ(port->settings.GetText("PORT"), "COM1");
  EXPECT_EQ(port->settings.GetInt("BAUDRATE"), 9600);
  EXPECT_EQ(port->settings.GetInt("DATABITS"), 8);
  EXPECT_EQ(port->settings.GetInt("STOPBITS"), 1);
  EXPECT_EQ(port->settings.GetInt("TIMEOUT"), 10);
  EXPECT_EQ(port->settings.GetInt("HANDSHAKE"), 0);
}

TEST_F(SerialPort, MovesBytesBothWaysEightAtATime) {
  port->Start();
  EXPECT_EQ(port->state, device_state::kReady);
  EXPECT_EQ(line.control(platform::ModemControl::kDtr), true);
  EXPECT_EQ(line.control(platform::ModemControl::kRts), true);
  Write("0123456789");
  consumer->state = device_state::kBusy;

  // Ten bytes need two polls, eight and then two, so the first one answers that there is more to
  // do.
  EXPECT_FALSE(port->Poll());
  EXPECT_EQ(line.received(), "01234567");
  line.Send("reply");
  port->Poll();
  EXPECT_EQ(line.received(), "0123456789");
  EXPECT_EQ(Received(), "reply");
  port->Poll();
  EXPECT_EQ(consumer_state(), device_state::kReady);
}

TEST_F(SerialPort, BytesTheLineDidNotTakeCountAsQueuedUntilDiscarded) {
  port->Start();
  // The port takes all eight bytes off the queue but the line accepts three, so "DEFGH" stays in
  // the port. An empty queue alone therefore does not mean that the output is done.
  line.SetWriteLimit(3);
  Write("ABCDEFGH");
  port->Poll();
  line.SetWriteLimit(0);
  consumer->state = device_state::kBusy;
  port->Poll();
  EXPECT_EQ(queued(), 0u);
  // Five bytes wait in the port: neither done nor stoppable.
  EXPECT_EQ(consumer_state(), device_state::kBusy);
  EXPECT_FALSE(port->Stop(false));

  line.SetWriteLimit(SIZE_MAX);
  port->Poll();
  EXPECT_EQ(line.received(), "ABCDEFGH");

  line.SetWriteLimit(0);
  Write("more");
  port->Poll();
  EXPECT_FALSE(port->Stop(false));
  // The discard also clears the bytes held in the port, and so the stop that was just refused
  // succeeds.
  port->Message(Bytes{101, 0});
  EXPECT_TRUE(port->Stop(false));
}

TEST_F(SerialPort, UnderCtsHandshakeOutputWaitsAndTheConsumerLearnsAfterTheTimeOut) {
  Set("HANDSHAKE", "2");
  Set("TIMEOUT", "2");
  port->Start();
  line.SetSignals({.cts = false, .dsr = true});
  Write("ticket");
  consumer->state = device_state::kBusy;

  // The last of these polls comes at 1980 ms, before the 2 s are up; the next 100 ms cross the
  // limit.
  PollFor(1990);
  EXPECT_EQ(line.received(), "");
  EXPECT_EQ(consumer_state(), device_state::kBusy);
  PollFor(100);
  EXPECT_EQ(consumer_state(), kNotReady);

  line.SetSignals({.cts = true, .dsr = true});
  port->Poll();
  // The waiting state is lifted as soon as CTS returns. The text itself is given a little longer
  // to come out.
  EXPECT_EQ(consumer_state(), device_state::kReady);
  PollFor(20);
  EXPECT_EQ(line.received(), "ticket");
}

TEST_F(SerialPort, BothHandshakesWaitForDsrAndCts) {
  Set("HANDSHAKE", "3");
  port->Start();
  Write("x");
  line.SetSignals({.cts = true, .dsr = false});
  PollFor(50);
  EXPECT_EQ(line.received(), "");
  line.SetSignals({.cts = false, .dsr = true});
  PollFor(50);
  EXPECT_EQ(line.received(), "");
  line.SetSignals({.cts = true, .dsr = true});
  PollFor(10);
  EXPECT_EQ(line.received(), "x");
}

TEST_F(SerialPort, APortThatDoesNotExistIsReportedOnceAndTriedEveryFiveSeconds) {
  Set("PORT", "COM2");
  port->Start();
  EXPECT_EQ(port->state, device_state::kFailed);
  // Reading the messages also removes them, so the empty list further down proves that the later
  // tries added none.
  EXPECT_THAT(QueuedMessages(), SizeIs(1));
  Write("job");

  PollFor(4900);
  EXPECT_EQ(consumer_state(), device_state::kReady);
  // The first new try comes at 5 s, between the 4900 ms polled so far and 5100 ms. The consumer
  // learns of the trouble only when that try fails.
  PollFor(200);
  EXPECT_EQ(consumer_state(), kCannotOpen);
  PollFor(10'000);
  EXPECT_THAT(QueuedMessages(), IsEmpty());

  // Plugged in: the next try opens it, and the job comes out.
  FakeLine second;
  ports.Add("/dev/ttyS1", second);
  // 15.1 s have been polled by now, so the try that finds the new line is the one at 20 s.
  PollFor(5000);
  EXPECT_EQ(port->state, device_state::kReady);
  EXPECT_EQ(second.received(), "job");
}

TEST_F(SerialPort, ALineThatBlocksAWriteIsReopenedWithItsBytesKept) {
  port->Start();
  Write("0123456789");
  line.SetWriteLimit(2);
  // The clock jumps 600 ms inside the write, which makes the line look blocked. The port closes it
  // and must remember that two bytes went out: after reopening it sends "23456789", neither losing
  // nor repeating any.
  line.OnWrite([this] { clock.AdvanceMs(600); });
  port->Poll();
  EXPECT_EQ(port->state, device_state::kFailed);
  EXPECT_EQ(line.received(), "01");
  line.OnWrite({});
  line.SetWriteLimit(SIZE_MAX);

  PollFor(5200);
  EXPECT_EQ(port->state, device_state::kReady);
  EXPECT_EQ(line.received(), "0123456789");
  // It opened again at the first try: nothing for the operator.
  EXPECT_THAT(QueuedMessages(), IsEmpty());
}

TEST_F(SerialPort, AnAdapterPulledOutAndPluggedInAgainPrintsTheJobOnce) {
  port->Start();
  line.SetPlugged(false);
  Write("job");
  PollFor(100);
  EXPECT_EQ(port->state, device_state::kFailed);
  PollFor(5000);
  EXPECT_EQ(consumer_state(), kCannotOpen);
  // Unlike the blocked line, this one also fails its first reopening, and that is when the
  // operator gets a message.
  EXPECT_THAT(QueuedMessages(), SizeIs(1));

  line.SetPlugged(true);
  PollFor(5000);
  EXPECT_EQ(port->state, device_state::kReady);
  EXPECT_EQ(line.received(), "job");
  EXPECT_EQ(consumer_state(), device_state::kReady);
}

TEST_F(SerialPort, PortControlDrivesTheModemLinesAndTheReading) {
  port->Start();
  line.SetSignals({.cts = true, .dsr = false, .ring = true, .carrier_detect = true});
  // The answer adds up CTS 1, ring 4 and carrier detect 8, which is 13; DSR, worth 2, is off.
  EXPECT_EQ(port->Message(Bytes{5, 0}), 0b1101);
  port->Message(Bytes{2, 0});
  port->Message(Bytes{3, 1});
  port->Message(Bytes{4, 1});
  EXPECT_EQ(line.control(platform::ModemControl::kDtr), false);
  EXPECT_EQ(line.control(platform::ModemControl::kRts), true);
  EXPECT_EQ(line.control(platform::ModemControl::kBreak), true);

  // Request 102 halts reading and 103 resumes it. What arrives in between is not lost but waits on
  // the line.
  port->Message(Bytes{102, 0});
  line.Send("weight");
  PollFor(30);
  EXPECT_EQ(Received(), "");
  port->Message(Bytes{103, 0});
  PollFor(10);
  EXPECT_EQ(Received(), "weight");
}

TEST_F(SerialPort, StopWaitsForQueuedOutputUnlessForced) {
  port->Start();
  Write("left");
  EXPECT_FALSE(port->Stop(false));
  EXPECT_TRUE(port->Stop(true));
  // Stopped, it no longer answers port control.
  EXPECT_EQ(port->Message(Bytes{5, 0}), 0);
}

class SerialPortOnAPseudoTerminal : public DeviceSite {};

TEST_F(SerialPortOnAPseudoTerminal, SetsTheSpeedAndDeliversAPrintersText) {
  PtyPeer terminal;
  ASSERT_FALSE(terminal.path().empty());
  // The printer type is replaced before the drivers start, so that the printer made from the
  // configuration is a probe whose link the test can use directly.
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  WriteDeviceConfig(
      {"[CONNECTIONS]", "0106020001=0101010001", "", "[06020001]", "DEV_ID=0x06020004",
       "NAME=Serial", "POSTO=1", "PORT=" + terminal.path(), "BAUDRATE=4800",
       // A pseudo-terminal has no modem lines: they read as ready.
       "HANDSHAKE=3", "", "[01010001]", "DEV_ID=0x01010001", "NAME=Kitchen", "POSTO=1", ""});

  InitDeviceDrivers();
  ASSERT_THAT(probes(), SizeIs(1));
  EXPECT_EQ(FindRunningDevice(0x06020001)->state, device_state::kReady);
  EXPECT_EQ(terminal.Speed(), 4800);

  const DeviceLink* link = probes()[0]->input(0);
  ASSERT_NE(link, nullptr);
  link->Send(*probes()[0], AsBytes("Hello"));
  EXPECT_TRUE(
      WaitUntil([&] { return terminal.received() == "Hello"; }, 2000, Urgency::kAllTasks, "test"));

  terminal.Send("OK");
  std::string answer;
  EXPECT_TRUE(WaitUntil(
      [&] {
        // The answer may come in pieces, so each check takes the bytes there are and adds them to
        // the earlier ones.
        for (int byte; (byte = link->ReadByte()) != kNoByte;) answer += static_cast<char>(byte);
        return answer == "OK";
      },
      2000, Urgency::kAllTasks, "test"));
}

}  // namespace
