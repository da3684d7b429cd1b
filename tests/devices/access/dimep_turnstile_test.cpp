/*
 * Plays the turnstile controller on the far end of the driver's port. A test sends frames with
 * PortSends, lets the driver work with Poll and reads what it wrote with ToPort; a link from
 * Attach stands for the party that decides about cards. The driver begins with two frames that
 * each wait for an answer, so most tests call StartAnswered first. Logged passages are read from
 * the captured control lines.
 */
#include "devices/access/dimep_turnstile.h"

#include <gmock/gmock.h>

#include "core/log.h"
#include "devices/access/access_messages.h"
#include "devices/control_lines.h"
#include "devices/wired_driver.h"
#include "support/queued_texts.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// A frame of the controller: SOH, its number, the sequence, the command, the data, ETX, check.
std::string ControllerFrame(char sequence, std::string_view command_and_data,
                            std::string_view number = "001") {
  std::string text = "\x01"s;
  text.append(number).append(1, sequence).append(command_and_data).append("\x03");
  return Text(Device01010008::Framed(text));
}

class Dimep : public WiredDriver<Device01010008> {
 protected:
  // With DIGITS at 5, a card sent as 0012345 is handed on as 12345.
  Dimep() {
    StartCapturingControlLines();
    driver->settings.SetText("DEVNUM", "001");
    driver->settings.SetInt("DIGITS", 5);
  }

  // Starts it and answers its clock and configuration frames.
  void StartAnswered() {
    driver->Start();
    // One round answers the clock and the next the configuration, because the driver holds the
    // second frame back until the first is answered. Both answers carry the sequence 'a', though
    // the clock frame itself goes out with a backquote.
    for (int frame = 0; frame < 2; ++frame) {
      driver->Poll();
      ToPort();
      PortSends(ControllerFrame('a', "c"));
    }
    // A further poll must write nothing, which shows that the start is complete and leaves the
    // port empty for the test.
    driver->Poll();
    EXPECT_EQ(ToPort(), "");
  }

  static std::vector<std::string> Audits() {
    std::vector<std::string> audits;
    for (const std::string& line : ControlLines()) {
      // Cuts off whatever stands before the mark, so that tests can compare from there on.
      const std::size_t at = line.find("[AUTO]");
      if (at != std::string::npos) audits.push_back(line.substr(at));
    }
    return audits;
  }
};

TEST_F(Dimep, SetsTheClockThenTheConfigurationEachAfterAnAnswer) {
  driver->settings.SetInt("SWIPE", 1);
  driver->settings.SetInt("ACTION", 3);
  driver->settings.SetInt("NREADERS", 2);
  driver->Start();
  driver->Poll();
  // The literal is split after \x01 because a hexadecimal escape takes in all digits that follow,
  // and the device number would become part of it.
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001\x60H0140326120000\x03")));
  driver->Poll();
  // Without an answer to the clock frame the configuration must not go out.
  EXPECT_EQ(ToPort(), "");
  PortSends(ControllerFrame('`', "c"));
  driver->Poll();
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001aC0305001300002"
                                                  "1000000000000000000\x03")));
}

TEST_F(Dimep, TheCheckIsTheXorBetweenSohAndEtx) {
  // The bytes between are 30, 30, 31, 60 and 48 hex. The two zeros cancel out, 31 ^ 60 is 51, and
  // 51 ^ 48 is 19 hex, the last byte expected.
  EXPECT_EQ(Text(Device01010008::Framed("\x01"
                                        "001`H\x03")),
            "\x01"
            "001`H\x03\x19"s);
}

TEST_F(Dimep, ACardPresentedWithoutADecisionIsDeniedAfterTwoSeconds) {
  const DeviceLink& decider = Attach(0);
  StartAnswered();
  PortSends(ControllerFrame('b', "t0012345"));
  driver->Poll();
  EXPECT_EQ(Drain(decider), "12345\n");
  // The two waits make 2150 ms: nothing may be sent at 1950, and the denial must be out by the end
  // of the second wait.
  PollFor(1950);
  EXPECT_EQ(ToPort(), "");
  PollFor(200);
  // The reply carries the sequence 'b' of the card's own frame. Its command byte is 11 hex, where
  // a grant has 10 hex.
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001b\x11\x03")));
}

TEST_F(Dimep, AGrantReleasesTheTurnstileAndItsTurnLogsTheEntry) {
  const DeviceLink& decider = Attach(0);
  StartAnswered();
  PortSends(ControllerFrame('c', "t0012345"));
  driver->Poll();
  Drain(decider);
  const std::uint8_t grant[] = {kAccessGrantedMessage, 0};
  driver->Message(grant);
  driver->Poll();
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001c\x10\x03")));
  // The s suffix keeps the zero byte in the data; a plain literal would be cut off at it.
  PortSends(ControllerFrame('d', "r\x00"s));
  driver->Poll();
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001dP\x03")));
  EXPECT_THAT(Audits(),
              ElementsAre(testing::StartsWith(
                  "[AUTO] ACCESS_IN, card_code:12345 [DESC] Turnstyle in, Card code:12345")));
}

TEST_F(Dimep, CardsReadAtTheTurnstileAreLoggedInRecordOrder) {
  StartAnswered();
  // Two records of 19: the code ends at position 14, the exit flag is at 17.
  const std::string in =
      "0000000000"
      "54321"
      "00"
      "0"
      "0";
  const std::string out =
      "0000000000"
      "67890"
      "00"
      "1"
      "0";
  const std::string ones =
      "0000000000"
      "11111"
      "00"
      "0"
      "0";
  // Nine characters stand between the command and the first record, and the records follow one
  // another without separators. A miscounted length would shift each code after the first.
  PortSends(ControllerFrame('e', "i" + std::string(9, '0') + in + out + ones));
  driver->Poll();
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001eP\x03")));
  EXPECT_THAT(Audits(), ElementsAre(testing::StartsWith("[AUTO] ACCESS_IN, card_code:54321"),
                                    testing::StartsWith("[AUTO] ACCESS_OUT, card_code:67890"),
                                    testing::StartsWith("[AUTO] ACCESS_OUT, card_code:11111")));
}

TEST_F(Dimep, ACheckByteThatLooksLikeSohBeginsNoFrame) {
  StartAnswered();
  // 'f' ^ 'r' ^ "001" ^ data gives a check byte of 0x01.
  std::string frame =
      "\x01"
      "001"s;
  frame += 'f';
  frame += 'r';
  frame += '\x02';
  frame += '\x03';
  std::uint8_t check = 0;
  // The loop leaves out SOH at the front and ETX at the end, as Framed does. The bytes 31, 66, 72
  // and 02 hex give 27 hex.
  for (std::size_t at = 1; at + 1 < frame.size(); ++at)
    check ^= static_cast<std::uint8_t>(frame[at]);
  // The pad is 27 ^ 01 = 26 hex. Adding it before ETX turns the check of the whole frame into 01.
  std::uint8_t pad = check ^ 0x01;
  frame.insert(frame.size() - 1, 1, static_cast<char>(pad));
  frame = Text(Device01010008::Framed(frame));
  ASSERT_EQ(frame.back(), '\x01');
  // The check byte now stands right before the SOH of the next frame. If it were taken for a
  // start, the frame 'g' would be misread and get no answer.
  PortSends(frame + ControllerFrame('g', "x"));
  driver->Poll();
  EXPECT_EQ(ToPort(), Text(Device01010008::Framed("\x01"
                                                  "001gP\x03")));
}

TEST_F(Dimep, TheDeviceNumberIsReadAsDecimalDigits) {
  // A leading zero must not mean octal, which would make 8 of "010" and could not read "009". An
  // empty setting gives 0.
  for (const auto& [stored, number] : {std::pair{"010", 10}, {"009", 9}, {"123", 123}, {"", 0}}) {
    DriverInfo info;
    info.SetText("DEVNUM", stored);
    EXPECT_EQ(Device01010008::DeviceNumber(info), number) << stored;
  }
  driver->settings.SetText("DEVNUM", "010");
  driver->Start();
  driver->Poll();
  EXPECT_EQ(ToPort().substr(0, 4),
            "\x01"
            "010");
}

TEST_F(Dimep, ThirtySecondsWithoutAFrameAreReportedOnce) {
  StartAnswered();
  // The first wait passes the limit by 100 ms. The second adds ten more silent seconds, which must
  // not queue the message again.
  PollFor(30'100);
  PollFor(10'000);
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("No communication with Dimep device"));
  EXPECT_EQ(driver->state_now(), Device01010008::State::kNoCommunication);
}

}  // namespace
