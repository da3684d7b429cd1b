/*
 * Talks to a payment server in blocks of fixed size, one request and then one answer.
 * SvdiBuildRequest fills request_ and sets current_; nothing is sent until PollTerminal finds it
 * there. Two states then lead the operation: protocol_ says whether the line is usable and
 * something runs, internal_ how far that operation has come. What the answer means is held in
 * result_, on which ProcessingStep acts. An answer to the requester has to be given before
 * ClearOperation, which erases its destination and amount and raises serial_, so that code
 * returning from a dialog can see that its operation is over.
 */
#include "payterm/ingelink_svdi/svdi.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/card_number.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_driver.h"
#include "devices/driver_type.h"
#include "screen/message_dialog.h"

namespace {

// The three EPAY names share one command code; StartEpayOperation tells the operations apart by
// the command's text.
constexpr TreeCommand kSvdiCommands[] = {
    {"QUERY", kQueryCommand},
    {"EPAY", kEpayCommand},
    {"EPAY_CLOSE", kEpayCommand},
    {"EPAY_OPEN", kEpayCommand},
    {"SHOWMESSAGE", kShowMessageCommand},
};

// Message returns these, or 0 when it has taken the request. RefusalText words the first itself
// and leaves kBusy to the base class, which gets that text from the constructor.
constexpr int kNotReady = 1;
constexpr int kBusy = 2;

// Byte 0 is the operation code. The amount fills bytes 2 to 9, byte 10 stays zero and the data
// begins at 11.
constexpr std::size_t kFlagAt = 1;
constexpr std::size_t kCentsAt = 2;
constexpr std::size_t kCentsLength = 8;
// The largest number of eight digits, which is an amount of 999,999.99.
constexpr double kMostCents = 99'999'999;
constexpr std::size_t kDataAt = 11;

struct Operation {
  char code;
  std::string_view text;
  std::string_view log_name;
};

// Upper and lower case are different operations: 'O' opens a period and 'o' is the automatic
// opening, so a code must be compared as it stands.
constexpr std::array<Operation, 37> kOperations = {{
    {'O', "Open Period\aTPA", " * MSG_OPEN_ACCOUNTING_PERIOD *"},
    {'V', "Close Period\aTPA", " * MSG_CLOSE_ACCOUNTING_PERIOD *"},
    {'W', "Close & Open Period\aTPA", " * MSG_CLOSE_OPEN_ACCOUNTING_PERIOD *"},
    {'o', "Automatic Open Period\aTPA", " * MSG_AUTOMATIC_OPEN_ACCOUNTING_PERIOD *"},
    {'v', "Automatic Close Period\aTPA", " * MSG_AUTOMATIC_CLOSE_ACCOUNTING_PERIOD *"},
    {'A', "Automatic Close & Open Period\aTPA", " * MSG_AUTOMATIC_CLOSE_OPEN_ACCOUNTING_PERIOD *"},
    {'U', "Upload Offline Records\aTPA", " * MSG_UPLOAD_OFFLINE_RECORDS *"},
    {'F', "Free Format Inquiry\aTPA", " * MSG_FREE_FORMAT_INQUIRY *"},
    {'h', "Change Supervisor PIN\aTPA", " * MSG_CHANGE_SUPERVISOR_PIN *"},
    {'I', "Inquiry Last POS Transaction\aTPA", " * MSG_INQUIRY_LAST_POS_TRANSACTION *"},
    {'Z', "Repeat Last Receipt\aTPA", " * MSG_REPEAT_LAST_RECEIPT *"},
    {'S', "Purchase\aTPA", " * MSG_PURCHASE *"},
    {'D', "Refund\aTPA", " * MSG_REFUND *"},
    {'Q', "Service Payment\aTPA", " * MSG_SERVICE_PAYMENT *"},
    {'s', "Balance Inquiry\aTPA", " * MSG_BALANCE_INQUIRY *"},
    {'m', "Statement Inquiry\aTPA", " * MSG_STATEMENT_INQUIRY *"},
    {'B', "Credit Authorization\aTPA", " * MSG_CREDIT_AUTHORISATION *"},
    {'E', "Cancel Credit Authorization\aTPA", " * MSG_CANCEL_CREDIT_AUTHORISATION *"},
    {'H', "Authorization\aTPA", " * MSG_AUTHORIZATION *"},
    {'K', "Purchase After Authorization\aTPA", " * MSG_PURCHASE_AFTER_AUTHORIZATION *"},
    {'u', "Print Pending Authorization\aTPA", " * MSG_PRINT_PENDING_AUTHORIZATIONS *"},
    {'y', "Delete Pending Authorization\aTPA", " * MSG_DELETE_PENDING_AUTHORIZATIONS *"},
    {'f', "Confirm Sale\aTPA", " * MSG_CONFIRM_SALE *"},
    {'z', "Activate Maintenance Menu\aTPA", " * MSG_ACTIVATE_MAINTENANCE_MENU *"},
    {'C', "Communication Test\aTPA", " * MSG_COMMUNICATION_TEST *"},
    {'N', "Pinpad Test\aTPA", " * MSG_PINPAD_TEST *"},
    {'G', "Print Pending Reversal\aTPA", " * MSG_PRINT_PENDING_REVERSAL *"},
    {'g', "Delete Pending Reversal\aTPA", " * MSG_DELETE_PENDING_REVERSAL *"},
    {'R', "Print Offline Records\aTPA", " * MSG_PRINT_OFFLINE_RECORDS *"},
    {'r', "Delete Offline Records\aTPA", " * MSG_DELETE_OFFLINE_RECORDS *"},
    {'T', "Print Last ICC Transaction\aTPA", " * MSG_PRINT_LAST_ICC_TRANSACTION_DATA *"},
    {'L', "Print Local Data\aTPA", " * MSG_PRINT_LOCAL_DATA *"},
    {'M', "Maintenance Intervention\aTPA", " * MSG_MAINTENANCE_INTERVENTION *"},
    {'c', "Software Update\aTPA", " * MSG_SOFTWARE_UPDATE *"},
    {'Y', "Set Date & Time\aTPA", " * MSG_SET_DATE_TIME *"},
    {'?', "Print Pinpad\aTPA", " * MSG_PINPAD_CHARACTERISTICS *"},
    {'p', "Print Private Label\aTPA", " * MSG_PRIVATE_LABEL *"},
}};

// Null for an unknown code, which the two text functions turn into an empty view.
const Operation* FindOperation(char code) {
  for (const Operation& operation : kOperations) {
    if (operation.code == code) return &operation;
  }
  return nullptr;
}

constexpr std::array<std::pair<std::uint32_t, std::string_view>, 15> kReturnCodeTexts = {{
    {1,
     "Unable to communicate with the pinpad.\r\nVerify it's connection and/or the communication "
     "port's configuration\aTPA"},
    {10, "The transaction was cancelled by the pinpad\aTPA"},
    {11, "An incorrect PIN was inserted\aTPA"},
    {12, "The transaction did not complete\aTPA"},
    {15, "The transaction wasn't performed\aTPA"},
    {16, "The transaction was rejected by host\aTPA"},
    {20, "Please confirm the product's delivery\aTPA"},
    {77, "Choose a payment option\aTPA"},
    {98,
     "Please confirm that the transaction terminated successfully (reprint the last "
     "transaction's receipt)\aTPA"},
    {99,
     "Please confirm that the transaction terminated successfully (reprint the last "
     "transaction's receipt)\aTPA"},
}};

// Codes 2 to 9, 14 and 50 share one text. They are tested before the table, so an entry added
// there for one of them would not be shown.
bool IsInternalError(std::uint32_t code) {
  return (code >= 2 && code <= 9) || code == 14 || code == 50;
}

// Indexed by the numeric value of the protocol state, as the next two tables are by theirs, so the
// entries must keep the order of the enumerators.
constexpr std::string_view kProtocolLog[] = {
    "******** SVDI_PR_INIT ***********\r\n",
    "******** SVDI_PR_IDLE ***********\r\n",
    "****** SVDI_PR_ACTIVE *********\r\n",
};
constexpr std::string_view kInternalLog[] = {
    "  *** SVDI_INT_INIT ***\r\n",
    "  *** SVDI_INT_WAIT_REPLY ***\r\n",
    "  *** SVDI_INT_PROCESSING_REPLY ***\r\n",
    "  *** SVDI_INT_DIALOG_OPEN ***\r\n",
};
constexpr std::string_view kResultLog[] = {
    "TPA_NONE\r\n",  "TPA_PURCHASE\r\n", "TPA_CLOSE_ACCOUNT\r\n", "TPA_TIMEOUT\r\n",
    "TPA_ERROR\r\n", "TPA_ACCEPTED\r\n", "TPA_PRIVATE_LABLE\r\n", "TPA_NEEDS_CONFIRMATION\r\n",
};

// The cents of a request block's amount.
int BlockCents(ByteSpan block) {
  // A block too short to hold the field, such as an empty one, gives 0; otherwise "00001234" gives
  // 1234.
  if (block.size() < kCentsAt + kCentsLength) return 0;
  return ParseInt(AsText(block.subspan(kCentsAt, kCentsLength)));
}

}  // namespace

std::string_view SvdiOperationText(char code) {
  const Operation* operation = FindOperation(code);
  return operation ? operation->text : std::string_view();
}

std::string_view SvdiOperationLogName(char code) {
  const Operation* operation = FindOperation(code);
  return operation ? operation->log_name : std::string_view();
}

std::string SvdiReturnCodeText(std::uint32_t code) {
  if (IsInternalError(code)) return TranslateText("An internal error has occurred\aTPA");
  for (const auto& [known, text] : kReturnCodeTexts) {
    if (known == code) return TranslateText(text);
  }
  return TranslateText("Unknown return code\aTPA");
}

// For code 'S' with 1234 cents the block holds 'S', the flag, "00001234", a zero byte and then the
// data. Absent cents are written as eight '0' characters, the same as an amount of zero.
Bytes SvdiRequestBlock(char code, char flag, std::optional<int> cents,
                       std::optional<std::string_view> data) {
  std::string block(svdi::kRequestSize, '\0');
  block[0] = code;
  block[kFlagAt] = flag;
  block.replace(
      kCentsAt, kCentsLength,
      cents ? Format("%08d", *cents).substr(0, kCentsLength) : std::string(kCentsLength, '0'));
  const std::string_view text =
      data ? data->substr(0, svdi::kDataSize) : std::string_view("0000000000000000000000");
  // As many bytes are replaced as are put in, so the block keeps its size as long as the data
  // field ends within it. Longer data was cut to kDataSize above.
  block.replace(kDataAt, text.size(), text);
  return Bytes(AsBytes(block).begin(), AsBytes(block).end());
}

Device0b080001::Device0b080001()
    : PaymentTerminalDriver({.commands = kSvdiCommands,
                             .busy_code = kBusy,
                             .busy_text = "Server busy. Try again later\aTPA"}) {}

std::string_view Device0b080001::RefusalText(int code) const {
  return code == kNotReady ? "Server not ready. Try again later\aTPA"
                           : PaymentTerminalDriver::RefusalText(code);
}

void Device0b080001::Start() {
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(SvdiSettings(), with_defaults);
  time_out_ = with_defaults.GetInt("TIME_OUT");
  payment_method_ = with_defaults.GetInt("PAYMENT_METHOD");
  cashier_ = with_defaults.GetInt("CASHIER");
  private_label_ = with_defaults.GetInt("PRIVATE_LABEL");
  copies_ = with_defaults.GetInt("NUMBER_OF_COPIES");
  // In this state the period messages are refused as not ready, until a poll finds the line ready
  // and moves on to kIdle.
  EnterProtocol(Protocol::kInit);
  EnterInternal(Internal::kInit);
  ClearOperation();
}

bool Device0b080001::Stop(bool) {
  // Forced whatever the argument, and before ClearOperation, so the base class still finds the
  // operation in place.
  static_cast<void>(PaymentTerminalDriver::Stop(true));
  ClearOperation();
  return true;
}

bool Device0b080001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  // Makes SvdiReplyAnswer reply to the epay requester instead of showing a dialog. The branches
  // that start nothing take it back.
  front_office_ = true;
  if (command == epay::kPay) {
    // 12.34 gives 1234. The test for a finite number is needed beside the range, because both
    // comparisons are false for a NaN and would let it through.
    const double cents = request.GetDouble("data.value") * 100;
    // An amount that the block's eight digits cannot hold would be cut into another one.
    if (!std::isfinite(cents) || cents < 0 || cents > kMostCents) {
      ReplyEpayRefusal(TranslateText("The transaction did not complete\aTPA"));
      front_office_ = false;
      return false;
    }
    SvdiBuildRequest(svdi::kPurchase, std::nullopt, svdi::kFlagNone, RoundToInt(cents));
  } else if (command == epay::kOpenPeriod) {
    SvdiBuildRequest(svdi::kOpenPeriod, std::nullopt);
  } else if (command == epay::kClosePeriod) {
    SvdiBuildRequest(svdi::kClosePeriod, std::nullopt);
  } else {
    front_office_ = false;
    return false;
  }
  return true;
}

void Device0b080001::AbandonEpayOperation() {
  front_office_ = false;
  // Raising serial_ here is how TimeOut and ProcessingStep notice, once their dialog closes, that
  // the operation is gone. The line itself has not failed, so the protocol returns to kIdle and
  // not to kInit.
  ClearOperation();
  EnterInternal(Internal::kInit);
  EnterProtocol(Protocol::kIdle);
}

// Only the two period messages are checked here for readiness. A pinpad message goes to
// TakePinpadRequest without its kind byte, other kinds go to the base class, and an empty message
// is ignored.
int Device0b080001::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  const std::uint8_t kind = bytes[0];
  if (kind != kClosePeriodMessage && kind != kOpenPeriodMessage && kind != kPinpadMessage) {
    return PaymentTerminalDriver::Message(bytes);
  }
  if (kind == kPinpadMessage) return TakePinpadRequest(AsText(bytes.subspan(1)));
  // Tested before Idle(), so that a driver still waiting for its line says not ready rather than
  // busy.
  if (protocol_ == Protocol::kInit) return kNotReady;
  if (!Idle()) return kBusy;
  front_office_ = true;
  SvdiBuildRequest(kind == kClosePeriodMessage ? svdi::kClosePeriod : svdi::kOpenPeriod,
                   std::nullopt);
  return 0;
}

// Only prepares the block. A non-zero current_ makes the next idle poll start the operation;
// within a running one, returning internal_ to kInit gets the block sent.
void Device0b080001::SvdiBuildRequest(char code, std::optional<std::string_view> data, char flag,
                                      std::optional<int> cents) {
  // The private-label choice goes on with the requester's amount; other operations have none
  // unless their window gives it.
  if (code == svdi::kPrivateLabel) {
    cents = RoundToInt(request().GetDouble("data.value") * 100);
  }
  request_ = SvdiRequestBlock(code, flag, cents, data);
  if (code == svdi::kPurchase) {
    // Stays set when a follow-up request, such as the confirmation of the sale, replaces current_,
    // so the end of the operation is still judged as that of a purchase.
    began_as_purchase_ = true;
    purchase_cents_ = cents.value_or(0);
  }
  current_ = code;
  LogMessage(LogClass::kDevice, 4, "%s\r\n", SvdiOperationLogName(code));
}

void Device0b080001::SvdiSendRequest() {
  SendToPort(request_);
  // The port gets the block as it is; only the text for the trace has its card numbers masked.
  TraceFrame(true, MaskCardNumbersInText(AsText(request_)));
}

bool Device0b080001::PollTerminal() {
  const DeviceLink* port = input(0);
  if (device_state::Class(state) == device_state::Class(device_state::kLineError)) {
    // Marks the error as reported but keeps its cause, so a lost line is answered once and not
    // again at each poll.
    state = device_state::kReported | device_state::Cause(state);
    if (port) port->incoming().Clear();
    if (protocol_ == Protocol::kActive) {
      // Must come before ClearOperation, which resets front_office_ and would turn this answer
      // into a dialog.
      SvdiReplyAnswer(false, 0, TranslateText("Server is not responding\aTPA"));
    }
    ClearOperation();
    EnterInternal(Internal::kInit);
    EnterProtocol(Protocol::kInit);
    return false;
  }
  if (device_state::Class(state) != device_state::Class(device_state::kReady)) return Idle();
  switch (protocol_) {
    case Protocol::kInit:
      ClearOperation();
      EnterInternal(Internal::kInit);
      EnterProtocol(Protocol::kIdle);
      break;
    case Protocol::kIdle:
      // What the server sends while nothing runs answers nothing.
      if (port) port->incoming().Clear();
      // This poll only changes the state; the block goes out at the next one, after the port has
      // been emptied once more of old bytes.
      if (current_ != 0) EnterProtocol(Protocol::kActive);
      break;
    case Protocol::kActive: SvdiRunOperation(); break;
  }
  return Idle();
}

void Device0b080001::SvdiRunOperation() {
  switch (internal_) {
    case Internal::kInit:
      SetResult(Result::kNone);
      SvdiSendRequest();
      EnterInternal(Internal::kWaitReply);
      // The time-out counts from here. A follow-up request passes through this step too and so
      // gets the full time again.
      sent_at_ = TickClock();
      break;
    case Internal::kWaitReply:
      SvdiReceive();
      // The state is tested again because SvdiReceive may just have handled a complete answer,
      // which must not be timed out in the same poll.
      if (internal_ == Internal::kWaitReply &&
          TickClock() - sent_at_ >= static_cast<Ticks>(time_out_) * kTicksPerSecond) {
        TimeOut();
      }
      break;
    case Internal::kProcessingReply: ProcessingStep(); break;
    case Internal::kDialogOpen: break;  // The question's answer is awaited.
  }
}

void Device0b080001::SvdiReceive() {
  // The size is tested before the read, so no byte beyond the answer is taken from the port. A
  // partial answer stays in received_ and is continued at the next poll.
  for (int byte; received_.size() < svdi::kAnswerSize && (byte = ReadFromPort()) != kNoByte;) {
    received_.push_back(static_cast<std::uint8_t>(byte));
  }
  if (received_.size() < svdi::kAnswerSize) return;
  if (internal_ == Internal::kWaitReply) SvdiProcessReply();
  received_.clear();
}

void Device0b080001::TimeOut() {
  SetResult(Result::kTimeOut);
  std::fputs("timeout\n", stdout);
  // Only a purchase whose request is still running is put to the operator; anything else simply
  // fails and is reset.
  if (!began_as_purchase_ || !operation_running()) {
    SvdiReplyAnswer(false, 0, TranslateText("Communication Timeout\aTPA"));
    SvdiReset();
    return;
  }
  // The question waits: a cancel or a lost line may end this operation meanwhile.
  EnterInternal(Internal::kDialogOpen);
  // ClearOperation changes the number, so finding it unchanged after the question means that the
  // operation is still this one and has to be reset here.
  const std::uint64_t asked_for = serial_;
  // Every answer of the server's carries the amount asked for, Yes or No.
  ReplyAfterTimeOut(true);
  if (asked_for == serial_) SvdiReset();
}

// Runs at each poll while a reply is being processed. Decided results answer and reset, a delivery
// question leads to a second request, and undecided results stay here until the time-out.
void Device0b080001::ProcessingStep() {
  const std::uint64_t asked_for = serial_;
  switch (result_) {
    case Result::kPurchase:
      SvdiReplyAnswer(true, OperationAmount(), TranslateText("Successful payment\aTPA"));
      SvdiReset();
      break;
    case Result::kNeedsConfirmation: {
      const bool yes = SvdiAskOperator(
          "Please confirm that the transaction terminated successfully. Do you want to close "
          "table?\aTPA");
      // The operation was cleared while the dialog was open, so an answer now could reach the
      // requester of a later one.
      if (asked_for != serial_) return;
      SvdiReplyAnswer(yes, OperationAmount(),
                      TranslateText(yes ? "Transaction was confirmed by operator\aTPA"
                                        : "Transaction was not confirmed by operator\aTPA"));
      SvdiReset();
      break;
    }
    case Result::kCloseAccount:
      // Recorded before ConcludeAccepted, whose reset clears the data of the operation.
      SvdiRecordPeriodClose();
      ConcludeAccepted();
      break;
    case Result::kError:
      SvdiReplyAnswer(false, 0, SvdiReturnCodeText(return_code_));
      SvdiReset();
      break;
    case Result::kAccepted: ConcludeAccepted(); break;
    case Result::kConfirmDelivery: {
      const bool yes = SvdiAskOperator("Please confirm the product's delivery\aTPA");
      if (asked_for != serial_) return;
      previous_ = current_;
      // The operator's choice travels in the flag byte, 1 for yes and 0 for no. As this code is
      // not kPurchase, purchase_cents_ keeps the amount for the final answer.
      SvdiBuildRequest(svdi::kConfirmSale, std::nullopt, yes ? '\x01' : '\x00');
      // The protocol stays kActive, so the next poll sends the new block and waits for another
      // answer.
      EnterInternal(Internal::kInit);
      break;
    }
    // sent_at_ is still the time of the request, so the wait for the answer counts towards this
    // limit.
    case Result::kNone:
    case Result::kTimeOut:
    case Result::kPrivateLabel:
      // An answer that decided nothing: the operation ends as one without an answer.
      if (TickClock() - sent_at_ >= static_cast<Ticks>(time_out_) * kTicksPerSecond) TimeOut();
      break;
  }
}

void Device0b080001::ConcludeAccepted() {
  // A purchase that the server ended without a payment is not paid; a period operation is done.
  if (began_as_purchase_) {
    SvdiReplyAnswer(false, 0, TranslateText("The transaction did not complete\aTPA"));
  } else {
    SvdiReplyAnswer(true, 0, {});
  }
  SvdiReset();
}

bool Device0b080001::SvdiAskOperator(std::string_view text) {
  // Polls that run behind the dialog do nothing in this state, so the question is not asked twice.
  // The caller has to leave the state afterwards.
  EnterInternal(Internal::kDialogOpen);
  return AskConfirmation(text, "Yes", "No", {Icon::kOk}, {Icon::kCancel});
}

double Device0b080001::OperationAmount() const {
  // After a purchase of 12.34 the block of a sale confirmation holds zero cents, so the 1234 kept
  // from the purchase is used. For other operations the amount is read back from the block.
  return (began_as_purchase_ ? purchase_cents_ : BlockCents(request_)) / 100.0;
}

// True when current_ has moved on from a purchase to a repeated receipt or a sale confirmation;
// the same codes run on their own give false.
bool Device0b080001::FollowsPurchase() const {
  return began_as_purchase_ &&
         (current_ == svdi::kRepeatLastReceipt || current_ == svdi::kConfirmSale);
}

// An epay requester is answered even with an empty text, as after an accepted period operation.
// Without one, the operator sees a warning or an error according to ok, and an empty text shows
// nothing.
void Device0b080001::SvdiReplyAnswer(bool ok, double amount, std::string_view text) {
  LogMessage(LogClass::kDevice, 5, "ReplyAnswer |%d|%s|%d|\r\n", ok ? 1 : 0, text,
             static_cast<int>(text.size()));
  if (front_office_) {
    ReplyEpay(ok, amount, text);
  } else if (!text.empty()) {
    if (ok) {
      QueueWarningDialog(text);
    } else {
      QueueErrorDialog(ErrorType::kHardware, text);
    }
  }
}

// Ends an operation while the line still works. With current_ back at 0 the idle poll does not
// start it again.
void Device0b080001::SvdiReset() {
  EnterInternal(Internal::kInit);
  EnterProtocol(Protocol::kIdle);
  ClearOperation();
}

void Device0b080001::ClearOperation() {
  processing_ = false;
  SetResult(Result::kNone);
  current_ = 0;
  previous_ = 0;
  began_as_purchase_ = false;
  purchase_cents_ = 0;
  front_office_ = false;
  received_.clear();
  // Counts also when nothing was running, which does no harm because the number is only compared
  // for being the same.
  ++serial_;
}

// Entering the state already held logs nothing, so the log shows changes only. A value without a
// table entry gets a general text instead of a read past the end.
void Device0b080001::EnterProtocol(Protocol state) {
  if (state == protocol_) return;
  protocol_ = state;
  const auto index = static_cast<std::size_t>(state);
  LogMessage(LogClass::kDevice, 4,
             index < std::size(kProtocolLog) ? kProtocolLog[index]
                                             : "******** Unknown State **********\r\n");
}

void Device0b080001::EnterInternal(Internal state) {
  if (state == internal_) return;
  internal_ = state;
  const auto index = static_cast<std::size_t>(state);
  LogMessage(LogClass::kDevice, 4,
             index < std::size(kInternalLog) ? kInternalLog[index]
                                             : "  *** Unknown StateLowLevel ***\r\n");
}

// Logs even when the result is unchanged, unlike the two states above. A result beyond the table
// is stored without a log line.
void Device0b080001::SetResult(Result result) {
  result_ = result;
  const auto index = static_cast<std::size_t>(result);
  if (index < std::size(kResultLog)) LogMessage(LogClass::kDevice, 4, kResultLog[index]);
}
