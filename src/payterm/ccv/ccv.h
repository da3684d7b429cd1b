#pragma once

// "CCV": a card terminal on a serial line, type 0x0b060001. It runs one operation, the purchase
// of an "epay" request, in STX frames (payterm/link/stx_frame.h):
//
//   --> "00C1" "00000000" '0' <cents %011d> <20 blanks> "000004" "00"     the purchase, 52
//   <-- "00D1" ... <result at 26>                                          its answer: '0' paid
//
// The purchase is sent at most three times while the terminal answers NAK or nothing within 2 s;
// after three it has failed with "Terminal is not responding". Once acknowledged, the answer is
// awaited for TIME_OUT seconds, and the operator then decides whether the table is closed. An
// answer of another kind is neither acknowledged nor refused. The terminal prints the receipts.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/link/payment_terminal_driver.h"
#include "payterm/link/stx_frame.h"
#include "payterm/link/terminal_link.h"

inline constexpr std::uint32_t kCcvType = 0x0b060001;

// The purchase message of an amount.
std::string CcvPurchaseMessage(double amount);
// The translation key of an answer's result character.
std::string_view CcvResultText(char result);

class Device0b060001 : public PaymentTerminalDriver {
 public:
  static constexpr Ticks kAckWait = 2 * kTicksPerSecond;
  static constexpr std::size_t kReceiveCapacity = 1024;

  Device0b060001();

  void Start() override;

 protected:
  bool Idle() const override { return started_ && !purchase_; }
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override { BackToIdle(); }
  bool PollTerminal() override;

 private:
  struct Purchase {
    std::string message;
    double amount = 0;
    std::optional<char> result;  // The answer's result character, once it came.
  };

  // Takes what the port holds, up to an ACK or NAK or one frame; the ACK or NAK is given back.
  TerminalLink::Ack Receive();
  void TakeFrame(const std::string& message);
  void TimeOut();
  void BackToIdle();

  bool started_ = false;  // The protocol machine has left its start.
  std::optional<Purchase> purchase_;
  bool asking_ = false;  // The time-out question waits.
  std::uint64_t serial_ = 0;
  Ticks reply_wait_ = 0;
  TerminalLink link_{kAckWait};
  StxFrameReceiver receiver_{kReceiveCapacity};
};

// The key of its settings besides NAME: the time-out.
std::span<const DeviceSetting> CcvSettings();
// The settings window "TPA CCV".
void CcvSettingsDialog(DriverInfo& info);
