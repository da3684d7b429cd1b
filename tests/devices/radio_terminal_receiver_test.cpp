/*
 * Tests the radio receiver's driver from both sides: as the antenna on the far end of its pipe and
 * as the server that gets its messages. Run moves a test clock, collects what the driver writes
 * into blocks with the pauses between them, and lets the chosen antenna kind answer. Hand-held
 * packets go in through AntennaSends and come out in to_server, while server messages go in
 * through Message and come out as heard blocks. Most tests first call StartInitialised, since
 * messages wait until the antenna is initialised. The last test runs the same path over a
 * pseudo-terminal with configured drivers.
 */
#include "devices/radio_terminal_receiver.h"

#include <gmock/gmock.h>

#include <random>

#include "core/encoding.h"
#include "core/error_queue.h"
#include "core/log.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/device_settings_dialog.h"
#include "radio_fixture.h"
#include "screen/keys.h"
#include "screen/toolbar.h"
#include "screen/widgets/check_box.h"
#include "support/operator.h"
#include "support/scripted_peer.h"

namespace {

// How the log shows a packet: each byte in hexadecimal, a space between them.
std::string SpacedHex(ByteSpan bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes)
    text += (text.empty() ? "" : " ") + BytesToHexText({&byte, 1});
  return text;
}

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// A pause of the test clock: its end is seen within the millisecond after.
auto About(int milliseconds) {
  // About(100) accepts 100 and 101.
  return testing::AllOf(testing::Ge(milliseconds), testing::Le(milliseconds + 1));
}

constexpr std::uint32_t kReceiver = 0x03010001;
constexpr std::uint16_t kNetwork = kRadioNetwork;

// A hand-held's packet: letter, hand-held, order number, table, aux and the pairs.
Bytes Packet(char letter, std::uint16_t handheld, std::vector<std::pair<int, int>> pairs,
             std::uint16_t table = 12, std::uint16_t aux = 0, std::uint16_t order = 7,
             std::uint16_t network = kNetwork) {
  // The header is 15 bytes with the count of pairs at offset 9, and each pair adds 4, so three
  // pairs make 27 bytes. Numbers go low byte first: network 0x1234 is sent as 34 12.
  ByteWriter packet;
  packet.U8(0xAE).U8(0xAE).U8(static_cast<std::uint8_t>(letter)).U16(handheld).U16(network);
  packet.U16(order).U16(static_cast<std::uint16_t>(pairs.size())).U16(table).U16(aux);
  for (const auto& [code, quantity] : pairs) {
    packet.U16(static_cast<std::uint16_t>(code)).U16(static_cast<std::uint16_t>(quantity));
  }
  return packet.Take();
}

Bytes TextMessage(int handheld, std::string_view text) {
  ByteWriter message;
  // Kind 0, then the hand-held in four bytes, then the text filled up with zeros to its full size.
  message.U8(0).I32(handheld).Append(Field(text, kHandheldTextSize));
  return message.Take();
}

Bytes TableEditMessage(int handheld, std::vector<std::pair<int, int>> pairs) {
  ByteWriter message;
  // The count of pairs is the byte at offset 5, which a later test falsifies. The 9, 8 and 7 are
  // arbitrary values that must come out at the antenna unchanged and in this order.
  message.U8(2).I32(handheld).U8(static_cast<std::uint8_t>(pairs.size())).U8(9).U8(8).U8(7);
  for (const auto& [code, quantity] : pairs) {
    message.U16(static_cast<std::uint16_t>(code)).U16(static_cast<std::uint16_t>(quantity));
  }
  return message.Take();
}

Bytes UploadMessage(int handheld, std::vector<std::pair<int, std::string>> items) {
  ByteWriter message;
  // The count takes the four bytes from offset 5. Every item is a code, a second number and 16
  // bytes of text, and the second number is not passed on to the antenna.
  message.U8(1).I32(handheld).I32(static_cast<std::int32_t>(items.size()));
  for (const auto& [code, text] : items) {
    message.U16(static_cast<std::uint16_t>(code)).U16(0xFFFF).Append(Field(text, 16));
  }
  return message.Take();
}

// What the antenna heard: a block of bytes that came together, and the pause before it.
struct Heard {
  Bytes bytes;
  // Silence that no byte follows is stored as an entry without bytes, which HeardBlocks leaves out
  // and Pauses includes.
  int pause_ms = 0;
};

// The receiver on a pipe whose far end the test plays as the antenna, polled every 2 ms.
class RadioReceiver : public RadioSite<Device03010001> {
 protected:
  // How the antenna answers a wake-up byte and the probe, each written alone.
  enum class Antenna { kSilent, kNormal, kExtended };

  RadioReceiver() : RadioSite(kRadioReceiverType, kReceiver) {
    ApplyDefaultSettings(FindDriverType(kRadioReceiverType)->functions.settings,
                         receiver->settings);
    // The antenna is told this number at the end of its initialisation: 20 goes out as 14 00,
    // after COMINI's default of 1 as 01 00.
    receiver->settings.SetInt("COMFIM", 20);
  }

  // Lets the time pass: the antenna listens every millisecond, the driver is polled every two.
  void Run(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; ++elapsed) {
      clock.AdvanceMs(1);
      // Listening comes before polling, so what one poll writes is heard a millisecond later and
      // the antenna's answer is there for the next poll.
      Listen();
      if (elapsed % 2 == 0) receiver->Poll();
    }
  }
  // Starts it and lets a normal antenna be initialised.
  void StartInitialised(Antenna kind = Antenna::kNormal) {
    antenna = kind;
    receiver->Start();
    // Three seconds cover the whole exchange of wake-up, probe and network. The blocks are then
    // cleared, so a test sees just what follows.
    Run(3000);
    ASSERT_THAT(heard, Not(IsEmpty()));
    heard.clear();
  }

  // Every byte heard since the last clear, in order.
  Bytes HeardBytes() const {
    Bytes all;
    for (const Heard& block : heard) all.insert(all.end(), block.bytes.begin(), block.bytes.end());
    return all;
  }
  std::vector<Bytes> HeardBlocks() const {
    std::vector<Bytes> blocks;
    for (const Heard& block : heard) {
      if (!block.bytes.empty()) blocks.push_back(block.bytes);
    }
    return blocks;
  }
  // Every pause heard, in order, those at the end of a message too.
  std::vector<int> Pauses() const {
    std::vector<int> pauses;
    for (const Heard& block : heard) {
      if (block.pause_ms != 0) pauses.push_back(block.pause_ms);
    }
    return pauses;
  }
  // The pause before the first block that is these bytes; -1 when none is.
  int PauseBefore(const Bytes& bytes) const {
    for (const Heard& block : heard) {
      if (block.bytes == bytes) return block.pause_ms;
    }
    return -1;
  }
  // The RADIO lines of the log, without their time, class and level.
  static std::vector<std::string> RadioLog() {
    std::vector<std::string> lines;
    for (const std::string& line : RadioLines()) {
      // "hh:mm:ss (   n ms) terminal RADIO level <level blanks> text"
      const std::size_t at = line.find(" RADIO ");
      if (at == std::string::npos) continue;
      // Receives how many characters stoi read, so that a level of more than one digit is skipped
      // whole.
      std::size_t digits = 0;
      const int level = std::stoi(line.substr(at + 7), &digits);
      // Skips the level, a blank, as many blanks as the level's value, and one more. For level 1
      // that is 11 characters from the blank before RADIO. The min keeps substr from throwing on a
      // line that ends early.
      std::string text = line.substr(std::min(line.size(), at + 7 + digits + 1 + level + 1));
      if (!text.empty() && text.back() == '\n') text.pop_back();
      lines.push_back(text);
    }
    return lines;
  }

  Antenna antenna = Antenna::kSilent;
  std::vector<Heard> heard;
  // Another name for the base class's driver, not a second owner.
  std::shared_ptr<Device03010001>& receiver = driver;
  std::optional<DeviceLink>& antenna_end = port_end;

 private:
  void Listen() {
    for (;;) {
      // ReadByte gives no byte both when the pipe is empty and when a pause stands in front. A
      // count that dropped without a byte means that a pause has run out, so the bytes behind it
      // can be read at once.
      const std::size_t queued = pipe->to_provider.count();
      const int byte = antenna_end->ReadByte();
      if (byte != kNoByte) {
        EndPause();
        block_.push_back(static_cast<std::uint8_t>(byte));
        continue;
      }
      if (pipe->to_provider.count() < queued) continue;  // A pause has just ended.
      break;
    }
    if (!block_.empty()) {
      // The block is stored with the silence before it. Answering comes after storing but before
      // the clearing, because Answer reads the same block.
      heard.push_back({block_, pause_ms_});
      Answer(block_);
      block_.clear();
      pause_ms_ = 0;
    }
    if (pipe->to_provider.empty()) {
      // A pause at the end is silence heard too.
      if (pause_from_) {
        EndPause();
        heard.push_back({{}, pause_ms_});
        pause_ms_ = 0;
      }
    } else if (!pause_from_) {
      // Something is left that cannot be read yet, so a pause has begun. Pauses directly after one
      // another keep this first start and are measured as one.
      pause_from_ = MillisecondClock();
    }
  }
  void EndPause() {
    // Called for every byte read, but only the first after a pause finds one to close.
    if (!pause_from_) return;
    pause_ms_ = static_cast<int>(MillisecondClock() - *pause_from_);
    pause_from_.reset();
  }
  void Answer(const Bytes& block) {
    // A block counts as a wake-up or probe when it is that one byte alone; the same byte inside a
    // longer block gets no answer.
    if (antenna == Antenna::kSilent || block.size() != 1) return;
    // Both answering kinds reply to the wake-up, and only the normal one replies to the probe.
    // That silence is how the driver tells an extended antenna.
    if (block[0] == Device03010001::kWakeUp ||
        (block[0] == Device03010001::kProbe && antenna == Antenna::kNormal)) {
      AntennaSends("M\n");
    }
  }

  Bytes block_;
  int pause_ms_ = 0;
  std::optional<std::int64_t> pause_from_;
};

TEST_F(RadioReceiver, AReadyLineLetsTheInitialisationRunAndAPacketGoesToTheServerWhole) {
  receiver->Start();
  EXPECT_EQ(receiver->state, device_state::kReady);
  EXPECT_THAT(RadioLog(), Contains("(V1) Antena driver started"));
  Run(1000);
  // Until the antenna answers, it is woken every half second.
  EXPECT_THAT(HeardBlocks(), ElementsAre(Hex("20"), Hex("20")));
  heard.clear();

  // The antenna is left at kSilent in this test, so each answer is sent by hand and every step of
  // the exchange can be checked alone.
  AntennaSends("M\n");
  Run(1100);
  EXPECT_THAT(HeardBlocks(), ElementsAre(Hex("09"), Hex("20"), Hex("2D")));
  EXPECT_THAT(PauseBefore(Hex("20")), About(100));
  heard.clear();
  // The normal antenna answers the probe; then it is told the end and the site's network.
  AntennaSends("M\n");
  Run(1500);
  // The last block is the network twice, then the numbers 1 and 20.
  EXPECT_THAT(HeardBlocks(), ElementsAre(Hex("08"), Hex("3412 3412 0100 1400")));

  const Bytes packet = Packet('P', 7, {{5, 2}, {6, 1}, {900, 3}});
  ASSERT_THAT(packet, SizeIs(27));
  // One byte short of the 27 that the count announces, so nothing may reach the server yet.
  AntennaSends(ByteSpan(packet).first(26));
  Run(200);
  EXPECT_THAT(to_server, IsEmpty());
  ShowToolbar();
  const int indicator = StatusIconState(StatusIndicator::kRadio);
  AntennaSends(ByteSpan(packet).last(1));
  AntennaSends(Hex("31 32"));  // Not a start: dropped.
  Run(100);

  ByteWriter expected;
  // The server gets a byte of 24, the receiver's number in four bytes and the packet unchanged.
  // Later tests therefore skip 5 bytes to reach the packet.
  expected.U8(24).U32(kReceiver).Append(packet);
  EXPECT_THAT(to_server, ElementsAre(expected.bytes()));
  EXPECT_NE(StatusIconState(StatusIndicator::kRadio), indicator);
  EXPECT_THAT(RadioLog(), Contains("(V1) recv packet: sent to server"));
  EXPECT_THAT(RadioLog(), Contains("  (V1) packet data: " + SpacedHex(packet)));
}

TEST_F(RadioReceiver, AnAntennaSilentToTheProbeGetsItsChannelAndThePrefixBeforeEveryMessage) {
  // Both 03 devices count as base stations, though they differ in type and terminal, and the 01
  // device does not. The receiver is the second of them.
  WriteDeviceConfig({"[03010004]", "DEV_ID=0x03010003", "POSTO=2", "", "[01010001]",
                     "DEV_ID=0x01010001", "POSTO=1", "", "[03010001]", "DEV_ID=0x03010001",
                     "POSTO=1", ""});
  ASSERT_TRUE(LoadDeviceConfig());
  antenna = Antenna::kExtended;
  receiver->Start();
  Run(3500);
  const std::vector<Bytes> blocks = HeardBlocks();
  ASSERT_THAT(blocks, SizeIs(7));
  // Channel 84 goes out as 54 in hexadecimal. After it the bytes 2D 2D 3E stand before the 08 that
  // ends the initialisation, and before a message's kind below.
  EXPECT_THAT(std::vector(blocks.begin() + 4, blocks.end()),
              ElementsAre(Hex("2D3E0754"), Hex("2D2D3E08"), Hex("3412 3412 0100 1400")));
  heard.clear();

  receiver->Message(TextMessage(3, "Table 12        Sent"));
  Run(1500);
  EXPECT_THAT(HeardBlocks(), ElementsAre(Hex("20"), Hex("2D2D3E"), Hex("03"), Hex("0300"),
                                         Hex("3412"), Field("Table 12        Sent", 32)));
  EXPECT_THAT(PauseBefore(Hex("2D2D3E")), About(30));
  EXPECT_THAT(PauseBefore(Hex("03")), About(12));
}

TEST_F(RadioReceiver, ChannelsFollowTheOrderOfTheSitesBaseStations) {
  std::vector<std::string> config = {"[CONNECTIONS]",     "",        "[01010001]",
                                     "DEV_ID=0x01010001", "POSTO=1", ""};
  for (const char* id : {"03010009", "03010002", "03010005", "03010001", "03010003", "03010004"}) {
    config.insert(config.end(), {"["s + id + "]", "DEV_ID=0x03010001", "POSTO=1", ""});
  }
  WriteDeviceConfig(config);
  ASSERT_TRUE(LoadDeviceConfig());
  const struct {
    std::uint32_t id;
    int channel;
  } cases[] = {{0x03010009, 0},   {0x03010002, 84},  {0x03010005, 168},
               {0x03010001, 252}, {0x03010003, 255}, {0x03010004, 255}};
  for (const auto& c : cases) EXPECT_EQ(AntennaChannel(c.id), c.channel) << std::hex << c.id;
}

TEST_F(RadioReceiver, TextsTableEditsAndUploadsGoOutInTheAntennasForm) {
  StartInitialised();
  // Two control bytes and 30 blanks fill the 32 bytes of a text exactly.
  const std::string control = "\x01\x06" + std::string(30, ' ');
  receiver->Message(TextMessage(9, control));
  receiver->Message(TableEditMessage(3, {{11, 3}, {300, 1}}));
  receiver->Message(UploadMessage(3, {{1, "Soup"}, {258, "Green broth"}}));
  EXPECT_THAT(RadioLog(), Contains("(V1) Add to send queue com 9, type 0,"));
  EXPECT_THAT(RadioLog(), Contains("(V1) Add to send queue com 3, table edit"));
  EXPECT_THAT(RadioLog(), Contains("(V1) Add to send queue com 3, upload 2 items"));
  Run(2000);
  // After two seconds the upload is not through yet, so its delivery must not be reported.
  EXPECT_THAT(to_server, IsEmpty());
  Run(2000);

  // Each is woken for, and goes out once the antenna says it is ready.
  EXPECT_THAT(HeardBlocks(),
              ElementsAre(Hex("20"), Hex("03"), Hex("0900"), Hex("3412"),
                          Bytes(control.begin(), control.end()), Hex("20"), Hex("04"), Hex("0300"),
                          Hex("3412"), Hex("02090807"), Hex("0B000300"), Hex("2C010100"), Hex("20"),
                          Hex("01"), Joined({Hex("0100"), Field("Soup", 16)}),
                          Joined({Hex("0201"), Field("Green broth", 16)}), Hex("000002")));
  EXPECT_THAT(RadioLog(), Contains("(V1) sending message type 1 to port"));
  // The upload went out: the server hears it for the hand-held of the last control text.
  ByteWriter delivered;
  // The receiver's number is sent negated, which sets this report apart from a relayed packet. The
  // 9 comes from the control text, although the upload was addressed to 3.
  delivered.U8(24).I32(-static_cast<std::int32_t>(kReceiver)).I32(9);
  EXPECT_THAT(to_server, ElementsAre(delivered.bytes()));
}

TEST_F(RadioReceiver, WithoutMessagesOnlyUploadsGoOutAndExtraTimeLengthensEveryPause) {
  receiver->settings.SetInt("NOMSG", 1);
  receiver->settings.SetInt("EXTRATIME", 1);
  StartInitialised();
  receiver->Message(TextMessage(9, "Table 12"));
  receiver->Message(TableEditMessage(9, {{11, 3}}));
  receiver->Message(UploadMessage(9, {{1, "Soup"}}));
  Run(3000);
  EXPECT_THAT(HeardBlocks(), ElementsAre(Hex("20"), Hex("01"),
                                         Joined({Hex("0100"), Field("Soup", 16)}), Hex("000002")));
  // 30 ms are 60, 120 are 195; after the item 100 and 55 ms, then 300.
  EXPECT_THAT(Pauses(),
              ElementsAre(About(60), About(60), About(195),
                          testing::AllOf(testing::Ge(262), testing::Le(264)), About(465)));

  // The setting takes effect on the next message, without a restart.
  receiver->settings.SetInt("NOMSG", 0);
  heard.clear();
  receiver->Message(TextMessage(9, "Table 12"));
  Run(2000);
  // 250 ms are 390, 10 are 30.
  EXPECT_THAT(Pauses(),
              ElementsAre(About(60), About(60), About(60), About(30), About(30), About(390)));
}

TEST_F(RadioReceiver, APowerUpLineInitialisesTheAntennaAgainAndTheWaitingTextStaysQueued) {
  StartInitialised();
  // Without an answer to its wake-up, the text cannot go out before the power-up line arrives.
  antenna = Antenna::kSilent;
  receiver->Message(TextMessage(9, "Table 12"));
  Run(700);
  EXPECT_THAT(HeardBlocks(), ElementsAre(Hex("20")));

  AntennaSends("0\n");
  antenna = Antenna::kNormal;
  Run(2500);
  EXPECT_THAT(RadioLog(),
              Contains("(V1) Antena driver: antena was power cycled, resending initialization"));
  // The antenna is known by now: only its end of initialisation and the network are sent again.
  EXPECT_THAT(HeardBlocks(),
              ElementsAre(Hex("20"), Hex("20"), Hex("08"), Hex("3412 3412 0100 1400"), Hex("20"),
                          Hex("03"), Hex("0900"), Hex("3412"), Field("Table 12", 32)));
}

TEST_F(RadioReceiver, AnAntennaSilentAtTheStartFailsTheDriverAfterEightSeconds) {
  receiver->Start();
  Run(7900);
  EXPECT_EQ(receiver->state, device_state::kReady);
  // The two runs bracket the limit: still ready at 7.9 seconds, failed by 8.1.
  Run(200);
  EXPECT_EQ(receiver->state, device_state::kFailed);
  EXPECT_EQ(TakeQueuedMessage(),
            (QueuedMessage{.error = ErrorType::kRadio, .text = "No response from Antenna"}));
  // A failed driver wakes nothing more, and stops although its queue is full.
  heard.clear();
  receiver->Message(TextMessage(9, "Table 12"));
  Run(2000);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(receiver->Stop(false));
}

TEST_F(RadioReceiver, AnAntennaThatFallsSilentCostsTheWaitingTextAfterTenSeconds) {
  StartInitialised();
  antenna = Antenna::kSilent;
  receiver->Message(TextMessage(9, "First"));
  receiver->Message(TextMessage(9, "Second"));
  // Long enough for the first text to be given up after ten seconds, but not the second, whose own
  // wait has hardly begun.
  Run(10'600);
  EXPECT_THAT(TakeQueuedMessage(),
              testing::Optional(testing::Field(&QueuedMessage::text, "No response from Antenna")));
  // It was woken again every second meanwhile.
  EXPECT_THAT(HeardBlocks(), SizeIs(testing::Ge(10u)));
  EXPECT_THAT(HeardBlocks(), Contains(Hex("20")));
  // The second text is still queued, so an unforced stop is refused.
  EXPECT_FALSE(receiver->Stop(false));

  antenna = Antenna::kNormal;
  Run(3000);
  EXPECT_THAT(HeardBlocks(), Contains(Field("Second", 32)));
  EXPECT_THAT(HeardBlocks(), Not(Contains(Field("First", 32))));
  // Unlike silence at the start, silence later on costs a message and not the driver.
  EXPECT_EQ(receiver->state, device_state::kReady);
  EXPECT_TRUE(receiver->Stop(false));
  EXPECT_THAT(RadioLog(), Contains("(V1) Antena driver closed"));
}

TEST_F(RadioReceiver, APacketThatAnnouncesMoreThan1000BytesIsDroppedAsSoonAsItsCountIsIn) {
  StartInitialised();
  // 246 pairs make 999 bytes: the longest that is relayed.
  std::vector<std::pair<int, int>> pairs;
  // 15 bytes of header and 246 times 4 make 999. One pair more would be 1003, past the limit of
  // 1000.
  for (int code = 1; code <= 246; ++code) pairs.emplace_back(code, 1);
  const Bytes longest = Packet('P', 7, pairs);
  ASSERT_THAT(longest, SizeIs(999));
  AntennaSends(longest);
  Run(2100);
  ASSERT_THAT(to_server, SizeIs(1));
  EXPECT_EQ(ByteSpan(to_server[0]).subspan(5).size(), 999u);

  Bytes corrupt = Packet('P', 7, {});
  // Offset 9 is the low byte of the count. Just the 15 bytes of the header are sent, so the drop
  // must follow from the count alone.
  corrupt[9] = 247;
  AntennaSends(corrupt);
  Run(100);
  EXPECT_THAT(RadioLog(), Contains(HasSubstr("its count announces 1003 bytes, more than 1000")));
  // Nothing waits for the rest: a text goes out, and the next packet is heard whole.
  receiver->Message(TextMessage(9, "Table 12"));
  Run(1500);
  EXPECT_THAT(HeardBlocks(), Contains(Field("Table 12", 32)));
  const Bytes next = Packet('P', 8, {{5, 1}});
  AntennaSends(next);
  Run(200);
  ASSERT_THAT(to_server, SizeIs(2));
  EXPECT_EQ(Bytes(to_server[1].begin() + 5, to_server[1].end()), next);
}

TEST_F(RadioReceiver, APacketThatStopsShortIsDroppedWholeOnceTheLineIsSilent) {
  StartInitialised();
  const Bytes packet = Packet('P', 7, {{5, 2}, {6, 1}, {7, 1}});
  // 20 of 27 bytes: the header is complete and the count is known, but the pairs are cut.
  AntennaSends(ByteSpan(packet).first(20));
  Run(900);
  EXPECT_THAT(to_server, IsEmpty());
  // No text goes out while a packet comes in.
  receiver->Message(TextMessage(9, "Table 12"));
  Run(200);
  EXPECT_THAT(heard, IsEmpty());
  // The silence has lasted 1100 ms here without a drop and reaches 1500 ms with this run, so the
  // limit lies between the two.
  Run(400);
  EXPECT_THAT(RadioLog(),
              Contains("(V1) 20 bytes received dropped: it stopped short of its count"));

  AntennaSends(packet);
  Run(1500);
  ASSERT_THAT(to_server, SizeIs(1));
  EXPECT_EQ(Bytes(to_server[0].begin() + 5, to_server[0].end()), packet);
  EXPECT_THAT(HeardBlocks(), Contains(Field("Table 12", 32)));
}

TEST_F(RadioReceiver, GarbageAndRandomBytesNeverReachTheServerCutAndTheAntennaGoesOnWorking) {
  StartInitialised();
  AntennaSends("hello\r\nM ready but no line end");
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(31);
  Bytes noise(6000);
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
  AntennaSends(noise);
  // Gives the driver time to work through the noise and to drop an unfinished packet at its end.
  Run(14'000);
  Run(1500);

  // Noise may form a valid packet by chance, so relaying one is allowed. What is checked is that
  // it has the start byte, its announced size and a length within the limit.
  for (const Bytes& message : to_server) {
    ByteReader reader(message);
    EXPECT_EQ(reader.U8(), 24);
    EXPECT_EQ(reader.U32(), kReceiver);
    const ByteSpan packet = reader.Rest();
    ASSERT_GE(packet.size(), handheld_packet::kHeaderSize);
    EXPECT_EQ(packet[0], handheld_packet::kStart);
    ByteReader count(packet.subspan(handheld_packet::kCountOffset));
    EXPECT_EQ(packet.size(), handheld_packet::AnnouncedSize(count.U16()));
    EXPECT_LE(packet.size(), handheld_packet::kLongest);
  }
  // Counted now because the noise may have added messages; the real packet below must add exactly
  // one.
  const std::size_t relayed = to_server.size();
  heard.clear();
  receiver->Message(TextMessage(9, "Table 12"));
  const Bytes packet = Packet('P', 7, {{5, 2}});
  AntennaSends(packet);
  Run(2000);
  ASSERT_THAT(to_server, SizeIs(relayed + 1));
  EXPECT_EQ(Bytes(to_server.back().begin() + 5, to_server.back().end()), packet);
  EXPECT_THAT(HeardBlocks(), Contains(Field("Table 12", 32)));
}

TEST_F(RadioReceiver, APinTypedOnAHandheldNeverReachesTheLog) {
  StartInitialised();
  // An employee command: request code 905 and the PIN 4321 (E1 10).
  const Bytes command = Packet('O', 7, {{905, 4321}}, 0, 1);
  AntennaSends(command);
  Run(200);
  ASSERT_THAT(to_server, SizeIs(1));
  // The server still gets the PIN, as only the log hides it.
  EXPECT_EQ(Bytes(to_server[0].begin() + 5, to_server[0].end()), command);

  EXPECT_THAT(RadioLog(), Contains(HasSubstr("(V1) packet data: ")));
  // 905 is 0x0389, logged as 89 03, and the two bytes after it are masked. The loop below looks
  // for them in both notations, in the DEVICE lines too.
  EXPECT_THAT(RadioLog(), Contains(HasSubstr("89 03 ** **")));
  for (const std::string& line : RadioLines()) {
    EXPECT_THAT(line, Not(HasSubstr("E110"))) << line;
    EXPECT_THAT(line, Not(HasSubstr("E1 10"))) << line;
  }
}

TEST_F(RadioReceiver, AMessageThatHoldsLessThanItSaysIsDroppedAndOtherKindsAreIgnored) {
  StartInitialised();
  Bytes short_upload = UploadMessage(9, {{1, "Soup"}, {2, "Bread"}});
  // Three items are announced where two follow.
  short_upload[5] = 3;
  Bytes negative_upload = UploadMessage(9, {});
  // Four bytes of FF make the count -1, which must be refused before it is used as a size.
  negative_upload[5] = negative_upload[6] = negative_upload[7] = negative_upload[8] = 0xFF;
  Bytes short_edit = TableEditMessage(9, {{11, 1}});
  short_edit[5] = 2;
  Bytes short_text = TextMessage(9, "Table 12");
  // A text message is 37 bytes long, so 20 cut it inside the text.
  short_text.resize(20);
  for (const Bytes& message : {short_upload, negative_upload, short_edit, short_text}) {
    EXPECT_EQ(receiver->Message(message), 0);
  }
  EXPECT_EQ(receiver->Message(Bytes{kDeviceEventOn}), 0);
  EXPECT_EQ(receiver->Message(Bytes{51, 9, 0, 0, 0, 0x81, 9, 4, 0}), 0);
  Run(2000);
  EXPECT_THAT(heard, IsEmpty());
  // Four lines for four short messages: the two other kinds are passed over without this
  // complaint.
  EXPECT_EQ(std::ranges::count_if(RadioLog(),
                                  [](const std::string& line) {
                                    return line.find("holds less than it says") !=
                                           std::string::npos;
                                  }),
            4);
  EXPECT_TRUE(receiver->Stop(false));
}

TEST_F(RadioReceiver, TheSettingsFormStoresWhetherMessagesAreSentAsNOMSG) {
  DriverInfo info;
  info.SetText("NAME", "Terrace");
  ApplyDefaultSettings(FindDriverType(kRadioReceiverType)->functions.settings, info);
  EXPECT_EQ(info.GetInt("COMINI"), 1);
  EXPECT_EQ(info.GetInt("COMFIM"), 9999);

  Operator person([&] { ConfigureDeviceSettings(kRadioReceiverType, info); });
  ASSERT_EQ(person.Title(), "Radio Terminal Receiver");
  const auto* sends = dynamic_cast<CheckBox*>(person.Find("Sends messages to radio terminals"));
  ASSERT_NE(sends, nullptr);
  // The box states the opposite of NOMSG: it is ticked while messages are sent, and unticking it
  // stores 1.
  EXPECT_TRUE(sends->checked());
  // The field is found by the value it shows, the default 9999.
  person.Press("9999").Type("40").PressKey(key::kEnter);
  person.Press("Sends messages to radio terminals").Press("Extra time between messages");
  person.Press("OK");
  EXPECT_TRUE(person.Finished());
  EXPECT_EQ(info.GetInt("COMFIM"), 40);
  EXPECT_EQ(info.GetInt("NOMSG"), 1);
  EXPECT_EQ(info.GetInt("EXTRATIME"), 1);
}

// The whole way: the running drivers, a serial port and an antenna on a pseudo-terminal.
class RadioAntennaLine : public DeviceSite {};

TEST_F(RadioAntennaLine, ARadioTerminalReceiverRelaysWhatItsSerialAntennaHears) {
  ProgramSettings.SetInt("RadioNetworkId", kNetwork);
  std::vector<Bytes> to_server;
  SetDeviceNetwork({.send = [&](int, ByteSpan body) {
    to_server.emplace_back(body.begin(), body.end());
    return true;
  }});
  PtyPeer antenna;
  // Answering the probe as well makes this a normal antenna, so no channel and no prefix are sent.
  antenna.Expect("\x20").Reply("M\n").Expect("\x2D").Reply("M\n");
  // The connection line ties the serial port 06020001 to the receiver 03010002.
  WriteDeviceConfig({"[CONNECTIONS]", "0106020001=0103010002", "", "[06020001]",
                     "DEV_ID=0x06020004", "NAME=Port", "POSTO=1", "PORT=" + antenna.path(), "",
                     "[03010002]", "DEV_ID=0x03010001", "NAME=Terrace", "POSTO=1", "COMINI=1",
                     "COMFIM=20", ""});
  InitDeviceDrivers();
  const auto until = [](const std::function<bool()>& done) {
    return WaitUntil(done, 5000, Urgency::kAllTasks, "test");
  };
  EXPECT_TRUE(until([&] {
    // The text holds zero bytes, and the s suffix keeps its full length; a plain literal would end
    // at the first zero.
    return antenna.received().find("\x34\x12\x34\x12\x01\x00\x14\x00"s) != std::string::npos;
  }));
  EXPECT_THAT(antenna.received(), HasSubstr("\x09\x20\x2D\x08"s));

  const Bytes packet = Packet('P', 7, {{5, 2}});
  antenna.Send(AsText(packet));
  EXPECT_TRUE(until([&] { return !to_server.empty(); }));
  ByteWriter expected;
  expected.U8(24).U32(0x03010002).Append(packet);
  EXPECT_THAT(to_server, ElementsAre(expected.bytes()));
  CloseDeviceDrivers();
  // The sender captured the local to_server by reference, so it is taken out before the test
  // returns.
  SetDeviceNetwork({});
}

}  // namespace
