#pragma once

// Doors and turnstiles opened through an HW-Group network I/O box on a socket port that speaks
// telnet: its relay outputs are set by a sub-negotiation of the serial-port option (44) with the
// box's sub-command 51, which the box confirms with 151 and the new outputs; 52 reports its
// inputs. What the box's own serial port receives goes up to the device on the output slot, and
// what that device sends goes out through the box.
//
// The HW-Group Access Control Device pulses output PORT for about 400 ms for every order or access
// grant. The Dimep/HW-Group Access Control releases a turnstile in one of two directions, waits
// until somebody passes, locks it again and shows a running light in the direction of passage.

#include <cstdint>
#include <deque>

#include "core/clock.h"
#include "devices/device_driver.h"

class DriverInfo;

class HwGroupAccess : public DeviceDriver {
 public:
  static constexpr std::uint8_t kIac = 0xFF;
  static constexpr std::uint8_t kSb = 0xFA;
  static constexpr std::uint8_t kSe = 0xF0;
  static constexpr std::uint8_t kNop = 0xF1;
  static constexpr std::uint8_t kAyt = 0xF6;
  static constexpr std::uint8_t kSerialOption = 0x2C;
  static constexpr std::uint8_t kSetOutputs = 0x33;
  static constexpr std::uint8_t kOutputsSet = 0x97;
  static constexpr std::uint8_t kInputs = 0x34;
  static constexpr std::size_t kSequenceLength = 7;
  static constexpr Ticks kKeepAlive = 5 * kTicksPerSecond;
  static constexpr int kResendMs = 1000;
  static constexpr int kSettleMs = 400;

  int Message(ByteSpan bytes) override;

  std::uint8_t output_bits() const { return outputs_; }
  int step() const { return step_; }
  std::size_t pending() const { return pending_.size(); }

 protected:
  // Sends the outputs; the turnstile sends nothing when they are as they are.
  virtual void SetOutputs(std::uint32_t value);
  virtual void Evaluate(ByteSpan sequence);
  // The access requests of one order, and of one grant.
  virtual void TakeOrder(ByteSpan message) = 0;
  virtual void TakeGrant(ByteSpan message) = 0;

  void SendOutputs(std::uint32_t value);
  // Reads the box, passes the serial data both ways and keeps the connection alive.
  void PumpLink();
  // Sets the step's outputs and starts it.
  virtual void Enter(int step) = 0;
  void EnterStep(int step);
  // The releasing and locking steps: on to the next once the box confirmed, else the command
  // again every second.
  void AwaitConfirmation();
  bool Elapsed(int milliseconds) const;

  std::uint8_t outputs_ = 0;
  bool confirmed_ = false;
  Bytes sequence_;
  int step_ = 0;
  std::uint32_t step_started_ = 0;
  Ticks last_sent_ = 0;
  std::deque<std::uint32_t> pending_;
};

class Device01010007 : public HwGroupAccess {
 public:
  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

 private:
  void TakeOrder(ByteSpan message) override;
  void TakeGrant(ByteSpan message) override;
  void Enter(int step) override;
  // A pulse of about 400 ms per request, one request after the other.
  void RelayStep();
};

class Device01010009 : public HwGroupAccess {
 public:
  static constexpr std::uint8_t kPassageSensor = 0x80;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

  int light_mode() const { return light_mode_; }

 private:
  void SetOutputs(std::uint32_t value) override;
  void Evaluate(ByteSpan sequence) override;
  void TakeOrder(ByteSpan message) override;
  void TakeGrant(ByteSpan message) override;
  void Enter(int step) override;
  void TurnstileStep();
  void TurnstileLights();
  std::uint8_t free_mask() const { return static_cast<std::uint8_t>(settings.GetInt("FREEMASK")); }

  bool passage_seen_ = false;
  std::uint8_t last_inputs_ = 255;
  int light_mode_ = 0;
  Ticks light_started_ = 0;
  int idle_light_mode_ = 0;
};

std::unique_ptr<DeviceDriver> HwGroupCreate();
std::unique_ptr<DeviceDriver> DimepHwGroupCreate();
void HwGroupDialog(DriverInfo& info);
void DimepHwGroupDialog(DriverInfo& info);
