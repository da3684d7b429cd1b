/*
 * Runs card purchases one at a time on a serial terminal. StartEpayOperation builds the request
 * and opens the link; from then on PollTerminal reads the port, sends when the link asks for it
 * and passes a time-out on. A purchase or status reply is not answered where it is read: TakeFrame
 * stores it in reply_ with an event, and TakeEvent answers the requester in the same poll.
 * purchase_ keeps the driver busy until BackToIdle clears it. Since an answer may wait while polls
 * go on, answering_ holds those polls off and serial_ shows whether the purchase is still the same
 * one.
 */
#include "payterm/gfi/gfi.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/card_number.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"

namespace {

constexpr std::uint32_t kGfiType = 0x0B040001;

// These values of PRINT_RECEIPT also go to the terminal as a raw byte of the purchase message. The
// settings form offers only 1 and 2, but a stored 3 makes TakeEvent print as well.
constexpr int kPosPrintsReceipt = 1;
constexpr int kTerminalPrintsReceipt = 2;
constexpr int kPosPrintsReceiptToo = 3;

constexpr SettingChoice kReceiptChoices[] = {
    {kPosPrintsReceipt, "POS only (Code KA)\aTPA"},
    {kTerminalPrintsReceipt, "TPA only (Code K8)\aTPA"},
};
// Start merges the default texts into the settings by key and reads them back as numbers: with
// nothing stored, 240 seconds and receipt choice 2.
constexpr DeviceSetting kGfiSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 5},
    {"PRINT_RECEIPT", "Print receipt\aTPA", SettingKind::kChoice, "2", 1, kReceiptChoices},
};

const DriverRegistration kRegistration{
    kGfiType,
    MakeDriver<Device0b040001>,
    {.settings_dialog = GfiSettingsDialog, .settings = kGfiSettings}};

// What the terminal's messages hold, counted after its bytes 0x10 and 0x03 are removed.
constexpr std::size_t kResultAt = 0;
constexpr std::size_t kFamilyAt = 2;
constexpr std::size_t kMessageIdAt = 4;
// Result, family and id take two characters each; TakeFrame drops a message too short to hold all
// three.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kTerminalTextAt = 8;
constexpr std::size_t kStatusByteAt = 18;
constexpr std::size_t kReceiptAt = 65;

constexpr std::string_view kFamily = "GS";
constexpr std::string_view kPurchaseId = "06";
constexpr std::string_view kStatusId = "12";
constexpr char kPurchaseType = 0x02;
constexpr char kStatusType = 0x01;
constexpr char kTerminalReady = 0x01;
constexpr std::string_view kStatusRequest = "GS12\x01";

// ResultText searches from the top and the codes are distinct, so the order is free. The array's
// size must follow the number of entries, or the surplus would be empty pairs.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kResultTexts = {{
    {"00", "Command OK\aTPA"},
    {"71", "Cancelled by the operator, client or POS\aTPA"},
    {"72", "Anomaly in communications\aTPA"},
    {"75", "Operation refused by SIBS\aTPA"},
    {"76", "Terminal not configured\aTPA"},
    {"77", "Invalid period\aTPA"},
    {"78", "Operation not allowed by SIBS\aTPA"},
    {"79", "Changed data terminal. Do CLOSING/OPENING\aTPA"},
    {"80", "Timeout on client features\aTPA"},
    {"82", "Invalid command length\aTPA"},
    {"83", "Invalid ammount\aTPA"},
    {"89", "Local receipt wrong\aTPA"},
    {"90", "Error getting receipt\aTPA"},
    {"RE",
     "Notice for the operator to remove the client chip card from reader when an error occurred "
     "during the operation\aTPA"},
    {"RO",
     "Notice for the operator to remove the client chip card from reader when the operation is "
     "accepted\aTPA"},
    {"FF", "Invalid command\aTPA"},
    {"FM", "Fallback to magnetic card transaction\aTPA"},
    {"FA", "Invalid command version\aTPA"},
    {"VV", "Maximum number of transactions exceeded. Make closing supervisor\aTPA"},
    {"XX", "Error in execution\aTPA"},
    {"SD", "Command not available to current state of TPA_NAO_ATENDIDO\aTPA"},
    {"UU", "Invalid operation in the accounting period\aTPA"},
}};

// "00", and "90": the card was charged, only the terminal's receipt failed.
bool IsSuccess(std::string_view result) { return result == "00" || result == "90"; }
// Notices to the operator while the card is in the reader; the purchase goes on.
bool IsNotice(std::string_view result) {
  // TakeFrame shows these as warnings and stores no event, so the link goes on waiting for the
  // real result.
  return result == "RE" || result == "RO" || result == "FM";
}

// The terminal's text of a refusal: from its offset to the first zero byte or the receipt.
std::string TerminalText(std::string_view message) {
  // A start beyond the end would make substr throw. At most 57 characters are read, offsets 8 to
  // 64, and a text without a zero byte is taken whole.
  if (message.size() <= kTerminalTextAt) return {};
  std::string_view text = message.substr(kTerminalTextAt, kReceiptAt - kTerminalTextAt);
  text = text.substr(0, text.find('\0'));
  return StrTrim(text);
}

}  // namespace

std::span<const DeviceSetting> GfiSettings() { return kGfiSettings; }

Device0b040001::Device0b040001() : PaymentTerminalDriver({}) {}

std::string Device0b040001::ResultText(std::string_view code) {
  for (const auto& [known, text] : kResultTexts) {
    if (known == code) return TranslateText(text);
  }
  return TranslateText("Unknown error\aTPA");
}

void Device0b040001::Start() {
  BackToIdle();
  started_ = false;
  terminal_ready_ = true;
  receiver_.Reset();
  // The defaults go into a copy, so the device's own settings stay as they were stored.
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kGfiSettings, with_defaults);
  reply_wait_ = static_cast<Ticks>(with_defaults.GetInt("TIME_OUT")) * kTicksPerSecond;
  print_receipt_ = with_defaults.GetInt("PRINT_RECEIPT");
}

bool Device0b040001::Stop(bool) {
  // Forced whatever the caller asked, and done before BackToIdle, so the base class still finds
  // the purchase in place.
  static_cast<void>(PaymentTerminalDriver::Stop(true));
  BackToIdle();
  return true;
}

// False until the first poll after Start, and again from StartEpayOperation until BackToIdle,
// which includes the pause after a failed status.
bool Device0b040001::Idle() const { return started_ && !purchase_; }

bool Device0b040001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  if (command != epay::kPay) return false;
  // 12.34 becomes 1234, written below as 00001234. Rounding is needed because a product such as
  // 19.99 * 100 falls just short of the whole cent.
  const int cents = RoundToInt(request.GetDouble("data.value") * 100);
  std::string message = std::string(kFamily) + std::string(kPurchaseId) + kPurchaseType +
                        static_cast<char>(print_receipt_) + Format("%08d", cents);
  // The cents are kept beside the message because the paid amount is answered from them, not from
  // the terminal's reply.
  purchase_ = Purchase{std::move(message), cents};
  ++serial_;
  link_.Begin(reply_wait_);
  return true;
}

// A stored event goes before the link's next step, so a result that has arrived is answered even
// if the wait would run out in the same poll.
bool Device0b040001::PollTerminal() {
  started_ = true;
  // While a purchase is being answered, or the status pause runs, what the terminal sends waits.
  if (answering_) return false;
  if (pause_since_) {
    if (TickClock() - *pause_since_ < kStatusPause) return false;
    EndStatusPause();
    return Idle();
  }
  // Read also while idle, so that nothing the terminal sent then is taken for the next answer.
  const TerminalLink::Ack ack = Receive();
  if (event_) {
    TakeEvent();
    return Idle();
  }
  if (!purchase_) return true;
  // Noted only while an acknowledgement is due. Giving up after a NAK is thus reported as a closed
  // period, and after silence as a terminal that is not responding.
  if (ack != TerminalLink::Ack::kNone && link_.waiting_for_ack()) answered_ = true;
  switch (link_.Next(ack)) {
    case TerminalLink::Step::kSend:
      answered_ = false;
      // Chosen anew at each send: an attempt carries the purchase itself or, while the last status
      // said not ready, the status request in its place.
      SendToPort(DleFrame(terminal_ready_ ? purchase_->message : kStatusRequest));
      break;
    case TerminalLink::Step::kNoAnswer:
      ReplyEpayRefusal(TranslateText(answered_ ? "Terminal Period Close\aTPA"
                                               : "Terminal is not responding\aTPA"));
      BackToIdle();
      break;
    case TerminalLink::Step::kTimedOut: TimeOut(); break;
    case TerminalLink::Step::kWait: break;
  }
  return Idle();
}

// Later bytes stay in the port for the next poll, so one answer is handled before another is read.
// A bad frame is refused with a NAK and reading goes on.
TerminalLink::Ack Device0b040001::Receive() {
  for (int byte; (byte = ReadFromPort()) != kNoByte;) {
    switch (receiver_.Take(static_cast<std::uint8_t>(byte))) {
      case DleFrameReceiver::Event::kAck: return TerminalLink::Ack::kAck;
      case DleFrameReceiver::Event::kNak: return TerminalLink::Ack::kNak;
      case DleFrameReceiver::Event::kBadFrame: SendControl(control_byte::kNak, 0); break;
      case DleFrameReceiver::Event::kFrame:
        TakeFrame(receiver_.message());
        return TerminalLink::Ack::kNone;
      case DleFrameReceiver::Event::kNone: break;
    }
  }
  return TerminalLink::Ack::kNone;
}

void Device0b040001::TakeFrame(std::string_view frame) {
  // There is room for one event, and a frame counts only while the link waits for a reply;
  // otherwise it is refused without a look at its content.
  if (event_ || !link_.waiting_for_reply()) {
    SendControl(control_byte::kNak, 0);
    return;
  }
  std::string message(frame);
  std::erase_if(message, [](char c) {
    return c == static_cast<char>(control_byte::kDle) || c == static_cast<char>(control_byte::kEtx);
  });
  if (message.size() < kHeaderSize || message.substr(kFamilyAt, 2) != kFamily) return;
  const std::string_view id = std::string_view(message).substr(kMessageIdAt, 2);
  const std::string result = message.substr(kResultAt, 2);
  if (id == kStatusId) {
    SendControl(control_byte::kAck, 0);
    event_ = IsSuccess(result) ? Event::kStatusReady : Event::kStatusFailure;
  } else if (id == kPurchaseId) {
    SendControl(control_byte::kAck, 0);
    if (IsNotice(result)) {
      QueueWarningDialog(ResultText(result));
      return;
    }
    // 75 is kept apart because its refusal shows the text that the terminal sent, while other
    // failures show the table's text for their code.
    event_ = IsSuccess(result) ? Event::kDone : result == "75" ? Event::kRefused : Event::kFailed;
  } else {
    return;  // Not a reply of this terminal: neither acknowledged nor used.
  }
  reply_ = std::move(message);
}

void Device0b040001::TakeEvent() {
  // Taking the event out lets the next poll go on to the link instead of handling the same event
  // twice.
  const Event event = *std::exchange(event_, std::nullopt);
  const std::string result = reply_.substr(kResultAt, 2);
  switch (event) {
    case Event::kStatusReady:
      // A reply of 18 bytes or fewer has no status byte and counts as not ready.
      terminal_ready_ = reply_.size() > kStatusByteAt && reply_[kStatusByteAt] == kTerminalReady;
      pause_since_ = TickClock();
      break;
    case Event::kStatusFailure:
      // purchase_ stays set through the pause, so the driver is not idle until EndStatusPause
      // clears it.
      ReplyEpayRefusal(ResultText(result));
      pause_since_ = TickClock();
      break;
    case Event::kRefused:
      ReplyEpayRefusal(TerminalText(reply_));
      BackToIdle();
      break;
    case Event::kDone: {
      // Answered before the receipt prints, which may wait: the card is paid whatever the paper.
      const std::uint64_t serial = serial_;
      answering_ = true;
      ReplyEpay(true, purchase_->cents / 100.0, TranslateText("Successful payment\aTPA"));
      if (print_receipt_ == kPosPrintsReceipt || print_receipt_ == kPosPrintsReceiptToo) {
        // The min keeps the start within the reply: one shorter than 65 bytes gives an empty
        // receipt instead of an exception.
        PrintReceipt(std::string_view(reply_).substr(std::min(kReceiptAt, reply_.size())));
      }
      // If another purchase began during the answer or the printing, a reset here would wipe it.
      if (serial == serial_) BackToIdle();
      break;
    }
    case Event::kFailed:
      ReplyEpayRefusal(ResultText(result));
      BackToIdle();
      break;
  }
}

void Device0b040001::EndStatusPause() {
  pause_since_.reset();
  // A status failure was answered: the purchase is over.
  if (!operation_running()) {
    BackToIdle();
  } else if (terminal_ready_) {
    link_.Begin(reply_wait_);  // The purchase goes again, with its attempts anew.
  } else {
    link_.Resend();  // The status is asked again, as one more attempt.
  }
}

void Device0b040001::TimeOut() {
  // Keeps the polls from stepping the link while the operator's question is open.
  answering_ = true;
  const std::uint64_t serial = serial_;
  ReplyAfterTimeOut();
  // The question waited: a cancel may have ended this purchase, and another begun.
  if (serial == serial_) BackToIdle();
}

void Device0b040001::PrintReceipt(std::string_view text) const {
  text = text.substr(0, text.find('\0'));
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  // One job is sent twice, so card numbers must be masked here, as the lines go in, to be masked
  // on both copies.
  for (const std::string& line : SplitLines(text)) job.AddLine(MaskCardNumbersInText(line));
  job.AddCode(PrintJobCode::kEndDocument);
  const int printer = GetSystemPrinter();
  job.Send(printer, nullptr);
  job.Send(printer, nullptr);  // The merchant's copy.
}

// serial_ and terminal_ready_ are left alone: the first has to keep counting across purchases, and
// a terminal last reported as not ready must be asked for its status before the next one.
void Device0b040001::BackToIdle() {
  // Half a frame that a dropped line left would take in the next operation's acknowledgement.
  receiver_.Reset();
  purchase_.reset();
  event_.reset();
  reply_.clear();
  pause_since_.reset();
  answering_ = false;
  link_.End();
}
