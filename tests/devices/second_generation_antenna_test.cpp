/*
 * Checks the driver of the second-generation antenna in both directions. Bytes from the antenna
 * pass through AntennaSends() and the driver's polls and come out as messages in to_server;
 * messages from the server go in through Message() and come out as bytes on the port. Two kinds of
 * traffic share the frames: native ones and the packets of first-generation hand-helds, which are
 * converted on the way. The fake clock drives the repeats and time limits, and the log is checked
 * along with the bytes.
 */
#include "devices/second_generation_antenna.h"

#include <gmock/gmock.h>

#include <random>

#include "core/encoding.h"
#include "core/error_queue.h"
#include "core/log.h"
#include "core/settings.h"
#include "devices/device_network.h"
#include "radio_fixture.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr std::uint32_t kAntenna = 0x03010002;

// The sum wraps at 256, as the checksums on the air are one byte.
std::uint8_t Sum(const Bytes& bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : bytes) sum = static_cast<std::uint8_t>(sum + byte);
  return sum;
}

// A frame as the antenna sends it, from `source`.
Bytes FrameFrom(std::uint8_t source, std::uint8_t message_id, std::uint8_t port,
                const Bytes& payload, std::uint16_t network = 0x1234) {
  // The length byte counts what follows it: 6 header bytes, the payload and the checksum, hence
  // payload + 7. With the 4 start bytes and the length byte itself, a frame is 12 bytes longer
  // than its payload.
  ByteWriter frame;
  frame.U8(0xEF).U8(0xBE).U8(0xAD).U8(0xDE).U8(static_cast<std::uint8_t>(payload.size() + 7));
  frame.U16(network).U8(source).U8(message_id).U8(1).U8(port).Append(payload);
  Bytes bytes = frame.Take();
  // The checksum starts at 0xC4 and adds the bytes after the length byte, from offset 5 to the end
  // of the payload.
  bytes.push_back(static_cast<std::uint8_t>(0xC4 + Sum(Bytes(bytes.begin() + 5, bytes.end()))));
  return bytes;
}

// A first-generation hand-held's packet as the antenna hears it: pairs packed in 3 bytes.
Bytes LegacyPacket(char letter, std::uint16_t handheld, const Bytes& items, int count,
                   std::uint16_t network = 0x1234) {
  ByteWriter packet;
  // The packet has 13 bytes before its items. The count is given apart from the items so that a
  // test can announce more pairs than it sends.
  packet.U16(0x5251).U16(handheld).U16(network).U16(3).U8(42).U8(static_cast<std::uint8_t>(letter));
  packet.U8(static_cast<std::uint8_t>(count)).U16(12).Append(items);
  return packet.Take();
}

// These 13 bytes are repeated in front of a legacy block, 13 times for a text and 10 times for a
// table edit.
const Bytes kTextHeader = Hex("0000000000000000 AA001771 4D");

class SecondGenerationAntenna : public RadioSite<Device03010002> {
 protected:
  SecondGenerationAntenna() : RadioSite(kAntennaV2Type, kAntenna) {}

  // Brings the driver to where an antenna has answered, then empties the port, so that a test does
  // not find the starting configuration among its own bytes.
  void StartAnswered() {
    antenna->Start();
    Send(FrameFrom(1, 0, 0x84, Hex("0102")));
    Run(20);
    Written();
  }
  void Send(const Bytes& bytes) { AntennaSends(bytes); }
  // Polls every 10 ms.
  void Run(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      // The clock moves before the poll, so after Run(20) the last poll has seen the full 20 ms.
      clock.AdvanceMs(10);
      antenna->Poll();
    }
  }
  // Takes what the driver has written since the last call. Reading empties the port, so a second
  // call shows whether anything more was sent.
  Bytes Written() {
    Bytes written;
    for (int byte; (byte = port_end->ReadByte()) != kNoByte;) {
      written.push_back(static_cast<std::uint8_t>(byte));
    }
    return written;
  }
  // Another name for the base class's driver, not a second device.
  std::shared_ptr<Device03010002>& antenna = driver;
};

TEST_F(SecondGenerationAntenna, TheConfigurationGoesOutAtTheStartAndEverySecond) {
  antenna->Start();
  EXPECT_EQ(antenna->state, device_state::kReady);
  EXPECT_TRUE(Logged("(V2) antena started"));
  // In the first frame the bytes after the length 0C add up to 0x93, and 0x93 + 0xC4 = 0x157
  // leaves the checksum 57. The second adds up to 0x5E, which gives 22.
  const Bytes configuration = Joined({Hex("EFBEADDE 0C 3412 01 00 01 03 01003412 01 57"),
                                      Hex("EFBEADDE 0A 3412 01 00 01 04 001002 22")});
  EXPECT_EQ(Written(), configuration);
  // Nothing is repeated at exactly 1000 ms, but within the next 100 ms it is, once. The 1100 ms
  // after that hold one more repeat and not two.
  Run(1000);
  EXPECT_EQ(Written(), Bytes());
  Run(100);
  EXPECT_EQ(Written(), configuration);
  Run(1100);
  EXPECT_EQ(Written(), configuration);
}

TEST_F(SecondGenerationAntenna, FramesOfHandheldsGoToTheServerAsTheyCame) {
  StartAnswered();
  // The payload 01 02 of the answer is read with the high byte first.
  EXPECT_EQ(antenna->antenna_status(), 0x0102);
  const Bytes frame = FrameFrom(9, 0x81, 2, Hex("63 00"));
  const Bytes empty = FrameFrom(10, 0x82, 4, {});
  ASSERT_THAT(empty, SizeIs(12));
  Bytes wrong = FrameFrom(11, 0x83, 4, Hex("01"));
  // One flipped bit spoils the checksum, so this frame must be dropped without losing the good one
  // behind it.
  wrong.back() ^= 1;
  // The stray bytes start like a frame and then break off, so the driver has to find the real
  // start again.
  Send(Joined({Hex("00 EF BE 12"), frame, wrong, empty}));
  Run(20);

  ASSERT_THAT(to_server, SizeIs(2));
  // The message holds 28 as its type, the device number with its low byte first, message id,
  // source, port and size: 9 bytes. The payload area is filled with zeros to 256, so the length is
  // 265 whatever the size, even for the empty frame.
  Bytes expected = Joined({Hex("1C 02000103 81 09 02 02 6300")});
  expected.resize(265, 0);
  EXPECT_EQ(to_server[0], expected);
  EXPECT_EQ(Bytes(to_server[1].begin(), to_server[1].begin() + 9), Hex("1C 02000103 82 0A 04 00"));
  EXPECT_TRUE(Logged("(V2) recv packet: src 9, msg_id 129, ports 02, size 2"));
}

TEST_F(SecondGenerationAntenna, TheLongestFrameOfTwoHundredAndSixtyBytesIsHeardWhole) {
  StartAnswered();
  Bytes payload(248);
  for (std::size_t at = 0; at < payload.size(); ++at) payload[at] = static_cast<std::uint8_t>(at);
  const Bytes frame = FrameFrom(9, 0x81, 2, payload);
  // 248 bytes of payload plus the 12 around it, the most a frame holds.
  ASSERT_THAT(frame, SizeIs(260));
  Send(frame);
  Run(20);
  ASSERT_THAT(to_server, SizeIs(1));
  EXPECT_EQ(Bytes(to_server[0].begin() + 9, to_server[0].begin() + 9 + 248), payload);
}

TEST_F(SecondGenerationAntenna, ALegacyPacketIsRelayedInTheFirstFormAndAcknowledged) {
  StartAnswered();
  // An employee command: product 1000 of quantity 5, and request code 905 with the PIN 1000.
  Send(FrameFrom(135, 0, 0, LegacyPacket('O', 7, Hex("E80C05 890FE8"), 2)));
  Run(20);
  ASSERT_THAT(to_server, SizeIs(1));
  // The server gets 20 bytes of heading and then each pair as two 16-bit numbers, so 3 bytes on
  // the air become 4 here.
  EXPECT_EQ(to_server[0],
            Hex("18 02000103 AEAE 4F 0700 3412 2A00 0200 0C00 0300 E8030500 8903E803"));
  EXPECT_TRUE(
      Logged("(V2) recv legacy (sent server): src 7, serial 4660, n_seq 42, items 2, "
             "table 12, aux 3"));
  // The acknowledgement returns the hand-held, network and sequence number 42 (2A), by which it
  // refers to this packet, and closes with their sum.
  const Bytes acknowledgement = Joined(
      {Hex("0000000000000000 AA001771 5055"), Hex("0700 3412 2A"), {Sum(Hex("0700 3412 2A"))}});
  EXPECT_EQ(Written(), antenna_frame::Build(0, 135, 0, acknowledgement).value());
  EXPECT_TRUE(Logged("(V2) sent legacy ACK"));

  // A receipt needs no acknowledgement; another site's packet and a short one are not relayed.
  Send(FrameFrom(135, 0, 0, LegacyPacket('R', 7, {}, 0)));
  Send(FrameFrom(135, 0, 0, LegacyPacket('P', 7, {}, 0, 0x4321)));
  Send(FrameFrom(135, 0, 0, LegacyPacket('P', 7, Hex("E80C05"), 2)));
  Run(20);
  // The receipt is relayed too and makes the second message; the two packets after it add none.
  EXPECT_THAT(to_server, SizeIs(2));
  EXPECT_EQ(Written(), Bytes());
  EXPECT_TRUE(Logged("(V2) invalid legacy packet received: header 5251, serial 17185"));
  EXPECT_TRUE(Logged("(V2) legacy packet dropped: 2 items announced, 3 bytes came"));
  // 0F E8 are the bytes that hold the PIN in the packed pair, so no line of the radio log may show
  // them.
  for (const std::string& line : RadioLines()) {
    EXPECT_THAT(line, Not(HasSubstr("0F E8"))) << line;
  }
}

TEST_F(SecondGenerationAntenna,
       TextsTableEditsAndUploadsForFirstGenerationHandheldsGoOutInLegacyBlocks) {
  StartAnswered();
  ByteWriter text;
  text.U8(0).I32(7).Append(Field("Table 12", 32));
  antenna->Message(text.bytes());
  Bytes headers;
  for (int n = 0; n < 13; ++n) headers = Joined({headers, kTextHeader});
  // The checksum after the block covers the block alone, not the repeated headers; the frame adds
  // its own around everything.
  const Bytes block = Joined({Hex("0700 3412"), Field("Table 12", 32)});
  EXPECT_EQ(
      Written(),
      antenna_frame::Build(0, 135, 0, Joined({headers, Hex("45"), block, {Sum(block)}})).value());
  EXPECT_TRUE(
      Logged("(V2) send legacy message, dest 135, \"" + std::string(24, ' ') + "Table 12\""));

  ByteWriter edit;
  edit.U8(2).I32(7).U8(2).U8(0).U8(0).U8(0).U16(1000).U16(5).U16(11).U16(300);
  antenna->Message(edit.bytes());
  Bytes ten;
  for (int n = 0; n < 10; ++n) ten = Joined({ten, kTextHeader});
  // The same packing on the way out: product 11 with quantity 300 (0x12C) becomes 0B 01 2C.
  const Bytes items = Hex("0700 3412 0101 02000000 E80C05 0B012C");
  EXPECT_EQ(
      Written(),
      antenna_frame::Build(0, 0x81, 0, Joined({ten, Hex("45"), items, {Sum(items)}})).value());
  EXPECT_TRUE(Logged("(V2) send legacy edit table, dest 129, items 2"));

  // An empty table is a text; one of 36 pairs would not fit a frame, 35 do.
  antenna->Message(Hex("02 07000000 00000000"));
  Bytes empty_text = Joined({Hex("0700 3412"), Field("  Empty Table", 32)});
  // The text is 13 characters long and the rest of its field is filled with spaces, where Field()
  // leaves something else.
  std::fill(empty_text.begin() + 4 + 13, empty_text.end(), ' ');
  EXPECT_EQ(Written(), antenna_frame::Build(
                           0, 135, 0, Joined({headers, Hex("45"), empty_text, {Sum(empty_text)}}))
                           .value());
  // Besides 3 bytes a pair, the payload takes 130 of headers, 1 of mark, 10 of heading and 1 of
  // sum, 142 in all. With 35 pairs it is 247 and the frame 259 bytes; 36 would make 250, over the
  // 248 that fit, and nothing is written.
  for (const int pairs : {36, 35}) {
    ByteWriter large;
    large.U8(2).I32(7).U8(static_cast<std::uint8_t>(pairs)).U8(0).U8(0).U8(0);
    for (int pair = 0; pair < pairs; ++pair) large.U16(static_cast<std::uint16_t>(pair + 1)).U16(1);
    antenna->Message(large.bytes());
    EXPECT_EQ(Written().size(), pairs == 36 ? 0u : 12u + 142 + 3 * 35);
  }
  EXPECT_TRUE(Logged("not sent"));

  ByteWriter upload;
  // The code 258 goes out as 02 01, low byte first. The 0xFFFF after it has no place in the block
  // sent to the hand-helds.
  upload.U8(1).I32(7).I32(1).U16(258).U16(0xFFFF).Append(Field("Green broth", 16));
  antenna->Message(upload.bytes());
  const Bytes item = Joined({Hex("0201 3412"), Field("Green broth", 16)});
  const Bytes end = Hex("0000 3412 02");
  EXPECT_EQ(
      Written(),
      Joined({antenna_frame::Build(0, 0x81, 0,
                                   Joined({Hex("0000000000000000 AA001771 AF"), item, {Sum(item)}}))
                  .value(),
              Bytes(130, 0),
              antenna_frame::Build(0, 0x81, 0, Joined({Hex("0000000000000000 AA001771 AF"), end}))
                  .value(),
              Bytes(160, 0)}));
  EXPECT_TRUE(Logged("(V2) send legacy upload broadcast, items 1"));
}

TEST_F(SecondGenerationAntenna, ALegacyPacketTheServerDidNotGetIsNotAcknowledged) {
  StartAnswered();
  // The acknowledgement depends on the relay: if it went out now, the hand-held would take the
  // packet as delivered and the order would be lost.
  server_reachable = false;
  Send(FrameFrom(135, 0, 0, LegacyPacket('P', 7, Hex("E80C05"), 1)));
  Run(20);
  // No acknowledgement: the hand-held sends it again, and the next one reaches the server.
  EXPECT_EQ(Written(), Bytes());
  EXPECT_TRUE(Logged("(V2) legacy packet of 7 not relayed: the server is not reached"));
  server_reachable = true;
  Send(FrameFrom(135, 0, 0, LegacyPacket('P', 7, Hex("E80C05"), 1)));
  Run(20);
  EXPECT_THAT(to_server, SizeIs(1));
  EXPECT_NE(Written(), Bytes());
}

TEST_F(SecondGenerationAntenna, NativeFramesGoOutAsRequestedUnlessTooLong) {
  StartAnswered();
  // After the type and four more bytes come message id, destination, port, size and payload. The
  // id, destination and port are passed on as given.
  antenna->Message(Hex("33 00000000 81 09 44 02 6300"));
  EXPECT_EQ(Written(), antenna_frame::Build(0x81, 9, 0x44, Hex("6300")).value());
  EXPECT_EQ(Written().size(), 0u);
  ByteWriter large;
  // 249 is one byte over the largest payload. The message after it announces 5 bytes and brings 2,
  // so it is dropped instead of being sent with bytes that are not there.
  large.U8(51).U32(0).U8(0x81).U8(9).U8(0x44).U8(249).Zeros(249);
  antenna->Message(large.bytes());
  antenna->Message(Hex("33 00000000 81 09 44 05 6300"));
  EXPECT_EQ(Written(), Bytes());
  EXPECT_TRUE(Logged("(V2) frame of 249 bytes for 9 not sent: more than a frame holds"));
  EXPECT_TRUE(Logged("(V2) frame for 9 dropped: it holds less than it says"));
}

TEST_F(SecondGenerationAntenna, AnAntennaSilentForEightSecondsFailsOnceAndIsStillConfigured) {
  antenna->Start();
  // The antenna never answers here. Just under 8 s the driver is still ready, and the next 100 ms
  // take it past the limit.
  Run(7990);
  EXPECT_EQ(antenna->state, device_state::kReady);
  Run(100);
  EXPECT_EQ(antenna->state, device_state::kFailed);
  EXPECT_EQ(TakeQueuedMessage(),
            (QueuedMessage{.error = ErrorType::kRadio, .text = "No response from Antenna"}));
  Written();
  Run(5000);
  // The failure was queued once and taken above; five more seconds of silence must not queue it
  // again.
  EXPECT_EQ(TakeQueuedMessage(), std::nullopt);
  // One configuration is 17 + 15 = 32 bytes. Three would be 96, short of the 116 asked for, so at
  // least four repeats must have come after the failure.
  EXPECT_THAT(Written(), SizeIs(testing::Ge(4u * 29)));
  EXPECT_TRUE(antenna->Stop(false));
  EXPECT_TRUE(Logged("(V2) antena closed"));
}

TEST_F(SecondGenerationAntenna, RandomBytesAndACutFrameNeverReachTheServerAndTheNextFrameDoes) {
  StartAnswered();
  // The fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 random(157);
  Bytes noise(20000);
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
  Send(noise);
  Run(2000);
  // Whatever passed for a frame went on whole: a native frame's message, or a legacy packet's.
  for (const Bytes& message : to_server) {
    if (message[0] == 28) {
      EXPECT_THAT(message, SizeIs(265));
    } else {
      ASSERT_THAT(message, SizeIs(testing::Ge(20u)));
      // Bytes 14 and 15 hold the number of pairs, low byte first, and each pair adds 4 bytes to
      // the 20 of heading.
      EXPECT_EQ(message.size(), 20u + 4 * (message[14] + 256 * message[15]));
    }
  }
  // Noise may by chance form a frame, so the check below counts from here and not from zero.
  const std::size_t relayed = to_server.size();

  const Bytes frame = FrameFrom(9, 0x81, 2, Hex("63 00"));
  Send(Bytes(frame.begin(), frame.begin() + 10));
  // The rest of the frame never comes. The driver has to give it up after a while, or the next
  // frame's first bytes would be taken as its end.
  Run(1200);
  EXPECT_TRUE(Logged("(V2) frame dropped: 10 of its 14 bytes came"));
  Send(frame);
  Run(20);
  ASSERT_THAT(to_server, SizeIs(relayed + 1));
  EXPECT_EQ(to_server.back()[5], 0x81);
}

}  // namespace
