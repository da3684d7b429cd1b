#include "payterm/link/payment_terminal_driver.h"

#include "core/log.h"
#include "core/translation.h"
#include "payterm/link/epay_message.h"
#include "screen/message_dialog.h"

PaymentTerminalDriver::PaymentTerminalDriver(Design design)
    : design_(design), pending_(design.commands) {}

void PaymentTerminalDriver::SubmitEpayRequest(const SMLnode& request, bool want_reply,
                                              EpayReplyCallback callback) {
  const SMLnode copy = request;
  if (want_reply) static_cast<void>(pending_.Add(copy, std::move(callback)));
  const int result = ParseEpayRequest(copy);
  if (result > 0) {
    // Only the new requester hears of it: the running operation keeps its request and states.
    static_cast<void>(
        DispatchEpayReply(MakeEpayReply(copy, false, 0, TranslateText(RefusalText(result)))));
  }
}

int PaymentTerminalDriver::ParseEpayRequest(const SMLnode& request) {
  if (request.GetText("header.to") != epay::kTerminals) return -1;
  if (request.GetText("data.event") == epay::kDayCloseEvent) return -1;
  if (const int code = NotReadyCode(); code != 0) return code;
  if (running_ || !Idle()) return design_.busy_code;
  const std::string command = request.GetText("command.name");
  // The running operation is recorded first: a driver may answer from StartEpayOperation.
  running_ =
      Running{request, LookupEpayCommand(command), request.GetInt("command.id", 0), ++operations_};
  if (!StartEpayOperation(command, request) && running_ && Idle()) running_.reset();
  return 0;
}

int PaymentTerminalDriver::CancelEpayRequest(std::string_view command, int id) {
  const int result = pending_.Cancel(command, id);
  if (result < 0) return result;
  if (design_.cancel_abandons && running_ && running_->command == LookupEpayCommand(command) &&
      running_->id == id) {
    running_.reset();
    AbandonEpayOperation();
  }
  return result;
}

std::string_view PaymentTerminalDriver::RefusalText(int) const { return design_.busy_text; }

bool PaymentTerminalDriver::Poll() {
  const bool idle = PollTerminal();
  // An operation that went back to idle without its answer is answered now, so that its
  // requester's wait ends.
  if (running_ && Idle()) ReplyEpay(false, 0, TranslateText(epay::kNotCompleted));
  return idle && !running_;
}

bool PaymentTerminalDriver::Stop(bool force) {
  if (running_ && !force) return false;
  if (running_) ReplyEpay(false, 0, TranslateText(epay::kNotCompleted));
  return true;
}

void PaymentTerminalDriver::ReplyEpay(bool ok, double paid, std::string_view reason) {
  if (!running_) return;
  const Running answered = std::move(*running_);
  running_.reset();
  static_cast<void>(DispatchEpayReply(MakeEpayReply(answered.request, ok, paid, reason)));
}

bool PaymentTerminalDriver::AskToCloseTheTableAfterTimeOut() {
  // Yes closes the table as paid by card, which the terminal never confirmed: only a cashier who
  // has seen the terminal's acceptance presses it, and Enter answers No.
  return AskConfirmation(
      "Communication Timeout. Do you want to close table?|The terminal did not confirm the "
      "payment: the card may not have been charged.\aTPA",
      "Yes", "No", {Icon::kOk}, {Icon::kCancel}, DefaultAnswer::kCancel);
}

void PaymentTerminalDriver::ReplyAfterTimeOut(bool paid_when_refused, std::optional<double> paid) {
  if (!running_) return;
  const std::string reason = TranslateText("Communication Timeout\aTPA");
  if (running_->request.GetText("command.name") != epay::kPay) {
    ReplyEpayRefusal(reason);
    return;
  }
  const double requested = paid.value_or(running_->request.GetDouble("data.value"));
  const std::uint64_t asked_for = running_->serial;
  const bool close = AskToCloseTheTableAfterTimeOut();
  // The question waited: the operation may have been cancelled, and another begun, meanwhile.
  if (running_ && running_->serial == asked_for) {
    ReplyEpay(close, close || paid_when_refused ? requested : 0, reason);
  }
}

const SMLnode& PaymentTerminalDriver::request() const {
  static const SMLnode kNone;
  return running_ ? running_->request : kNone;
}

bool PaymentTerminalDriver::PortReady() {
  if (state != logged_state_) {
    LogMessage(LogClass::kDebug, 5, "--- state |%x| ---", state);
    logged_state_ = state;
  }
  if (device_state::Class(state) == device_state::Class(device_state::kLineError)) {
    state = device_state::kReported | device_state::Cause(state);
  }
  if (state == device_state::kReady) return true;
  while (ReadFromPort() != kNoByte) {
  }
  return false;
}

void PaymentTerminalDriver::SendControl(std::uint8_t byte, int delay_ms) const {
  const DeviceLink* port = input(0);
  if (!port) return;
  port->SendPause(*this, delay_ms);
  const std::uint8_t bytes[] = {byte};
  port->Send(*this, bytes);
}

void PaymentTerminalDriver::SendToPort(ByteSpan bytes) const {
  if (const DeviceLink* port = input(0)) port->Send(*this, bytes);
}

int PaymentTerminalDriver::ReadFromPort() const {
  const DeviceLink* port = input(0);
  return port ? port->ReadByte() : kNoByte;
}

void PaymentTerminalDriver::TraceFrame(bool sent, std::string_view frame) const {
  LogMessage(LogClass::kDevice, 4, "%s [%d]: |%s|\r\n", sent ? "-->" : "<--",
             static_cast<int>(frame.size()), frame);
}
