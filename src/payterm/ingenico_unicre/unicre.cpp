/*
 * Runs the terminal's operations as a small state machine on top of the shared SIBS driver. A
 * caller selects an operation, which only stores its request text; a later poll moves the protocol
 * from idle to that operation's state and lets the link do the exchange. The reply is classified
 * into an event, and handling that event prints what the point of sale has to print, reports the
 * result and resets to idle. Operation, protocol state, request and the last purchase reply are
 * shared between these steps, so a new operation has to wait until the driver is idle again.
 */
#include "payterm/ingenico_unicre/unicre.h"

#include <array>
#include <utility>

#include "core/text.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "payterm/ingenico_unicre/unicre_receipts.h"
#include "payterm/sibs/sibs_receipts.h"
#include "payterm/sibs/sibs_record.h"

namespace {

// AUTO_REFUND, FULL_RECEIPT and SHOW_CLOSE_OPEN_ACK are kept for the stored set-ups that hold
// them; this terminal's receipts and replies do not depend on them.
constexpr DeviceSetting kUnicreSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 30},
    {"PRINT_RECEIPT", "Print receipt\aTPA", SettingKind::kChoice, "1", 1, kSibsReceiptChoices},
    {"SHOW_CLOSE_OPEN_ACK", "Show Acknowledge\aTPA", SettingKind::kCheck, "0"},
    {"FULL_RECEIPT", "Full Layout Receipt\aTPA", SettingKind::kCheck, "1"},
    {"AUTO_REFUND", "Automatic Refund\aTPA", SettingKind::kCheck, "0"},
};

// Ties the type number to the class, its settings window and its settings table. Start() takes its
// defaults from the same table, so a changed default there also changes how a terminal without a
// stored value runs.
const DriverRegistration kRegistration{
    kUnicreType,
    MakeDriver<Device0b090001>,
    {.settings_dialog = UnicreSettingsDialog, .settings = kUnicreSettings}};

// These copies are printed only when the terminal leaves the receipt to the point of sale.
// Reconciliations and last receipts are printed once.
constexpr int kPurchaseCopies = 2;
constexpr int kRefundCopies = 2;

// One name for each Protocol value, in the order of the enum. A state added to the enum needs its
// name at the same place here, or the log names the wrong state.
constexpr std::array<std::string_view, 7> kProtocolNames = {
    "******** UNI_PR_INIT ***********",
    "******** UNI_PR_IDLE ***********",
    "****** UNI_PR_TERMINAL_STATUS *********",
    "****** UNI_PR_PURCHASE *********",
    "****** UNI_PR_REFUND *********",
    "****** UNI_PR_PRINT_RECONCILIATION *********",
    "****** UNI_PR_PRINT_LAST_RECEIPT *********",
};
constexpr std::array<std::string_view, 4> kLinkNames = {
    "  *** UNI_INT_INIT ***",
    "  *** UNI_INT_ACK ***",
    "  *** UNI_INT_WAIT_REPLY ***",
    "  *** UNI_INT_ERROR ***",
};
// In the order of Operation, under the same rule as the protocol names.
constexpr std::array<std::string_view, 6> kOperationNames = {
    " * MSG_NONE *",   " * MSG_TERMINAL_STATUS *",      " * MSG_PURCHASE *",
    " * MSG_REFUND *", " * MSG_PRINT_RECONCILIATION *", " * MSG_PRINT_LAST_RECEIPT *",
};
// In the order of Event, from kNone to kPrintLastReceiptNak; all 18 values have a name.
constexpr std::array<std::string_view, 18> kEventNames = {
    "TPA_NONE",
    "TPA_STATUS_ACK",
    "TPA_STATUS_NAK",
    "TPA_STATUS_ERROR",
    "TPA_NOTIFICATION",
    "TPA_PURCHASE",
    "TPA_PURCHASE_ACK",
    "TPA_PURCHASE_NAK",
    "TPA_PURCHASE_TIMEOUT",
    "TPA_REFUND",
    "TPA_REFUND_ACK",
    "TPA_REFUND_NAK",
    "TPA_PRINT_RECONCILIATION",
    "TPA_PRINT_RECONCILIATION_ACK",
    "TPA_PRINT_RECONCILIATION_NAK",
    "TPA_PRINT_LAST_RECEIPT",
    "TPA_PRINT_LAST_RECEIPT_ACK",
    "TPA_PRINT_LAST_RECEIPT_NAK",
};

bool IsOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (const std::string_view known : codes) {
    if (code == known) return true;
  }
  return false;
}

using Event = Device0b090001::Event;

// The event of a reply of one kind: refused, printed by the terminal, or left to the point of
// sale.
Event Outcome(std::string_view message, Event printed, Event to_print, Event refused) {
  // The response code is tested first, so a refused reply never counts as printed, whatever its
  // receipt code. With "000", receipt code "1" gives printed and "0" gives to_print; with "116"
  // both give refused.
  if (SibsField(message, sibs::kResponseCode) != sibs::kSuccess) return refused;
  return SibsField(message, sibs::kReceiptCode) == "1" ? printed : to_print;
}

}  // namespace

std::span<const DeviceSetting> UnicreSettingsKeys() { return kUnicreSettings; }

// The flag handed over by address is a static member, the same one that the wait window uses, so
// it outlives each single driver object.
Device0b090001::Device0b090001()
    : SibsTerminalDriver({.commands = kSibsTerminalCommands,
                          .in_progress = &in_progress_,
                          .traces = true,
                          .nak_reasons = true,
                          .card_number = unicre::kCardNumber,
                          .shows_notices = true,
                          .answered_for_operation = true,
                          .watches_port = true,
                          .tells_time_out = true}) {}

// The stored settings stay as they are; the defaults go into a copy. The time-out is static and
// thus one value for all objects of this class. From kInit the first poll only resets, and until
// then Idle() is false.
void Device0b090001::Start() {
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kUnicreSettings, with_defaults);
  time_out_ = with_defaults.GetInt("TIME_OUT");
  StartLink(with_defaults);
  SetProtocol(Protocol::kInit);
}

int Device0b090001::Message(ByteSpan bytes) { return PaymentTerminalDriver::Message(bytes); }

// The protocol state alone is not enough: after Select() it still reads kIdle until the next poll,
// while operation_ already names the work to do. An open question or refund dialog also keeps the
// driver from being idle.
bool Device0b090001::Idle() const {
  return protocol_ == Protocol::kIdle && operation_ == Operation::kNone && !asking_ &&
         !refund_dialog_open_;
}

// The result tells whether an operation was started. A purchase or a reconciliation is selected at
// once, but the refund dialog may be cancelled, so there the answer is whether an operation runs
// after it closes. An unknown command returns false and leaves busy_ untouched.
bool Device0b090001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  if (command == epay::kPay) {
    busy_ = true;
    Select(Operation::kPurchase, PurchaseRequest(request));
    return true;
  }
  if (command == epay::kClosePeriod) {
    busy_ = true;
    SelectReconciliation();
    return true;
  }
  if (command == epay::kRefund) {
    busy_ = true;
    ShowRefundDialog();
    return operation_running();
  }
  return false;
}

// Nothing is sent here. The text waits in request_ until RunProtocol() finds the operation, and a
// second call before that would replace the first request.
void Device0b090001::Select(Operation operation, std::string request) {
  request_ = std::move(request);
  if (operation != operation_) LogSibsStateName(kOperationNames, operation);
  operation_ = operation;
}

void Device0b090001::SelectReconciliation() {
  Select(Operation::kPrintReconciliation,
         UnicreReconciliationRequest(receipt_option_, NextControlNumber()));
}

void Device0b090001::SelectLastReceipt() {
  Select(Operation::kPrintLastReceipt,
         UnicreLastReceiptRequest(receipt_option_, NextControlNumber()));
}

void Device0b090001::SelectRefund(const UnicreRefund& refund) {
  Select(Operation::kRefund, UnicreRefundRequest(receipt_option_, NextControlNumber(), refund));
}

void Device0b090001::SetProtocol(Protocol protocol) {
  if (protocol != protocol_) LogSibsStateName(kProtocolNames, protocol);
  protocol_ = protocol;
}

void Device0b090001::LinkChanged(Link link) const { LogSibsStateName(kLinkNames, link); }

void Device0b090001::RunProtocol() {
  // In kIdle a selected operation changes the state and runs the link within the same poll. In
  // kInit the poll only resets. In the operation states each poll just runs the link, until
  // TakeEvent() brings the protocol back to kIdle.
  switch (protocol_) {
    case Protocol::kInit: Reset(); break;
    case Protocol::kIdle:
      switch (operation_) {
        case Operation::kNone: return;
        case Operation::kTerminalStatus: SetProtocol(Protocol::kTerminalStatus); break;
        case Operation::kPurchase: SetProtocol(Protocol::kPurchase); break;
        case Operation::kRefund: SetProtocol(Protocol::kRefund); break;
        case Operation::kPrintReconciliation: SetProtocol(Protocol::kPrintReconciliation); break;
        case Operation::kPrintLastReceipt: SetProtocol(Protocol::kPrintLastReceipt); break;
      }
      RunLink();
      break;
    default: RunLink(); break;
  }
}

std::optional<int> Device0b090001::Classify(const std::string& message) {
  // No message means no event yet. A message with a code not listed below still yields one,
  // kStatusError, so that the operation ends with a report instead of waiting on.
  if (message.empty()) return std::nullopt;
  const std::string_view code = SibsField(message, sibs::kCommandCode);
  Event event = Event::kStatusError;
  if (IsOneOf(code, {"P151", "P051", "P251", "P155"})) {
    event = Outcome(message, Event::kPurchase, Event::kPurchaseAck, Event::kPurchaseNak);
    // The fields are needed only for a receipt that the point of sale prints, so they are read for
    // this event alone. They stay in purchase_ until Reset() empties it.
    if (event == Event::kPurchaseAck) purchase_ = ReadUnicrePurchase(message);
  } else if (IsOneOf(code, {"P161", "P061"})) {
    event = Outcome(message, Event::kRefund, Event::kRefundAck, Event::kRefundNak);
  } else if (code == unicre::kReconciliation) {
    event = Outcome(message, Event::kPrintReconciliation, Event::kPrintReconciliationAck,
                    Event::kPrintReconciliationNak);
  } else if (code == unicre::kLastReceipt) {
    event = Outcome(message, Event::kPrintLastReceipt, Event::kPrintLastReceiptAck,
                    Event::kPrintLastReceiptNak);
  }
  LogSibsStateName(kEventNames, event);
  return static_cast<int>(event);
}

// The two layouts put the reason in different places: a status reply has its code in characters 4
// to 6 and its text from 7, while the operation replies use the family's common positions.
std::string Device0b090001::Reason(bool status_layout) const {
  const sibs::Field code = status_layout ? unicre::kStatusCode : sibs::kResponseCode;
  const sibs::Field message = status_layout ? unicre::kStatusMessage : sibs::kOperatorMessage;
  return UnicreReasonText(ParseInt(SibsField(reply_, code)), SibsField(reply_, message));
}

void Device0b090001::TakeEvent(int code) {
  const auto event = static_cast<Event>(code);
  // Nearly every event ends the operation: its case reports, leaves the switch and reaches Reset()
  // at the end. The exception is a good status reply while an operation waits, which returns
  // early.
  switch (event) {
    case Event::kStatusAck:
      status_known_ = true;
      if (operation_ == Operation::kNone) break;
      // The operation's own request follows.
      attempts_ = 0;
      // The link starts over with a fresh count of attempts, now for the operation's request.
      // Returning here matters, since Reset() would forget both the operation and the status just
      // learnt.
      SetLink(Link::kInit);
      return;
    case Event::kStatusNak:
    case Event::kStatusError: Report(false, Reason(true)); break;
    // The receipt is printed first, then the case shares the report of a purchase that the
    // terminal printed itself. Purchase reports carry the requested amount, on refusal too; those
    // of the other operations do not.
    case Event::kPurchaseAck:
      PrintSibsReceipt(UnicrePurchaseReceipt(purchase_), kPurchaseCopies);
      [[fallthrough]];
    case Event::kPurchase: Report(true, Reason(false), RequestedAmount()); break;
    case Event::kPurchaseNak: Report(false, Reason(false), RequestedAmount()); break;
    case Event::kRefundAck:
      PrintSibsReceipt(UnicreRefundDocument(), kRefundCopies);
      [[fallthrough]];
    case Event::kRefund:
    case Event::kPrintReconciliation:
    case Event::kPrintLastReceipt: Report(true, Reason(false)); break;
    case Event::kPrintReconciliationAck:
      PrintSibsReceipt(UnicreReconciliationReport(reply_), 1);
      Report(true, Reason(false));
      break;
    case Event::kPrintLastReceiptAck:
      PrintSibsReceipt(UnicreLastReceipt(reply_), 1);
      Report(true, Reason(false));
      break;
    case Event::kRefundNak:
    case Event::kPrintReconciliationNak:
    case Event::kPrintLastReceiptNak: Report(false, Reason(false)); break;
    // kNone, kNotification and kPurchaseTimeout report nothing here and only reset.
    default: break;
  }
  Reset();
}

// The operation is cleared directly and not through Select(), which would also replace request_.
// The old text may stay there, because RunProtocol() sends nothing in kIdle while the operation is
// kNone.
void Device0b090001::Reset() {
  SetProtocol(Protocol::kIdle);
  if (operation_ != Operation::kNone) LogSibsStateName(kOperationNames, Operation::kNone);
  operation_ = Operation::kNone;
  // Every operation asks the terminal's status first.
  status_known_ = false;
  purchase_ = {};
  ResetLink();
}
