/*
 * Takes one card operation at a time from its selection to its reply, through two state machines
 * that PollTerminal advances. Select builds the request and marks the operation; the next idle
 * poll sees it and enters the purchase protocol, which serves refunds, reports and balances too.
 * There Receive takes bytes from the port and RunLink then acts on them. A ticket or a reversal is
 * a further exchange, chained by Continue. Reset leads back to idle and raises serial_, by which
 * code that waited on a question learns that its operation is over. The static members are shared
 * by the instances.
 */
#include "payterm/ingenico_hsbc/ingenico_hsbc.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/card_number.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/stx_frame.h"
#include "screen/message_dialog.h"

using namespace control_byte;

namespace {

// The numbers are the values of Model, to which model() casts the MODEL setting, so both lists
// must agree: 1 has to mean the IPP-350 in each.
constexpr SettingChoice kModels[] = {
    {0, "ICT-220\aTPA"},
    {1, "IPP-350\aTPA"},
};
// Start reads the values back by these same key strings, so a key renamed here must be renamed
// there.
constexpr DeviceSetting kHsbcSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 5},
    {"MODEL", "Model\aTPA", SettingKind::kChoice, "0", 1, kModels},
};

const DriverRegistration kRegistration{
    kIngenicoHsbcType,
    MakeDriver<Device0b070001>,
    {.settings_dialog = IngenicoHsbcSettingsDialog, .settings = kHsbcSettings}};

constexpr int kBusy = 5;
constexpr int kNotReady = 6;
constexpr std::string_view kNotReadyText =
    "Terminal not ready. Verify terminal configurations and try again later\aTPA";

// The request: "99", the amount in pence, the kind of operation, '0', purchase or refund, the
// currency, the operation's word, and the two fixed fields.
constexpr std::size_t kAmountAt = 2;
constexpr std::size_t kAmountDigits = 8;
// In pounds 999,999.99. "%08d" pads a short number but does not cut a long one: 1,000,000 pounds
// would come out as the nine digits 100000000.
constexpr int kMostPence = 99'999'999;
// As wide as a real amount, because Continue and RequestedAmount cut the amount out of the request
// by its position.
constexpr std::string_view kNoAmount = "00000000";
constexpr std::string_view kCurrency = "826";  // Pounds sterling.
// Select fills a shorter word with spaces, four after "DUPLIC" and ten for a payment's empty word,
// but does not cut a longer one. The longest in use is "REVERSAL", with eight letters.
constexpr std::size_t kWordSize = 10;
constexpr char kPayment = '2';
// The ticket and the reversal that follow a payment go under this kind as well, although they
// carry the payment's amount.
constexpr char kOtherOperation = '1';
constexpr char kPurchaseSign = '0';
constexpr char kRefundSign = '1';
// The keyword of a period or balance answer stands from here to its end.
constexpr std::size_t kKeywordAt = 70;
constexpr char kAccepted = '0';
// A payment with this status is replied at once, without asking for a ticket.
constexpr char kCancelledByOperator = '6';

// Indexed by the status digit, so the order matters: '4' gives "Transaction refused".
constexpr std::array<std::string_view, 10> kStatusTexts = {
    "Transaction accepted\aTPA",
    "Transaction authorised\aTPA",
    "Phone call\aTPA",
    "Transaction forced\aTPA",
    "Transaction refused\aTPA",
    "Card prohibited\aTPA",
    "Cancelled by operator\aTPA",
    "Transaction not completed\aTPA",
    "Operation impossible\aTPA",
    "Request taken into account\aTPA",
};

constexpr std::string_view kProtocolNames[] = {
    "******** HSBC_PR_INIT ***********",
    "******** HSBC_PR_IDLE ***********",
    "****** HSBC_PR_PURCHASE *********",
};
// In the order of Link. SetLink indexes this without a range check, so a new state needs a name at
// the same place; the same holds for kOperationNames and Operation.
constexpr std::string_view kLinkNames[] = {
    "HSBC_INT_INIT",
    "HSBC_INT_ACK",
    "HSBC_INT_WAIT_REPLY",
    "HSBC_INT_ERROR",
    "HSBC_INT_DIALOG_TIMEOUT",
    "HSBC_INT_DIALOG_PRINT_CUSTOMER_RECEIPT",
    "HSBC_INT_DIALOG_SIGNATURE",
};
constexpr std::string_view kOperationNames[] = {
    "MSG_NONE",   "MSG_PURCHASE", "MSG_RECEIPT", "MSG_REVERSAL", "MSG_REFUND",
    "MSG_REPORT", "MSG_EOD",      "MSG_DUPLIC",  "MSG_XBAL",     "MSG_ZBAL",
};
// The answers from the balances on are traced without a name.
constexpr std::string_view kAnswerNames[] = {
    "TPA_NONE",     "TPA_PURCHASE_ACK", "TPA_PURCHASE_NAK", "TPA_RECEIPT", "TPA_PURCHASE_TIMEOUT",
    "TPA_REVERSAL", "TPA_REVERSAL_NAK", "TPA_REFUND",       "TPA_REPORT",
};

std::string_view ControlName(std::uint8_t byte) {
  switch (byte) {
    case kEnq: return "ENQ";
    case kAck: return "ACK";
    case kNak: return "NAK";
    case kEot: return "EOT";
    default: return {};
  }
}

}  // namespace

std::span<const DeviceSetting> IngenicoHsbcSettings() { return kHsbcSettings; }

Device0b070001::Device0b070001()
    : PaymentTerminalDriver(
          {.busy_code = kBusy, .busy_text = "Terminal busy. Try again later\aTPA"}) {}

// An answer of fewer than three characters also ends at the unknown text, since the padding of
// answer_copy_ then gives a NUL as its status.
std::string Device0b070001::StatusText(char status) {
  if (status >= '0' && status <= '9') return TranslateText(kStatusTexts[status - '0']);
  return TranslateText("Unknown error\aTPA");
}

// The defaults go into a copy, so the stored settings stay as they were. The driver is not idle
// yet: it is left in kInit, and the first poll that finds the terminal ready resets it to kIdle.
void Device0b070001::Start() {
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kHsbcSettings, with_defaults);
  time_out_ = with_defaults.GetInt("TIME_OUT");
  model_ = with_defaults.GetInt("MODEL");
  receiver_.Reset();
  SetProtocol(Protocol::kInit);
}

// The argument has no effect: the stop is forced in either case, and an operation under way is
// dropped without a reply from Reset.
bool Device0b070001::Stop(bool) {
  static_cast<void>(PaymentTerminalDriver::Stop(true));
  Reset();
  return true;
}

int Device0b070001::Message(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] == kDeviceEventOff || bytes[0] == kDeviceEventOn) {
    return PaymentTerminalDriver::Message(bytes);
  }
  // Busy is tested before the model, so an ICT-220 in the middle of a payment answers kBusy, and
  // an idle one kNotReady.
  if (!Idle()) return kBusy;
  if (model() != Model::kIpp350) return kNotReady;
  front_office_ = true;
  // Only the other terminals print the report; the server asks for none.
  if (bytes[0] == kReportMessage && !IsServerTerminal()) SelectReport();
  return 0;
}

// Both parts are needed: between Select and the next poll the protocol is still kIdle, but an
// operation is already waiting.
bool Device0b070001::Idle() const {
  return protocol_ == Protocol::kIdle && operation_ == Operation::kNone;
}

int Device0b070001::NotReadyCode() const { return state != device_state::kReady ? kNotReady : 0; }

std::string_view Device0b070001::RefusalText(int code) const {
  return code == kNotReady ? kNotReadyText : PaymentTerminalDriver::RefusalText(code);
}

bool Device0b070001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  front_office_ = true;
  if (command != epay::kPay) return false;
  // In pounds; the sign chooses between purchase and refund. NaN compares false with any limit,
  // hence the separate test for a finite value below.
  const double value = request.GetDouble("data.value");
  if (value == 0) return false;
  // An amount that the request's eight digits cannot hold would shift the fields after it.
  if (!std::isfinite(value) || std::abs(value) * 100 > kMostPence) {
    // Status '8' reads "Operation impossible". The refusal is replied here because no operation
    // has been selected that could reply it later.
    ReplyEpayRefusal(StatusText('8'));
    return false;
  }
  // A refund goes as its amount, and is replied as paid with it.
  if (value < 0) {
    SelectRefund(-value);
  } else {
    SelectPurchase(value);
  }
  return true;
}

void Device0b070001::AbandonEpayOperation() { Reset(); }

// The operations.

void Device0b070001::Select(Operation operation, std::string_view amount, std::string_view word) {
  const bool payment = operation == Operation::kPurchase || operation == Operation::kRefund;
  // The fields are found by position, so their widths must hold: 2 + 8 + 1 + 1 + 1 + 3 + 10 + 4 +
  // 4 = 34 characters. A purchase of 12.50 begins 9900001250200826, a refund of it
  // 9900001250201826.
  std::string message = "99";
  message += amount;
  message += payment ? kPayment : kOtherOperation;
  message += '0';
  message += operation == Operation::kRefund ? kRefundSign : kPurchaseSign;
  message += kCurrency;
  message += word;
  message.resize(message.size() + kWordSize - std::min(word.size(), kWordSize), ' ');
  message += "A010";
  message += "B012";
  request_ = std::move(message);
  SetOperation(operation);
  // A new request is announced by ENQ before its text is sent, also when it follows another
  // exchange of the same payment.
  need_enq_ = true;
  ++serial_;
}

// Rounding matters because pounds are held in binary: 0.29 * 100 comes out just under 29, and
// cutting it off would ask for 28 pence.
void Device0b070001::SelectPurchase(double amount) {
  Select(Operation::kPurchase, Format("%08d", RoundToInt(amount * 100)), "");
}

void Device0b070001::SelectRefund(double amount) {
  Select(Operation::kRefund, Format("%08d", RoundToInt(amount * 100)), "");
}

void Device0b070001::SelectReport() { Select(Operation::kReport, kNoAmount, "REPORT"); }
void Device0b070001::SelectEndOfDay() { Select(Operation::kEndOfDay, kNoAmount, "EOD"); }
void Device0b070001::SelectDuplicate() { Select(Operation::kDuplicate, kNoAmount, "DUPLIC"); }
void Device0b070001::SelectXBalances() { Select(Operation::kXBalances, kNoAmount, "XBAL"); }
void Device0b070001::SelectZBalances() { Select(Operation::kZBalances, kNoAmount, "ZBAL"); }

// Runs inside the purchase protocol, so the next poll goes on from Link::kInit without passing
// through idle. The old answer stays set until RunLink clears it there.
void Device0b070001::Continue(Operation operation, std::string_view word) {
  // Copied out before Select replaces request_. Carrying the amount on lets RequestedAmount still
  // give the payment's sum after the ticket or the reversal.
  const std::string amount = request_.substr(kAmountAt, kAmountDigits);
  Select(operation, amount, word);
  handshake_ = TerminalLink::Ack::kNone;
  SetLink(Link::kInit);
}

// "00001250" gives 12.5. Before the first request there is nothing to read, and the result is 0.
double Device0b070001::RequestedAmount() const {
  if (request_.size() < kAmountAt + kAmountDigits) return 0;
  return ParseInt(std::string_view(request_).substr(kAmountAt, kAmountDigits)) / 100.0;
}

// The states, each traced as it is set.

void Device0b070001::SetProtocol(Protocol protocol) {
  protocol_ = protocol;
  const auto index = static_cast<std::size_t>(protocol);
  LogMessage(LogClass::kDebug, 4, "%s\r\n",
             index < std::size(kProtocolNames) ? kProtocolNames[index]
                                               : "******** Unknown State **********");
}

void Device0b070001::SetLink(Link link) {
  link_state_ = link;
  LogMessage(LogClass::kDebug, 4, "  *** %s ***\r\n", kLinkNames[static_cast<std::size_t>(link)]);
}

void Device0b070001::SetOperation(Operation operation) {
  // From idle this is kNone. It tells something after Continue: a ticket that follows a duplicate
  // has kDuplicate here, which decides how its receipt is printed and its refusal told.
  previous_operation_ = operation_;
  operation_ = operation;
  LogMessage(LogClass::kDebug, 4, " * %s *\r\n",
             kOperationNames[static_cast<std::size_t>(operation)]);
}

void Device0b070001::SetAnswer(Answer answer) {
  answer_ = answer;
  const auto index = static_cast<std::size_t>(answer);
  if (index < std::size(kAnswerNames)) {
    LogMessage(LogClass::kDebug, 4, " * %s *\r\n", kAnswerNames[index]);
  } else {
    LogMessage(LogClass::kDebug, 4, "\r\n");
  }
}

// Forgets the flags and the answer that a reply is made from, so a caller must read front_office_,
// the status and the saved result first. request_ is kept. Clearing wait_window_ also ends an open
// wait window.
void Device0b070001::ClearOperation() {
  SetAnswer(Answer::kNone);
  SetOperation(Operation::kNone);
  saved_result_ = Result::kNone;
  handshake_ = TerminalLink::Ack::kNone;
  front_office_ = false;
  wait_window_ = false;
  ticket_flags_ = {};
  answer_copy_.assign(kAnswerCopySize, '\0');
  link_.End();
}

void Device0b070001::Reset() {
  SetLink(Link::kInit);
  SetProtocol(Protocol::kIdle);
  ClearOperation();
  receiver_.Reset();
  // A question still open for the old operation finds the number changed and does nothing with its
  // answer.
  ++serial_;
}

// The protocol machine.

bool Device0b070001::PollTerminal() {
  if (state != logged_state_) {
    LogMessage(LogClass::kDebug, 5, "--- state |%x| ---\r\n", state);
    logged_state_ = state;
  }
  if (device_state::Class(state) == 2) state = device_state::kReported | device_state::Cause(state);
  if (state != device_state::kReady) {
    // Bytes from a terminal that is not ready are thrown away, so that they cannot be read as an
    // answer later.
    while (ReadFromPort() != kNoByte) {
    }
    if (protocol_ == Protocol::kPurchase) {
      // A payment whose answer is in is told as the terminal answered it.
      if (has_saved_result()) {
        ReplyPayment(saved_result_);
      } else {
        Reply(0, TranslateText(kNotReadyText));
      }
    }
    // Reply has already gone to kIdle by now. Going on to kInit makes the first ready poll start
    // with a full Reset.
    if (protocol_ != Protocol::kInit) {
      ClearOperation();
      SetLink(Link::kInit);
      SetProtocol(Protocol::kInit);
    }
    return false;
  }
  switch (protocol_) {
    case Protocol::kInit: Reset(); break;
    case Protocol::kIdle:
      // Nothing that the terminal sends while idle is taken for the next answer.
      while (ReadFromPort() != kNoByte) {
      }
      // A receipt or a reversal is no start of its own: Continue sets these while the purchase
      // protocol is already running.
      if (operation_ != Operation::kNone && operation_ != Operation::kReceipt &&
          operation_ != Operation::kReversal) {
        SetProtocol(Protocol::kPurchase);
      }
      break;
    case Protocol::kPurchase:
      // Receiving comes first, so that a handshake or an answer that has just arrived is acted on
      // in this same poll, before the link counts another wait.
      Receive();
      // An answer may have ended the operation.
      if (protocol_ == Protocol::kPurchase) RunLink();
      break;
  }
  return Idle();
}

// The line.

void Device0b070001::SendControlByte(std::uint8_t byte, std::string_view name) {
  LogMessage(LogClass::kDebug, 5, "--> %s\r\n", name);
  SendControl(byte, 100);
}

// Called twice or more for one request: it sends the ENQ while need_enq_ is set, and the framed
// text once RunLink has cleared it.
void Device0b070001::SendRequest() {
  if (need_enq_) {
    SendControlByte(kEnq, "ENQ");
    return;
  }
  TraceFrame(true, request_);
  SendToPort(StxFrame(request_));
}

void Device0b070001::Receive() {
  for (int next; (next = ReadFromPort()) != kNoByte;) {
    const auto byte = static_cast<std::uint8_t>(next);
    // Control bytes count as such only between messages. Inside one, a check byte may have the
    // value of ACK or ENQ and belongs to the receiver.
    if (!receiver_.in_message()) {
      if (const std::string_view name = ControlName(byte); !name.empty()) {
        LogMessage(LogClass::kDebug, 5, "<-- %s\r\n", name);
      }
      if (link_state_ == Link::kAck && (byte == kAck || byte == kNak)) {
        handshake_ = byte == kAck ? TerminalLink::Ack::kAck : TerminalLink::Ack::kNak;
        // Returns with the rest unread, so that RunLink can change state on this handshake before
        // the next byte is judged by that state.
        return;
      }
      if (link_state_ == Link::kWaitReply && byte == kEnq) {
        SendControlByte(kAck, "ACK");
        return;
      }
    }
    switch (receiver_.Take(byte)) {
      // An ETB block is acknowledged and reading goes on; the whole text is handed to TakeAnswer
      // once its last block is in, and is acknowledged there.
      case StxBlockReceiver::Event::kBlock: SendControlByte(kAck, "ACK"); break;
      case StxBlockReceiver::Event::kBadBlock: SendControlByte(kNak, "NAK"); break;
      case StxBlockReceiver::Event::kMessage: TakeAnswer(receiver_.message()); return;
      case StxBlockReceiver::Event::kBadMessage: SendControlByte(kNak, "NAK"); return;
      case StxBlockReceiver::Event::kNone: break;
    }
  }
}

// Checks and classifies a complete message and leaves the outcome in answer_, on which
// WaitForAnswer acts in the same poll. A NAK leaves the operation waiting; an ACK accepts the
// text.
void Device0b070001::TakeAnswer(const std::string& text) {
  // Unasked for, or while a question waits: the terminal sends it again.
  if (answer_ != Answer::kNone || link_state_ != Link::kWaitReply) {
    SendControlByte(kNak, "NAK");
    return;
  }
  TraceFrame(false, MaskCardNumbersInText(text));
  // A ticket leaves the copy of the payment's answer, whose status the reply tells.
  if (text.empty() || text.front() != '<') {
    answer_copy_ = text.substr(0, kAnswerCopySize);
    // The padding lets the status at position 2 and the keyword at 70 be read from an answer of
    // any length.
    answer_copy_.resize(kAnswerCopySize, '\0');
  }
  const bool accepted = StatusCharacter() == kAccepted;
  switch (operation_) {
    case Operation::kReceipt:
    case Operation::kReport:
      // Acknowledged before it is read, so a ticket that cannot be read is not sent again, and the
      // operation ends below.
      SendControlByte(kAck, "ACK");
      if (!ticket_.Read(text)) {
        // Nothing to print; but a payment's own answer is in, and is told.
        if (has_saved_result()) {
          ReplyPayment(saved_result_);
        } else {
          Reset();
        }
        return;
      }
      ticket_flags_ = ticket_.Flags();
      SetAnswer(operation_ == Operation::kReceipt ? Answer::kReceipt : Answer::kReport);
      break;
    case Operation::kReversal:
      SendControlByte(kAck, "ACK");
      SetAnswer(accepted ? Answer::kReversal : Answer::kReversalNak);
      break;
    case Operation::kEndOfDay:
    case Operation::kDuplicate:
    case Operation::kXBalances:
    case Operation::kZBalances: {
      // Too short to hold a keyword, so it is refused and awaited again. An answer that is long
      // enough but has another keyword ends the operation without a message.
      if (text.size() < kKeywordAt) {
        SendControlByte(kNak, "NAK");
        return;
      }
      SendControlByte(kAck, "ACK");
      std::string keyword = answer_copy_.substr(kKeywordAt);
      // Drops the padding. The copy leaves 80 - 70 = 10 characters: "DUPLICDONE" fills them and
      // has no NUL to cut at, while "EODOK" is followed by five.
      keyword.resize(keyword.find('\0') == std::string::npos ? keyword.size() : keyword.find('\0'));
      const auto [expected, done] = [&]() -> std::pair<std::string_view, Answer> {
        switch (operation_) {
          case Operation::kEndOfDay: return {"EODOK", Answer::kEndOfDayOk};
          case Operation::kDuplicate: return {"DUPLICDONE", Answer::kDuplicateDone};
          case Operation::kXBalances: return {"XBALOK", Answer::kXBalancesOk};
          default: return {"ZBALOK", Answer::kZBalancesOk};
        }
      }();
      if (keyword == expected) {
        SetAnswer(done);
      } else {
        Reset();
      }
      break;
    }
    default:
      SendControlByte(kAck, "ACK");
      SetAnswer(accepted ? Answer::kPurchaseAck : Answer::kPurchaseNak);
      break;
  }
}

// The link machine.

void Device0b070001::RunLink() {
  switch (link_state_) {
    // Passed twice for a request, first for the ENQ and then for the text. Begin gives both their
    // own attempts and the full TIME_OUT.
    case Link::kInit:
      SetAnswer(Answer::kNone);
      link_.Begin(static_cast<Ticks>(time_out_) * kTicksPerSecond);
      if (link_.Next(TerminalLink::Ack::kNone) == TerminalLink::Step::kSend) SendRequest();
      SetLink(Link::kAck);
      break;
    case Link::kAck: {
      // Taking the handshake also clears it, so that one ACK is not counted again by the next
      // poll.
      const TerminalLink::Ack ack = std::exchange(handshake_, TerminalLink::Ack::kNone);
      switch (link_.Next(ack)) {
        case TerminalLink::Step::kWait:
          if (ack != TerminalLink::Ack::kAck) break;
          if (need_enq_) {
            // The ENQ was taken: the request goes next, with its attempts anew.
            need_enq_ = false;
            // The next poll sends the text, as need_enq_ is now false.
            SetLink(Link::kInit);
          } else {
            SendControlByte(kEot, "EOT");
            SetLink(Link::kWaitReply);
          }
          break;
        case TerminalLink::Step::kSend:
          // After silence the line is closed with EOT before the next attempt; after a NAK the
          // request is repeated directly.
          if (ack == TerminalLink::Ack::kNone) SendControlByte(kEot, "EOT");
          SendRequest();
          break;
        case TerminalLink::Step::kNoAnswer:
        case TerminalLink::Step::kTimedOut:
          SendControlByte(kEot, "EOT");
          SetLink(Link::kError);
          break;
      }
      break;
    }
    case Link::kWaitReply: WaitForAnswer(); break;
    case Link::kError:
      // The line may fail while a ticket or a reversal is fetched. The payment itself has been
      // answered by then, and that result is told instead of the failure.
      if (has_saved_result()) {
        ReplyPayment(saved_result_);
      } else {
        Reply(0, TranslateText("Terminal is not responding\aTPA"));
      }
      break;
    // The question is open, and the poll runs under it: its answer is taken where it was asked.
    case Link::kDialogTimeout:
    case Link::kDialogPrintCustomerReceipt:
    case Link::kDialogSignature: break;
  }
}

void Device0b070001::WaitForAnswer() {
  switch (answer_) {
    case Answer::kPurchaseAck:
    case Answer::kPurchaseNak: {
      const Result result = answer_ == Answer::kPurchaseAck ? Result::kAccepted : Result::kRefused;
      // A refused payment has its ticket fetched too. An ICT-220 is replied here at once.
      if (model() == Model::kIpp350 && StatusCharacter() != kCancelledByOperator) {
        // Saved before the next exchange starts, so that a failure or a time-out in it still
        // replies this result.
        saved_result_ = result;
        Continue(Operation::kReceipt, "TICKET");
      } else {
        ReplyPayment(result);
      }
      break;
    }
    case Answer::kReceipt: TakeTicket(); break;
    case Answer::kReversal:
      ticket_.Print("CUSTOMER", true);
      ReplyPayment(saved_result_);
      break;
    case Answer::kReversalNak:
      ticket_.Print("CUSTOMER");
      ReplyPayment(saved_result_);
      QueueWarningDialog(TranslateText(
          "Transaction Not Reversed. Please Refund Previous Transaction on Point of Sale and "
          "Credit Card Terminal.\aTPA"));
      break;
    case Answer::kReport:
      ticket_.Print("AUXILIARY");
      Reset();
      break;
    case Answer::kXBalancesOk:
    case Answer::kZBalancesOk:
    case Answer::kEndOfDayOk:
      // The terminal's report of the balances or the day follows.
      Reset();
      // Reset has put the protocol back to idle, from where the next poll starts the report as an
      // operation of its own. The window has to open after it, since Reset clears wait_window_.
      SelectReport();
      ShowWaitWindow("Waiting for report...\aTPA");
      break;
    case Answer::kDuplicateDone:
      // A duplicate asks for its ticket as a payment does.
      SendControlByte(kAck, "ACK");
      SetAnswer(StatusCharacter() == kAccepted ? Answer::kPurchaseAck : Answer::kPurchaseNak);
      // Runs once more with the answer just set, which leads to the payment case above and not
      // back here.
      WaitForAnswer();
      break;
    default:
      if (link_.Next(TerminalLink::Ack::kNone) == TerminalLink::Step::kTimedOut) TimeOut();
      break;
  }
}

// The merchant's copy is printed before the question about its signature opens.
void Device0b070001::TakeTicket() {
  ticket_.Print("MERCHANT");
  if (ticket_flags_.signature_box) {
    AskSignature();
  } else {
    AfterSignature();
  }
}

void Device0b070001::AfterSignature() {
  if (ticket_flags_.customer_receipt) {
    AskPrintCustomerReceipt();
  } else {
    ReplyPayment(saved_result_);
  }
}

void Device0b070001::AskSignature() {
  // Set before asking, because polls go on under the question. In kWaitReply they would find the
  // same ticket again and ask a second time.
  SetLink(Link::kDialogSignature);
  const std::uint64_t asked_for = serial_;
  const bool ok = AskConfirmation(TranslateText("Signature OK?\aTPA"), "Yes", "No");
  // The question waited: the operation may have ended meanwhile.
  if (asked_for != serial_) return;
  if (!ok) {
    // The payment is reversed on the terminal, and counts as refused whatever becomes of that.
    saved_result_ = Result::kRefused;
    Continue(Operation::kReversal, "REVERSAL");
  } else {
    AfterSignature();
  }
}

void Device0b070001::AskPrintCustomerReceipt() {
  SetLink(Link::kDialogPrintCustomerReceipt);
  const std::uint64_t asked_for = serial_;
  // A duplicate is printed without asking.
  const bool print =
      previous_operation_ == Operation::kDuplicate ||
      AskConfirmation(TranslateText("Do you want to print customer receipt?\aTPA"), "Yes", "No");
  if (asked_for != serial_) return;
  if (print) ticket_.Print("CUSTOMER");
  ReplyPayment(saved_result_);
}

void Device0b070001::TimeOut() {
  // Once the payment's own answer is in, only its ticket is missing.
  if (has_saved_result()) {
    ReplyPayment(saved_result_);
    return;
  }
  SetLink(Link::kDialogTimeout);
  // Taken before the questions below: a Reply under them resets the driver and raises serial_, and
  // the closing Reset is then skipped, so a newer operation is not wiped out.
  const std::uint64_t asked_for = serial_;
  const double requested = RequestedAmount();
  if (operation_running()) {
    ReplyAfterTimeOut(true, requested);
  } else if (!front_office_) {
    const bool close = AskToCloseTheTableAfterTimeOut();
    if (asked_for == serial_)
      Reply(close ? 1 : 0, TranslateText("Communication Timeout\aTPA"), requested);
  }
  if (asked_for == serial_) Reset();
}

// The outcomes.

void Device0b070001::Reply(int result, std::string_view reason, double paid) {
  // Reset clears this flag, so it is read first. Resetting before the outcome is told leaves the
  // driver idle when the reply goes out.
  const bool front_office = front_office_;
  LogMessage(LogClass::kDebug, 4, "ReplyAnswer %s |%d|%s|%d|\r\n", front_office ? "FO" : "PLUGIN",
             result, reason, static_cast<int>(reason.size()));
  const std::string text(reason);
  Reset();
  if (front_office) {
    ReplyEpay(result == 1, paid, text);
  } else if (!text.empty()) {
    if (result == 1) {
      QueueWarningDialog(text);
    } else {
      QueueErrorDialog(ErrorType::kHardware, text);
    }
  }
}

void Device0b070001::ReplyPayment(Result result) {
  // The sum and the status text are taken before Reply, whose Reset blanks the answer they are
  // told with.
  const double paid = RequestedAmount();
  const std::string status = StatusText(StatusCharacter());
  if (has_saved_result()) result = saved_result_;
  switch (result) {
    case Result::kAccepted: Reply(1, status, paid); break;
    case Result::kRefused:
      // A refused duplicate or period is no payment of anyone's.
      if (previous_operation_ == Operation::kEndOfDay ||
          previous_operation_ == Operation::kDuplicate) {
        Reset();
      } else {
        Reply(0, status, paid);
      }
      break;
    case Result::kNone: Reply(0, TranslateText("Unknown Answer\aTPA"), paid); break;
  }
}
