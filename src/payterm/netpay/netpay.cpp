#include "payterm/netpay/netpay.h"

#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/driver_type.h"
#include "payterm/netpay/netpay_receipts.h"

namespace {

const DriverRegistration kRegistration{kNetpayType, NetpayCreate};

constexpr std::string_view kSequenceKey = "sequence";
constexpr std::size_t kKindLength = 5;
constexpr std::size_t kCode = 5;
constexpr std::size_t kSequenceHigh = 8;
constexpr std::size_t kSequenceLow = 9;
constexpr std::size_t kResult = 51;
constexpr std::size_t kReprintedCode = 34;

constexpr std::string_view kPurchaseCode = "EPA";
constexpr std::string_view kRefundCode = "REF";
constexpr std::string_view kAccountCloseCode = "COP";
constexpr std::string_view kReprintCode = "RPR";

constexpr std::string_view kBusyText = "Terminal busy. Try again later";

std::string Head(std::string_view code, std::uint16_t sequence) {
  std::string message(code);
  message += static_cast<char>(sequence >> 8);
  message += static_cast<char>(sequence & 0xff);
  return message;
}

// Digits of a field, or as many zero bytes when it has no value.
std::string DigitsOrZeros(bool empty, std::string_view digits) {
  return empty ? std::string(digits.size(), '\0') : std::string(digits);
}

std::string_view CodeOf(std::string_view frame, std::size_t offset) {
  return offset + 3 <= frame.size() ? frame.substr(offset, 3) : std::string_view();
}

}  // namespace

std::unique_ptr<DeviceDriver> NetpayCreate() { return std::make_unique<Device0b010001>(); }

std::optional<NetpayFrameKind> ClassifyNetpayFrame(std::string_view frame) {
  const std::string_view kind = frame.substr(0, kKindLength);
  if (kind == "SWTCH") return NetpayFrameKind::kSwitch;
  if (kind == "RESET") return NetpayFrameKind::kReset;
  if (kind == "BUSY ") return NetpayFrameKind::kBusy;
  if (kind == "CANCL") return NetpayFrameKind::kCancel;
  if (kind == "DEBUG") return NetpayFrameKind::kDebug;
  if (kind == "REPLY") return NetpayFrameKind::kReply;
  return std::nullopt;
}

std::string NetpayPurchaseMessage(std::uint16_t sequence, int cents) {
  return Head(kPurchaseCode, sequence) + Format("%08d", cents);
}

std::string NetpayRefundMessage(std::uint16_t sequence, int cents, int tml, std::string_view date,
                                std::string_view authorisation) {
  std::string code(authorisation.substr(0, 6));
  code.insert(0, 6 - code.size(), '0');
  return Head(kRefundCode, sequence) + Format("%08d", cents) +
         DigitsOrZeros(tml == 0, Format("%08d", tml)) +
         DigitsOrZeros(date.empty(), Format("%-8.8s", date)) +
         DigitsOrZeros(authorisation.empty(), code);
}

std::string NetpayAccountCloseMessage(std::uint16_t sequence) {
  return Head(kAccountCloseCode, sequence);
}

std::string NetpayReprintMessage(std::uint16_t sequence) { return Head(kReprintCode, sequence); }

Device0b010001::Device0b010001()
    : PaymentTerminalDriver({.busy_code = 4, .busy_text = kBusyText, .cancel_abandons = false}) {}

void Device0b010001::Start() {
  protocol_ = Protocol::kInit;
  selected_ = Operation::kNone;
  kind_.reset();
  from_request_ = false;
  ack_ = TerminalLink::Ack::kNone;
  receiver_.Reset();
  link_.End();
  sequence_ = static_cast<std::uint16_t>(settings.GetInt(kSequenceKey));
}

bool Device0b010001::Stop(bool force) {
  if (!PaymentTerminalDriver::Stop(force)) return false;
  StoreSequence();
  return true;
}

void Device0b010001::StoreSequence() {
  settings.SetInt(kSequenceKey, sequence_);
  // Into the configuration as loaded, which its next save keeps. The file itself is not written
  // here: a stop comes with every reload, and the file may already hold a newer configuration.
  if (DriverInfo* stored = FindDeviceInfo(instance_id);
      stored && stored->GetTypeCode() == kNetpayType) {
    stored->SetInt(kSequenceKey, sequence_);
  }
}

bool Device0b010001::Idle() const {
  return (protocol_ == Protocol::kInit || protocol_ == Protocol::kIdle) &&
         selected_ == Operation::kNone;
}

bool Device0b010001::Select(Operation operation, std::string message) {
  if (!Idle()) {
    QueueErrorDialog(ErrorType::kHardware, TranslateText(kBusyText));
    return false;
  }
  selected_ = operation;
  message_ = std::move(message);
  return true;
}

bool Device0b010001::SelectPurchase(double amount) {
  return Select(Operation::kPurchase, NetpayPurchaseMessage(sequence_, RoundToInt(amount * 100)));
}

bool Device0b010001::SelectRefund(double amount, int tml, std::string_view date,
                                  std::string_view authorisation) {
  return Select(Operation::kRefund,
                NetpayRefundMessage(sequence_, RoundToInt(amount * 100), tml, date, authorisation));
}

bool Device0b010001::SelectAccountClose() {
  return Select(Operation::kAccountClose, NetpayAccountCloseMessage(sequence_));
}

bool Device0b010001::SelectReprint() {
  return Select(Operation::kReprint, NetpayReprintMessage(sequence_));
}

bool Device0b010001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  if (command != epay::kPay) return false;
  if (!SelectPurchase(request.GetDouble("data.value"))) return false;
  from_request_ = true;
  return true;
}

bool Device0b010001::PollTerminal() {
  Receive();
  switch (protocol_) {
    case Protocol::kInit: protocol_ = Protocol::kIdle; [[fallthrough]];
    case Protocol::kIdle:
      ack_ = TerminalLink::Ack::kNone;
      // Nothing that comes while idle answers a later operation; a RESET still resets.
      if (kind_ == NetpayFrameKind::kReset) {
        protocol_ = Protocol::kReset;
        break;
      }
      kind_.reset();
      reply_.clear();
      if (selected_ == Operation::kNone) break;
      switch (selected_) {
        case Operation::kPurchase: protocol_ = Protocol::kPurchase; break;
        case Operation::kRefund: protocol_ = Protocol::kRefund; break;
        case Operation::kAccountClose: protocol_ = Protocol::kAccountClose; break;
        case Operation::kReprint: protocol_ = Protocol::kReprint; break;
        case Operation::kNone: break;
      }
      selected_ = Operation::kNone;
      link_.Begin(kReplyWait);
      RunOperation();
      break;
    case Protocol::kReset:
      sequence_ = 0;
      kind_.reset();
      protocol_ = Protocol::kIdle;
      break;
    default: RunOperation(); break;
  }
  return Idle();
}

void Device0b010001::Receive() {
  for (int byte; (byte = ReadFromPort()) != kNoByte;) {
    switch (receiver_.Take(static_cast<std::uint8_t>(byte))) {
      case DleFrameReceiver::Event::kAck: ack_ = TerminalLink::Ack::kAck; return;
      case DleFrameReceiver::Event::kNak: ack_ = TerminalLink::Ack::kNak; break;
      case DleFrameReceiver::Event::kBadFrame: SendControl(control_byte::kNak, 0); break;
      case DleFrameReceiver::Event::kFrame: TakeFrame(receiver_.message()); return;
      case DleFrameReceiver::Event::kNone: break;
    }
  }
}

void Device0b010001::TakeFrame(const std::string& frame) {
  // The terminal repeats a frame that it sees unacknowledged.
  if (kind_) return;
  const std::optional<NetpayFrameKind> kind = ClassifyNetpayFrame(frame);
  if (kind != NetpayFrameKind::kReply) {
    SendControl(control_byte::kAck, 100);
    if (kind == NetpayFrameKind::kCancel || kind == NetpayFrameKind::kReset ||
        kind == NetpayFrameKind::kBusy) {
      kind_ = kind;
    }
    return;
  }
  // A reply to another request than the one sent, or a repeated one.
  if (frame.size() <= kSequenceLow ||
      static_cast<std::uint8_t>(frame[kSequenceHigh]) != (sequence_ >> 8) ||
      static_cast<std::uint8_t>(frame[kSequenceLow]) != (sequence_ & 0xff)) {
    return;
  }
  SendControl(control_byte::kAck, 100);
  kind_ = NetpayFrameKind::kReply;
  reply_ = frame;
  std::string_view code = CodeOf(frame, kCode);
  if (code == kReprintCode) code = CodeOf(frame, kReprintedCode);
  if (code == kPurchaseCode || code == kRefundCode) {
    purchase_or_refund_reply_ = frame;
  } else if (code == kAccountCloseCode) {
    account_close_reply_ = frame;
  }
}

void Device0b010001::RunOperation() {
  if (link_.waiting_for_reply() && kind_) {
    switch (*kind_) {
      case NetpayFrameKind::kCancel:
        if (from_request_) {
          Fail("Operation cancelled");
        } else if (protocol_ != Protocol::kPurchase) {
          QueueErrorDialog(ErrorType::kHardware, TranslateText("Operation cancelled"));
        }
        EndOperation();
        return;
      case NetpayFrameKind::kReset:
        // The terminal starts counting again: the same request goes out with the new sequence.
        sequence_ = 0;
        message_[3] = 0;
        message_[4] = 0;
        kind_.reset();
        link_.Begin(kReplyWait);
        break;
      case NetpayFrameKind::kBusy:
        Fail(kBusyText);
        EndOperation();
        return;
      case NetpayFrameKind::kReply:
        TakeReply();
        EndOperation();
        return;
      case NetpayFrameKind::kSwitch:
      case NetpayFrameKind::kDebug: kind_.reset(); break;
    }
  }
  const TerminalLink::Ack ack = ack_;
  ack_ = TerminalLink::Ack::kNone;
  switch (link_.Next(ack)) {
    case TerminalLink::Step::kSend: SendToPort(DleFrame(message_)); break;
    case TerminalLink::Step::kNoAnswer:
      Fail("The Netpay terminal is not responding");
      EndOperation();
      break;
    case TerminalLink::Step::kTimedOut:
      // Without a request the operation ends without a word, as the terminal gave none.
      if (from_request_) ReplyEpayRefusal(TranslateText("Communication Timeout\aTPA"));
      EndOperation();
      break;
    case TerminalLink::Step::kWait: break;
  }
}

bool Device0b010001::Accepted(std::string_view expected, std::string_view refusal) {
  // The code is checked first: only a reply to the message sent is printed.
  if (CodeOf(reply_, kCode) != expected) {
    Fail("EPay Communication error");
  } else if (NetpayFlag(reply_, kResult) != 0) {
    Fail(refusal);
  } else {
    return true;
  }
  return false;
}

void Device0b010001::TakeReply() {
  switch (protocol_) {
    case Protocol::kPurchase: {
      // Every reply to a front-office payment moves the sequence on, whatever it says.
      const bool requested = from_request_;
      if (requested) AdvanceSequence();
      if (!Accepted(kPurchaseCode, "Payment not successful.")) break;
      PrintNetpayPurchaseReceipts(reply_);
      if (requested) {
        ReplyEpayAccepted();
      } else {
        AdvanceSequence();
      }
      break;
    }
    case Protocol::kRefund:
      if (!Accepted(kRefundCode, "Refund not possible.")) break;
      PrintNetpayRefundReceipts(reply_);
      AdvanceSequence();
      break;
    case Protocol::kAccountClose:
      if (!Accepted(kAccountCloseCode, "Impossible to close Netpay account.")) break;
      PrintNetpayAccountCloseReceipt(reply_);
      AdvanceSequence();
      break;
    case Protocol::kReprint: {
      if (CodeOf(reply_, kCode) != kReprintCode) {
        Fail("Epay Communication error");
        break;
      }
      const std::string_view reprinted = CodeOf(reply_, kReprintedCode);
      if (reprinted == kPurchaseCode && NetpayFlag(purchase_or_refund_reply_, kResult) == 0) {
        PrintNetpayPurchaseReceipts(purchase_or_refund_reply_);
      } else if (reprinted == kRefundCode && NetpayFlag(purchase_or_refund_reply_, kResult) == 0) {
        PrintNetpayRefundReceipts(purchase_or_refund_reply_);
      } else if (reprinted == kAccountCloseCode && NetpayFlag(account_close_reply_, kResult) == 0) {
        PrintNetpayAccountCloseReceipt(account_close_reply_);
      }
      AdvanceSequence();
      break;
    }
    default: break;
  }
}

void Device0b010001::ReplyEpayAccepted() { ReplyEpay(true, request().GetDouble("data.value"), {}); }

void Device0b010001::Fail(std::string_view text) {
  const std::string translated = TranslateText(text);
  if (from_request_ && operation_running()) {
    ReplyEpayRefusal(translated);
  } else if (!from_request_) {
    QueueErrorDialog(ErrorType::kHardware, translated);
  }
}

void Device0b010001::EndOperation() {
  // Half a frame that a dropped line left would take in the next operation's acknowledgement.
  receiver_.Reset();
  protocol_ = Protocol::kIdle;
  selected_ = Operation::kNone;
  kind_.reset();
  reply_.clear();
  message_.clear();
  from_request_ = false;
  link_.End();
}
