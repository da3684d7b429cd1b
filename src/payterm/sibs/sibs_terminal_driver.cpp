/*
 * Drives the conversation with an interbank terminal as a polled state machine. PollTerminal first
 * lets Receive turn port bytes into ack_ or, through Take, into event_ and reply_; RunLink then
 * moves link_ from sending, to waiting for the acknowledgement, to waiting for the reply, and
 * hands the event to TakeEvent. Until status_known_ is set, a status request goes out in place of
 * the operation's own request. Results end in Report, where busy_ decides between answering the
 * point of sale and showing a dialog.
 */
#include "payterm/sibs/sibs_terminal_driver.h"

#include <utility>

#include "core/card_number.h"
#include "core/error_queue.h"
#include "core/log.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/link/dle_frame.h"
#include "payterm/sibs/sibs_message.h"

namespace {

constexpr int kHighestControlNumber = 998;
constexpr sibs::Field kPurchaseCents{16, 8};
constexpr sibs::Field kNoticeText{7, 1024};

bool IsPurchaseReply(std::string_view code) {
  return code == "P151" || code == "P051" || code == "P251" || code == "P155";
}

// A message as the log may hold it: a purchase reply's card number masked.
std::string Traceable(std::string_view message, sibs::Field card_number) {
  if (!IsPurchaseReply(SibsField(message, sibs::kCommandCode))) return std::string(message);
  return MaskCardNumberField(message, card_number.at, card_number.length);
}

}  // namespace

SibsTerminalDriver::SibsTerminalDriver(const Family& family)
    : PaymentTerminalDriver({.commands = family.commands, .busy_code = kBusy}),
      receiver_(family.receive_capacity),
      family_(family),
      control_numbers_(std::random_device()()) {}

// Unforced, it refuses while an operation is under way and changes nothing. Otherwise the base is
// stopped with force, whatever it returns, and the state is cleared.
bool SibsTerminalDriver::Stop(bool force) {
  if (!force && !Idle()) return false;
  static_cast<void>(PaymentTerminalDriver::Stop(true));
  Reset();
  return true;
}

int SibsTerminalDriver::Message(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] == kDeviceEventOff || bytes[0] == kDeviceEventOn) {
    return PaymentTerminalDriver::Message(bytes);
  }
  // One command at a time: a second one is refused with kBusy and leaves the running one
  // untouched.
  if (!Idle()) return kBusy;
  // Set before the operation is selected, so that a failure reported during selection already goes
  // to the point of sale as the answer.
  busy_ = true;
  SelectDeviceOperation(bytes[0]);
  return 0;
}

bool SibsTerminalDriver::PollTerminal() {
  // While the time-out question waits, what the terminal sends waits too.
  if (asking_) return false;
  if (family_.watches_port && !PortReady()) {
    if (operation_running() || !Idle()) {
      // Forgetting the status makes the next exchange begin with a status request once the port is
      // back.
      status_known_ = false;
      Report(false, "Terminal not ready. Verify terminal configurations and try again later\aTPA");
    }
    Restart();
    return false;
  }
  Receive();
  RunProtocol();
  return Idle();
}

bool SibsTerminalDriver::StartFromMenu() {
  // Also while an operation is selected and not yet begun: it would be lost.
  if (!Idle()) {
    QueueErrorDialog(ErrorType::kHardware, TranslateText("Terminal busy. Try again later\aTPA"));
    return false;
  }
  // With busy_ off, Report shows the outcome in a dialog instead of sending an answer that no
  // command asked for.
  busy_ = false;
  return true;
}

void SibsTerminalDriver::StartLink(const DriverInfo& settings) {
  const std::string option = settings.GetText("PRINT_RECEIPT");
  // Only the first character of the setting counts; an empty setting leaves printing to the
  // terminal.
  receipt_option_ = option.empty() ? sibs::kTerminalPrints : option.front();
  receiver_.Reset();
  status_known_ = false;
}

std::string SibsTerminalDriver::PurchaseRequest(const SMLnode& request) {
  // Rounded, not truncated: 19.99 * 100 is slightly below 1999 in floating point and would
  // otherwise lose a cent.
  const int cents = RoundToInt(request.GetDouble("data.value") * 100);
  return SibsPurchaseRequest(receipt_option_, NextControlNumber(), cents);
}

// Returns a view of request_ or of the static status request, so it must be used before request_
// changes.
std::string_view SibsTerminalDriver::Outgoing() const {
  static const std::string kStatusRequest = SibsStatusRequest();
  return status_known_ ? std::string_view(request_) : std::string_view(kStatusRequest);
}

int SibsTerminalDriver::NextControlNumber() {
  // Drawn at random from 0 to 998, both included, so a number can repeat.
  return std::uniform_int_distribution<int>(0, kHighestControlNumber)(control_numbers_);
}

// Reads the amount back from the request last built, "00001250" giving 12.50. It has meaning only
// while request_ holds a purchase.
double SibsTerminalDriver::RequestedAmount() const {
  return ParseInt(SibsField(request_, kPurchaseCents)) / 100.0;
}

void SibsTerminalDriver::TraceControl(bool sent, std::string_view control,
                                      std::string_view reason) const {
  if (!family_.traces) return;
  // A reason replaces the plain arrow only in families that log reasons, as in "busy --> NAK".
  const std::string direction = !family_.nak_reasons || reason.empty()
                                    ? std::string(sent ? "-->" : "<--")
                                    : std::string(reason) + " -->";
  LogMessage(LogClass::kDevice, 4, "%s %s\r\n", direction, control);
}

void SibsTerminalDriver::Send(std::string_view message) {
  if (family_.traces) TraceFrame(true, Traceable(message, family_.card_number));
  SendToPort(StxFrame(message));
}

// Returns after one complete item even if more bytes wait. When an ACK and the reply arrive
// together, RunLink has to see the ACK first; read in the same pass, the reply would meet
// Link::kAck in Take and be refused.
void SibsTerminalDriver::Receive() {
  for (int byte; (byte = ReadFromPort()) != kNoByte;) {
    switch (receiver_.Take(static_cast<std::uint8_t>(byte))) {
      case StxFrameReceiver::Event::kAck:
        TraceControl(false, "ACK");
        ack_ = 1;
        return;
      case StxFrameReceiver::Event::kNak:
        TraceControl(false, "NAK");
        ack_ = -1;
        return;
      case StxFrameReceiver::Event::kBadFrame:
        TraceControl(true, "NAK", "LCR error");
        SendControl(control_byte::kNak, 0);
        return;
      case StxFrameReceiver::Event::kFrame:
        if (family_.traces) TraceFrame(false, Traceable(receiver_.message(), family_.card_number));
        Take(receiver_.message());
        return;
      case StxFrameReceiver::Event::kNone: break;
    }
  }
}

void SibsTerminalDriver::Take(const std::string& message) {
  // Unasked for, or before the last one was taken: the terminal sends it again later.
  if (event_ != kNoEvent || link_ != Link::kWaitReply) {
    TraceControl(true, "NAK", "busy");
    SendControl(control_byte::kNak, 0);
    return;
  }
  const std::string_view code = SibsField(message, sibs::kCommandCode);
  // Three outcomes: no value means an unknown message, kNoEvent one that is acknowledged but not
  // passed on, and any other value an event for RunLink.
  std::optional<int> event;
  if (code == sibs::kStatus) {
    if (SibsField(message, sibs::kStatusResult) == sibs::kSuccess) {
      event = kStatusAckEvent;
      status_data_ = message.substr(0, sibs::kStatusDataSize);
    } else {
      event = kStatusNakEvent;
    }
  } else if (code == sibs::kStatusNotice) {
    event = kNoEvent;
    if (family_.shows_notices) {
      // The terminal works on the request: its wait starts again.
      since_ = TickClock();
      QueueWarningDialog(MaskCardNumbersInText(SibsField(message, kNoticeText)));
    }
  } else {
    event = Classify(message);
    // Classify has the first say; a bare result becomes the family's error event only when it was
    // not recognised.
    if (!event && IsSibsBareResult(message)) event = family_.error_event;
  }
  if (!event) return;  // Not a message of this terminal: neither acknowledged nor used.
  TraceControl(true, "ACK");
  SendControl(control_byte::kAck, 100);
  if (*event == kNoEvent) return;
  event_ = *event;
  reply_ = message;
}

void SibsTerminalDriver::SetLink(Link link) {
  // The hook runs before link_ changes, so it can still see the state being left, and it is not
  // called when the state stays the same.
  if (link != link_) LinkChanged(link);
  link_ = link;
}

void SibsTerminalDriver::RunLink() {
  const Ticks now = TickClock();
  switch (link_) {
    case Link::kInit:
      event_ = kNoEvent;
      since_ = now;
      // attempts_ grows with each NAK and each missing acknowledgement. Once it reaches
      // kMostAttempts, nothing more is sent and the error is handled in this same pass.
      if (attempts_ < kMostAttempts) {
        if (!family_.answered_for_operation) terminal_answered_ = false;
        Send(Outgoing());
        SetLink(Link::kAck);
        break;
      }
      attempts_ = 0;
      SetLink(Link::kError);
      [[fallthrough]];
    case Link::kError: {
      // Chosen before Report, since a reset clears terminal_answered_. A terminal that sent ACK or
      // NAK is there but did not take the request; one that sent neither is not responding.
      const std::string_view text =
          terminal_answered_ ? "Terminal Period Close\aTPA" : "Terminal is not responding\aTPA";
      status_known_ = false;
      Report(false, text);
      // Needed even after Report, which resets only when a command was waiting.
      Reset();
      break;
    }
    case Link::kAck:
      if (ack_ == -1) {
        terminal_answered_ = true;
        ++attempts_;
        ack_ = 0;
        SetLink(Link::kInit);
      } else if (ack_ == 1) {
        terminal_answered_ = true;
        ack_ = 0;
        // The reply's time limit counts from the acknowledgement, not from the sending.
        since_ = now;
        SetLink(Link::kWaitReply);
      } else if (now - since_ > kAckWait) {
        ++attempts_;
        SetLink(Link::kInit);
      }
      break;
    case Link::kWaitReply:
      if (event_ != kNoEvent) {
        // event_ is emptied before the handler runs, so nothing the handler sets is wiped
        // afterwards.
        TakeEvent(std::exchange(event_, kNoEvent));
      } else if (now - since_ > static_cast<Ticks>(TimeOutSeconds()) * kTicksPerSecond) {
        TimeOut();
      }
      break;
  }
}

void SibsTerminalDriver::TimeOut() {
  status_known_ = false;
  // Only an operation run for the point of sale goes on to the reply below. Otherwise the link
  // restarts, with a message to the operator if the family tells of it.
  if (!busy_ || !operation_running()) {
    if (family_.tells_time_out && !busy_) Report(false, "Communication Timeout\aTPA");
    Restart();
    return;
  }
  // A purchase asks whether to close the table, and carries the amount asked for either way, as
  // every purchase reply of the family does; any other operation has failed. The question waits,
  // and the driver's poll runs meanwhile: asking_ keeps it still.
  asking_ = true;
  ReplyAfterTimeOut(true);
  asking_ = false;
  Restart();
}

// Clears one exchange but leaves status_known_ alone, so a status already received serves the next
// operation too.
void SibsTerminalDriver::ResetLink() {
  SetLink(Link::kInit);
  event_ = kNoEvent;
  ack_ = 0;
  busy_ = false;
  attempts_ = 0;
  terminal_answered_ = false;
  reply_.clear();
  if (family_.in_progress) *family_.in_progress = false;
  // What came of a frame that the terminal began is no longer awaited.
  receiver_.Reset();
}

// More than a lookup: it also forgets the status, so a new one is requested, and ends the
// in-progress flag.
std::string_view SibsTerminalDriver::ResultText(std::string_view result) {
  status_known_ = false;
  if (family_.in_progress) *family_.in_progress = false;
  return SibsResultText(result);
}

void SibsTerminalDriver::Report(bool ok, std::string_view text, double paid) {
  // Translated into its own string first, because text may view reply_, which ResetLink clears.
  const std::string translated = text.empty() ? std::string() : TranslateText(text);
  if (family_.traces) {
    LogMessage(LogClass::kDevice, 5, "ReplyAnswer |%d|%s|%d|\r\n", ok ? 1 : 0, translated,
               static_cast<int>(translated.size()));
  }
  if (busy_) {
    // The reset comes before the answer, so the driver has left the operation by the time the
    // point of sale hears of it.
    Reset();
    // The amount paid is passed on only here; without a waiting command it is ignored, and an
    // empty text then shows nothing.
    ReplyEpay(ok, paid, translated);
  } else if (!translated.empty()) {
    if (ok) {
      QueueWarningDialog(translated);
    } else {
      QueueErrorDialog(ErrorType::kHardware, translated);
    }
  }
}
