#pragma once

// The Dimep turnstile controller on one line, with one or two card readers of its own. At start it
// takes the clock and its configuration, each waiting for the controller's answer. Cards read at
// its readers are logged as entries or exits; a card presented for a decision goes to the device on
// the output slot, and the decision comes back as an access grant or denial, or is a denial after
// 2 s.

#include <cstdint>
#include <deque>
#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"

class DriverInfo;

class Device01010008 : public DeviceDriver {
 public:
  static constexpr std::uint8_t kSoh = 0x01;
  static constexpr std::uint8_t kEtx = 0x03;
  static constexpr std::uint8_t kGrant = 0x10;
  static constexpr std::uint8_t kDeny = 0x11;
  static constexpr std::uint8_t kFirstSequence = 0x60;
  static constexpr std::size_t kBufferSize = 256;
  static constexpr Ticks kSilenceLimit = 30 * kTicksPerSecond;
  static constexpr Ticks kDecisionLimit = 2 * kTicksPerSecond;

  enum class State {
    kIdle = 0,
    kAcknowledge = 1,
    kPassCard = 2,
    kAwaitTurn = 3,
    kAwaitAnswer = 4,
    kNoCommunication = 5,
    kDeny = 6,
    kGrant = 7,
    kAwaitDecision = 8,
  };

  void Start() override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  // The frame with its check byte: the XOR of every byte after SOH up to the one before ETX.
  static Bytes Framed(std::string_view text);
  // DEVNUM as the dialog stores it, three decimal digits.
  static int DeviceNumber(const DriverInfo& settings);

  State state_now() const { return state_; }

 private:
  struct Outgoing {
    Bytes bytes;
    bool wait_for_answer = false;
  };

  bool DimepPoll();
  void Queue(std::uint8_t command, std::string_view data, bool wait_for_answer, bool reply);
  void TakeFrame();
  void LogCards() const;
  void LogPassage(std::string_view code, bool exit) const;
  std::uint8_t NextSequence();

  std::deque<Outgoing> pending_;
  Bytes frame_;
  bool receiving_ = false;
  bool frame_complete_ = false;  // The ETX came; its check byte is next.
  State state_ = State::kIdle;
  Ticks last_heard_ = 0;
  Ticks card_passed_ = 0;
  std::uint8_t sequence_ = 0;
  std::uint8_t last_sequence_ = 0;
  std::string device_number_ = "000";
  std::string card_code_;
};

std::unique_ptr<DeviceDriver> DimepCreate();
void DimepDialog(DriverInfo& info);
