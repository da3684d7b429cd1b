/*
 * Runs two button keypads against a fake port. A test sets which lines the buttons close, Read()
 * lets 50 ms pass and polls the pad, the pad asks the port for its lines through Message(), and
 * Keys() collects what reached the key queue. The pad compares a reading with the one before it,
 * so the tests take one reading after Start() before they press a button.
 */
#include "devices/keypads/button_keypad.h"

#include <gmock/gmock.h>

#include <set>

#include "devices/driver_type.h"
#include "screen/input.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A port whose status and modem lines a pad's buttons close: it answers the port-control
// requests as a printer port (1) and a serial line (2 to 5) do.
class FakeLinesPort : public DeviceDriver {
 public:
  enum class Drive { kTx, kDtr, kRts };

  // The first byte is the request and the second its value. A request of one byte has the value 0,
  // and an empty one is answered with 0.
  int Message(ByteSpan bytes) override {
    if (bytes.size() < 1) return 0;
    const int value = bytes.size() > 1 ? bytes[1] : 0;
    switch (static_cast<PortControl>(bytes[0])) {
      case PortControl::kReadStatus: return status;
      case PortControl::kSetDtr: dtr = value != 0; return 0;
      case PortControl::kSetRts: rts = value != 0; return 0;
      case PortControl::kSetBreak: tx = value != 0; return 0;
      case PortControl::kReadSignals: {
        int signals = 0;
        // A closed button shows on its sense line just while its driving line is on. With {kDtr,
        // 8} closed the answer is 8 while DTR is on and 0 while it is off, so the pad has to
        // switch its lines to tell the rows apart.
        for (const auto& [drive, sense] : closed) {
          const bool on = drive == Drive::kTx ? tx : drive == Drive::kDtr ? dtr : rts;
          if (on) signals |= sense;
        }
        return signals;
      }
      default: return 0;
    }
  }

  int status = 0;
  bool tx = false, dtr = false, rts = false;
  std::set<std::pair<Drive, int>> closed;  // A driving line joined to a sense line (CTS 1 ...).
};

constexpr int kCts = 1, kDsr = 2, kCd = 8;

template <typename Pad>
class KeypadSite : public DeviceSite {
 protected:
  // The key queue does not belong to the fixture, so keys left in it are drained here and again in
  // the destructor; otherwise they would show up in another test's Keys().
  KeypadSite() {
    pipe->provider = port;
    pipe->consumer = pad;
    pad->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    while (KeyWaiting()) GetKey();
  }
  ~KeypadSite() override {
    while (KeyWaiting()) GetKey();
  }

  void Read() {
    clock.AdvanceMs(50);
    pad->Poll();
  }
  std::vector<std::pair<KeyCode, char>> Keys() {
    std::vector<std::pair<KeyCode, char>> keys;
    while (KeyWaiting()) {
      const KeyEvent key = GetKey();
      keys.emplace_back(key.code, key.character);
    }
    return keys;
  }

  std::shared_ptr<FakeLinesPort> port = std::make_shared<FakeLinesPort>();
  std::shared_ptr<Pad> pad = std::make_shared<Pad>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
};

using SerialKeypad = KeypadSite<Device09010003>;
using ParallelKeypad = KeypadSite<Device09010002>;

TEST_F(SerialKeypad, ClosingCtsToTxPostsItsKeyOnceHoweverLongItIsHeld) {
  FindDriverType(0x09010003)->functions.defaults(pad->settings);
  pad->Start();
  EXPECT_TRUE(port->tx);
  port->closed = {{FakeLinesPort::Drive::kTx, kCts}};
  Read();  // The first reading only learns the lines.
  EXPECT_THAT(Keys(), IsEmpty());

  port->closed.clear();
  Read();
  port->closed = {{FakeLinesPort::Drive::kTx, kCts}};
  // Twenty readings hold the button for 1000 ms, and one key is expected from them all.
  for (int i = 0; i < 20; ++i) Read();
  EXPECT_THAT(Keys(), ElementsAre(std::pair{key::kAlt | 5, '4'}));
  port->closed.clear();
  Read();
  EXPECT_THAT(Keys(), IsEmpty());
  EXPECT_FALSE(port->dtr);
  EXPECT_FALSE(port->rts);
  pad->Stop(false);
  EXPECT_FALSE(port->tx);
}

TEST_F(SerialKeypad, ASenseLineClosedToTxIsNotAlsoTheDtrRowsButton) {
  FindDriverType(0x09010003)->functions.defaults(pad->settings);
  pad->Start();
  Read();
  // DTR to CD is button 5, RTS to DSR button 11: pressed together, both post, in order.
  port->closed = {{FakeLinesPort::Drive::kRts, kDsr}, {FakeLinesPort::Drive::kDtr, kCd}};
  Read();
  EXPECT_THAT(Keys(), ElementsAre(std::pair{key::kAlt | 6, '5'}, std::pair{key::kAlt | 12, ';'}));
  // With TX and DTR both joined to CTS, the line answers in both rows. The TX button wins: only
  // '4' is posted, and ButtonLines() sets bit 4 alone (0x010).
  port->closed = {{FakeLinesPort::Drive::kTx, kCts}, {FakeLinesPort::Drive::kDtr, kCts}};
  Read();
  EXPECT_THAT(Keys(), ElementsAre(std::pair{key::kAlt | 5, '4'}));
  EXPECT_EQ(Device09010003::ButtonLines(0, kCts, 0, 0), 0x010);
}

TEST_F(SerialKeypad, WithoutItsPortItFails) {
  // Without an input link the pad has no port to ask, so Start() must leave it failed.
  pad->inputs().clear();
  pad->Start();
  EXPECT_EQ(pad->state, device_state::kFailed);
}

TEST_F(ParallelKeypad, EachLineThatRisesPostsItsButtonsKeyAndCtrlComesFromTheFifth) {
  FindDriverType(0x09010002)->functions.defaults(pad->settings);
  pad->Start();
  Read();
  port->status = 0x80 | 0x10;  // Buttons 1 and 4 together.
  Read();
  EXPECT_THAT(Keys(), ElementsAre(std::pair{key::kAlt | 2, '1'}, std::pair{key::kAlt | 5, '4'}));
  port->status = 0;
  Read();
  EXPECT_THAT(Keys(), IsEmpty());

  pad->settings.SetInt("CONTROL", 1);
  port->status = 0x08;
  Read();
  port->status = 0x08 | 0x40;
  Read();
  EXPECT_THAT(Keys(), ElementsAre(std::pair{key::kAlt | key::kCtrl | 3, '2'}));
}

TEST_F(ParallelKeypad, SwitchedOffItPostsNothingUntilSwitchedOn) {
  FindDriverType(0x09010002)->functions.defaults(pad->settings);
  pad->Start();
  Read();
  const std::uint8_t off[] = {kDeviceEventOff};
  const std::uint8_t on[] = {kDeviceEventOn};
  pad->Message(off);
  port->status = 0x80;
  Read();
  // The line falls while the pad is still off, so that 0x80 is a fresh rise after the pad is
  // switched on.
  port->status = 0;
  Read();
  EXPECT_THAT(Keys(), IsEmpty());
  pad->Message(on);
  port->status = 0x80;
  Read();
  EXPECT_THAT(Keys(), ElementsAre(std::pair{key::kAlt | 2, '1'}));
}

}  // namespace
