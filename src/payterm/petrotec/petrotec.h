#pragma once

// "Petrotec": a card terminal that speaks the interbank message family (payterm/stx_frame.h,
// payterm/sibs_message.h) on a serial line, type 0x0b100001. It runs purchases for the front
// office's "epay" requests, and the close of the terminal's accounting period, alone or with the
// opening of the next, for "epay_close" and "epay_close_open", for device messages and from its
// own operator menu.
//
// Where the point of sale takes part in the receipts (PRINT_RECEIPT 2 or 0), an operation is
// preceded by the terminal's status until a status reply says it is ready; where the terminal
// prints alone, requests go straight out. Each message is sent at most three times while the
// terminal answers NAK or nothing within 4 s; once acknowledged, the reply is awaited for
// TIME_OUT seconds. A purchase is paid only on a purchase reply with result "000"; the point of
// sale then prints two copies of its receipt, the card number masked. A status that is not ready
// fails the operation with its result.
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
#include "payterm/sibs/sibs_terminal_driver.h"

inline constexpr std::uint32_t kPetrotecType = 0x0b100001;

// What a purchase reply says, field by field. "P151", "P051" and "P155" carry no merchant
// identification and amount text; "P251" does.
struct PetrotecPurchase {
  std::string commandCode;
  int ppadNumber = 0;
  int receiptCode = 0;
  int controlNumber = 0;
  int responseCode = 0;
  std::string operatorMessage;
  int accountPeriodNumber = 0;
  int transactionSequenceNumber = 0;
  int messageNumber = 0;
  std::string responseDateTime;  // YYYYMMDDhhmmss.
  int amountTransaction = 0;
  std::string PAN;
  std::string SAN_Authorisation;
  std::string issuerName;
  int receiptFormat = 0;  // 1 signature, 2 client identification, 3 both.
  std::string retailerIdentification;
  std::string amountText;
  std::string commissionSignal;
  std::string commissionValue;
  std::string textClientReceipt;
};
PetrotecPurchase ReadPetrotecPurchase(std::string_view reply);

// The settings of every Petrotec of this terminal, as the one started last read them.
struct PetrotecSettings {
  int time_out = 240;             // Seconds for the reply after the ACK.
  bool show_acknowledge = false;  // Period outcomes carry their texts.
  bool full_receipt = true;
};

class Device0b100001 : public SibsTerminalDriver {
 public:
  static constexpr std::size_t kReceiveCapacity = 1024;

  // The device messages: the first byte says which.
  enum class DeviceMessage : std::uint8_t { kClosePeriod = 1, kCloseAndOpenPeriod = 3 };

  enum class Protocol { kInit, kIdle, kTerminalStatus, kPurchase, kCloseAcc, kCloseOpenAcc };
  enum class Operation { kNone, kTerminalStatus, kPurchase, kCloseAcc, kCloseOpenAcc };
  // What the terminal's last frame said.
  enum class Event {
    kNone,
    kStatusAck,
    kStatusNak,
    kPurchase,     // Accepted; the terminal printed.
    kPurchaseAck,  // Accepted; the point of sale prints.
    kPurchaseNak,
    kPurchaseTimeout,
    kAccPeriod,
    kAccPeriodAck,
    kAccPeriodFileAck,
    kAccPeriodNak,
    kError,  // A bare result code.
  };

  Device0b100001();

  void Start() override;

  // The operator menu: close the period, or close it and open the next.
  void ShowOperatorMenu();

  // The period requests, each selected for the next poll.
  void SelectClosePeriod();
  void SelectCloseAndOpenPeriod();

  Protocol protocol() const { return protocol_; }
  const PetrotecPurchase& purchase() const { return purchase_; }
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
  void Restart() override { SetProtocol(Protocol::kInit); }
  int TimeOutSeconds() const override { return settings_.time_out; }
  std::string_view Outgoing() const override;
  void LinkChanged(Link link) const override;

 private:
  void TakeStatusEvent(Event event);
  void TakePurchaseEvent(Event event);
  void TakePeriodEvent(Event event);
  void PrintPurchaseReceipt() const;
  void Select(Operation operation, std::string request);
  void SelectPeriod(Operation operation, char which);
  void SetProtocol(Protocol protocol);
  void SetOperation(Operation operation);

  static inline PetrotecSettings settings_;
  static inline bool in_progress_ = false;

  Protocol protocol_ = Protocol::kInit;
  Operation operation_ = Operation::kNone;
  PetrotecPurchase purchase_;
};

// The keys of its settings, besides NAME.
std::span<const DeviceSetting> PetrotecSettingsKeys();
// The window "TPA Petrotec".
void PetrotecSettingsDialog(DriverInfo& info);
