#pragma once

// A payment-terminal driver of the tests' own making, on the shared design: it sends "P" and the
// cents in eight digits in a DLE frame, and takes "A" and a text (accepted), "R" and a text
// (refused) or "X" (it gives up without a word) from the terminal. Its port is a pipe whose far
// end the test plays.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/money.h"
#include "devices/device_driver.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/epay_message.h"
#include "payterm/link/payment_terminal_driver.h"
#include "payterm/link/terminal_link.h"

inline constexpr TreeCommand kPracticeCommands[] = {
    {epay::kQuery, kQueryCommand},
    {epay::kPay, kEpayCommand},
    {epay::kClosePeriod, kEpayCommand},
    {epay::kShowMessage, kShowMessageCommand},
};

class PracticeTerminal : public PaymentTerminalDriver {
 public:
  static constexpr Ticks kReplyWait = 24000;

  explicit PracticeTerminal(Design design = {.commands = kPracticeCommands})
      : PaymentTerminalDriver(design) {}

 protected:
  bool Idle() const override { return !operation_; }
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override {
    if (command == epay::kPay) {
      operation_ = Format("P%08d", RoundToInt(request.GetDouble("data.value") * 100));
    } else if (command == epay::kClosePeriod) {
      operation_ = "C";
    } else {
      return false;
    }
    link_.Begin(kReplyWait);
    return true;
  }
  void AbandonEpayOperation() override { operation_.reset(); }

  bool PollTerminal() override {
    TerminalLink::Ack ack = TerminalLink::Ack::kNone;
    for (int byte; operation_ && (byte = ReadFromPort()) != kNoByte;) {
      switch (receiver_.Take(static_cast<std::uint8_t>(byte))) {
        case DleFrameReceiver::Event::kAck: ack = TerminalLink::Ack::kAck; break;
        case DleFrameReceiver::Event::kNak: ack = TerminalLink::Ack::kNak; break;
        case DleFrameReceiver::Event::kBadFrame: SendControl(control_byte::kNak, 0); break;
        case DleFrameReceiver::Event::kFrame:
          SendControl(control_byte::kAck, 100);
          TakeAnswer(receiver_.message());
          break;
        case DleFrameReceiver::Event::kNone: break;
      }
    }
    if (!operation_) return true;
    switch (link_.Next(ack)) {
      case TerminalLink::Step::kSend: SendToPort(DleFrame(*operation_)); break;
      case TerminalLink::Step::kNoAnswer:
        ReplyEpayRefusal("Terminal not responding");
        operation_.reset();
        break;
      case TerminalLink::Step::kTimedOut:
        ReplyAfterTimeOut();
        operation_.reset();
        break;
      case TerminalLink::Step::kWait: break;
    }
    return !operation_;
  }

 private:
  void TakeAnswer(const std::string& answer) {
    if (!link_.waiting_for_reply() || answer.empty()) return;
    if (answer[0] == 'A') {
      ReplyEpay(true, request().GetDouble("data.value"), answer.substr(1));
    } else if (answer[0] == 'R') {
      ReplyEpayRefusal(answer.substr(1));
    } else if (answer[0] != 'X') {
      return;  // Not an answer of this terminal.
    }
    link_.End();
    operation_.reset();
  }

  std::optional<std::string> operation_;
  TerminalLink link_{200};
  DleFrameReceiver receiver_;
};
