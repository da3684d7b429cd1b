#pragma once

// The Netpay card terminal on a DLE-framed serial line (type 0x0b010001). It takes the front
// office's payments, and from its operator menu payments, refunds, the close of the terminal's
// accounting session and the reprint of the last receipt, and prints the receipts of the
// terminal's replies on this terminal's system printer.
//
// A payment is answered as paid only on the terminal's REPLY with result 0; a refusal, a cancel,
// a busy terminal and a reply that does not come within 240 s answer it as not paid. A cancel by
// the front office only forgets its requester: the terminal's operation runs on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "payterm/link/dle_frame.h"
#include "payterm/link/payment_terminal_driver.h"
#include "payterm/link/terminal_link.h"

inline constexpr std::uint32_t kNetpayType = 0x0b010001;

// What the terminal's frames say in their first five bytes.
enum class NetpayFrameKind { kCancel, kReset, kSwitch, kBusy, kReply, kDebug };
std::optional<NetpayFrameKind> ClassifyNetpayFrame(std::string_view frame);

// The request messages, before their DLE doubling.
std::string NetpayPurchaseMessage(std::uint16_t sequence, int cents);
// The original date as yyyymmdd; a TML of 0, an empty date and an empty code are sent as zero
// bytes.
std::string NetpayRefundMessage(std::uint16_t sequence, int cents, int tml, std::string_view date,
                                std::string_view authorisation);
std::string NetpayAccountCloseMessage(std::uint16_t sequence);
std::string NetpayReprintMessage(std::uint16_t sequence);

// A new driver, cleared and not started: the type table's entry.
std::unique_ptr<DeviceDriver> NetpayCreate();

class Device0b010001 : public PaymentTerminalDriver {
 public:
  // The reply wait after the terminal took a request: 240 s.
  static constexpr Ticks kReplyWait = 24000;
  // The ACK wait: 2 s.
  static constexpr Ticks kAckWait = 200;

  enum class Operation { kNone, kPurchase, kRefund, kAccountClose, kReprint };

  Device0b010001();

  void Start() override;
  bool Stop(bool force) override;

  // The operations of the operator menu. False, with error 191 "Terminal busy. Try again later"
  // queued, while the driver is not idle.
  bool SelectPurchase(double amount);
  bool SelectRefund(double amount, int tml, std::string_view date, std::string_view authorisation);
  bool SelectAccountClose();
  bool SelectReprint();
  // Session close, refund, payment and reprint; the one chosen is selected for the next poll.
  void ShowOperatorMenu();

  std::uint16_t sequence() const { return sequence_; }
  bool idle() const { return Idle(); }

 protected:
  bool Idle() const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  bool PollTerminal() override;

 private:
  enum class Protocol { kInit, kIdle, kReset, kPurchase, kRefund, kAccountClose, kReprint };

  bool Select(Operation operation, std::string message);
  void Receive();
  void TakeFrame(const std::string& frame);
  void RunOperation();
  void TakeReply();
  // Whether the reply answers the message sent and accepts it; otherwise the failure is told.
  bool Accepted(std::string_view expected, std::string_view refusal);
  // The payment of the front office was accepted: paid is the requested amount.
  void ReplyEpayAccepted();
  // Answers the front office's request, or shows the failure as error 191.
  void Fail(std::string_view text);
  void EndOperation();
  void AdvanceSequence() { ++sequence_; }
  void StoreSequence();

  Protocol protocol_ = Protocol::kInit;
  Operation selected_ = Operation::kNone;
  std::optional<NetpayFrameKind> kind_;
  bool from_request_ = false;
  std::uint16_t sequence_ = 0;
  std::string message_;
  // The frames of the last replies, by what they answered.
  std::string purchase_or_refund_reply_;
  std::string account_close_reply_;
  std::string reply_;  // The REPLY frame that the operation has still to take.
  TerminalLink link_{kAckWait};
  DleFrameReceiver receiver_;
  TerminalLink::Ack ack_ = TerminalLink::Ack::kNone;
};
