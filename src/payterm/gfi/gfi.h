#pragma once

// "GFI": a card terminal of the interbank network on a serial line, in DLE frames
// (payterm/dle_frame.h). It runs one operation, the purchase of an "epay" request:
//
//   --> "GS" "06" 0x02 <PRINT_RECEIPT byte> <cents as %08d>    the purchase request
//   --> "GS" "12" 0x01                                         the status request
//   <-- <result, 2 characters> "GS" <"06" or "12"> ...          the reply: the terminal's text
//                                                               from 8, a status reply's status
//                                                               byte at 18 (0x01 ready), a
//                                                               purchase reply's receipt from 65
//
// Every frame that the terminal sends has its bytes 0x10 and 0x03 removed before those offsets
// are counted. The terminal is taken to be ready until a status reply says otherwise; from then
// on a purchase asks the status first, every 5 s, until the terminal is ready or three attempts
// have gone. A purchase is paid only on result "00" or "90" (the card was charged, only its
// receipt failed); everything else, a time-out the operator does not accept, and a cancel leave
// it unpaid. With PRINT_RECEIPT 1 (or 3) the point of sale prints the terminal's receipt text,
// twice, with any card number in it masked.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_settings.h"
#include "devices/driver_info.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/payment_terminal_driver.h"
#include "payterm/link/terminal_link.h"

class Device0b040001 : public PaymentTerminalDriver {
 public:
  static constexpr Ticks kAckWait = 2 * kTicksPerSecond;
  static constexpr Ticks kStatusPause = 5 * kTicksPerSecond;

  Device0b040001();

  void Start() override;
  // Stops also while a purchase runs: its requester is answered first.
  bool Stop(bool force) override;

  // The result text of a reply's two-character code, translated.
  static std::string ResultText(std::string_view code);

 protected:
  bool Idle() const override;
  bool StartEpayOperation(std::string_view command, const SMLnode& request) override;
  void AbandonEpayOperation() override { BackToIdle(); }
  bool PollTerminal() override;

 private:
  enum class Event { kStatusReady, kStatusFailure, kRefused, kDone, kFailed };
  struct Purchase {
    std::string message;
    int cents = 0;
  };

  // Takes what the port holds, up to an ACK or NAK or one frame; the ACK or NAK is given back.
  TerminalLink::Ack Receive();
  void TakeFrame(std::string_view frame);
  void TakeEvent();
  void EndStatusPause();
  void TimeOut();
  void PrintReceipt(std::string_view text) const;
  void BackToIdle();

  bool started_ = false;  // The protocol machine has left its initial state.
  std::optional<Purchase> purchase_;
  bool terminal_ready_ = true;  // Until a status reply says otherwise.
  bool answered_ = false;       // The terminal answered the last attempt, if only by NAK.
  std::optional<Event> event_;
  std::string reply_;                 // The message of the event.
  std::optional<Ticks> pause_since_;  // After a status reply, before the next attempt.
  bool answering_ = false;            // The purchase's answer, which may wait, is being given.
  std::uint64_t serial_ = 0;          // Tells a purchase from a later one.
  Ticks reply_wait_ = 0;
  int print_receipt_ = 2;
  TerminalLink link_{kAckWait};
  DleFrameReceiver receiver_;
};

// The keys of its settings: the time-out and who prints the receipt.
std::span<const DeviceSetting> GfiSettings();
// The settings window "TPA GFI": the name, and those keys.
void GfiSettingsDialog(DriverInfo& info);
