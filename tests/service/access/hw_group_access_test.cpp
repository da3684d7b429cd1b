/*
 * Drives two network access devices, a relay with one output and a turnstile with two directions,
 * and checks the exact bytes they send to the box. One fixture runs over a real loopback socket in
 * real time; the others hand bytes to the driver and advance a test clock, so long waits cost
 * nothing. Orders and grant messages queue openings, the driver sends an output command, and the
 * box's confirmations and input reports move it on. Random input must open nothing on either
 * device.
 */
#include "service/access/hw_group_access.h"

#include <gmock/gmock.h>

#include <random>

#include "core/log.h"
#include "devices/access/access_messages.h"
#include "devices/control_lines.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "devices/ports/socket_port.h"
#include "devices/wired_driver.h"
#include "printing/document_print_record.h"
#include "service/production/production_tickets.h"
#include "support/scripted_peer.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A Telnet subnegotiation, opened by FF FA and closed by FF F0, seven bytes in all. The s suffix
// makes the literal a std::string; adding a char to a plain literal would move a pointer instead
// of appending. The value is not doubled, so 0xFF does not fit here.
std::string SetOutputs(int value) {
  return "\xFF\xFA\x2C\x33"s + static_cast<char>(value) + "\xFF\xF0";
}
std::string Confirmed(int value) {
  return "\xFF\xFA\x2C\x97"s + static_cast<char>(value) + "\xFF\xF0";
}
std::string Inputs(int value) {
  return "\xFF\xFA\x2C\x34"s + static_cast<char>(value) + "\xFF\xF0";
}

// An order of `units` as production sends it to a request-data device.
Bytes Order(double units, RequestKind kind = RequestKind::kRequest) {
  RequestJob ticket;
  ticket.kind = static_cast<int>(kind);
  LineData line;
  line.product_code = 1;
  line.qnt = units;
  ticket.AddLine(line);
  return RequestDataMessage(DocumentPrintRecord{}, ticket);
}

// The relay on a socket port to a box on the loopback, both polled as the framework does.
class HwGroupOnTheNetwork : public DeviceSite {
 protected:
  HwGroupOnTheNetwork() {
    ApplyDefaultSettings(FindDriverType(kSocketPortType)->functions.settings, port->settings);
    port->settings.SetText("PORT", std::to_string(box.port()));
    // On the relay the same key selects the output, not a TCP port: 3 gives the mask 1 << 3 = 0x08
    // found in the expected commands.
    relay->settings.SetInt("PORT", 3);
    pipe->provider = port;
    pipe->consumer = relay;
    // Both devices link to the same buffer from opposite sides; without either link the bytes
    // would not get from the relay to the socket and back.
    port->outputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kProvider);
    relay->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    // The single | polls both devices on every pass; with || a true left side would skip the
    // relay.
    poller = SchedulerTask(
        "Poll", [this] { return !port->Poll() | !relay->Poll(); }, {}, 2);
  }
  bool Until(const std::function<bool()>& done) {
    return WaitUntil(done, 5000, Urgency::kAllTasks, "test");
  }

  TcpPeer box;
  std::shared_ptr<Device06060001> port = std::make_shared<Device06060001>();
  std::shared_ptr<Device01010007> relay = std::make_shared<Device01010007>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  // Declared last so that it is destroyed first, since its callback still uses port and relay.
  SchedulerTask poller;
};

TEST_F(HwGroupOnTheNetwork, AnOrderPulsesTheOutputForFourHundredMillisecondsAfterTheBoxConfirms) {
  // Starting the relay sends all outputs off, so the script answers that before the order's
  // command. The closing switch-off needs no reply, as the test ends when it arrives.
  box.Expect(SetOutputs(0)).Reply(Confirmed(0));
  box.Expect(SetOutputs(0x08)).Reply(Confirmed(0x08));
  port->Start();
  relay->Start();
  ASSERT_TRUE(Until([&] { return box.received() == SetOutputs(0); }));

  relay->Message(Order(1));
  ASSERT_TRUE(Until([&] { return box.pending_steps() == 0; }));
  // Taken once both scripted replies are used up, so the 400 ms run from the confirmation and not
  // from the order. The clock is real, hence the 50 ms of slack above.
  const std::int64_t confirmed = MillisecondClock();
  ASSERT_TRUE(Until([&] { return box.received().size() == 3 * 7; }));
  EXPECT_EQ(box.received(), SetOutputs(0) + SetOutputs(0x08) + SetOutputs(0));
  EXPECT_GE(MillisecondClock() - confirmed, 400);
  EXPECT_LE(MillisecondClock() - confirmed, 450);
}

class HwGroupRelay : public WiredDriver<Device01010007> {
 protected:
  HwGroupRelay() {
    driver->settings.SetInt("PORT", 3);
    driver->Start();
    // Throws away what Start wrote, so that each test compares just the bytes it caused itself.
    ToPort();
  }
  // The box confirms whatever it was last told.
  void Confirm() {
    PortSends(Confirmed(driver->output_bits()));
    driver->Poll();
  }
};

TEST_F(HwGroupRelay, OrdersAreServedOneAfterTheOtherAndLinesStillTypedOpenNothing) {
  // Lines still being typed come at every pass of the order screen.
  driver->Message(Order(1, RequestKind::kUnregistered));
  driver->Poll();
  EXPECT_EQ(driver->pending(), 0u);

  driver->Message(Order(1));
  const std::uint8_t grant[] = {kAccessGrantedMessage, 0};
  driver->Message(grant);
  const std::uint8_t denial[] = {kAccessDeniedMessage};
  driver->Message(denial);
  // The order and the grant queue one opening each and the denial none.
  EXPECT_EQ(driver->pending(), 2u);
  std::string sent;
  // The limit of 200 steps, 10 seconds of test time, ends the loop even if the queue does not
  // drain.
  for (int step = 0; step < 200 && driver->pending() > 0; ++step) {
    driver->Poll();
    sent += ToPort();
    Confirm();
    clock.AdvanceMs(50);
  }
  // The off command between the two pulses shows that queued openings are not merged into one.
  EXPECT_EQ(sent, SetOutputs(8) + SetOutputs(0) + SetOutputs(8) + SetOutputs(0));
}

TEST_F(HwGroupRelay, AnUnconfirmedCommandIsSentAgainEverySecond) {
  driver->Message(Order(1));
  // Copies go out at about 0, 1000 and 2000 ms; 2100 stops well before a fourth.
  PollFor(2100);
  EXPECT_EQ(ToPort(), SetOutputs(8) + SetOutputs(8) + SetOutputs(8));
}

TEST_F(HwGroupRelay, TheBoxesSerialDataPassesBothWaysAndTheLineIsKeptAlive) {
  const DeviceLink& reader = Attach(0);
  // A doubled FF stands for one data byte, and FF F1 is a Telnet no-operation that must vanish,
  // leaving 12, FF, 34. The literals are split because a hex escape would swallow a following
  // digit such as 3 or b.
  PortSends(
      "12\xFF\xFF"
      "3\xFF\xF1"
      "4"s);
  driver->Poll();
  EXPECT_EQ(Drain(reader),
            "12\xFF"
            "34");
  reader.Send(*devices.back(), AsBytes("a\xFF"
                                       "b"));
  driver->Poll();
  EXPECT_EQ(ToPort(),
            "a\xFF\xFF"
            "b");
  PollFor(5100);
  EXPECT_EQ(ToPort(), "\xFF\xF1");
}

class Turnstile : public WiredDriver<Device01010009> {
 protected:
  // Start is left to each test, so that FREEMASK can be set before it.
  Turnstile() { StartCapturingControlLines(); }
  // Polls with a box that confirms everything at once.
  void Run(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 50) {
      // The first poll may change the outputs, so the confirmation is built after it; the second
      // poll reads that confirmation before time moves on.
      driver->Poll();
      PortSends(Confirmed(driver->output_bits()));
      driver->Poll();
      clock.AdvanceMs(50);
    }
  }
};

TEST_F(Turnstile, FreeWheelingInDirectionOneAGrantForTwoReleasesOnlyThatDirectionUntilThePassage) {
  driver->settings.SetInt("FREEMASK", 1);
  driver->Start();
  EXPECT_EQ(ToPort(), SetOutputs(1));
  Run(200);
  EXPECT_EQ(driver->output_bits() & 0x0F, 1);
  EXPECT_EQ(driver->light_mode(), 2);

  // The second byte chooses the direction: 1 releases output bit 2 and is logged as an exit. The
  // free direction's bit 1 must drop meanwhile.
  const std::uint8_t grant[] = {kAccessGrantedMessage, 1};
  driver->Message(grant);
  Run(3000);
  EXPECT_EQ(driver->output_bits() & 0x0F, 2);
  EXPECT_EQ(driver->step(), 2);  // Released for as long as nobody passes.

  // A passage is the input going on and off again; it ends the release and brings the free
  // direction back.
  PortSends(Inputs(0x80));
  PortSends(Inputs(0x00));
  Run(1000);
  EXPECT_EQ(driver->output_bits() & 0x0F, 1);
  EXPECT_EQ(driver->pending(), 0u);
  EXPECT_EQ(driver->light_mode(), 2);
  ASSERT_EQ(ControlLines().size(), 1u);
  EXPECT_THAT(ControlLines()[0],
              testing::HasSubstr("[AUTO] ACCESS_OUT [DESC] Exit access granted"));
  driver->Stop(false);
  EXPECT_EQ(driver->output_bits(), 0);
}

TEST_F(Turnstile, AnOrderOpensOncePerUnitAndACancellationNever) {
  driver->Start();
  driver->Message(Order(1.5));
  // One and a half units count as two openings; the passage below uses up one of them.
  EXPECT_EQ(driver->pending(), 2u);
  driver->Message(Order(3, RequestKind::kCancellation));
  driver->Message(Order(3, RequestKind::kUnregistered));
  EXPECT_EQ(driver->pending(), 2u);

  Run(500);
  EXPECT_EQ(driver->output_bits() & 0x0F, 1);
  EXPECT_EQ(driver->light_mode(), 2);
  PortSends(Inputs(0x80));
  PortSends(Inputs(0x00));
  Run(1000);
  EXPECT_THAT(ControlLines(),
              ElementsAre(testing::HasSubstr("[AUTO] ACCESS_IN [DESC] Entry access granted")));
  EXPECT_EQ(driver->pending(), 1u);
}

}  // namespace

namespace {

TEST_F(HwGroupRelay, RandomBytesFromTheBoxOpenNothing) {
  // The fixed seed repeats the same input on a given standard library. The 400 blocks of 32 bytes
  // cover 20 seconds of test time, enough for timed steps to run as well.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int block = 0; block < 400; ++block) {
    std::string bytes;
    for (int i = 0; i < 32; ++i) bytes += static_cast<char>(byte(random));
    PortSends(bytes);
    driver->Poll();
    clock.AdvanceMs(50);
  }
  EXPECT_EQ(driver->output_bits(), 0);
  // The final output state would miss a pulse that had already ended, so the sent bytes are
  // searched too.
  EXPECT_THAT(ToPort(), Not(HasSubstr(SetOutputs(8))));
}

}  // namespace

namespace {

TEST_F(Turnstile, RandomBytesFromTheBoxReleaseNothing) {
  driver->Start();
  std::mt19937 random(9);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int block = 0; block < 400; ++block) {
    std::string bytes;
    for (int i = 0; i < 32; ++i) bytes += static_cast<char>(byte(random));
    PortSends(bytes);
    driver->Poll();
    clock.AdvanceMs(50);
    // Checked after each block, because a release could be over by the end. The mask covers the
    // output bits of both directions.
    ASSERT_EQ(driver->output_bits() & 0x03, 0) << block;
  }
  EXPECT_EQ(driver->step(), 0);
}

}  // namespace
