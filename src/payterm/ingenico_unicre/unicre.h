#pragma once

// "Ingenico Unicre": a card terminal of a Portuguese card network on a serial line, type
// 0x0b090001. It speaks the interbank message family (payterm/stx_frame.h,
// payterm/sibs/sibs_message.h): every operation asks the terminal's status first, and goes out
// only once the status reply reads "000". It runs purchases for the front office's "epay"
// requests and reconciliations for "epay_close"; "epay_refund" opens its refund dialog, and its
// operator menu prints the reconciliation or the terminal's last receipt, or makes a refund.
//
//   --> "M000" "02" "G8"                                          the status
//   --> "P051" "00" <mode> <control> "02" "9782" <cents %08d>      a purchase
//   --> "P061" ... <cents %08d> <audit %06d> <authorisation %06d> <yymmddhhmmss>   a refund
//   --> "P001" ... "9782"                                         the reconciliation
//   --> "P099" "00" <mode> <control> "02"                          the last receipt
//   <-- "M001" <text from 7>                                      a notice, shown as a warning
//
// Each message is sent at most three times while the terminal answers NAK or nothing within 4 s;
// once acknowledged, the reply is awaited for TIME_OUT seconds, again from each notice. A purchase
// then asks whether to close the table; any other operation has failed. A purchase is paid only
// on a purchase reply with response code "000". Where the terminal leaves the receipt to the point
// of sale (receipt code other than '1'), the point of sale prints it on this terminal's system
// printer, card numbers masked.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/ingenico_unicre/unicre_message.h"
#include "payterm/sibs/sibs_terminal_driver.h"

inline constexpr std::uint32_t kUnicreType = 0x0b090001;

class Device0b090001 : public SibsTerminalDriver {
 public:
  enum class Protocol {
    kInit,
    kIdle,
    kTerminalStatus,
    kPurchase,
    kRefund,
    kPrintReconciliation,
    kPrintLastReceipt,
  };
  enum class Operation {
    kNone,
    kTerminalStatus,
    kPurchase,
    kRefund,
    kPrintReconciliation,
    kPrintLastReceipt
  };
  // What the terminal's last frame said.
  enum class Event {
    kNone,
    kStatusAck,
    kStatusNak,
    kStatusError,  // A message of no known kind.
    kNotification,
    kPurchase,     // Accepted; the terminal printed.
    kPurchaseAck,  // Accepted; the point of sale prints.
    kPurchaseNak,
    kPurchaseTimeout,
    kRefund,
    kRefundAck,
    kRefundNak,
    kPrintReconciliation,
    kPrintReconciliationAck,
    kPrintReconciliationNak,
    kPrintLastReceipt,
    kPrintLastReceiptAck,
    kPrintLastReceiptNak,
  };

  Device0b090001();

  void Start() override;
  // Takes no device messages.
  int Message(ByteSpan bytes) override;

  // The operator menu: reconciliation, last receipt, refund.
  void ShowOperatorMenu();
  // The refund dialog.
  void ShowRefundDialog();
  // Waits in the window "Message" until the running operation ends.
  void ShowWaitWindow(std::string_view text);

  // The requests, each selected for the next poll.
  void SelectReconciliation();
  void SelectLastReceipt();
  void SelectRefund(const UnicreRefund& refund);

  Protocol protocol() const { return protocol_; }
  // Set while the wait window waits: the operation that it shows runs.
  static bool operation_in_progress() { return in_progress_; }

 protected:
  bool Idle() const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override { Reset(); }
  void SelectDeviceOperation(std::uint8_t) override {}
  void RunProtocol() override;
  std::optional<int> Classify(const std::string& message) override;
  void TakeEvent(int event) override;
  void Reset() override;
  void Restart() override { SetProtocol(Protocol::kInit); }
  int TimeOutSeconds() const override { return time_out_; }
  void LinkChanged(Link link) const override;

 private:
  void Select(Operation operation, std::string request);
  void SetProtocol(Protocol protocol);
  // The reason of the reply in hand, from its response code and operator message.
  std::string Reason(bool status_layout) const;

  static inline int time_out_ = 240;
  static inline bool in_progress_ = false;

  Protocol protocol_ = Protocol::kInit;
  Operation operation_ = Operation::kNone;
  UnicrePurchase purchase_;
};

// The keys of its settings, besides NAME.
std::span<const DeviceSetting> UnicreSettingsKeys();
// The window "TPA Ingenico Unicre".
void UnicreSettingsDialog(DriverInfo& info);
