#pragma once

// An ISDN terminal adapter with two analogue ports, driven by AT commands: the caller's number of
// each call goes to the terminal of its port, and data calls carry the wide-area link's packets
// between sites, each block headed "GTRL NET<n> LEN<n>".

#include <deque>
#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device08010001 : public DeviceDriver {
 public:
  enum class Call { kIdle = 1, kDialling = 2, kConnected = 3, kHangingUp = 4 };
  // The kinds of a device message to the adapter.
  static constexpr std::uint8_t kSendData = 0;
  static constexpr std::uint8_t kSetPeer = 1;
  static constexpr std::uint8_t kHangUp = 2;
  static constexpr std::size_t kLineBuffer = 2048;
  static constexpr std::size_t kMostDigits = 31;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  Call call() const { return call_; }
  const std::string& peer() const { return peer_; }

 private:
  struct DataMessage {
    std::string number;
    int network = 0;
    Bytes data;
    bool operator==(const DataMessage&) const = default;
  };

  void HandleLine(std::string_view line);
  void HandleData(const DataMessage& message);
  void SendBlock(const DataMessage& message) const;
  void SendCommand(std::string_view command) const;
  void SetDtr(bool on) const;

  Call call_ = Call::kIdle;
  std::string peer_;
  int peer_network_ = 0;
  std::size_t expected_ = 0;
  Bytes data_;
  Ticks last_activity_ = 0;
  std::string line_;
  std::deque<DataMessage> queue_;
  bool stopping_ = false;
};
