#pragma once

// Fiscal printers at the far end of a Legal Printer's pipe, for tests: each takes the frames of
// its family as the driver queued them for the port, records their commands and answers as the
// test sets it. Nothing moves by itself: the test polls the driver, serves the printer and
// advances the test clock in turns.
//
//   ScriptedBematech printer(*pipe);
//   printer.SetStatus("\x80\x00");  // Paper out.
//   printer.Serve();
//   EXPECT_EQ(printer.commands().back(), "\x13");

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/device_pipe.h"

class ScriptedFiscalPrinter {
 public:
  explicit ScriptedFiscalPrinter(std::shared_ptr<BiDirBuffer> pipe) : pipe_(std::move(pipe)) {}
  virtual ~ScriptedFiscalPrinter() = default;

  // Takes every byte that the driver has queued for the port, and answers what it asked.
  void Serve();
  // Sends at once, outside the family's rules.
  void Send(std::string_view bytes);

  // Every byte received, in order, and the commands of the whole frames among them.
  const std::string& received() const { return received_; }
  const std::vector<std::string>& commands() const { return commands_; }
  // Frames whose length or check did not hold.
  int bad_frames() const { return bad_frames_; }
  void Clear();

  // The paper: each receipt that the printer closed, as the commands of its lines in order.
  // Where a family's printer keeps a receipt is its own (PrintCommand); a command that the
  // printer cannot take there (an opening while a receipt is open, a line or a close without
  // one) is refused and counted.
  const std::vector<std::vector<std::string>>& paper() const { return paper_; }
  bool receipt_open() const { return receipt_.has_value(); }
  int refused() const { return refused_; }
  // Commands of receipts (opening, lines, closing, cancelling) taken so far.
  int receipt_commands() const { return receipt_commands_; }
  // Takes no further command of a receipt once it has taken this many in all, until lifted:
  // what follows waits, the bytes after it on the line.
  void HoldAfter(std::optional<int> receipt_commands) { hold_after_ = receipt_commands; }
  // The terminal lost its power: what was on its way, to the printer or from it, is lost.
  void LoseInFlight();

 protected:
  // Whether the command is one of a receipt, and what it does to the receipt the printer keeps.
  virtual bool IsReceiptCommand(const std::string& command) const {
    return static_cast<void>(command), false;
  }
  virtual void PrintCommand(const std::string& command) { static_cast<void>(command); }
  void OpenReceipt();
  void AddToReceipt(const std::string& command);
  void CloseReceipt();
  void CancelReceipt() { receipt_.reset(); }
  // For a printer whose commands say by their first byte what they do: the closing one is the
  // receipt's last line.
  struct ReceiptCodes {
    char open = 0;
    char close = 0;
    char cancel = 0;
  };
  void PrintByFirstByte(const std::string& command, ReceiptCodes codes);

  // Cuts the next whole frame off the front of `pending`, when one is there: its command, or
  // an empty optional when more bytes are needed. A frame that does not hold counts as bad.
  virtual std::optional<std::string> TakeFrame(std::string& pending) = 0;
  virtual void Answer(const std::string& command) = 0;
  void CountBadFrame() { ++bad_frames_; }

 private:
  std::shared_ptr<BiDirBuffer> pipe_;
  std::string received_;
  std::string pending_;
  std::vector<std::string> commands_;
  int bad_frames_ = 0;
  std::vector<std::vector<std::string>> paper_;
  std::optional<std::vector<std::string>> receipt_;
  int refused_ = 0;
  int receipt_commands_ = 0;
  std::optional<int> hold_after_;
};

// The sum due and paid of a receipt on a printer that closes it once its payments cover it.
struct ReceiptSums {
  std::int64_t due = 0;
  std::int64_t paid = 0;
  bool Covered() const { return paid >= due; }
};

// Family 1: {02, u16 length, 1B, command, u16 sum, six blanks}; a status request (13) is answered
// with 06 and the two status bytes, and nothing else is answered.
class ScriptedBematech : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // The two status bytes of the next answers; silent while empty. 80 in the first is paper out.
  void SetStatus(std::optional<std::string> status) { status_ = std::move(status); }
  // Answers only the first `count` bytes of the next status reply, once.
  void CutNextReply(std::size_t count) { cut_ = count; }
  int status_requests() const { return status_requests_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;
  // 00 opens a receipt, 09 sells, " D" starts the closing, "H" pays, 22 ends it; 0E cancels.
  bool IsReceiptCommand(const std::string& command) const override;
  void PrintCommand(const std::string& command) override;

 private:
  std::optional<std::string> status_ = std::string("\x00\x00", 2);
  std::optional<std::size_t> cut_;
  int status_requests_ = 0;
};

// Family 6: escape commands of known lengths, or ended by FF; the status request (1D FF) is
// answered with the status line, every other command with a line of its own, each ended by CR.
class ScriptedDarumaFs345 : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // The status line of the next answers, without its CR; silent while empty. ":000004" is ready.
  void SetStatus(std::optional<std::string> status) { status_ = std::move(status); }
  // The line that answers every other command; silent while empty.
  void SetAnswer(std::optional<std::string> answer) { answer_ = std::move(answer); }
  // The answer to the next command that begins so is lost, once.
  void LoseAnswerTo(std::string prefix) { lose_ = std::move(prefix); }
  int status_requests() const { return status_requests_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;

 private:
  std::optional<std::string> status_ = std::string(":000004");
  std::optional<std::string> answer_ = std::string(":");
  std::optional<std::string> lose_;
  int status_requests_ = 0;
};

// Family 7: frames {1C "F" command parameters, XOR of them all}, the status request 1D 06 and
// the drawer opening 1B "p000". The status request is answered with the status line, a frame
// with the line that acknowledges its command, each ended by CR. A frame whose check fails is bad
// and not answered.
class ScriptedDarumaFs600 : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // The status line of the next answers, without its CR; silent while empty.
  void SetStatus(std::optional<std::string> status) { status_ = std::move(status); }
  // Frames are acknowledged while true.
  void SetAcknowledging(bool acknowledging) { acknowledging_ = acknowledging; }
  // The acknowledgement of the next frame of this command is lost, once.
  void LoseAcknowledgementOf(char command) { lose_ = command; }
  int status_requests() const { return status_requests_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;

 private:
  std::optional<std::string> status_ = std::string(":00100000000000");
  bool acknowledging_ = true;
  std::optional<char> lose_;
  int status_requests_ = 0;
};

// Families 2, 4 and 8: text commands ended by CR, each answered with a reply ended by EOT CR. A
// command with any other control character in it counts as a bad frame.
class ScriptedSweda : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // The text of the next replies before their end ("DE22" is paper out); silent while empty.
  void SetReply(std::optional<std::string> reply) { reply_ = std::move(reply); }
  // Leaves the reply to the n-th command from now unsent, once: 1 is the next.
  void LoseReply(int nth) { lose_ = nth; }
  // A reply outside the script.
  void Reply(std::string_view text = "");

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;
  // An item opens a receipt and a payment that covers it closes it; "KXCL" clears it.
  bool IsReceiptCommand(const std::string& command) const override;
  void PrintCommand(const std::string& command) override;

 private:
  std::optional<std::string> reply_ = std::string();
  std::optional<int> lose_;
  ReceiptSums sums_;
  std::int64_t multiplier_ = 1;
};

// Family 3: commands without an end, so each write of the driver, which paces them, is one; each
// is answered with one status byte (above 240 is paper out).
class ScriptedSarema : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // The byte of the next answers; silent while empty.
  void SetReply(std::optional<std::uint8_t> reply) { reply_ = reply; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;
  // An item opens a receipt and a payment that covers it closes it; "K" clears it.
  bool IsReceiptCommand(const std::string& command) const override;
  void PrintCommand(const std::string& command) override;

 private:
  std::optional<std::uint8_t> reply_ = 0x00;
  ReceiptSums sums_;
};

// Family 5: the status poll 10 A1 A1, answered with a whole reply frame, and text frames {EOT,
// length + 0x2F, sequence, "!", text, 02, check, ETX}, each answered with ACK. The commands are
// the texts, and the status polls as their three bytes.
class ScriptedFasy : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  static constexpr std::string_view kStatusPoll = "\x10\xA1\xA1";
  // A whole reply frame, whose content the driver does not read.
  static constexpr std::string_view kReplyFrame = "\x04\x31\x20!0\x02\x48\x03";

  // What the next status polls are answered with; silent while empty.
  void SetStatusReply(std::optional<std::string> reply) { reply_ = std::move(reply); }
  // Leaves the answer to the n-th status poll from now unsent, once: 1 is the next.
  void LoseReply(int nth) { lose_ = nth; }
  // The texts, without the status polls, and the sequence byte of each.
  std::vector<std::string> texts() const;
  const std::vector<int>& sequences() const { return sequences_; }
  int status_polls() const { return status_polls_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;
  // A text that begins "0;#S3" begins a sale anew, and the total key "#S101:102" closes it.
  bool IsReceiptCommand(const std::string& command) const override;
  void PrintCommand(const std::string& command) override;

 private:
  std::optional<std::string> reply_ = std::string(kReplyFrame);
  std::optional<int> lose_;
  std::vector<int> sequences_;
  int status_polls_ = 0;
};

// Family 11: frames {02, length + 0x22, sequence, text, two check characters, 0A}, each
// answered with an acknowledgement {06, sequence, two result characters, check, 0A}. A frame
// whose length, check or end does not hold is bad and not answered.
class ScriptedTremol : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // The whole acknowledgement of the result, with a sequence byte of 0x20.
  static std::string Acknowledgement(std::string_view result);

  // The result of the next answers; silent while empty. "00" takes the command.
  void SetResult(std::optional<std::string> result) { result_ = std::move(result); }
  // The next command that begins so is answered with these bytes, or not at all while empty,
  // once.
  void AnswerOnce(std::string prefix, std::optional<std::string> bytes) {
    once_ = Once{std::move(prefix), std::move(bytes)};
  }
  // The sequence byte of each frame.
  const std::vector<int>& sequences() const { return sequences_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;
  // "0" opens a receipt, "1" sells, "3" sums up, "5" pays, "6" closes; "9" cancels.
  bool IsReceiptCommand(const std::string& command) const override;
  void PrintCommand(const std::string& command) override;

 private:
  struct Once {
    std::string prefix;
    std::optional<std::string> bytes;
  };
  std::optional<std::string> result_ = std::string("00");
  std::optional<Once> once_;
  std::vector<int> sequences_;
};

// Family 9: frames {STX, sequence, command word, FS, extension word, FS and each field, ETX, the
// 16-bit sum from STX to ETX as four hexadecimal digits}, ESC before each byte 02, 03 and 1A to
// 1F inside. A good frame is acknowledged with ACK and answered with a reply frame of its
// sequence: {printer status, FS, fiscal status, FS, command word, FS, third word, FS, FS, the
// total (subtotal only), FS, the state (state query only)}. A frame whose check fails is bad and
// answered with NAK. The commands read "0A02|0000|field|field...", words in hexadecimal.
class ScriptedEpson : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  static constexpr std::string_view kInProgress =
      "\x02\x80\x03"
      "0085";

  // The status words of the next replies: 0, 0xC000, 0 is ready to sell.
  void SetStatus(std::uint16_t printer, std::uint16_t fiscal, std::uint16_t third = 0);
  // The state that the state query answers: '1' is ready to sell.
  void SetState(char state) { state_ = state; }
  // The printer's total that the subtotal's reply carries.
  void SetTotal(std::string total) { total_ = std::move(total); }
  // Frames are acknowledged and answered while true.
  void SetAnswering(bool answering) { answering_ = answering; }
  // The next `count` frames are refused with NAK.
  void RefuseNext(int count) { refuse_ = count; }
  // The next frame of this command is acknowledged but its reply is lost, once; every one while
  // `always`.
  void LoseReplyTo(std::uint16_t command, bool always = false) {
    lose_ = command;
    lose_always_ = always;
  }
  // The next frame whose command reads so is acknowledged but its reply is lost, once.
  void LoseReplyTo(std::string command) { lose_text_ = std::move(command); }
  // While on, a receipt opened (0A01) and not yet closed (0A06) nor cancelled (0A18) shows as
  // 1 in the low four bits of the fiscal status, as the printer asks for 0A18 then.
  void ShowOpenReceipt(bool show) { show_open_receipt_ = show; }
  // The reply to a command, outside the script, with the sequence of the last frame received
  // unless another is given.
  void Reply(std::uint16_t command, std::optional<std::uint8_t> sequence = std::nullopt);
  // The sequence byte of each command.
  const std::vector<std::uint8_t>& sequences() const { return sequences_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;

 private:
  std::uint16_t printer_status_ = 0;
  std::uint16_t fiscal_status_ = 0xC000;
  std::uint16_t third_word_ = 0;
  char state_ = '1';
  std::string total_ = "0";
  bool answering_ = true;
  int refuse_ = 0;
  std::optional<std::uint16_t> lose_;
  bool lose_always_ = false;
  std::optional<std::string> lose_text_;
  bool show_open_receipt_ = false;
  bool receipt_open_ = false;
  std::vector<std::uint8_t> sequences_;
};

// Family 10: frames {STX, sequence, text, ETX, the low byte of the sum from STX to ETX}. A good
// frame is acknowledged with ACK and answered with a status frame of the same form; a frame whose
// check fails is bad and answered with NAK. The commands are the texts.
class ScriptedSwedaIfSt200 : public ScriptedFiscalPrinter {
 public:
  using ScriptedFiscalPrinter::ScriptedFiscalPrinter;

  // A status after its STX: type, number, result, error code, state, substate and three flag
  // characters. The flags' bit 2 is the drawer, 5 paper low and 6 paper out.
  static std::string Status(char result = '+', std::string_view error = "0000", char state = 'A',
                            char substate = 'A', std::uint8_t flags = 0x80);

  // The status of the next answers; silent while empty.
  void SetStatus(std::optional<std::string> status) { status_ = std::move(status); }
  // The next `count` frames are refused with NAK.
  void RefuseNext(int count) { refuse_ = count; }
  // The next command that begins so is acknowledged and answered with this status, or with
  // none while it is empty, once.
  void AnswerOnce(std::string prefix, std::optional<std::string> status) {
    once_ = Once{std::move(prefix), std::move(status)};
  }
  // The next command that begins so is taken, but neither its acknowledgement nor its status
  // comes, once.
  void LoseAnswersTo(std::string prefix) { once_ = Once{std::move(prefix), std::nullopt, false}; }
  // A status frame outside the script.
  void SendStatus(std::string_view status);
  // Refuses an opening while a receipt is open, as a command error ('-', "A", "C").
  void RefuseOpeningWhileOpen() { refuses_opening_ = true; }
  // The sequence character of each frame.
  const std::vector<std::uint8_t>& sequences() const { return sequences_; }

 protected:
  std::optional<std::string> TakeFrame(std::string& pending) override;
  void Answer(const std::string& command) override;
  // "01" opens a receipt, which refuses it while one is open; "02", "04", "55" and "06" are its
  // lines, "07" closes it and "08" cancels it.
  bool IsReceiptCommand(const std::string& command) const override;
  void PrintCommand(const std::string& command) override;

 private:
  struct Once {
    std::string prefix;
    std::optional<std::string> status;
    bool acknowledged = true;
  };
  std::optional<std::string> status_ = Status();
  bool refuses_opening_ = false;
  bool refusing_ = false;  // The command just taken was refused: a receipt was open.
  int refuse_ = 0;
  std::optional<Once> once_;
  std::vector<std::uint8_t> sequences_;
};
