/*
 * Drives an operation through two nested state machines: RunProtocol picks the protocol state from
 * the selected operation, and the inherited link sends the request and awaits the reply. Selecting
 * only stores request_ and operation_; the next RunProtocol in kIdle starts the work. Classify
 * turns the reply into an Event, and TakeEvent reports the outcome and resets to idle. A good
 * status before a purchase or close is the exception: it restarts the link with the operation
 * still selected. settings_ and in_progress_ are static, so instances share them.
 */
#include "payterm/petrotec/petrotec.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "payterm/sibs/sibs_message.h"
#include "payterm/sibs/sibs_receipts.h"
#include "payterm/sibs/sibs_record.h"

namespace {

constexpr TreeCommand kPetrotecCommands[] = {
    {"QUERY", kQueryCommand},
    {"EPAY", kEpayCommand},
    {"EPAY_CLOSE", kEpayCommand},
    {"EPAY_CLOSE_OPEN", kEpayCommand},
    {"SHOWMESSAGE", kShowMessageCommand},
};

constexpr SettingChoice kReceiptChoices[] = {
    {1, "TPA only\aTPA"},
    {2, "TPA and POS\aTPA"},
    {0, "POS only\aTPA"},
};
constexpr DeviceSetting kPetrotecSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 5},
    {"PRINT_RECEIPT", "Print receipt\aTPA", SettingKind::kChoice, "1", 1, kReceiptChoices},
    {"SHOW_CLOSE_OPEN_ACK", "Show Acknowledge\aTPA", SettingKind::kCheck, "0"},
    {"FULL_RECEIPT", "Full Layout Receipt\aTPA", SettingKind::kCheck, "1"},
};

const DriverRegistration kRegistration{
    kPetrotecType,
    MakeDriver<Device0b100001>,
    {.settings_dialog = PetrotecSettingsDialog, .settings = kPetrotecSettings}};

constexpr char kTerminalPrints = '1';
constexpr std::string_view kPeriodRequest = "T001";
// The digit that ends a period request. It isn't the device message's number: closing and opening
// is 3 there but '2' here.
constexpr char kClose = '1';
constexpr char kCloseAndOpen = '2';
// The "T001" reply: '1' at 4 when the terminal has the period's file, the result at 5..7, and
// the display window from the result on.
constexpr sibs::Field kPeriodFile{4, 1};
constexpr sibs::Field kPeriodResult{5, 3};
// Overlaps the result: three result characters, then thirteen more. SibsDisplayText can still find
// a text in it, because it searches the window instead of comparing from its start.
constexpr sibs::Field kPeriodWindow{5, 16};
constexpr sibs::Field kPurchaseWindow{13, 16};
constexpr std::size_t kPrintedTextLength = 128;

bool IsOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (const std::string_view known : codes) {
    if (code == known) return true;
  }
  return false;
}

bool IsPurchaseReply(std::string_view code) {
  return IsOneOf(code, {"P151", "P051", "P251", "P155"});
}

// A purchase reply's fields in the order that they come. Those of "P251" only take no
// characters in the others.
bool IsP251(std::string_view reply, const PetrotecPurchase&, std::string_view) {
  return SibsField(reply, sibs::kCommandCode) == "P251";
}
using PurchaseField = SibsRecordField<PetrotecPurchase>;
using P = PetrotecPurchase;
// The widths add up to positions: the fields through receiptFormat fill 0 to 120, so
// retailerIdentification starts at 121 in a "P251", while in the other replies commissionSignal
// does. Inserting a row or changing a width moves the fields after it.
const PurchaseField kPurchaseFields[] = {
    {4, &P::commandCode, 4},
    {2, &P::ppadNumber},
    {1, &P::receiptCode},
    {3, &P::controlNumber},
    {3, &P::responseCode},
    {16, &P::operatorMessage, 16},
    {3, &P::accountPeriodNumber},
    {3, &P::transactionSequenceNumber},
    {3, &P::messageNumber},
    {14, &P::responseDateTime, 14},
    {8, &P::amountTransaction},
    {20, &P::PAN, 20},
    {20, &P::SAN_Authorisation, 20},
    {20, &P::issuerName, 20},
    {1, &P::receiptFormat},
    {20, &P::retailerIdentification, 20, IsP251},
    {20, &P::amountText, 20, IsP251},
    {1, &P::commissionSignal, 1},
    {8, &P::commissionValue, 8},
    {255, &P::textClientReceipt, 254},
};

// Entries stand in the order of Protocol's enumerators; a new enumerator needs its name at the
// same place, or the log names the wrong state. The operation and event names below follow their
// enums likewise.
constexpr std::array<std::string_view, 6> kProtocolNames = {
    "******** PET_PR_INIT ***********",        "******** PET_PR_IDLE ***********",
    "****** PET_PR_TERMINAL_STATUS *********", "****** PET_PR_PURCHASE *********",
    "****** PET_PR_CLOSE_ACC *********",       "****** PET_PR_CLOSE_OPEN_ACC *********",
};
constexpr std::array<std::string_view, 4> kLinkNames = {
    "  *** PET_INT_INIT ***",
    "  *** PET_INT_ACK ***",
    "  *** PET_INT_WAIT_REPLY ***",
    "  *** PET_INT_ERROR ***",
};
constexpr std::array<std::string_view, 5> kOperationNames = {
    " * MSG_NONE *",      " * MSG_TERMINAL_STATUS *", " * MSG_PURCHASE *",
    " * MSG_CLOSE_ACC *", " * MSG_CLOSE_OPEN_ACC *",
};
constexpr std::array<std::string_view, 12> kEventNames = {
    "TPA_NONE",           "TPA_STATUS_ACK",          "TPA_STATUS_NAK",       "TPA_PURCHASE",
    "TPA_PURCHASE_ACK",   "TPA_PURCHASE_NAK",        "TPA_PURCHASE_TIMEOUT", "TPA_ACC_PERIOD",
    "TPA_ACC_PERIOD_ACK", "TPA_ACC_PERIOD_FILE_ACK", "TPA_ACC_PERIOD_NAK",   "TPA_ERROR",
};

}  // namespace

PetrotecPurchase ReadPetrotecPurchase(std::string_view reply) {
  return ReadSibsRecord<PetrotecPurchase>(reply, kPurchaseFields);
}

std::span<const DeviceSetting> PetrotecSettingsKeys() { return kPetrotecSettings; }

// The base gets the address of the static in_progress_, so both work on one flag, and the number
// of kError, which TakeEvent passes on to TakeStatusEvent.
Device0b100001::Device0b100001()
    : SibsTerminalDriver({.commands = kPetrotecCommands,
                          .receive_capacity = kReceiveCapacity,
                          .in_progress = &in_progress_,
                          .error_event = static_cast<int>(Event::kError),
                          .traces = true}) {}

// Defaults go into a copy, so the driver's own settings stay as they were. The protocol begins in
// kInit, and the first RunProtocol moves it to idle.
void Device0b100001::Start() {
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kPetrotecSettings, with_defaults);
  settings_ = {.time_out = with_defaults.GetInt("TIME_OUT"),
               .show_acknowledge = with_defaults.GetInt("SHOW_CLOSE_OPEN_ACK") == 1,
               .full_receipt = with_defaults.GetInt("FULL_RECEIPT") == 1};
  StartLink(with_defaults);
  SetProtocol(Protocol::kInit);
}

void Device0b100001::SelectDeviceOperation(std::uint8_t which) {
  switch (static_cast<DeviceMessage>(which)) {
    case DeviceMessage::kClosePeriod: SelectClosePeriod(); break;
    case DeviceMessage::kCloseAndOpenPeriod: SelectCloseAndOpenPeriod(); break;
  }
}

// Looking at protocol_ alone isn't enough: it stays kIdle from Select until the next RunProtocol,
// and a second request in between would overwrite the waiting one.
bool Device0b100001::Idle() const {
  return protocol_ == Protocol::kIdle && operation_ == Operation::kNone && !asking_;
}

bool Device0b100001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  // Set before the name is known: whatever the request, its outcome is its reply.
  busy_ = true;
  if (command == epay::kPay) {
    Select(Operation::kPurchase, PurchaseRequest(request));
    return true;
  }
  if (command == epay::kCloseAndOpenPeriod) {
    SelectCloseAndOpenPeriod();
    return true;
  }
  if (command == epay::kClosePeriod) {
    SelectClosePeriod();
    return true;
  }
  return false;
}

// Forgets the status as well, so that readiness isn't assumed from before the abandoned operation.
void Device0b100001::AbandonEpayOperation() {
  status_known_ = false;
  Reset();
}

void Device0b100001::Select(Operation operation, std::string request) {
  request_ = std::move(request);
  SetOperation(operation);
}

// Joins "T001", "00" and the digit: closing sends "T001001", closing and opening "T001002".
void Device0b100001::SelectPeriod(Operation operation, char which) {
  Select(operation, std::string(kPeriodRequest) + std::string(sibs::kPpadNumber) + which);
}

void Device0b100001::SelectClosePeriod() { SelectPeriod(Operation::kCloseAcc, kClose); }

void Device0b100001::SelectCloseAndOpenPeriod() {
  SelectPeriod(Operation::kCloseOpenAcc, kCloseAndOpen);
}

void Device0b100001::RunProtocol() {
  switch (protocol_) {
    // Reset goes to kIdle and also drops an operation selected while still in kInit.
    case Protocol::kInit: Reset(); break;
    case Protocol::kIdle:
      switch (operation_) {
        case Operation::kNone: break;
        case Operation::kTerminalStatus: SetProtocol(Protocol::kTerminalStatus); break;
        case Operation::kPurchase: SetProtocol(Protocol::kPurchase); break;
        case Operation::kCloseAcc: SetProtocol(Protocol::kCloseAcc); break;
        case Operation::kCloseOpenAcc: SetProtocol(Protocol::kCloseOpenAcc); break;
      }
      if (protocol_ != Protocol::kIdle) RunLink();
      break;
    default: RunLink(); break;
  }
}

// Tells a frame by its code, then its result, then, for a purchase, by who printed:
// "P151004001000" is kPurchaseAck, while "P151001001000", with '1' at position 6, is kPurchase. A
// code that isn't handled here gives no event.
std::optional<int> Device0b100001::Classify(const std::string& message) {
  const std::string_view code = SibsField(message, sibs::kCommandCode);
  Event event = Event::kNone;
  if (IsPurchaseReply(code)) {
    // The result is tested first, so a refused purchase never fills purchase_ or leads to a
    // receipt. A reply cut off inside the result fails here too, since a shortened field can't
    // equal "000".
    if (SibsField(message, sibs::kResponseCode) != sibs::kSuccess) {
      event = Event::kPurchaseNak;
    } else if (SibsField(message, sibs::kReceiptCode) == "1") {
      event = Event::kPurchase;
    } else {
      event = Event::kPurchaseAck;
      // Read here because TakePurchaseEvent prints from purchase_ in this case; after kPurchase
      // the record still holds its earlier contents.
      purchase_ = ReadPetrotecPurchase(message);
    }
  } else if (code == kPeriodRequest) {
    // "T0010000" is a plain success and "T0011000" one with the period's file; TakePeriodEvent
    // answers both alike.
    if (SibsField(message, kPeriodResult) != sibs::kSuccess) {
      event = Event::kAccPeriodNak;
    } else if (SibsField(message, kPeriodFile) != "1") {
      event = Event::kAccPeriodAck;
    } else {
      event = Event::kAccPeriodFileAck;
    }
  } else {
    return std::nullopt;
  }
  return static_cast<int>(event);
}

std::string_view Device0b100001::Outgoing() const {
  // Where the terminal prints alone, its status is never asked.
  if (operation_ == Operation::kTerminalStatus || receipt_option_ == kTerminalPrints) {
    return request_;
  }
  return SibsTerminalDriver::Outgoing();
}

void Device0b100001::LinkChanged(Link link) const { LogSibsStateName(kLinkNames, link); }

void Device0b100001::TakeEvent(int code) {
  const auto event = static_cast<Event>(code);
  LogSibsStateName(kEventNames, event);
  switch (event) {
    // These return early because TakeStatusEvent decides itself whether to reset: a good status
    // must keep the operation it was asked for. The events below end their operation, so the reset
    // follows them.
    case Event::kStatusAck:
    case Event::kStatusNak:
    case Event::kError: TakeStatusEvent(event); return;
    case Event::kPurchase:
    case Event::kPurchaseAck:
    case Event::kPurchaseNak: TakePurchaseEvent(event); break;
    default: TakePeriodEvent(event); break;
  }
  Reset();
}

void Device0b100001::TakeStatusEvent(Event event) {
  switch (event) {
    case Event::kStatusAck:
      status_known_ = true;
      if (operation_ == Operation::kPurchase || operation_ == Operation::kCloseAcc ||
          operation_ == Operation::kCloseOpenAcc) {
        // The terminal is ready: the request follows.
        attempts_ = 0;
        // With attempts_ cleared, sends spent on the status don't count against the request. kInit
        // makes the link begin again, and returning skips the Reset that would drop the operation.
        SetLink(Link::kInit);
        return;
      }
      break;
    case Event::kStatusNak:
      // Not ready: the operation fails with the status's result, so that its requester hears.
      status_known_ = false;
      Report(false, ResultText(SibsField(reply_, sibs::kStatusResult)));
      break;
    default:
      status_known_ = false;
      Report(false, ResultText(reply_));
      break;
  }
  Reset();
}

// Without busy_ no request waits for the reply, so nothing is printed or reported, though
// TakeEvent still resets. The amount reported is the requested one, not the reply's
// amountTransaction, and it accompanies a refusal too.
void Device0b100001::TakePurchaseEvent(Event event) {
  if (!busy_) return;
  const double paid = RequestedAmount();
  switch (event) {
    case Event::kPurchaseAck:
      PrintPurchaseReceipt();
      Report(true, SibsDisplayText(purchase_.operatorMessage), paid);
      break;
    case Event::kPurchase:
      Report(true, SibsDisplayText(SibsField(reply_, kPurchaseWindow)), paid);
      break;
    default: Report(false, ResultText(SibsField(reply_, sibs::kResponseCode)), paid); break;
  }
}

void Device0b100001::TakePeriodEvent(Event event) {
  switch (event) {
    case Event::kAccPeriodAck:
    case Event::kAccPeriodFileAck:
      in_progress_ = false;
      Report(true, settings_.show_acknowledge ? SibsDisplayText(SibsField(reply_, kPeriodWindow))
                                              : std::string_view());
      break;
    case Event::kAccPeriodNak: Report(false, ResultText(SibsField(reply_, kPeriodResult))); break;
    default: break;
  }
}

void Device0b100001::PrintPurchaseReceipt() const {
  const PetrotecPurchase& p = purchase_;
  LogMessage(LogClass::kDevice, 4, "date: %s\r\n", p.responseDateTime);
  const SibsReceiptLayout layout{status_data_, status_known_, settings_.full_receipt};
  PrintJob job = StartSibsReceipt(layout);
  // substr throws when its start lies past the end, so a short date gives empty parts instead.
  // "20260305142530" becomes "2026/03/05" and "14:25:30"; with only "20260305" the time is "::".
  const auto part = [&](std::size_t at, std::size_t length) {
    return at < p.responseDateTime.size() ? p.responseDateTime.substr(at, length) : std::string();
  };
  const std::string date = Format("%s/%s/%s", part(0, 4), part(4, 2), part(6, 2));
  const std::string time = Format("%s:%s:%s", part(8, 2), part(10, 2), part(12, 2));
  if (settings_.full_receipt) {
    job.AddLine(TranslateText("Date: %10.10s          Time: %8.8s\aTPA", date, time));
    job.AddLine(TranslateText("Period:%03d  Transaction:%03d  Message:%03d\aTPA",
                              p.accountPeriodNumber, p.transactionSequenceNumber, p.messageNumber));
  } else {
    job.AddLine(TranslateText("%10.10s %8.8s Per%03d Tr%03d Msg%03d\aTPA", date, time,
                              p.accountPeriodNumber, p.transactionSequenceNumber, p.messageNumber));
  }
  if (p.commandCode == "P251" && !IsBlankOrZero(p.retailerIdentification)) {
    job.AddLine(TranslateText("Merchant Identification: %20s\aTPA", p.retailerIdentification));
  }
  std::string_view title;
  if (p.commandCode == "P251" || p.commandCode == "P151") title = "PURCHASE\aTPA";
  if (p.commandCode == "P155") title = "PURCHASE - CHIP\aTPA";
  AddSibsReceiptTitle(job, title);
  AddSibsCardLine(job, p.PAN);
  // The cents are rounded because the product can fall just short: 19.99 * 100 is
  // 1998.9999999999998 in a double, and truncating it would print 19.98.
  AddSibsPurchaseLines(job, {.account = p.SAN_Authorisation,
                             .issuer = p.issuerName,
                             .cents = RoundToInt(RequestedAmount() * 100),
                             .amount_text = p.amountText,
                             .verification = std::to_string(p.receiptFormat),
                             .text = p.textClientReceipt.substr(0, kPrintedTextLength)});
  EndSibsReceipt(job, layout);
  PrintSibsReceipt(job, 2);
}

void Device0b100001::SetProtocol(Protocol protocol) {
  if (protocol != protocol_) LogSibsStateName(kProtocolNames, protocol);
  protocol_ = protocol;
}

void Device0b100001::SetOperation(Operation operation) {
  if (operation != operation_) LogSibsStateName(kOperationNames, operation);
  operation_ = operation;
}

// Callers that no longer rely on the terminal's status clear status_known_ themselves before
// coming here.
void Device0b100001::Reset() {
  SetProtocol(Protocol::kIdle);
  SetOperation(Operation::kNone);
  ResetLink();
}
