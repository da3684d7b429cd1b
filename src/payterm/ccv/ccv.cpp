/*
 * Drives one purchase at a time as a polled state machine. StartEpayOperation stores the message
 * and arms link_; each PollTerminal then reads the port and either reports a stored result or lets
 * link_ decide whether to send, wait, give up or ask about a time-out. TakeFrame only records the
 * result character, and the same poll turns it into the reply.
 */
#include "payterm/ccv/ccv.h"

#include <array>
#include <utility>

#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "payterm/link/dle_frame.h"

namespace {

constexpr TreeCommand kCcvCommands[] = {
    {"QUERY", kQueryCommand},
    {"EPAY", kEpayCommand},
    {"SHOWMESSAGE", kShowMessageCommand},
};

constexpr DeviceSetting kCcvSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 30},
};

const DriverRegistration kRegistration{
    kCcvType,
    MakeDriver<Device0b060001>,
    {.settings_dialog = CcvSettingsDialog, .settings = kCcvSettings}};

constexpr std::string_view kAnswerCode = "00D1";
// Counted from 0, so an answer needs at least 27 characters to hold a result.
constexpr std::size_t kResultAt = 26;
constexpr char kSuccess = '0';

constexpr std::array<std::pair<char, std::string_view>, 11> kResultTexts = {{
    {'0', "Successful payment\aTPA"},
    {'1', "Not OK\aTPA"},
    {'2', "Valuta wrong\aTPA"},
    {'3', "Product info wrong\aTPA"},
    {'4', "Price/litre rate check failed\aTPA"},
    {'5', "Total amount not equal to sum subtotals\aTPA"},
    {'6', "Syntax Error, transaction failed\aTPA"},
    {'7', "Amount not allowed (zero transaction)\aTPA"},
    {'8', "Amount too high (> 99999,99)\aTPA"},
    {'9', "Invalid Message Version Number\aTPA"},
    {'A', "Trx still busy with (loyalty) transaction.\aTPA"},
}};

}  // namespace

// Rounds to whole cents, since 1.15 * 100 falls just below 115 in binary. 12.50 becomes
// "00000001250", and the whole message is 13 + 11 + 20 + 8 = 52 characters.
std::string CcvPurchaseMessage(double amount) {
  return Format("00C1000000000%011d%20s00000400", RoundToInt(amount * 100), "");
}

std::string_view CcvResultText(char result) {
  for (const auto& [known, text] : kResultTexts) {
    if (known == result) return text;
  }
  return "Unknown error\aTPA";
}

std::span<const DeviceSetting> CcvSettings() { return kCcvSettings; }

Device0b060001::Device0b060001() : PaymentTerminalDriver({.commands = kCcvCommands}) {}

// The defaults are filled into a copy, so the stored settings stay as they are. Clearing started_
// keeps Idle() false until the first poll.
void Device0b060001::Start() {
  BackToIdle();
  started_ = false;
  receiver_.Reset();
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kCcvSettings, with_defaults);
  reply_wait_ = static_cast<Ticks>(with_defaults.GetInt("TIME_OUT")) * kTicksPerSecond;
}

bool Device0b060001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  if (command != epay::kPay) return false;
  const double amount = request.GetDouble("data.value");
  purchase_ = Purchase{CcvPurchaseMessage(amount), amount};
  // Gives each purchase its own number, by which TimeOut recognises the one it asked about.
  ++serial_;
  link_.Begin(reply_wait_);
  return true;
}

// Returns whether the driver is free for another operation.
bool Device0b060001::PollTerminal() {
  started_ = true;
  // While the time-out question waits, what the terminal sends waits too.
  if (asking_) return false;
  // Read also while idle, so that nothing the terminal sent then is taken for the next answer.
  const TerminalLink::Ack ack = Receive();
  if (!purchase_) return true;
  if (purchase_->result) {
    // Copied out because BackToIdle destroys the purchase. It is cleared before the reply goes
    // out, so the driver is already idle while the reply is handled.
    const char result = *purchase_->result;
    const double amount = purchase_->amount;
    BackToIdle();
    const std::string reason = TranslateText(CcvResultText(result));
    if (result == kSuccess) {
      ReplyEpay(true, amount, reason);
    } else {
      ReplyEpayRefusal(reason);
    }
    return Idle();
  }
  switch (link_.Next(ack)) {
    case TerminalLink::Step::kSend: SendToPort(StxFrame(purchase_->message)); break;
    case TerminalLink::Step::kNoAnswer:
      // Also when the last attempt drew a NAK: the purchase has failed all the same.
      BackToIdle();
      ReplyEpayRefusal(TranslateText("Terminal is not responding\aTPA"));
      break;
    case TerminalLink::Step::kTimedOut: TimeOut(); break;
    case TerminalLink::Step::kWait: break;
  }
  return Idle();
}

// Stops at the first event; bytes behind it stay in the port for the next poll. A frame gives
// kNone, as its outcome is left in purchase_.
TerminalLink::Ack Device0b060001::Receive() {
  for (int byte; (byte = ReadFromPort()) != kNoByte;) {
    switch (receiver_.Take(static_cast<std::uint8_t>(byte))) {
      case StxFrameReceiver::Event::kAck: return TerminalLink::Ack::kAck;
      case StxFrameReceiver::Event::kNak: return TerminalLink::Ack::kNak;
      case StxFrameReceiver::Event::kBadFrame:
        SendControl(control_byte::kNak, 0);
        return TerminalLink::Ack::kNone;
      case StxFrameReceiver::Event::kFrame:
        TakeFrame(receiver_.message());
        return TerminalLink::Ack::kNone;
      case StxFrameReceiver::Event::kNone: break;
    }
  }
  return TerminalLink::Ack::kNone;
}

void Device0b060001::TakeFrame(const std::string& message) {
  // Unasked for, or after the answer: the terminal sends it again later.
  if (!purchase_ || purchase_->result || !link_.waiting_for_reply()) {
    SendControl(control_byte::kNak, 0);
    return;
  }
  if (message.substr(0, kAnswerCode.size()) != kAnswerCode) return;  // Not an answer: ignored.
  SendControl(control_byte::kAck, 100);
  link_.End();
  // An answer that is too short stores '\0', which has no entry in kResultTexts: it ends as a
  // refusal with "Unknown error".
  purchase_->result = message.size() > kResultAt ? message[kResultAt] : '\0';
}

// Polls may arrive while the question is open, and asking_ makes them return at once. If serial_
// went from 5 to 6 meanwhile, the purchase now held is a newer one and must not be cleared.
void Device0b060001::TimeOut() {
  const std::uint64_t serial = serial_;
  asking_ = true;
  ReplyAfterTimeOut();
  asking_ = false;
  // The question waited: a cancel may have ended this purchase, and another begun.
  if (serial == serial_) BackToIdle();
}

// Can be called with no purchase running. It leaves serial_ alone, so a purchase that was merely
// cancelled still matches in TimeOut.
void Device0b060001::BackToIdle() {
  purchase_.reset();
  link_.End();
  // What came of a frame that the terminal began is no longer awaited.
  receiver_.Reset();
}
