#pragma once

// "Ingenico (HSBC)": a card terminal that takes payments in pounds sterling (ICT-220, IPP-350) on
// one port, type 0x0b070001. Each exchange on the line is announced by ENQ and acknowledged:
//
//   --> ENQ   <-- ACK   --> STX <34-character request> ETX <check>   <-- ACK   --> EOT
//   <-- ENQ   --> ACK   <-- STX <text> ETB <check> ... STX <text> ETX <check>, each --> ACK
//
// The request carries the operation and the amount in pence; the
// answer's third character is its status, and only '0' is an acceptance. A message is sent at
// most three times while the terminal answers NAK or nothing for 2 s; once acknowledged, the
// answer is awaited for TIME_OUT seconds, after which the cashier decides whether the table is
// closed. An IPP-350 (MODEL 1) does not print: after each payment it is asked for its ticket, an
// XML document whose receipts the point of sale prints (ingenico_hsbc_receipts.h), and it offers
// the operator menu of reports, refunds and balances. Once the payment's own answer is in, every
// end of the exchange that follows replies that answer: the card was charged or it was not.
//
// What a request started is replied as its epay reply; what the menu started is shown.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/ingenico_hsbc/ingenico_hsbc_receipts.h"
#include "payterm/link/payment_terminal_driver.h"
#include "payterm/link/stx_blocks.h"
#include "payterm/link/terminal_link.h"

inline constexpr std::uint32_t kIngenicoHsbcType = 0x0b070001;

class Device0b070001 : public PaymentTerminalDriver {
 public:
  static constexpr Ticks kAckWait = 2 * kTicksPerSecond;
  static constexpr std::size_t kBlockCapacity = 6144;
  static constexpr std::size_t kAnswerCopySize = 80;
  // After this the report's wait window gives up.
  static constexpr Ticks kReportWait = 11 * kTicksPerSecond;

  enum class Model { kIct220 = 0, kIpp350 = 1 };
  enum class Protocol : std::uint8_t { kInit, kIdle, kPurchase };
  enum class Link : std::uint8_t {
    kInit,
    kAck,
    kWaitReply,
    kError,
    kDialogTimeout,
    kDialogPrintCustomerReceipt,
    kDialogSignature,
  };
  enum class Operation {
    kNone,
    kPurchase,
    kReceipt,
    kReversal,
    kRefund,
    kReport,
    kEndOfDay,
    kDuplicate,
    kXBalances,
    kZBalances,
  };
  enum class Answer {
    kNone,
    kPurchaseAck,
    kPurchaseNak,
    kReceipt,
    kPurchaseTimeout,  // Named by the terminal's documents; never entered.
    kReversal,
    kReversalNak,
    kRefund,  // Named by the terminal's documents; never entered.
    kReport,
    kXBalancesOk,
    kZBalancesOk,
    kEndOfDayOk,
    kDuplicateDone,
  };
  enum class Result { kNone = 0, kAccepted = 1, kRefused = 2 };

  // The first byte of the device message that asks for the terminal's report.
  static constexpr std::uint8_t kReportMessage = 5;

  Device0b070001();

  void Start() override;
  bool Stop(bool force) override;
  int Message(ByteSpan bytes) override;

  // The operator menu; only an IPP-350 has one.
  void ShowOperatorMenu();
  // The refund dialog of the menu.
  void ShowRefundDialog();
  // Waits in the window "Message" until the operation replies, or a report does not come.
  void ShowWaitWindow(std::string_view text);

  // The operations, each selected for the next poll; the amount in pounds.
  void SelectPurchase(double amount);
  void SelectRefund(double amount);
  void SelectReport();
  void SelectEndOfDay();
  void SelectDuplicate();
  void SelectXBalances();
  void SelectZBalances();

  // Back to idle with the operation forgotten, and without a reply.
  void Reset();

  Protocol protocol() const { return protocol_; }
  Link link() const { return link_state_; }
  Operation operation() const { return operation_; }
  Model model() const { return static_cast<Model>(model_); }
  const std::string& request_message() const { return request_; }
  // The status text of a status character, translated.
  static std::string StatusText(char status);
  // Set while the wait window waits; cleared when a result is replied or the driver resets.
  static bool wait_window_open() { return wait_window_; }

 protected:
  bool Idle() const override;
  int NotReadyCode() const override;
  std::string_view RefusalText(int code) const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override;
  bool PollTerminal() override;

 private:
  void SetProtocol(Protocol protocol);
  void SetLink(Link link);
  void SetOperation(Operation operation);
  void SetAnswer(Answer answer);
  void ClearOperation();
  // Builds the request of an operation and selects it.
  void Select(Operation operation, std::string_view amount, std::string_view word);

  void SendControlByte(std::uint8_t byte, std::string_view name);
  void SendRequest();
  void Receive();
  void TakeAnswer(const std::string& text);
  void RunLink();
  void WaitForAnswer();
  void TakeTicket();
  void AskSignature();
  // The customer's receipt, when the ticket has one, and then the reply.
  void AfterSignature();
  void AskPrintCustomerReceipt();
  void TimeOut();
  // Starts the next exchange of this operation (the ticket, the reversal).
  void Continue(Operation operation, std::string_view word);

  char StatusCharacter() const { return answer_copy_[2]; }
  // The amount of the request, read back, in pounds.
  double RequestedAmount() const;
  // Tells an outcome: the epay reply for a request, else a message to the operator.
  void Reply(int result, std::string_view reason, double paid = 0);
  // Tells the result of a payment: the one handed in, or the saved one once a ticket or a
  // reversal follows the payment's own answer.
  void ReplyPayment(Result result);
  // Whether the payment's own answer is in.
  bool has_saved_result() const { return saved_result_ != Result::kNone; }

  // Read at start; one set for every instance.
  static inline int time_out_ = 240;
  static inline int model_ = 0;
  static inline bool need_enq_ = true;
  static inline bool wait_window_ = false;
  static inline HsbcTicketFlags ticket_flags_;

  Protocol protocol_ = Protocol::kInit;
  Link link_state_ = Link::kInit;
  TerminalLink::Ack handshake_ = TerminalLink::Ack::kNone;
  std::uint32_t logged_state_ = 0;
  bool front_office_ = false;
  std::string request_;
  std::string answer_copy_ = std::string(kAnswerCopySize, '\0');
  HsbcTicket ticket_;
  Operation operation_ = Operation::kNone;
  Operation previous_operation_ = Operation::kNone;
  Answer answer_ = Answer::kNone;
  Result saved_result_ = Result::kNone;
  std::uint64_t serial_ = 0;  // Tells an operation from a later one across a question.
  TerminalLink link_{kAckWait};
  StxBlockReceiver receiver_{kBlockCapacity};
};

// The keys of its settings.
std::span<const DeviceSetting> IngenicoHsbcSettings();
// The settings window "INGENICO (HSBC)": the name, the time-out and the model.
void IngenicoHsbcSettingsDialog(DriverInfo& info);
