#pragma once

// A Mifare contactless reader, asked for the card on it in a cycle of four steps. A card is
// delivered once as it is first read, and once more when the reader then finds none. What was
// read last is kept by each reader, so that one reader's empty field says nothing of another's.

#include <optional>
#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device02040002 : public DeviceDriver {
 public:
  // Bytes of the reader's exchange.
  static constexpr std::uint8_t kWake = 0x23;
  static constexpr std::uint8_t kWakeAnswer = 0x45;
  static constexpr std::uint8_t kCommandAnswer = 0x67;
  static constexpr std::uint8_t kEnd = 0x89;
  static constexpr std::uint8_t kRequestCard = 0xAB;
  static constexpr std::uint8_t kIndicator = 0x7A;

  void Start() override;
  bool Poll() override;
  int Message(ByteSpan) override { return 0; }

  const std::string& last_card() const { return last_card_; }

 private:
  enum CardState { kNoRead = 0, kRead = 1, kNoCard = 2, kGone = 3 };

  // A step that completes also sets the wait before the next one.
  void ChangeStep(int step, std::optional<Ticks> wait = std::nullopt);
  void Receive(const DeviceLink& link);
  void SendCommand(const DeviceLink& link, ByteSpan command);

  int step_ = 0;
  int receive_state_ = 0;
  int card_state_ = kNoRead;
  Ticks step_time_ = 0;
  Ticks wait_ = 0;
  Bytes buffer_;
  std::size_t expected_ = 0;
  std::optional<std::uint8_t> answer_;
  std::optional<Bytes> frame_;
  bool buzzer_ = false;
  std::string last_card_;
  bool fresh_card_ = false;
};
