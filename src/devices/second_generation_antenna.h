#pragma once

// The second-generation antenna of the radio hand-helds. It speaks frames that begin with the sync
// word DEADBEEF and end with a check byte, each from a source to a destination address: 1 is the
// antenna itself, below 128 a second-generation hand-held, 128 and above a first-generation one
// that this antenna hears too. A native frame goes to the server as it came, as FROM_ANTENA_V2; a
// first-generation hand-held's packet is turned into the form of the first antenna, relayed as
// FROM_ANTENA and acknowledged; and what the server sends such a hand-held goes out wrapped in
// legacy radio blocks. The antenna's configuration is sent again every second.
//
// A frame (numbers little-endian): EF BE AD DE, the length L of what follows up to the check
// byte, u16 radio network, source, message id, destination, port, the payload of L - 7 bytes, and
// the check byte.

#include <cstdint>
#include <optional>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "devices/handheld_messages.h"

namespace antenna_frame {
inline constexpr std::size_t kHeaderSize = 11;  // Up to the payload.
inline constexpr std::size_t kFixedLength = 7;  // L of an empty payload.
// L is one byte.
inline constexpr std::size_t kLongestPayload = 0xff - kFixedLength;
inline constexpr std::uint8_t kAntennaAddress = 1;
inline constexpr std::uint8_t kFirstLegacyAddress = 128;
inline constexpr std::uint8_t kStatusPort = 0x84;

// The frame that this terminal sends, or empty when the payload does not fit one.
std::optional<Bytes> Build(std::uint8_t message_id, std::uint8_t destination, std::uint8_t port,
                           ByteSpan payload);
}  // namespace antenna_frame

class Device03010002 : public DeviceDriver {
 public:
  // Inert until started.
  Device03010002() { state = device_state::kFailed; }

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  // The antenna's last status, from its frames on the status port.
  std::uint16_t antenna_status() const { return antenna_status_; }

 private:
  void SendFrame(std::uint8_t message_id, std::uint8_t destination, std::uint8_t port,
                 ByteSpan payload) const;
  void SendConfiguration();
  void TakeFrames();
  void HandleFrame(ByteSpan frame);
  void RelayLegacyPacket(ByteSpan packet);
  void SendLegacyText(int handheld, ByteSpan text) const;
  void SendLegacyTableEdit(const HandheldMessage& edit) const;
  void SendLegacyUpload(const HandheldMessage& upload) const;
  void SendNativeFrame(ByteSpan request) const;

  std::optional<Ticks> started_;
  Ticks configured_ = 0;
  Ticks last_byte_ = 0;
  bool answered_ = false;
  Bytes received_;
  std::uint16_t antenna_status_ = 0;
};
