#pragma once

// What every payment-terminal driver shares: how an epay request comes in, is refused while the
// terminal is busy, and is answered. A driver derives from this, runs its terminal's protocol in
// PollTerminal and answers with ReplyEpay.
//
// Every operation that a request starts ends with exactly one reply, whatever the terminal does:
// an operation that goes back to idle unanswered, or whose driver stops, is answered with
// "Transaction not completed". Only its requester's cancel ends one without a reply. A request
// that comes while an operation runs is refused at once, and the running operation goes on.
//
//   class Device0b0x0001 : public PaymentTerminalDriver {
//     bool Idle() const override { return state_ == kIdle; }
//     bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
//     bool PollTerminal() override;  // ... ReplyEpay(true, paid, text) on the terminal's answer
//   };

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sml.h"
#include "devices/device_driver.h"
#include "devices/tree_requests.h"
#include "payterm/link/epay_message.h"

using EpayReplyCallback = TreeReplyCallback;
using PendingEpayRequest = PendingTreeRequest;

class PaymentTerminalDriver : public DeviceDriver, public TreeRequestReceiver {
 public:
  struct Design {
    // QUERY, EPAY, the EPAY_ variants that the driver runs alphabetically, SHOWMESSAGE.
    std::span<const TreeCommand> commands = kBasicTreeCommands;
    int busy_code = 5;  // What ParseEpayRequest answers while an operation runs.
    std::string_view busy_text = "Terminal busy. Try again later\aTPA";
    // A cancel by the running operation's requester puts the driver back to idle; without it the
    // operation goes on and its reply finds nobody.
    bool cancel_abandons = true;
  };

  explicit PaymentTerminalDriver(Design design);

  // The code of the command in this driver's table, compared without case; -1 when unknown.
  int LookupEpayCommand(std::string_view name) const { return pending_.Lookup(name); }
  // The only way in of a request. It never waits: the operation runs in the driver's poll, and
  // the callback gets the reply there (a refusal of a busy terminal at once, from here).
  void SubmitEpayRequest(const SMLnode& request, bool want_reply, EpayReplyCallback callback);
  // Forgets the requests of that command and id, and abandons the running operation when it is
  // theirs and the driver may; -1 for an unknown command.
  int CancelEpayRequest(std::string_view command, int id);

  void SubmitRequest(const SMLnode& request, bool want_reply, TreeReplyCallback callback) override {
    SubmitEpayRequest(request, want_reply, std::move(callback));
  }
  int CancelRequest(std::string_view command, int id) override {
    return CancelEpayRequest(command, id);
  }

  // -1 when the request is not for a payment terminal or is the day close's event, 0 when it was
  // taken or there is nothing to do, else the driver's busy code (or NotReadyCode).
  int ParseEpayRequest(const SMLnode& request);

  // True while an operation that a request started waits for its reply.
  bool operation_running() const { return running_.has_value(); }
  std::size_t pending_requests() const { return pending_.size(); }

  bool Poll() final;
  // A running operation keeps a gentle stop waiting; a forced one answers it first. A driver that
  // overrides it calls it.
  bool Stop(bool force) override;

 protected:
  // Whether the protocol machine is idle, with no operation selected.
  virtual bool Idle() const = 0;
  // A busy code of a state other than a running operation (a server not ready); 0 for none.
  virtual int NotReadyCode() const { return 0; }
  // Its refusal text; the busy code's is the design's.
  virtual std::string_view RefusalText(int code) const;
  // Selects the operation that the request names for the next poll, reading what it needs from
  // the request; false for an operation that the driver does not run.
  virtual bool StartEpayOperation(std::string_view command, const SMLnode& request) = 0;
  // Puts the protocol machine back to idle after a cancel.
  virtual void AbandonEpayOperation() {}
  // One step of the protocol; true when idle. The request of a running operation is request().
  virtual bool PollTerminal() = 0;

  // Answers the running operation once; nothing when none runs or it was answered. The reason is
  // shown as it stands: the driver translates it.
  void ReplyEpay(bool ok, double paid, std::string_view reason);
  void ReplyEpayRefusal(std::string_view reason) { ReplyEpay(false, 0, reason); }
  // The terminal gave no reply within its time-out. A payment asks the operator whether to close
  // the table all the same (Yes answers it as paid in full; No is the default, as the card may
  // not have been charged); any other operation fails. A driver whose every purchase reply
  // carries the amount asked for says so by `paid_when_refused`; one that replies a refund as a
  // positive amount gives the amount that it replies, `paid`.
  void ReplyAfterTimeOut(bool paid_when_refused = false, std::optional<double> paid = {});
  // The question of a payment that got no reply: true when the cashier closes the table all the
  // same. No is the default.
  static bool AskToCloseTheTableAfterTimeOut();
  // The request of the running operation; an empty document when none runs.
  const SMLnode& request() const;
  // Hands a reply to its requesters; -1 when its command is missing or unknown.
  int DispatchEpayReply(const EpayMessage& reply) { return pending_.Dispatch(reply); }

  // Whether the port is ready (its state word 0). A line error that the port found counts as
  // reported from here on; while the port is not ready, what it received is dropped. A change of
  // the state word is logged.
  bool PortReady();
  // Sends one control byte (ACK, NAK) to the port after a pause, or at once for 0 ms.
  void SendControl(std::uint8_t byte, int delay_ms) const;
  // Sends a whole block to the port.
  void SendToPort(ByteSpan bytes) const;
  // Takes the next byte that the port received; kNoByte for none.
  int ReadFromPort() const;
  // Writes a frame to the log at level 4 of DEVICE, as "--> [n]: |...|" for a sent one; the
  // caller masks any card-number field first (card_number.h). PIN data is never traced.
  void TraceFrame(bool sent, std::string_view frame) const;

 private:
  struct Running {
    SMLnode request;
    int command = 0;
    int id = 0;
    std::uint64_t serial = 0;  // Tells an operation from a later one of the same id.
  };

  Design design_;
  PendingTreeRequests pending_;
  std::optional<Running> running_;
  std::uint64_t operations_ = 0;
  std::uint32_t logged_state_ = device_state::kReady;
};
