/*
 * Checks that framed key digits become a number that is delivered as a card read. Each test sends
 * bytes to a wired reader, polls it, and compares the reads collected by ReaderTest with Folded,
 * which works the number out separately. A frame opens with | and closes with an apostrophe.
 */
#include "devices/readers/ibutton_reader.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include "readers_fixture.h"

namespace {

using testing::ElementsAre;

std::string Folded(std::string_view digits) {
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(digits.data()), static_cast<uInt>(digits.size())));
  // Folds 32 bits into 30 by XORing the top two into the rest: a checksum of 0xC0000005 gives 5 ^
  // 3 = 6.
  return std::to_string((crc & 0x3FFFFFFFu) ^ (crc >> 30));
}

class IButton : public ReaderTest {
 protected:
  void Feed(WiredDriver<Device02030002>& reader, std::string_view bytes) {
    reader.Send(bytes);
    // One poll more than there are bytes is enough even if a poll takes only one byte.
    for (std::size_t i = 0; i <= bytes.size(); ++i) reader->Poll();
  }
};

TEST_F(IButton, AnAppliedKeyIsDeliveredAsItsFoldedChecksumEachTime) {
  WiredDriver<Device02030002> reader;
  Feed(reader, "|0123ABCD'|'");
  Feed(reader, "|0123ABCD'|'");
  EXPECT_THAT(reads, ElementsAre(Folded("0123ABCD"), Folded("0123ABCD")));
  EXPECT_EQ(IButtonKeyNumber("0123ABCD"), Folded("0123ABCD"));
}

TEST_F(IButton, AKeyKeepsItsFirstThirtyTwoDigitsAndBrokenFramesDeliverNothing) {
  WiredDriver<Device02030002> reader;
  const std::string digits(33, 'F');
  Feed(reader, "|" + digits + "'");
  EXPECT_THAT(reads, ElementsAre(Folded(digits.substr(0, 32))));
  // An empty frame, one with an x and one with lowercase digits: the count must stay at 1.
  Feed(reader, "|'|12x'|ab'");
  EXPECT_EQ(reads.size(), 1u);
}

TEST_F(IButton, WhilePausedNothingIsRead) {
  WiredDriver<Device02030002> reader;
  const std::uint8_t off[] = {kDeviceEventOff};
  const std::uint8_t on[] = {kDeviceEventOn};
  reader->Message(off);
  reader.Send("|12'");
  for (int i = 0; i < 5; ++i) reader->Poll();
  EXPECT_TRUE(reads.empty());
  reader->Message(on);
  // What arrived during the pause was kept, so it is read now without being sent again.
  for (int i = 0; i < 5; ++i) reader->Poll();
  EXPECT_THAT(reads, ElementsAre(Folded("12")));
}

}  // namespace
