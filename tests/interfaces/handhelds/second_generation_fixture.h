#pragma once

// A server with two second-generation antennas that record what they are given, and the frames
// that the test's hand-helds send through them.

#include <gmock/gmock.h>

#include <vector>

#include "core/bytes.h"
#include "devices/driver_type.h"
#include "interfaces/handhelds/second_generation_link.h"
#include "support/handheld_site.h"

inline constexpr std::uint32_t kAntenna = 0x03010002;
inline constexpr std::uint32_t kOtherAntenna = 0x03010005;

// What the server gave an antenna to send.
struct SentFrame {
  std::uint8_t id = 0;
  std::uint8_t destination = 0;
  std::uint8_t ports = 0;
  Bytes payload;

  bool operator==(const SentFrame&) const = default;
  friend void PrintTo(const SentFrame& frame, std::ostream* out) {
    *out << "{id " << int{frame.id} << ", to " << int{frame.destination} << ", ports "
         << int{frame.ports} << ", " << frame.payload.size() << " bytes}";
  }
};

class SecondGenerationSite : public HandheldSite {
 protected:
  SecondGenerationSite() : HandheldSite(kAntennaV2Type, {kAntenna, kOtherAntenna}) {
    StartRadioTerminalProcess();
  }
  ~SecondGenerationSite() override { StopRadioTerminalProcess(); }

  // FROM_ANTENA_V2 of 265 bytes, as the antenna's driver sends it, and a moment for the sender.
  void Heard(std::uint8_t id, std::uint8_t source, std::uint8_t ports, const Bytes& payload,
             std::uint32_t antenna = kAntenna) {
    ByteWriter message;
    message.U8(28).U32(antenna).U8(id).U8(source).U8(ports);
    message.U8(static_cast<std::uint8_t>(payload.size())).Append(payload);
    message.Zeros(265 - message.size());
    HandleFromAntenaV2({message.bytes(), 2});
    clock.RunForMs(10);
  }
  void Confirms(std::uint8_t source, std::uint8_t id) { Heard(0, source, 0, {1, id}); }

  // Every frame given to the antenna, checking that each is the 265-byte message for it.
  std::vector<SentFrame> Sent(std::uint32_t antenna = kAntenna) const {
    std::vector<SentFrame> frames;
    for (const Bytes& message : MessagesTo(antenna)) {
      EXPECT_EQ(message.size(), 265u);
      ByteReader reader(message);
      EXPECT_EQ(reader.U8(), 51);
      EXPECT_EQ(reader.U32(), antenna);
      SentFrame frame;
      frame.id = reader.U8();
      frame.destination = reader.U8();
      frame.ports = reader.U8();
      const ByteSpan payload = reader.Take(reader.U8());
      frame.payload.assign(payload.begin(), payload.end());
      frames.push_back(frame);
    }
    return frames;
  }
  // The frames given since the last call.
  std::vector<SentFrame> NewlySent() {
    std::vector<SentFrame> all = Sent();
    std::vector<SentFrame> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

 private:
  std::size_t seen_ = 0;
};

inline SentFrame ClearPing(std::uint8_t to, std::uint8_t id = 0x80) { return {id, to, 0, {37}}; }
inline SentFrame Confirmation(std::uint8_t to, std::uint8_t id) { return {0, to, 0, {1, id}}; }
