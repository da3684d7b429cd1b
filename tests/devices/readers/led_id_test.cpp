/*
 * Runs the LED reader's driver through its start, the detection of its kind and the reading of
 * frames. Bytes go in through WiredDriver, and the results are seen in the collected reads, the
 * requests made to the port, the bytes written back and the captured log. A frame is #, five
 * digits, a check character and ?. The driver first holds its lines for 100 ms, so the tests that
 * send frames move the clock past that before they poll.
 */
#include "devices/readers/led_id.h"

#include <gmock/gmock.h>

#include "core/log.h"
#include "readers_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Static, because the log target that fills it is added once and serves all the tests that follow.
std::vector<std::string>& Logged() {
  static std::vector<std::string> lines;
  return lines;
}

class LedId : public ReaderTest {
 protected:
  LedId() {
    // The static initializer runs once per process, so further fixtures do not add a second target
    // and double each line. The lines themselves are cleared for each test.
    static const bool capturing = [] {
      AddLogTarget({.levels = {{LogClass::kDebug, 4}},
                    .write = [](std::string_view line) { Logged().emplace_back(line); }});
      return true;
    }();
    static_cast<void>(capturing);
    Logged().clear();
  }

  Bytes Lines(std::uint8_t value) const {
    return Bytes{static_cast<std::uint8_t>(PortControl::kSetDtr), value};
  }
};

TEST_F(LedId, AFrameDeliversItsFiveDigitsAsANumber) {
  WiredDriver<Device02030001> reader;
  clock.AdvanceMs(100);
  reader.Send("#123453?");
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("12345"));
  // The digits are 00123 and the check is 0; as a number the leading zeros go, which leaves 123.
  reader.Send("#001230?");
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("12345", "123"));
}

TEST_F(LedId, EitherKindOfCheckCharacterIsAcceptedAndAnyOtherDropsTheFrame) {
  EXPECT_TRUE(LedIdCheckMatches("12345", '3'));
  EXPECT_TRUE(LedIdCheckMatches("12345", '1'));
  EXPECT_FALSE(LedIdCheckMatches("12345", '4'));
  WiredDriver<Device02030001> reader;
  clock.AdvanceMs(100);
  // Both frames arrive together and one poll handles both: the first fails on its 4, the second
  // passes with its 1.
  reader.Send("#123454?#123451?");
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("12345"));
}

TEST_F(LedId, ASeventeenthCharacterBeforeTheEndDropsTheFrame) {
  WiredDriver<Device02030001> reader;
  clock.AdvanceMs(100);
  // The # and sixteen digits make seventeen characters with no end mark. The ? that comes next
  // closes nothing, and the frame after it is read normally.
  reader.Send("#1234567890123456");
  reader->Poll();
  reader.Send("?#123453?");
  reader->Poll();
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("12345"));
}

TEST_F(LedId, TheLinesPulseAtTheStartAndTheSilentReaderIsTakenAsSerial) {
  WiredDriver<Device02030001> reader;
  EXPECT_EQ(reader->state, device_state::kReady);
  std::vector<Bytes>& requests = reader.port->messages;
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], Lines(1));
  reader->Poll();
  EXPECT_EQ(requests.size(), 2u) << "held for 100 ms";
  clock.AdvanceMs(100);
  reader->Poll();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2], Lines(0));

  // 300 polls of 20 ms give six seconds of silence, after which the kind must be settled; the
  // exact moment is not tested.
  for (int poll = 0; poll < 300; ++poll) {
    reader->Poll();
    clock.AdvanceMs(20);
  }
  EXPECT_EQ(reader->variant(), Device02030001::Variant::kSerial);
  EXPECT_EQ(requests.back()[1], 1);
  // A serial reader is told to send again when a frame starts wrong.
  reader.Send("x");
  reader->Poll();
  EXPECT_EQ(reader.Written(), "\xFD");
  EXPECT_THAT(Logged(), testing::Contains(testing::HasSubstr("TLed detected as Serial version")));
}

TEST_F(LedId, AReaderThatGreetsWithUsbIsTheUsbKind) {
  WiredDriver<Device02030001> reader;
  clock.AdvanceMs(100);
  reader.Send("USB");
  reader->Poll();
  EXPECT_EQ(reader->variant(), Device02030001::Variant::kUsb);
  EXPECT_EQ(reader.port->messages.back(), (Bytes{3, 0}));
  // The stray x gets no answer from this kind, unlike the serial one, and the frame after it still
  // counts.
  reader.Send("x#123453?");
  reader->Poll();
  EXPECT_EQ(reader.Written(), "");
  EXPECT_THAT(reads, ElementsAre("12345"));
}

TEST_F(LedId, TheLogNeverSpellsOutTheNumber) {
  WiredDriver<Device02030001> reader;
  clock.AdvanceMs(100);
  reader.Send("#987657?");
  reader->Poll();
  ASSERT_THAT(reads, ElementsAre("98765"));
  EXPECT_THAT(Logged(), testing::Contains(testing::HasSubstr("LED received char 23 (#)")));
  for (const std::string& line : Logged()) {
    // The digits sent are all from 5 to 9, so one would be caught either as itself or in its hex
    // code, 35 to 39. The search starts at "char" to leave out digits earlier in the line; a line
    // without that word passes, since a search from npos finds nothing.
    EXPECT_EQ(line.find_first_of("56789", line.find("char")), std::string::npos) << line;
  }
}

TEST_F(LedId, WithoutAConnectionItStaysFailed) {
  Device02030001 reader;
  reader.Start();
  EXPECT_EQ(reader.state, device_state::kFailed);
  EXPECT_TRUE(reader.Poll());
}

}  // namespace
