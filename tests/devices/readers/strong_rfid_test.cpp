/*
 * Checks how the driver asks a numbered board for its status, and how it acknowledges and delivers
 * the cards in the answers. The tests send answers built by CardAnswer, poll, and compare the
 * bytes written with StrongRfidFrame and the reads with those ReaderTest collected. Frames start
 * with 0x01 and end with a carriage return.
 */
#include "devices/readers/strong_rfid.h"

#include <gmock/gmock.h>

#include "readers_fixture.h"

namespace {

using testing::ElementsAre;

DriverInfo Board(int board) {
  DriverInfo info;
  info.SetInt("BOARDID", board);
  return info;
}

// An answer of board 7 that carries the card characters from offset 7.
std::string CardAnswer(std::string_view from_seven) {
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and 007 would become part of it. Counting 0x01 as offset 0, the given characters start at 7.
  return "\x01"
         "007V20" +
         std::string(from_seven) + "0000\r";
}

using StrongRfid = ReaderTest;

TEST_F(StrongRfid, TheBoardIsAskedForItsStatusEveryQuarterSecond) {
  EXPECT_EQ(StrongRfidFrame(7, "V9"),
            "\x01"
            "007V90126\r");
  WiredDriver<Device02040001> reader(Board(7));
  reader->Poll();
  EXPECT_EQ(reader.Written(), "");
  // The program's clock moves in steps of 50 ms.
  clock.AdvanceMs(300);
  reader->Poll();
  EXPECT_EQ(reader.Written(),
            "\x01"
            "007V90126\r");
  clock.AdvanceMs(100);
  reader->Poll();
  EXPECT_EQ(reader.Written(), "");
  // Only the last three digits of the board number go into the frame.
  EXPECT_EQ(StrongRfidFrame(1007, "V9"), StrongRfidFrame(7, "V9"));
}

TEST_F(StrongRfid, ACardIsAcknowledgedAndDeliveredOnlyWhenTheAnswerChanges) {
  WiredDriver<Device02040001> reader(Board(7));
  // What comes before 0x01 is skipped. Of a0ABCD1234 only ABCD1234 is delivered, while 0012345678
  // below is delivered whole.
  reader.Send("noise" + CardAnswer("a0ABCD1234"));
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("ABCD1234"));
  EXPECT_EQ(reader.Written(), StrongRfidFrame(7, "]1"));
  // A repeated answer brings neither a read nor an acknowledgement, so a card left lying there
  // counts once.
  reader.Send(CardAnswer("a0ABCD1234"));
  reader->Poll();
  EXPECT_EQ(reader.Written(), "") << "the same answer again";
  reader.Send(CardAnswer("0012345678"));
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("ABCD1234", "0012345678"));
  EXPECT_EQ(reader.Written(), StrongRfidFrame(7, "]1"));
  // An answer that is not V2 carries no card and is not acknowledged.
  reader.Send(
      "\x01"
      "007V30a0ABCD12340000\r");
  reader->Poll();
  EXPECT_EQ(reader.Written(), "");
  EXPECT_EQ(reads.size(), 2u);
}

TEST_F(StrongRfid, AnAnswerLongerThanTheBufferIsDroppedWhole) {
  WiredDriver<Device02040001> reader(Board(7));
  // The overlong answer is dropped up to its carriage return, and the good one behind it is read
  // in the same poll.
  reader.Send("\x01" + std::string(200, '7') + "\r" + CardAnswer("a0ABCD1234"));
  reader->Poll();
  EXPECT_THAT(reads, ElementsAre("ABCD1234"));
}

TEST_F(StrongRfid, WithoutAConnectionItStaysFailed) {
  Device02040001 reader;
  reader.Start();
  EXPECT_EQ(reader.state, device_state::kFailed);
}

}  // namespace
