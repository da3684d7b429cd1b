#pragma once

// "Ingelink SVDI": a payment server that drives the card PIN pads and talks to the card networks,
// reached over one port, in practice a socket (type 0x0b080001). Every request is one block of
// 263 bytes and every answer one block of 5128, with no framing, check byte or acknowledgement:
//
//   --> code, flag ("0"), cents "%08d", 0x00, 22 characters of data ("0"s), 230 zero bytes
//   <-- u32 return code, u32 receipt size n (little-endian), n bytes of receipt text, u16
//       big-endian length L, L bytes of tagged fields (svdi_answer.cpp)
//
// It runs one operation at a time: purchases ("epay"), the opening ("epay_open") and close
// ("epay_close") of the server's accounting period for requests, the period close and opening of
// the device messages {1, date} and {2, ...}, the PIN-pad requests of other programs (device
// message 255, answered as card reads), and the operations of its menu (svdi_menu_screen.cpp),
// whose outcome is shown in a window. A purchase is paid only on the server's answer of a
// payment done; a purchase whose answer asks to confirm it, or that reprints its receipt, asks
// the operator, and is answered with the purchase's own amount. A closed period's totals become a
// row of the financial-close table (svdi_period_totals.cpp).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/clock.h"
#include "core/sml.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/link/payment_terminal_driver.h"

inline constexpr std::uint32_t kSvdiType = 0x0b080001;

namespace svdi {
inline constexpr std::size_t kRequestSize = 263;
inline constexpr std::size_t kAnswerSize = 5128;
inline constexpr std::size_t kDataSize = 22;
inline constexpr int kNone = 999999;  // "(none)" of a payment method or a cashier.

// The operation codes of the request's first byte.
inline constexpr char kOpenPeriod = 'O';
inline constexpr char kClosePeriod = 'V';
inline constexpr char kAutomaticCloseOpen = 'A';
inline constexpr char kRepeatLastReceipt = 'Z';
inline constexpr char kPurchase = 'S';
inline constexpr char kRefund = 'D';
inline constexpr char kServicePayment = 'Q';
inline constexpr char kConfirmSale = 'f';
inline constexpr char kMaintenanceMenu = 'z';
inline constexpr char kSetDateTime = 'Y';
inline constexpr char kPrintLocalData = 'L';
inline constexpr char kSoftwareUpdate = 'c';
inline constexpr char kPrivateLabel = 'p';
inline constexpr char kPinpad = 'i';

inline constexpr char kFlagNone = '0';
inline constexpr char kFlagYes = '1';
}  // namespace svdi

// The text shown while an operation runs (translated), and its name in the log; empty for an
// unknown code.
std::string_view SvdiOperationText(char code);
std::string_view SvdiOperationLogName(char code);
// The text of a non-zero return code, translated.
std::string SvdiReturnCodeText(std::uint32_t code);

// A request block: the code, the flag byte, the cents ("%08d", eight "0" without an amount) and
// the data, at most 22 bytes, followed by zero bytes (twenty-two "0" without data).
Bytes SvdiRequestBlock(char code, char flag, std::optional<int> cents,
                       std::optional<std::string_view> data);

// The receipts of an answer's receipt text, parted by ESC "t" 0x03.
std::vector<std::string_view> SvdiSplitReceipts(std::string_view text);

// The tree of an answer's field area: "command" elements, one a message, each with its "fields"
// and the groups of the period totals and record messages.
SMLnode SvdiParseReplyFields(std::uint32_t return_code, std::uint32_t size,
                             std::string_view fields);
// The value of the first field of that tag, found as the first occurrence of its four characters.
std::string SvdiFindFieldValue(std::string_view fields, std::string_view tag);

// The totals of a closed accounting period, as the server's answer gives them.
struct SvdiPeriodTotals {
  static constexpr std::size_t kMostTransactions = 13;
  static constexpr std::size_t kMostContracts = 25;
  struct Transaction {
    std::string kind;   // A054
    int count = 0;      // A052
    double amount = 0;  // A053
  };
  struct Contract {
    std::string kind;       // A054
    int count = 0;          // A052
    double amount = 0;      // A053, signed by its first A149
    double commission = 0;  // A103, signed by its second A149
  };

  std::string message_code;
  int a001 = 0, a031 = 0, a032 = 0, a029 = 0;
  std::string a038, a085;
  int e181 = 0, e188 = 0, a104 = 0;
  int transaction_count = 0;  // The first two characters of the first A164.
  int contract_count = 0;     // Of the second.
  double total = 0;           // A089, signed by the first A149.
  std::vector<Transaction> transactions;
  std::vector<Contract> contracts;
};
SvdiPeriodTotals SvdiReadPeriodTotals(const SMLnode& answer);
// The financial-close reference of a period close: cashier, A001, A031, E181 and E188 / 100.
std::string SvdiFormatCloseReference(int cashier, const SvdiPeriodTotals& totals);

// A PIN-pad request of device message 255, read from its tree text.
struct SvdiPinpadRequest {
  int id = 0;
  int last_attempt = 0;
  int operation_code = 0;
  int message_code = 0;
  int no_return = 0;
  std::string client_name;
};
SvdiPinpadRequest SvdiReadPinpadRequest(std::string_view text);
// The 22 data characters of the request "i"; none for an operation code that has no request.
std::optional<std::string> SvdiBuildPinpadRequest(const SvdiPinpadRequest& request);

class Device0b080001 : public PaymentTerminalDriver {
 public:
  enum class Protocol { kInit, kIdle, kActive };
  enum class Internal { kInit, kWaitReply, kProcessingReply, kDialogOpen };
  enum class Result {
    kNone = 0,
    kPurchase = 1,
    kCloseAccount = 2,
    kTimeOut = 3,
    kError = 4,
    kAccepted = 5,
    kPrivateLabel = 6,
    kNeedsConfirmation = 7,
    kConfirmDelivery = 8,
  };
  // The device messages, by their first byte.
  static constexpr std::uint8_t kClosePeriodMessage = 1;
  static constexpr std::uint8_t kOpenPeriodMessage = 2;
  static constexpr std::uint8_t kPinpadMessage = 255;

  Device0b080001();

  void Start() override;
  bool Stop(bool force) override;
  // 1 while the server is not ready (nothing built), 0 when the operation was built, 2 while
  // another runs.
  int Message(ByteSpan bytes) override;

  // The operator menu of the plug-in "internal(IngeLink)".
  void ShowOperatorMenu();

  // The type's settings window "Ingenlink", and a new instance's settings: the name "Ingenico"
  // and the defaults of the keys.
  static void SettingsDialog(DriverInfo& info);
  static void Defaults(DriverInfo& info);

  Protocol protocol() const { return protocol_; }
  char current_operation() const { return current_; }
  const SvdiPeriodTotals& period_totals() const { return totals_; }

 protected:
  bool Idle() const override { return protocol_ == Protocol::kIdle && current_ == 0; }
  int NotReadyCode() const override { return protocol_ == Protocol::kInit ? 1 : 0; }
  std::string_view RefusalText(int code) const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override;
  bool PollTerminal() override;

 private:
  void SvdiBuildRequest(char code, std::optional<std::string_view> data,
                        char flag = svdi::kFlagNone, std::optional<int> cents = std::nullopt);
  void SvdiSendRequest();
  void SvdiReceive();
  void SvdiProcessReply();
  void SvdiRunOperation();
  void TimeOut();
  void ProcessingStep();
  // Ends an operation that the server accepted without a payment.
  void ConcludeAccepted();
  void SvdiReplyAnswer(bool ok, double amount, std::string_view text);
  void SvdiReset();
  void ClearOperation();
  void EnterProtocol(Protocol state);
  void EnterInternal(Internal state);
  void SetResult(Result result);
  // Asks the operator; true for Yes.
  bool SvdiAskOperator(std::string_view text);
  // The amount of the operation as the requester asked it: the purchase's, through all its
  // follow-ups.
  double OperationAmount() const;
  bool FollowsPurchase() const;

  // svdi_answer.cpp
  void SvdiPrintReceipts(std::string_view text) const;
  void SvdiShowVerificationNotice() const;
  void AnswerPinpad(std::uint32_t return_code, std::string_view data);
  int TakePinpadRequest(std::string_view text);
  // svdi_period_totals.cpp
  void SvdiRecordPeriodClose() const;

  // svdi_menu_screen.cpp
  void SvdiShowProcessingDialog(std::string_view text);
  void SvdiRefundDialog();
  void SvdiServicePaymentDialog();
  void SvdiSetDateTimeDialog();
  void SvdiPrintLocalDataDialog();
  void SvdiSoftwareUpdateDialog();
  // The window of both: a list of options, whose code is sent as the data's first digit.
  void ChooseOptionDialog(std::string_view title, char code,
                          std::span<const std::pair<int, std::string_view>> options);
  void SvdiChoosePaymentOption();
  void SvdiConfirmTransactionDialog();

  Protocol protocol_ = Protocol::kInit;
  Internal internal_ = Internal::kInit;
  Ticks sent_at_ = 0;
  int time_out_ = 240;
  int payment_method_ = svdi::kNone;
  int cashier_ = svdi::kNone;
  int private_label_ = 70;
  int copies_ = 1;
  Bytes received_;
  bool front_office_ = false;
  Bytes request_;
  std::string fields_;
  SMLnode answer_;
  SvdiPeriodTotals totals_;
  char current_ = 0;
  char previous_ = 0;
  bool began_as_purchase_ = false;  // Kept through the operation's follow-ups.
  int purchase_cents_ = 0;
  Result result_ = Result::kNone;
  std::uint32_t return_code_ = 0;
  SvdiPinpadRequest pinpad_;
  std::uint64_t serial_ = 0;  // Tells an operation from a later one across a question.

  // The "Message" window's flag: the type's own, so that it outlives the driver.
  static inline bool processing_ = false;
};

// The keys of its settings, with their defaults.
std::span<const DeviceSetting> SvdiSettings();
