/*
 * Plays the reader's side of a byte exchange and checks which cards the driver delivers, when it
 * signals and how it deals with silence. Run alternates a poll of the driver with MifareCard's
 * answer and a 10 ms step, so an answer is taken up at the next poll. The driver wakes the reader,
 * asks for the card, and after the acknowledgement sends an end byte that brings the card frame.
 * Frames are built by Framed, and the card's number travels in them as four bytes, lowest first.
 */
#include "devices/readers/mifare_rfid.h"

#include <gmock/gmock.h>

#include "readers_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Builds 0x10, the length, the data and the XOR of all the bytes before it. With no data that is
// 10 00 10, the answer for an empty reader.
std::string Framed(std::string data) {
  std::string frame = "\x10";
  frame.push_back(static_cast<char>(data.size()));
  frame += data;
  char check = 0;
  for (const char c : frame) check = static_cast<char>(check ^ c);
  frame.push_back(check);
  return frame;
}

// The reader's end of the exchange, with a card on it or none.
class MifareCard {
 public:
  explicit MifareCard(WiredDriver<Device02040002>& reader) : reader_(reader) {}

  void Place(std::int32_t serial) {
    std::string data(4, '\0');
    // Serial 1000 is 0x3E8 and goes out as E8 03 00 00; with 08 04 behind it the whole frame is 10
    // 06 E8 03 00 00 08 04 F1. Negative serials go out in two's complement.
    for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((serial >> (8 * i)) & 0xFF);
    data_ = Framed(data + "\x08\x04");
  }
  void Remove() { data_ = Framed(""); }
  void Silence() { silent_ = true; }

  // Answers whatever the driver wrote; gives it.
  std::string Answer() {
    const std::string written = reader_.Written();
    // The output is still taken and returned when silent, so a test can count the attempts to wake
    // the reader.
    if (silent_) return written;
    for (std::size_t i = 0; i < written.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(written[i]);
      if (byte == Device02040002::kWake) reader_.Send("\x45");
      if (byte == Device02040002::kRequestCard) {
        reader_.Send("\x67");
        card_asked_ = true;
        // Skips the rest of the request. Its last byte repeats the first, as in AB 00 AB, and
        // would otherwise be answered as a second request.
        i += 2;
      }
      if (byte == Device02040002::kIndicator) {
        reader_.Send("\x67");
        card_asked_ = false;
        i += 3;
      }
      // An end byte brings the card only after a card request, not after an indicator command. The
      // flag is a member because the request and its end byte can fall in different turns.
      if (byte == Device02040002::kEnd && card_asked_) reader_.Send(data_);
    }
    return written;
  }

 private:
  WiredDriver<Device02040002>& reader_;
  std::string data_ = Framed("");
  bool card_asked_ = false;
  bool silent_ = false;
};

class Mifare : public ReaderTest {
 protected:
  // Lets the driver and the card take turns, 10 ms a turn; gives everything written.
  std::string Run(WiredDriver<Device02040002>& reader, MifareCard& card, int milliseconds) {
    std::string written;
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      reader->Poll();
      written += card.Answer();
      clock.AdvanceMs(10);
    }
    return written;
  }
};

TEST_F(Mifare, ACardIsDeliveredOnceWhileItLiesThereAndOnceMoreWhenTakenAway) {
  WiredDriver<Device02040002> reader;
  MifareCard card(reader);
  card.Place(-123456);
  const std::string first = Run(reader, card, 100);
  // The length is given because the string holds a zero byte, which would otherwise end it.
  EXPECT_EQ(first.substr(0, 5), std::string("\x23\xAB\x00\xAB\x89", 5));
  EXPECT_THAT(reads, ElementsAre("-123456"));
  Run(reader, card, 2000);
  EXPECT_THAT(reads, ElementsAre("-123456"));

  card.Remove();
  Run(reader, card, 2000);
  EXPECT_THAT(reads, ElementsAre("-123456", "-123456"));
  EXPECT_EQ(reader->last_card(), "");

  // Taking the card away cleared last_card, so the same number counts as new again.
  card.Place(-123456);
  Run(reader, card, 2000);
  EXPECT_THAT(reads, ElementsAre("-123456", "-123456", "-123456"));
}

TEST_F(Mifare, TheBuzzerSoundsForACardPresentedAfterNoneWasThereOnlyWhenSet) {
  for (const int buzzer : {0, 1}) {
    DriverInfo info;
    info.SetInt("BUZZER", buzzer);
    WiredDriver<Device02040002> reader(info);
    MifareCard card(reader);
    // A second with no card comes first, so that the card really arrives after none was there.
    Run(reader, card, 1000);
    card.Place(77);
    const std::string written = Run(reader, card, 1000);
    const std::string buzz("\x7A\x01\x05\x7E", 4);
    const std::string quiet("\x7A\x01\x01\x7A", 4);
    // Only the first signal after the card came sounds; those while it lies there are quiet.
    EXPECT_EQ(written.find(buzz) != std::string::npos, buzzer == 1) << buzzer;
    EXPECT_NE(written.find(quiet), std::string::npos) << buzzer;
  }
}

// Each reader keeps what it read: an empty reader says nothing of the card lying on another.
TEST_F(Mifare, AnEmptyReaderNeitherDeliversNorClearsAnotherReadersCard) {
  WiredDriver<Device02040002> first;
  WiredDriver<Device02040002> second;
  MifareCard on_first(first);
  MifareCard on_second(second);
  on_first.Place(1000);
  Run(first, on_first, 300);
  ASSERT_THAT(reads, ElementsAre("1000"));
  // The readers share one clock and one list of reads, so a stray delivery by either would show up
  // in the list.
  for (int turn = 0; turn < 20; ++turn) {
    Run(second, on_second, 100);
    Run(first, on_first, 100);
  }
  EXPECT_THAT(reads, ElementsAre("1000"));
  EXPECT_EQ(first->last_card(), "1000");
  EXPECT_EQ(second->last_card(), "");
}

TEST_F(Mifare, AFrameWithAWrongCheckIsDropped) {
  WiredDriver<Device02040002> reader;
  MifareCard card(reader);
  // The exchange is stepped by hand, because MifareCard sends only frames with a right check. The
  // frame must come after 0x45 and 0x67 have been answered, when the driver expects it.
  reader->Poll();
  reader.Written();
  reader.Send("\x45");
  reader->Poll();
  reader.Written();
  reader.Send("\x67");
  reader->Poll();
  reader.Written();
  std::string bad = Framed(std::string("\x01\x00\x00\x00", 4));
  bad.back() = static_cast<char>(bad.back() ^ 1);
  reader.Send(bad);
  reader->Poll();
  EXPECT_THAT(reads, IsEmpty());
}

TEST_F(Mifare, ASilentReaderIsWokenAgainEveryQuarterSecond) {
  WiredDriver<Device02040002> reader;
  MifareCard card(reader);
  card.Silence();
  const std::string written = Run(reader, card, 1000);
  // The polls run from 0 to 990 ms, so wakes at about 0, 250, 500 and 750 ms make four.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\x23'), 4);
  EXPECT_THAT(reads, IsEmpty());
}

}  // namespace
