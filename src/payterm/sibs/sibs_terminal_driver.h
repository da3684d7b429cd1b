#pragma once

// What the drivers of the interbank network's terminals share: the link on which their STX frames
// travel (payterm/stx_frame.h), and how an outcome is told.
//
// A message is sent at most three times while the terminal answers NAK or nothing within 4 s;
// after three the operation fails with "Terminal Period Close" (the last was refused) or
// "Terminal is not responding". Once acknowledged, the terminal's reply is awaited for the time-out
// of the driver's settings; a purchase then asks whether to close the table, any other operation
// fails. A reply is acknowledged when the driver knows it and awaits one, refused with NAK when
// none is awaited or the last is not yet taken, and neither when it is no message of the family.
//
// A driver classifies each reply into its own events, takes them, and resets its protocol:
//
//   std::optional<int> Classify(const std::string& message) override;  // Its event.
//   void TakeEvent(int event) override;
//   void Reset() override { protocol_ = kIdle; ResetLink(); }

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "payterm/link/payment_terminal_driver.h"
#include "payterm/link/stx_frame.h"
#include "payterm/sibs/sibs_message.h"

class Botao;
class Window;

// The commands of a terminal that runs purchases, period operations and refunds.
inline constexpr TreeCommand kSibsTerminalCommands[] = {
    {"QUERY", kQueryCommand},      {"EPAY", kEpayCommand},
    {"EPAY_CLOSE", kEpayCommand},  {"EPAY_OPEN", kEpayCommand},
    {"EPAY_REFUND", kEpayCommand}, {"SHOWMESSAGE", kShowMessageCommand},
};
// Who prints the receipts (PRINT_RECEIPT), by the receipt option that the requests carry.
inline constexpr SettingChoice kSibsReceiptChoices[] = {
    {1, "TPA only\aTPA"},
    {3, "TPA and POS\aTPA"},
    {4, "POS only\aTPA"},
};

class SibsTerminalDriver : public PaymentTerminalDriver {
 public:
  static constexpr Ticks kAckWait = 4 * kTicksPerSecond;
  static constexpr int kMostAttempts = 3;
  static constexpr int kBusy = 5;
  // The events that every driver of the family numbers alike.
  static constexpr int kNoEvent = 0;
  static constexpr int kStatusAckEvent = 1;
  static constexpr int kStatusNakEvent = 2;

  enum class Link { kInit, kAck, kWaitReply, kError };

  bool status_known() const { return status_known_; }

  // Refused, unless forced, while an operation runs.
  bool Stop(bool force) override;
  // The device messages: the first byte selects the operation. kBusy while one runs.
  int Message(ByteSpan bytes) override;

 protected:
  struct Family {
    std::span<const TreeCommand> commands;
    // The most bytes of a frame, STX to ETX.
    std::size_t receive_capacity = 1024;
    // The driver type's flag that its wait window watches: cleared when an operation ends.
    bool* in_progress = nullptr;
    // The driver's event for a bare result code.
    int error_event = 0;
    // Frames, acknowledgements and outcomes go to the log (DEVICE), card numbers masked.
    bool traces = false;
    // A NAK sent is traced with its reason ("LCR error --> NAK").
    bool nak_reasons = false;
    // Where a purchase reply carries the card number, masked in the log.
    sibs::Field card_number = sibs::kPan;
    // A status notice ("M001") is shown to the operator as a warning, and the reply wait starts
    // again; otherwise it is acknowledged and ignored.
    bool shows_notices = false;
    // A failed link tells "Terminal Period Close" when the terminal answered anything during the
    // operation; otherwise only when its last attempt drew a NAK.
    bool answered_for_operation = false;
    // A port that is not ready ends the running operation with "Terminal not ready", and keeps
    // the protocol at its start until it is ready.
    bool watches_port = false;
    // An operation started from the operator menu that times out is told as failed; otherwise it
    // ends without a word.
    bool tells_time_out = false;
  };
  explicit SibsTerminalDriver(const Family& family);

  // The driver's event for a "P" or period reply that it awaits; nullopt for a message that it
  // does not know. The status replies, the status notice and the bare result codes are the
  // family's.
  virtual std::optional<int> Classify(const std::string& message) = 0;
  virtual void TakeEvent(int event) = 0;
  // Puts the protocol back to idle with the exchange cleared (and the link, by ResetLink).
  virtual void Reset() = 0;
  // Puts the protocol back to its start, after a time-out.
  virtual void Restart() = 0;
  virtual int TimeOutSeconds() const = 0;
  // What the link sends next: the status request until the status is known.
  virtual std::string_view Outgoing() const;
  virtual void LinkChanged(Link) const {}
  // Selects the operation of a device message.
  virtual void SelectDeviceOperation(std::uint8_t which) = 0;
  // One step of the protocol machine, after what the terminal sent was taken.
  virtual void RunProtocol() = 0;

  bool PollTerminal() final;
  // Reads the receipt option (PRINT_RECEIPT) and forgets the status and any frame begun.
  void StartLink(const DriverInfo& settings);
  // The purchase of a request's "data.value".
  std::string PurchaseRequest(const SMLnode& request);

  // Whether an operation may start from the operator menu now; "Terminal busy" is told when not.
  // From here on the outcome is shown, not replied.
  bool StartFromMenu();
  // The loop of a refund dialog's window: its Ok button (code 1) is enabled only while the dialog
  // is `complete`, and Cancel (code 2) ends it. True on Ok. The driver is not idle meanwhile.
  bool RunRefundWindow(Window& window, Botao& ok, const std::function<bool()>& complete);
  // After the dialog: the refund selected is waited for in the window "Message"; one that was not
  // is told to the requester as cancelled.
  void EndRefundDialog(bool selected);
  // Takes what the terminal sent, at most one frame or acknowledgement a poll.
  void Receive();
  // One step of the link.
  void RunLink();
  void ResetLink();
  void SetLink(Link link);
  void Send(std::string_view message);
  // The next request's control number, 0 to 998.
  int NextControlNumber();
  // The cents of the purchase request in transit, as money.
  double RequestedAmount() const;

  // Tells the outcome: the epay reply when a request or device message asked (the driver is
  // reset first), else a non-empty text as a warning or an error.
  void Report(bool ok, std::string_view text, double paid = 0);
  // The text of a result field. A failure is told: the status is asked again before the next
  // operation.
  std::string_view ResultText(std::string_view result);
  // Whether the operation in transit was asked for by a request or a device message.
  bool busy_ = false;
  bool status_known_ = false;
  bool asking_ = false;  // The time-out question waits.
  bool refund_dialog_open_ = false;
  int event_ = kNoEvent;
  Link link_ = Link::kInit;
  int attempts_ = 0;
  char receipt_option_ = '1';
  std::string request_;  // The request in transit.
  std::string reply_;    // The message of the event.
  std::string status_data_;
  StxFrameReceiver receiver_;

 private:
  void Take(const std::string& message);
  void TimeOut();
  // `reason`: why a NAK is sent ("busy", "LCR error").
  void TraceControl(bool sent, std::string_view control, std::string_view reason = {}) const;

  Family family_;
  int ack_ = 0;  // 1 ACK, -1 NAK, 0 nothing.
  Ticks since_ = 0;
  bool terminal_answered_ = false;  // The last attempt drew a NAK, or an ACK.
  std::minstd_rand control_numbers_;
};
