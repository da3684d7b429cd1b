#pragma once

// "OCIUS": a card payment application reached over one port, in text (type 0x0b050001). It runs
// one operation, the purchase of an "epay" request:
//
//   --> "T,001,01,0000,,,,,,,<amount %.2f>,0.00,,,,,,,,,,,,10006929"   no framing, no terminator
//   <-- ACK CR LF <fields separated by commas> CR LF                    field 0 "0": paid;
//                                                                       field 17 the reason
//
// The record goes again after every TIME_OUT seconds without an answer, three sends in all
// counted across operations, and then the payment is refused as "Terminal is not responding".
// A requester that leaves its wait ends the sends: the driver takes no further step for that
// payment and goes idle on its answer or the next time-out. An answer cut short is dropped when
// the record goes out again, so that its first bytes never complete the answer to a later send.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/link/payment_terminal_driver.h"

inline constexpr std::uint32_t kOciusType = 0x0b050001;

// The transaction record of a purchase of `amount`.
std::string OciusPurchaseRecord(double amount);

class Device0b050001 : public PaymentTerminalDriver {
 public:
  static constexpr std::size_t kReceiveCapacity = 1024;
  static constexpr int kMostRetries = 3;

  Device0b050001();

  void Start() override;

  // Sends of the record since the count was last reset: at start and when it reached its limit.
  int retry_count() const { return retries_; }

 protected:
  bool Idle() const override { return protocol_ == Protocol::kIdle && !request_ready_; }
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override { abandoned_ = true; }
  bool PollTerminal() override;

 private:
  enum class Protocol { kStart, kIdle, kRunning };
  enum class Link { kSend, kWaitAnswer, kFailed };
  enum class Result { kNone, kSuccess, kFailure };

  void Receive();
  void TakeAnswer();
  void RunLink();
  void BackToIdle();

  Protocol protocol_ = Protocol::kStart;
  Link link_ = Link::kSend;
  Ticks last_send_ = 0;
  int retries_ = 0;
  double amount_ = 0;
  std::string record_;
  std::vector<std::string> fields_;
  std::string received_;
  bool request_ready_ = false;
  bool abandoned_ = false;  // The requester left: nothing more is sent for this payment.
  Result result_ = Result::kNone;
  Ticks time_out_ = 240 * kTicksPerSecond;
};

// The keys of its settings besides the name: TIME_OUT, the answer wait in seconds.
std::span<const DeviceSetting> OciusSettings();
// The settings window "TPA OCIUS": the name and the time-out. A new instance is named after the
// type, "OCIUS".
void OciusSettingsDialog(DriverInfo& info);
