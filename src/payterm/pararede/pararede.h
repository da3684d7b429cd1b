#pragma once

// The ParaRede card terminal on a DLE-framed serial line (type 0x0b020001). It runs the front
// office's payments: before the first one, and after any refusal, it asks the terminal for its
// status until the terminal reports its period open, then sends the purchase. Every payment ends
// in one answer with the terminal's own text, translated; it prints nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/payment_terminal_driver.h"

inline constexpr std::uint32_t kParaRedeType = 0x0b020001;

// The messages sent, before their DLE doubling.
std::string ParaRedeStatusRequest();
std::string ParaRedePurchaseMessage(int cents);
// The shown text of a purchase reply's 16-character status, and of a refusal's error code.
std::string_view ParaRedeStatusText(std::string_view status);
std::string_view ParaRedeErrorText(int code);

// A new driver, cleared and not started: the type table's entry.
std::unique_ptr<DeviceDriver> ParaRedeCreate();
// The keys of its settings, besides NAME: TIME_OUT, the reply wait in seconds.
std::span<const DeviceSetting> ParaRedeSettings();
// The window "TPA ParaRede" with the name and the time-out; OK stores both.
void ParaRedeSettingsDialog(DriverInfo& info);

class Device0b020001 : public PaymentTerminalDriver {
 public:
  // The ACK wait: 4 s.
  static constexpr Ticks kAckWait = 400;
  static constexpr int kDefaultTimeOut = 240;

  Device0b020001();

  void Start() override;

  // The terminal's status as it last reported it; 1 is an open period.
  int terminal_status() const { return terminal_status_; }

 protected:
  bool Idle() const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override;
  bool PollTerminal() override;

 private:
  enum class Protocol { kInit, kIdle, kStatus, kRefund, kPurchase, kServicePayment, kLastRemote };
  enum class Link { kInit, kAck, kWaitReply, kError, kDialogOpen };
  enum class Received {
    kNone,
    kStatusAccepted,
    kStatusRefused,
    kPurchaseAccepted,
    kPurchaseRefused,
    kOtherAccepted,  // C002, C003 or G002.
    kOtherRefused,
  };

  void Receive();
  void TakeFrame(const std::string& frame);
  void RunLink();
  void TakeReceived();
  // Answers the running request, or shows a text when none runs.
  void ReplyAnswer(bool ok, std::string_view text, double paid = 0);
  // The amount of the purchase message, read back from its cents.
  double PurchaseAmount() const;
  void EndOperation();

  // What TIME_OUT says, for every ParaRede of this terminal: the last one started sets it.
  static inline int time_out_seconds_ = kDefaultTimeOut;

  Protocol protocol_ = Protocol::kInit;
  bool purchase_selected_ = false;
  Link link_ = Link::kInit;
  Received received_ = Received::kNone;
  std::string reply_;  // The frame that the link has still to take.
  int terminal_status_ = 0;
  bool answered_ = false;  // The terminal answered the last send with ACK or NAK.
  int attempts_ = 0;
  Ticks since_ = 0;
  int ack_ = 0;  // 1 ACK, -1 NAK, 0 nothing.
  std::string purchase_;
  std::uint64_t operations_ = 0;  // Tells an operation from the next, across the question.
  DleFrameReceiver receiver_;
};
