/*
 * Runs one card purchase at a time against the OCIUS application. StartEpayOperation only stores
 * the record and raises request_ready_; the work happens in PollTerminal, which first reads the
 * port and then takes at most one step of the protocol or link. TakeAnswer leaves its outcome in
 * result_ and fields_, and RunLink picks it up, replies to the requester and calls BackToIdle.
 */
#include "payterm/ocius/ocius.h"

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "payterm/link/dle_frame.h"

namespace {

constexpr DeviceSetting kOciusSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 30},
};

const DriverRegistration kRegistration{
    kOciusType,
    MakeDriver<Device0b050001>,
    {.settings_dialog = OciusSettingsDialog, .settings = kOciusSettings}};

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr std::string_view kLineEnd = "\r\n";
// These three bytes already end in CR LF, so an answer must be longer than the head before its
// line end counts.
constexpr std::size_t kAnswerHead = 3;  // ACK CR LF.
constexpr std::size_t kShortestAnswer = 4;
constexpr std::string_view kSuccess = "0";
constexpr std::size_t kReasonField = 17;

}  // namespace

std::span<const DeviceSetting> OciusSettings() { return kOciusSettings; }

// The payment application expects the record as it stands, its last field included.
std::string OciusPurchaseRecord(double amount) {
  // The amount has two decimals: 12.5 goes out as 12.50.
  return Format("T,001,01,0000,,,,,,,%.2f,0.00,,,,,,,,,,,,10006929", amount);
}

Device0b050001::Device0b050001() : PaymentTerminalDriver({}) {}

void Device0b050001::Start() {
  protocol_ = Protocol::kStart;
  link_ = Link::kSend;
  request_ready_ = false;
  abandoned_ = false;
  result_ = Result::kNone;
  retries_ = 0;
  received_.clear();
  fields_.clear();
  // Works on a copy, so the defaults filled in for absent keys do not end up in the driver's own
  // settings.
  DriverInfo with_defaults = settings;
  ApplyDefaultSettings(kOciusSettings, with_defaults);
  time_out_ = static_cast<Ticks>(with_defaults.GetInt("TIME_OUT")) * kTicksPerSecond;
}

bool Device0b050001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  amount_ = request.GetDouble("data.value");
  if (command != epay::kPay) return false;
  record_ = OciusPurchaseRecord(amount_);
  request_ready_ = true;
  abandoned_ = false;
  return true;
}

bool Device0b050001::PollTerminal() {
  // Reading comes before the step, so an answer that is already waiting is seen before the
  // time-out is checked.
  Receive();
  switch (protocol_) {
    case Protocol::kStart: protocol_ = Protocol::kIdle; break;
    case Protocol::kIdle:
      if (request_ready_) protocol_ = Protocol::kRunning;
      break;
    case Protocol::kRunning: RunLink(); break;
  }
  return Idle();
}

void Device0b050001::Receive() {
  for (int byte; (byte = ReadFromPort()) != kNoByte;) {
    // Bytes that never form a line cannot grow the buffer past its capacity; the search for an ACK
    // starts over.
    if (received_.size() >= kReceiveCapacity) received_.clear();
    const char c = static_cast<char>(byte);
    // An answer begins with ACK CR LF: anything else before it is skipped byte by byte.
    if (received_.empty() && byte != control_byte::kAck) continue;
    if ((received_.size() == 1 && c != kCr) || (received_.size() == 2 && c != kLf)) {
      received_.clear();
      continue;
    }
    received_ += c;
    if (received_.size() >= kShortestAnswer && received_.ends_with(kLineEnd)) {
      TakeAnswer();
      received_.clear();
      return;
    }
  }
}

void Device0b050001::TakeAnswer() {
  // An answer while no payment waits for one is no answer to anything.
  if (result_ != Result::kNone || link_ != Link::kWaitAnswer || protocol_ != Protocol::kRunning) {
    return;
  }
  // The shortest text that gets here is ACK CR LF CR LF, five bytes, which leaves a length of 0;
  // the subtraction cannot wrap round.
  const std::string_view text = std::string_view(received_).substr(
      kAnswerHead, received_.size() - kAnswerHead - kLineEnd.size());
  // Commas become line breaks so that SplitLines can cut the fields. A first field other than "0",
  // or no field at all, is a failure.
  fields_ = SplitLines(ReplaceAll(text, ",", "\n"));
  result_ = !fields_.empty() && fields_[0] == kSuccess ? Result::kSuccess : Result::kFailure;
}

void Device0b050001::RunLink() {
  switch (link_) {
    case Link::kSend:
      last_send_ = TickClock();
      // With a limit of 3, counts 0, 1 and 2 send the record and 3 gives up.
      if (retries_ >= kMostRetries) {
        link_ = Link::kFailed;
        retries_ = 0;
      } else {
        // What came of an answer cut short is no part of the answer to this send.
        received_.clear();
        SendToPort(AsBytes(record_));
        link_ = Link::kWaitAnswer;
      }
      break;
    case Link::kWaitAnswer:
      if (result_ != Result::kNone) {
        // A short answer may lack the reason field; the reply then goes out with an empty reason.
        const std::string reason = fields_.size() > kReasonField ? fields_[kReasonField] : "";
        if (result_ == Result::kSuccess) {
          // The amount reported is the one requested; none is read from the answer.
          ReplyEpay(true, amount_, reason);
        } else {
          ReplyEpayRefusal(reason);
        }
        BackToIdle();
      } else if (TickClock() - last_send_ >= time_out_) {
        // A requester that left counts the payment as not made: the sale is never sent again.
        if (abandoned_) {
          BackToIdle();
          break;
        }
        link_ = Link::kSend;
        ++retries_;
      }
      break;
    case Link::kFailed:
      ReplyEpayRefusal(TranslateText("Terminal is not responding\aTPA"));
      BackToIdle();
      break;
  }
}

// retries_ is left as it stands, since the count runs across operations: after two time-outs and
// then an answer, the next payment has one send left.
void Device0b050001::BackToIdle() {
  link_ = Link::kSend;
  protocol_ = Protocol::kIdle;
  request_ready_ = false;
  abandoned_ = false;
  result_ = Result::kNone;
  fields_.clear();
}
