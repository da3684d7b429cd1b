#include "devices/controllers/pos_par_controller.h"

#include <gmock/gmock.h>

#include <deque>
#include <random>

#include "core/clock.h"
#include "devices/controllers/magnetic_track.h"
#include "devices/customer_display_message.h"
#include "devices/driver_type.h"
#include "devices/wired_driver.h"
#include "support/scripted_peer.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The bits of a track 2 text as a reader's data port gives them, least significant bit first:
// ten zero bits, the characters with odd parity, the check character.
Bytes Track2Bits(std::string_view text, int bad_parity_at = -1) {
  std::vector<int> bits(10, 0);
  int check = 0;
  const auto add = [&](int value, bool flip) {
    int ones = 0;
    for (int i = 0; i < 4; ++i) {
      bits.push_back((value >> i) & 1);
      ones += (value >> i) & 1;
    }
    bits.push_back(((ones % 2 == 0) != flip) ? 1 : 0);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int value = text[i] - '0';
    check ^= value;
    add(value, static_cast<int>(i) == bad_parity_at);
  }
  add(check, false);
  while (bits.size() % 8 != 0) bits.push_back(0);
  Bytes bytes(bits.size() / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    bytes[i / 8] |= static_cast<std::uint8_t>(bits[i] << (i % 8));
  }
  return bytes;
}

TEST(MagneticTrack, DecodesATrackForwardsAndSwipedBackwards) {
  const Bytes bits = Track2Bits(";4321=0912?");
  EXPECT_EQ(DecodeMagneticTrack(bits, MagneticTrack::kTrack2), "4321=0912");
  EXPECT_EQ(DecodeMagneticTrack(ReverseTrackBits(bits), MagneticTrack::kTrack2), std::nullopt);
  EXPECT_EQ(DecodeMagneticTrack(ReverseTrackBits(ReverseTrackBits(bits)), MagneticTrack::kTrack2),
            "4321=0912");
  EXPECT_EQ(DecodeMagneticTrack(Track2Bits(";4321=0912?", 3), MagneticTrack::kTrack2),
            std::nullopt);
  EXPECT_EQ(DecodeMagneticTrack(Track2Bits("4321=0912?"), MagneticTrack::kTrack2), std::nullopt);
  EXPECT_EQ(DecodeMagneticTrack(Bytes(40, 0), MagneticTrack::kTrack2), std::nullopt);
}

// The terminal's I/O ports, with a stripe reader that delivers its track's bytes as the status
// register is read, and a clock that moves a millisecond with every status read.
class TerminalPorts : public FakePortIo {
 public:
  explicit TerminalPorts(TestClock& clock) : clock_(clock) {}

  std::uint8_t InByte(std::uint16_t port) override {
    if (port == Device05010002::kStatusPort) {
      clock_.AdvanceMs(1);
      std::uint8_t status = display_busy ? Device05010002::kDisplayBusy : 0;
      if (!card_in) return status | Device05010002::kNoCardRead;
      if (!track2.empty()) return status | Device05010002::kTrack2Ready;
      if (!stuck) card_in = false;
      return status;
    }
    if (port == Device05010002::kTrack2Port && !track2.empty()) {
      const std::uint8_t byte = track2.front();
      track2.pop_front();
      return byte;
    }
    return FakePortIo::InByte(port);
  }
  void OutByte(std::uint16_t port, std::uint8_t value) override {
    FakePortIo::OutByte(port, value);
    times.push_back(clock_.Microseconds());
  }

  // What went to one port, in order.
  std::string WrittenTo(std::uint16_t port) const {
    std::string bytes;
    for (const auto& [to, value] : writes()) {
      if (to == port) bytes += static_cast<char>(value);
    }
    return bytes;
  }

  bool card_in = false;
  bool stuck = false;  // The read never ends.
  bool display_busy = false;
  std::deque<std::uint8_t> track2;
  std::vector<std::int64_t> times;

 private:
  TestClock& clock_;
};

class PosPar : public WiredDriver<Device05010002> {
 protected:
  PosPar() { FindDriverType(0x05010002)->functions.defaults(driver->settings); }

  void SwipeTrack2(ByteSpan bits) {
    ports.track2.assign(bits.begin(), bits.end());
    ports.card_in = true;
  }

  TerminalPorts ports{clock};
};

TEST_F(PosPar, StartsTheDisplayAndShowsEachRecordWithTheAmounts) {
  driver->Start();
  std::string clear_and_set_up("\x1B\x48\0"s);
  clear_and_set_up.append(80, ' ');
  clear_and_set_up.append("\x1B\x43\x92\x4C\x1E\x71\x24\x03");
  EXPECT_EQ(ports.WrittenTo(Device05010002::kStatusPort), clear_and_set_up);
  // Down by 100 steps, then up by CONTRAST: each step is two writes.
  EXPECT_EQ(ports.WrittenTo(Device05010002::kContrastPort).size(), 3u + 200 + 3 + 2 * 52);

  const DeviceLink& display = Attach(0);
  const CustomerDisplayItem item{.first_text = "Coffee",
                                 .first_amount_text = "1.50",
                                 .second_text = "Total",
                                 .first_amount = 1.5};
  display.Send(*devices.back(), ByteSpan(item.ToBytes()).subspan(1));
  const std::size_t before = ports.WrittenTo(Device05010002::kStatusPort).size();
  driver->Poll();
  const std::string shown = ports.WrittenTo(Device05010002::kStatusPort).substr(before);
  ASSERT_EQ(shown.size(), 3u + 79);
  EXPECT_EQ(shown.substr(3, 20), "Coffee          1.50");
  EXPECT_THAT(shown.substr(23, 20), testing::EndsWith("1.50 "));
  EXPECT_EQ(shown.substr(43, 20), "Total               ");
  EXPECT_EQ(shown.substr(63), std::string(19, ' '));
}

TEST_F(PosPar, ADisplayThatStaysBusyIsGivenUpUntilTheNextStart) {
  ports.display_busy = true;
  driver->Start();
  EXPECT_TRUE(driver->display_gone());
  EXPECT_EQ(ports.WrittenTo(Device05010002::kStatusPort), "");
  ports.display_busy = false;
  driver->Start();
  EXPECT_FALSE(driver->display_gone());
}

TEST_F(PosPar, OnlyAnOpeningFiresTheSolenoidForThePulseAndKeepsTheOtherBits) {
  driver->settings.SetInt("DRAWERPULSE", 400);
  const DeviceLink& drawer = Attach(1);
  ports.SetInByte(Device05010002::kDrawerPort, 0x21);
  const std::size_t before = ports.writes().size();

  // A notified drawer asks for its state every 2 s; that opens nothing.
  drawer.Send(*devices.back(), AsBytes("\x02"));
  driver->Poll();
  EXPECT_EQ(ports.writes().size(), before);

  drawer.Send(*devices.back(), AsBytes("\x01"));
  driver->Poll();
  ASSERT_EQ(ports.writes().size(), before + 2);
  EXPECT_EQ(ports.writes()[before], (std::pair<std::uint16_t, std::uint8_t>{0x200, 0x31}));
  EXPECT_EQ(ports.writes()[before + 1], (std::pair<std::uint16_t, std::uint8_t>{0x200, 0x21}));
  EXPECT_GE(ports.times[before + 1] - ports.times[before], 400'000);
  EXPECT_LT(ports.times[before + 1] - ports.times[before], 410'000);
}

TEST_F(PosPar, ACardSwipedEitherWayIsReadOnTheEnabledTrack) {
  driver->settings.SetInt("CARDTRACK2", 1);
  const DeviceLink& reader = Attach(2);
  SwipeTrack2(Track2Bits(";4321=0912?"));
  driver->Poll();
  EXPECT_EQ(Drain(reader), "4321=0912\r");

  SwipeTrack2(ReverseTrackBits(Track2Bits(";555?")));
  driver->Poll();
  EXPECT_EQ(Drain(reader), "555\r");

  SwipeTrack2(Track2Bits(";4321=0912?", 2));
  driver->Poll();
  EXPECT_EQ(Drain(reader), "");
}

TEST_F(PosPar, AReadThatNeverEndsIsDroppedAfterAFewSecondsAndTheTerminalGoesOn) {
  driver->settings.SetInt("CARDTRACK2", 1);
  const DeviceLink& reader = Attach(2);
  SwipeTrack2(Track2Bits(";4321=0912?"));
  ports.stuck = true;
  const std::int64_t before = clock.Microseconds();
  driver->Poll();
  EXPECT_LE(clock.Microseconds() - before, 3'100'000);
  EXPECT_EQ(Drain(reader), "");

  // The reader that stays stuck is not waited for again at every poll.
  const std::int64_t again = clock.Microseconds();
  for (int poll = 0; poll < 5; ++poll) driver->Poll();
  EXPECT_LE(clock.Microseconds() - again, 50'000);

  // Once it ends the read, the next card is read.
  ports.stuck = false;
  ports.card_in = false;
  driver->Poll();
  SwipeTrack2(Track2Bits(";4321=0912?"));
  driver->Poll();
  EXPECT_EQ(Drain(reader), "4321=0912\r");
}

}  // namespace

namespace {

// Ports that read as noise.
class NoisyPorts : public FakePortIo {
 public:
  std::uint8_t InByte(std::uint16_t) override { return static_cast<std::uint8_t>(byte(random)); }

 private:
  std::mt19937 random{5};
  std::uniform_int_distribution<int> byte{0, 255};
};

TEST_F(DeviceSite, APosParOnNoisyPortsGoesOnAndFiresNoSolenoid) {
  NoisyPorts ports;
  auto driver = std::make_shared<Device05010002>();
  driver->settings.SetInt("CARDTRACK1", 1);
  driver->settings.SetInt("CARDTRACK2", 1);
  std::vector<std::shared_ptr<BiDirBuffer>> pipes;
  for (std::size_t slot = 0; slot < 3; ++slot) {
    pipes.push_back(std::make_shared<BiDirBuffer>());
    pipes.back()->provider = driver;
    driver->outputs().emplace_back(std::in_place, pipes.back(), DeviceLink::Side::kProvider);
  }
  driver->Start();
  for (int poll = 0; poll < 400; ++poll) {
    driver->Poll();
    clock.AdvanceMs(10);
  }
  for (const auto& [port, value] : ports.writes()) {
    if (port == Device05010002::kDrawerPort) ADD_FAILURE() << "the drawer port was written";
  }
}

}  // namespace
