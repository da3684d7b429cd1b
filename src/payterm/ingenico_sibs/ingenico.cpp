/*
 * Runs the terminal as a polled state machine. Select only stores an operation and its request;
 * RunProtocol picks them up once the protocol is idle and runs the link. Classify turns a reply
 * into an event and keeps the data that receipts need, and TakeEvent then prints, reports and
 * resets. Status events decide whether the waiting operation may go out. An opening whose receipt
 * the point of sale prints takes a second status round, marked by open_receipt_pending_, before
 * its outcome is reported.
 */
#include "payterm/ingenico_sibs/ingenico.h"

#include <initializer_list>
#include <utility>

#include "core/money.h"
#include "core/text.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "payterm/sibs/sibs_receipts.h"

namespace {

// This one table serves the registration, Start and IngenicoSettingsKeys. The default of
// PAYMENT_METHOD must stay equal to kNoPaymentMethod, or a terminal that was never set up would
// begin to record contract totals.
constexpr DeviceSetting kIngenicoSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 5},
    {"AUTO_REFUND", "Automatic Refund\aTPA", SettingKind::kCheck, "0"},
    {"PRINT_RECEIPT", "Print receipt\aTPA", SettingKind::kChoice, "1", 1, kSibsReceiptChoices},
    {"FULL_RECEIPT", "Full Layout Receipt\aTPA", SettingKind::kCheck, "1"},
    {"SHOW_CLOSE_OPEN_ACK", "Show Acknowledge\aTPA", SettingKind::kCheck, "0"},
    {"DISTINGUISH_BY_SIBS_CONTRACT", "Distinguish by SIBS Contracts\aTPA", SettingKind::kCheck,
     "0"},
    {"PAYMENT_METHOD", "Financial payment method\aTPA", SettingKind::kNumber, "999999", 6},
    {"CASHIER", "Cashier", SettingKind::kNumber, "0", 2},
};

const DriverRegistration kRegistration{
    kIngenicoType,
    MakeDriver<Device0b030001>,
    {.settings_dialog = IngenicoSettingsDialog, .settings = kIngenicoSettings}};

// How much of an opening reply Classify keeps; a shorter reply is kept whole.
constexpr std::size_t kOpenDataSize = 87;
constexpr std::size_t kPurchaseDisplay = 13;
constexpr std::size_t kDisplayWidth = 16;
// The status result that means the period is closed. It is good news for an opening, and for a
// close it means there is nothing left to do.
constexpr int kNotOpen = 4;

bool IsOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (const std::string_view known : codes) {
    if (code == known) return true;
  }
  return false;
}

}  // namespace

std::span<const DeviceSetting> IngenicoSettingsKeys() { return kIngenicoSettings; }

// The base class deals in plain int event codes, hence the cast. in_progress_ is static, so every
// instance hands over the address of the same flag.
Device0b030001::Device0b030001()
    : SibsTerminalDriver({.commands = kSibsTerminalCommands,
                          .receive_capacity = kReceiveCapacity,
                          .in_progress = &in_progress_,
                          .error_event = static_cast<int>(Event::kError)}) {}

void Device0b030001::Start() {
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kIngenicoSettings, with_defaults);
  IngenicoSettings read;
  read.time_out = with_defaults.GetInt("TIME_OUT");
  read.payment_method = with_defaults.GetInt("PAYMENT_METHOD");
  read.by_contract = with_defaults.GetInt("DISTINGUISH_BY_SIBS_CONTRACT") == 1;
  // The older code is split into its two meanings: a stored 800000 becomes method 999999 with
  // by_contract set, so RecordsContractTotals still answers true.
  if (read.payment_method == IngenicoSettings::kContractsWithoutMethod) {
    read.payment_method = IngenicoSettings::kNoPaymentMethod;
    read.by_contract = true;
  }
  read.cashier = with_defaults.GetInt("CASHIER");
  read.show_acknowledge = with_defaults.GetInt("SHOW_CLOSE_OPEN_ACK") == 1;
  read.full_receipt = with_defaults.GetInt("FULL_RECEIPT") == 1;
  settings_ = read;
  StartLink(with_defaults);
  protocol_ = Protocol::kInit;
  // Dropped on a restart, or the first status reply afterwards would be taken for the end of an
  // earlier opening.
  open_receipt_pending_ = false;
}

void Device0b030001::SelectDeviceOperation(std::uint8_t which) {
  switch (static_cast<DeviceMessage>(which)) {
    case DeviceMessage::kClosePeriod: SelectClosePeriod(); break;
    case DeviceMessage::kOpenPeriod: SelectOpenPeriod(); break;
    case DeviceMessage::kDayClose:
      // The day close needs the period closed only for its totals; when they are not recorded, the
      // message does nothing.
      if (settings_.RecordsContractTotals()) SelectClosePeriod();
      break;
  }
}

bool Device0b030001::Idle() const {
  return protocol_ == Protocol::kIdle && operation_ == Operation::kNone && !asking_ &&
         !refund_dialog_open_;
}

bool Device0b030001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  // Set before the name is known: whatever the request, its outcome is its reply.
  busy_ = true;
  if (command == epay::kPay) {
    Select(Operation::kPurchase, PurchaseRequest(request));
    return true;
  }
  if (command == epay::kOpenPeriod) {
    SelectOpenPeriod();
    return true;
  }
  if (command == epay::kClosePeriod) {
    SelectClosePeriod();
    return true;
  }
  if (command == epay::kRefund) {
    // The dialog has closed by the time the result is read, so the return value tells whether it
    // left an operation running. A request without "data" opens the dialog empty.
    ShowRefundDialog(request.Find("data"));
    return operation_running();
  }
  return false;
}

void Device0b030001::AbandonEpayOperation() {
  // Forgetting the status makes the next operation ask for it again instead of relying on a
  // terminal whose last exchange was given up.
  status_known_ = false;
  Reset();
}

void Device0b030001::Select(Operation operation, std::string request) {
  // An opening whose second status never came ends here: its receipt is printed with what is
  // known, and the next status reply serves the new operation, not that opening.
  if (open_receipt_pending_) PrintOpenReceipt();
  request_ = std::move(request);
  operation_ = operation;
}

void Device0b030001::SelectOpenPeriod() {
  Select(Operation::kOpenPeriod,
         SibsRequestHeader(sibs::kOpenPeriod, receipt_option_, NextControlNumber()));
  // An opening always asks the status first, since that reply is what shows whether the period is
  // already open.
  status_known_ = false;
}

void Device0b030001::SelectClosePeriod() {
  Select(Operation::kClosePeriod,
         SibsRequestHeader(sibs::kClosePeriod, ClosePeriodReceiptOption(), NextControlNumber()));
}

void Device0b030001::SelectRefund(const SibsRefund& refund) {
  refund_ = refund;
  Select(Operation::kRefund, SibsRefundRequest(receipt_option_, NextControlNumber(), refund));
}

// Only the request carries the changed option. receipt_option_ itself stays at kTerminalPrints, so
// the close reply has its totals recorded but prints no receipt here.
char Device0b030001::ClosePeriodReceiptOption() const {
  // The totals to record come only in a reply that the point of sale may print.
  if (receipt_option_ == sibs::kTerminalPrints && settings_.RecordsContractTotals()) {
    return sibs::kBothPrint;
  }
  return receipt_option_;
}

void Device0b030001::RunProtocol() {
  switch (protocol_) {
    // The first poll after a start only resets to idle; an operation is picked up on a later one.
    case Protocol::kInit: Reset(); break;
    case Protocol::kIdle:
      switch (operation_) {
        case Operation::kNone: break;
        case Operation::kStatus: protocol_ = Protocol::kTerminalStatus; break;
        case Operation::kPurchase: protocol_ = Protocol::kPurchase; break;
        case Operation::kOpenPeriod: protocol_ = Protocol::kOpenAccount; break;
        case Operation::kClosePeriod: protocol_ = Protocol::kCloseAccount; break;
        case Operation::kRefund: protocol_ = Protocol::kRefund; break;
      }
      // The link runs in the same poll that picked the operation up; with no operation nothing is
      // sent.
      if (protocol_ != Protocol::kIdle) RunLink();
      break;
    default: RunLink(); break;
  }
}

// Names the event of a purchase, period or refund reply and stores its data for TakeEvent. Other
// command codes, status replies among them, give no value. Refused replies leave the stored data
// untouched.
std::optional<int> Device0b030001::Classify(const std::string& message) {
  const std::string_view code = SibsField(message, sibs::kCommandCode);
  const bool success = SibsField(message, sibs::kResponseCode) == sibs::kSuccess;
  const bool terminal_printed = SibsField(message, sibs::kReceiptCode) == "1";
  Event event = Event::kNone;
  if (IsOneOf(code, {"P151", "P051", "P251", "P155"})) {
    if (!success) {
      event = Event::kPurchaseNak;
    } else if (receipt_option_ == sibs::kTerminalPrints) {
      event = Event::kPurchase;
    } else {
      event = Event::kPurchaseAck;
      receipt_data_ = SibsReceiptData(message);
    }
  } else if (IsOneOf(code, {"P101", "P102", "P001"})) {
    if (!success) {
      event = Event::kOpenAccountNak;
    } else if (terminal_printed) {
      event = Event::kOpenAccount;
    } else {
      event = Event::kOpenAccountAck;
      open_data_ = message.substr(0, kOpenDataSize);
    }
  } else if (IsOneOf(code, {"P142", "P042"})) {
    if (!success) {
      event = Event::kCloseAccountNak;
    } else if (terminal_printed) {
      event = Event::kCloseAccount;
    } else {
      event = Event::kCloseAccountAck;
      close_data_ = message;
    }
  } else if (IsOneOf(code, {"P161", "P261", "P061"})) {
    event = !success ? Event::kRefundNak : terminal_printed ? Event::kRefund : Event::kRefundAck;
  } else {
    return std::nullopt;
  }
  return static_cast<int>(event);
}

void Device0b030001::TakeEvent(int code) {
  const auto event = static_cast<Event>(code);
  switch (event) {
    case Event::kStatusAck:
    case Event::kStatusNak:
    case Event::kError: TakeStatusEvent(event); return;
    case Event::kPurchase:
    case Event::kPurchaseAck:
    case Event::kPurchaseNak: TakePurchaseEvent(event); break;
    default: TakePeriodOrRefundEvent(event); break;
  }
  // After this event the link is already set up for the second status request, and a reset would
  // drop that along with the pending operation.
  if (event != Event::kOpenAccountAck) Reset();
}

void Device0b030001::TakeStatusEvent(Event event) {
  const std::string_view result = SibsField(reply_, sibs::kStatusResult);
  // Must come before the other cases: whatever this status says, even an error, the opening itself
  // succeeded and is reported as such. The text comes from open_data_, because reply_ now holds
  // the status reply.
  if (open_receipt_pending_) {
    // The period was opened: this status only brings the receipt's header up to date.
    status_known_ = event == Event::kStatusAck;
    PrintOpenReceipt();
    in_progress_ = false;
    Report(true, Acknowledgement(SibsDisplayText(SibsField(open_data_, sibs::kPeriodDisplay))));
    Reset();
    return;
  }
  switch (event) {
    case Event::kStatusAck:
      status_known_ = true;
      if (operation_ == Operation::kOpenPeriod) {
        Report(true, Acknowledgement("Period is already opened\aTPA"));
      }
      break;
    case Event::kStatusNak:
      status_known_ = false;
      if (operation_ == Operation::kClosePeriod && ParseInt(result) == kNotOpen) {
        // A close of a closed period counts as done: result 4 reports success, leaves
        // status_known_ false and so ends in the reset below without sending the close.
        Report(true, Acknowledgement("Period is already closed\aTPA"));
      } else if (operation_ != Operation::kOpenPeriod || ParseInt(result) != kNotOpen) {
        Report(false, ResultText(result));
      }
      break;
    default:
      status_known_ = false;
      // The reply is a bare result code here, so the whole of it is looked up rather than a field.
      Report(false, ResultText(reply_));
      Reset();
      return;
  }
  // What the status allows next.
  switch (operation_) {
    case Operation::kNone: return;  // Told, and so reset.
    case Operation::kPurchase:
    case Operation::kClosePeriod:
    case Operation::kRefund:
      if (status_known_) {
        // The status round used up attempts of its own; the operation starts with a full count.
        attempts_ = 0;
        SetLink(Link::kInit);
        return;
      }
      break;
    case Operation::kOpenPeriod:
      // With result 4 nothing was reported above, and the opening goes out from here. Marking the
      // status as known lets the link send the request instead of asking again. An acknowledged
      // status means the period was already open, so it falls through to the reset.
      if (!status_known_) {
        status_known_ = true;
        attempts_ = 0;
        SetLink(Link::kInit);
        return;
      }
      break;
    case Operation::kStatus: break;
  }
  Reset();
}

void Device0b030001::PrintOpenReceipt() {
  // Cleared before printing, and even when nothing is printed, so that an opening's receipt is
  // handled once.
  open_receipt_pending_ = false;
  if (receipt_option_ != sibs::kTerminalPrints && SibsPointOfSalePrints(open_data_)) {
    PrintSibsReceipt(
        SibsOpenPeriodReceipt({status_data_, status_known_, settings_.full_receipt}, open_data_),
        1);
  }
}

void Device0b030001::TakePurchaseEvent(Event event) {
  // Without a request waiting for a reply there is no amount to report; TakeEvent still resets.
  if (!busy_) return;
  const double paid = RequestedAmount();
  switch (event) {
    case Event::kPurchaseAck:
      if (SibsPointOfSalePrints(receipt_data_)) {
        // Rounded because the product may fall just short of a whole cent: 0.29 * 100 gives
        // 28.999..., which truncation would turn into 28.
        PrintSibsReceipt(SibsPurchaseReceipt({status_data_, status_known_, settings_.full_receipt},
                                             receipt_data_, RoundToInt(paid * 100)),
                         2);
      }
      [[fallthrough]];
    case Event::kPurchase:
      Report(true, SibsDisplayText(SibsField(reply_, {kPurchaseDisplay, kDisplayWidth})), paid);
      break;
    default: Report(false, ResultText(SibsField(reply_, sibs::kResponseCode)), paid); break;
  }
}

void Device0b030001::TakePeriodOrRefundEvent(Event event) {
  const SibsReceiptLayout layout{status_data_, status_known_, settings_.full_receipt};
  const std::string_view display = SibsField(reply_, sibs::kPeriodDisplay);
  const std::string_view result = SibsField(reply_, sibs::kResponseCode);
  switch (event) {
    case Event::kOpenAccount:
    case Event::kCloseAccount:
      in_progress_ = false;
      open_receipt_pending_ = false;
      Report(true, Acknowledgement(SibsDisplayText(display)));
      break;
    case Event::kOpenAccountAck:
      // The receipt waits for the terminal's status, whose lines it prints.
      open_receipt_pending_ = true;
      Send(SibsStatusRequest());
      status_known_ = false;
      attempts_ = 0;
      SetLink(Link::kInit);
      break;
    case Event::kCloseAccountAck:
      // Recording comes before the receipt test because it does not depend on who prints; both
      // read the close_data_ that Classify has just stored.
      if (settings_.RecordsContractTotals()) RecordContractTotals();
      if (receipt_option_ != sibs::kTerminalPrints && SibsPointOfSalePrints(close_data_)) {
        PrintSibsReceipt(SibsClosePeriodReceipt(layout, close_data_), 1);
      }
      in_progress_ = false;
      Report(true, Acknowledgement(SibsDisplayText(display)));
      break;
    case Event::kOpenAccountNak:
    case Event::kCloseAccountNak: Report(false, ResultText(result)); break;
    case Event::kRefund:
      in_progress_ = false;
      Report(true, {});
      break;
    case Event::kRefundAck:
      in_progress_ = false;
      if (SibsPointOfSalePrints(reply_))
        PrintSibsReceipt(SibsRefundReceipt(layout, reply_, refund_), 2);
      Report(true, {});
      break;
    case Event::kRefundNak:
      in_progress_ = false;
      Report(false, ResultText(result));
      break;
    default: break;
  }
}

// With the setting off, the outcome is still reported but with an empty text. Failure texts do not
// pass through here.
std::string_view Device0b030001::Acknowledgement(std::string_view text) const {
  return settings_.show_acknowledge ? text : std::string_view();
}

// status_known_ and open_receipt_pending_ are left alone: the first lets the next operation skip
// the status round, and the second lets Select print a receipt that is still owed.
void Device0b030001::Reset() {
  protocol_ = Protocol::kIdle;
  operation_ = Operation::kNone;
  ResetLink();
}
