#pragma once

// The first-generation antenna of the waiters' radio hand-helds, on a serial port of one terminal.
// The driver wakes and initialises the antenna with single command bytes, relays every packet that
// a hand-held sends to the server as FROM_ANTENA, and sends the hand-helds the texts, table edits
// and item lists that the server queues for them. The antenna answers with short status lines
// ("M" ready, "0" just powered up); everything towards it is paced by pauses in the pipe, and
// nothing goes out while a packet is coming in.
//
// A packet is relayed only whole: one whose count announces more than 1000 bytes is dropped as
// soon as the count is in, and one that stops short of its count is dropped once the line has been
// silent for a second. Both are logged; neither ever reaches the server cut.

#include <cstdint>
#include <deque>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "devices/handheld_messages.h"

// The radio channel of an extended antenna: its place among the site's radio base stations, in
// the order of the device configuration, 84 apart, at most 255.
std::uint8_t AntennaChannel(std::uint32_t instance_id);

class Device03010001 : public DeviceDriver {
 public:
  // Single bytes to the antenna.
  static constexpr std::uint8_t kWakeUp = 0x20;
  static constexpr std::uint8_t kFirstInit = 0x09;
  static constexpr std::uint8_t kProbe = 0x2D;
  static constexpr std::uint8_t kEndOfInit = 0x08;

  // Inert until started: a driver polled before its start must not count the antenna silent.
  Device03010001() { state = device_state::kFailed; }

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  enum class SendState {
    kInitialising = 0,
    kIdle = 1,
    kWaitingForReady = 2,
    kUploadSent = 3,
    kWriting = 4,
    kWaking = 5,
  };
  enum class InitStep { kWake, kProbe, kAnswer, kNormal, kExtended };
  enum class AntennaState { kReady, kProbed, kNotReady };

  void Initialise(const DeviceLink& link);
  void SendStep(const DeviceLink& link);
  void SendEntry(const DeviceLink& link, const HandheldMessage& entry);
  void RestartInitialisation();
  bool Receive(const DeviceLink& link);
  void EndStatusLine();
  void EndPacket();
  void DropReceived(std::string_view why);

  void Send(const DeviceLink& link, ByteSpan bytes) const;
  void SendByte(const DeviceLink& link, std::uint8_t byte) const;
  // Longer with EXTRATIME.
  void Pause(const DeviceLink& link, int milliseconds) const;
  bool extended() const { return init_step_ == InitStep::kExtended; }

  SendState send_state_ = SendState::kInitialising;
  Ticks last_step_ = 0;    // The last wake-up or step.
  Ticks silent_from_ = 0;  // From when the antenna's silence counts.
  Ticks line_busy_ = 0;    // When the line was last seen busy, or emptied after a message.
  bool extra_time_ = false;
  InitStep init_step_ = InitStep::kWake;
  std::deque<HandheldMessage> queue_;
  AntennaState antenna_ = AntennaState::kNotReady;
  int control_handheld_ = 0;  // Of the last control text: told when an item list went out.
  Bytes received_;
  bool receiving_ = false;
  Ticks last_byte_ = 0;
};
