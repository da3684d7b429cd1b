#pragma once

// "Ingenico": a card terminal of the Portuguese interbank network on a serial line, in STX frames
// (payterm/stx_frame.h, payterm/sibs_message.h), type 0x0b030001. It runs purchases for the front
// office's "epay" requests, and the opening and close of the terminal's accounting period and
// refunds for "epay_open", "epay_close" and "epay_refund", for the day close's device messages and
// from its own operator menu.
//
// Before an operation it asks the terminal's status, until a status reply says the terminal is
// ready; from then on operations go straight out until a failure is told. Each message is sent
// at most three times while the terminal answers NAK or nothing within 4 s; once acknowledged,
// the terminal's reply is awaited for TIME_OUT seconds. A purchase is paid only on a purchase
// reply with result "000". Where the point of sale prints (PRINT_RECEIPT 3 or 4), it prints the
// purchase, refund and period receipts on this terminal's system printer, card numbers masked.
//
// What an operation asked for by a request or a device message ends in goes back as the epay
// reply; what one started from the operator menu ends in is shown as a warning or an error.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/sibs/sibs_message.h"
#include "payterm/sibs/sibs_terminal_driver.h"

inline constexpr std::uint32_t kIngenicoType = 0x0b030001;

// The settings of every Ingenico of this terminal, as the one started last read them.
struct IngenicoSettings {
  static constexpr int kNoPaymentMethod = 999999;
  // Stored by older set-ups for "none, but one row per contract".
  static constexpr int kContractsWithoutMethod = 800000;

  int time_out = 240;  // Seconds for the reply after the ACK.
  int payment_method = kNoPaymentMethod;
  bool by_contract = false;  // One row per contract, under the method of its user_code.
  int cashier = 0;
  bool show_acknowledge = false;  // Period outcomes carry their texts.
  bool full_receipt = true;

  // Whether a closed period's contract totals are recorded.
  bool RecordsContractTotals() const { return by_contract || payment_method != kNoPaymentMethod; }
};

class Device0b030001 : public SibsTerminalDriver {
 public:
  // A close-period reply with every record that it may announce fits.
  static constexpr std::size_t kReceiveCapacity = 6144;

  // The device messages: the first byte says which.
  enum class DeviceMessage : std::uint8_t { kClosePeriod = 1, kOpenPeriod = 2, kDayClose = 5 };

  enum class Protocol {
    kInit,
    kIdle,
    kTerminalStatus,
    kPurchase,
    kOpenAccount,
    kCloseAccount,
    kRefund,
  };
  enum class Operation { kNone, kStatus, kPurchase, kClosePeriod, kOpenPeriod, kRefund };
  // What the terminal's last frame said.
  enum class Event {
    kNone,
    kStatusAck,
    kStatusNak,
    kPurchase,     // Accepted; the terminal prints.
    kPurchaseAck,  // Accepted; the point of sale prints.
    kPurchaseNak,
    kPurchaseTimeout,
    kOpenAccount,
    kOpenAccountAck,
    kOpenAccountNak,
    kCloseAccount,
    kCloseAccountAck,
    kCloseAccountNak,
    kRefund,
    kRefundAck,
    kRefundNak,
    kError,  // A bare result code.
  };

  Device0b030001();

  void Start() override;

  // The operator menu: open period, close period, refund.
  void ShowOperatorMenu();
  // The refund dialog, filled from an "epay_refund" request's data, or empty.
  void ShowRefundDialog(const SMLnode* data);
  // Waits in the window "Message" until the running operation ends.
  void ShowWaitWindow(std::string_view text);

  // The requests, each selected for the next poll.
  void SelectOpenPeriod();
  void SelectClosePeriod();
  void SelectRefund(const SibsRefund& refund);

  // Writes the financial-close rows of the contract totals of the period just closed.
  void RecordContractTotals() const;

  Protocol protocol() const { return protocol_; }
  static const IngenicoSettings& process_settings() { return settings_; }
  // Set while the wait window waits: the operation that it shows runs.
  static bool operation_in_progress() { return in_progress_; }

 protected:
  bool Idle() const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override;
  void SelectDeviceOperation(std::uint8_t which) override;
  void RunProtocol() override;
  std::optional<int> Classify(const std::string& message) override;
  void TakeEvent(int event) override;
  void Reset() override;
  void Restart() override { protocol_ = Protocol::kInit; }
  int TimeOutSeconds() const override { return settings_.time_out; }

 private:
  void TakeStatusEvent(Event event);
  void TakePeriodOrRefundEvent(Event event);
  void TakePurchaseEvent(Event event);
  // The receipt of an opening that the point of sale prints, once the status has been asked again.
  void PrintOpenReceipt();
  // A period's text, when the settings show them.
  std::string_view Acknowledgement(std::string_view text) const;
  void Select(Operation operation, std::string request);
  char ClosePeriodReceiptOption() const;

  static inline IngenicoSettings settings_;
  static inline bool in_progress_ = false;

  Protocol protocol_ = Protocol::kInit;
  bool open_receipt_pending_ = false;
  Operation operation_ = Operation::kNone;
  std::string receipt_data_;
  std::string open_data_;
  std::string close_data_;
  SibsRefund refund_;
};

// The keys of its settings, besides NAME.
std::span<const DeviceSetting> IngenicoSettingsKeys();
// The window "TPA Ingenico".
void IngenicoSettingsDialog(DriverInfo& info);
