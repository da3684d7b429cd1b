/*
 * Plays the printer's end of the line for several fiscal printer protocols, so that drivers can be
 * tested without a device. Serve moves the driver's bytes into pending_, and each model's
 * TakeFrame cuts one command at a time from its front. A command that belongs to a receipt goes
 * through PrintCommand, which keeps the open receipt and the finished paper; then Answer sends the
 * model's reply. An incomplete frame stays in pending_ until a later Serve brings the rest, while
 * bytes that fit no frame are dropped and counted. Replies can be withheld, cut or replaced to
 * test a driver's recovery.
 */
#include "support/scripted_fiscal_printer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/bytes.h"

namespace {

constexpr char kStx = 0x02;
constexpr char kEsc = 0x1B;
constexpr std::size_t kBematechBlanks = 6;

std::size_t Byte(const std::string& text, std::size_t at) {
  // Without the unsigned step a byte of 0x80 or more could be sign-extended into a huge size.
  return static_cast<std::uint8_t>(text[at]);
}

constexpr char kDarumaEnd = '\xFF';
const std::string kDarumaStatus = "\x1D\xFF";

// The bytes after ESC and the command byte, for the Daruma FS-345 commands of a fixed length.
std::optional<std::size_t> Fs345FixedLength(char command) {
  switch (static_cast<std::uint8_t>(command)) {
    case 0xC8:  // Open receipt.
    case 0xCF:  // Daily reading.
      return 0;
    case 0xCA: return 46;   // Item.
    case 0xF1: return 17;   // Subtotal.
    case 0xC9: return 252;  // Buyer.
    case 0xD0: return 12;   // Reduction.
    default: return std::nullopt;
  }
}

bool Fs345EndsWithFF(char command) {
  const auto code = static_cast<std::uint8_t>(command);
  return code == 0xF2 || code == 0xF3;  // Payment, end of document.
}

const std::string kFs600Status = "\x1D\x06";
const std::string kFs600Drawer = "\x1Bp000";

// The parameters' length of a frame's command, or how many FF end them.
struct Fs600Parameters {
  std::size_t length = 0;
  int ends = 0;
};
std::optional<Fs600Parameters> Fs600ParametersOf(char command) {
  switch (static_cast<std::uint8_t>(command)) {
    case 0xEB: return Fs600Parameters{1, 0};   // Daily reading.
    case 0xEA: return Fs600Parameters{12, 0};  // Reduction.
    case 0xD3: return Fs600Parameters{0, 0};   // Recovery.
    case 0xCE: return Fs600Parameters{13, 0};  // Subtotal.
    case 0xC8: return Fs600Parameters{0, 3};   // Buyer.
    case 0xC9:                                 // Item.
    case 0xD1:                                 // Payment.
    case 0xD2: return Fs600Parameters{0, 1};   // Footer.
    default: return std::nullopt;
  }
}

constexpr char kEtx = 0x03;
constexpr char kFs = 0x1C;

// These codes include the frame's own STX, ETX, ESC and FS. The rule is used both ways: Reply puts
// ESC before such a byte, and TakeFrame rejects one that comes bare as well as an ESC before any
// other byte.
bool EpsonEscaped(char byte) {
  const auto code = static_cast<std::uint8_t>(byte);
  return code == 0x02 || code == 0x03 || (code >= 0x1A && code <= 0x1F);
}

// High byte first: 0x0A01 becomes the bytes 0A 01.
std::string EpsonWord(std::uint16_t word) {
  return {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
}

// The byte sum modulo 65536 as four upper-case hex digits: 02 81 03 adds up to 0x86 and gives
// "0086".
std::string EpsonCheck(std::string_view frame) {
  unsigned sum = 0;
  for (const char byte : frame) sum += static_cast<std::uint8_t>(byte);
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
  return digits;
}

}  // namespace

void ScriptedFiscalPrinter::Serve() {
  // While held with a command waiting, even the pipe is left unread.
  if (hold_after_ && receipt_commands_ >= *hold_after_ && !pending_.empty()) return;
  for (int byte; (byte = pipe_->to_provider.ReadByte()) != kNoByte;) {
    received_ += static_cast<char>(byte);
    pending_ += static_cast<char>(byte);
  }
  for (;;) {
    // TakeFrame removes what it returns, and only then is it known whether the command belongs to
    // a receipt. The copy lets a held command go back whole, to be taken again once the hold is
    // lifted.
    const std::string before = pending_;
    const std::optional<std::string> command = TakeFrame(pending_);
    if (!command) break;
    const bool of_receipt = IsReceiptCommand(*command);
    if (of_receipt && hold_after_ && receipt_commands_ >= *hold_after_) {
      pending_ = before;
      break;
    }
    commands_.push_back(*command);
    if (of_receipt) {
      ++receipt_commands_;
      // Printing comes before the answer, so a reply that is then lost still leaves the command on
      // the receipt. Answer may also depend on what PrintCommand has just decided, as with a
      // refused opening.
      PrintCommand(*command);
    }
    Answer(*command);
  }
}

// Drops the half-received frame and the bytes under way in both directions. The open receipt, the
// paper and the list of commands stay, as they were already taken in.
void ScriptedFiscalPrinter::LoseInFlight() {
  pending_.clear();
  pipe_->to_provider.Clear();
  pipe_->to_consumer.Clear();
}

void ScriptedFiscalPrinter::OpenReceipt() {
  // A second opening is counted as refused and leaves the lines of the open receipt as they are.
  if (receipt_) {
    ++refused_;
    return;
  }
  receipt_.emplace();
}

void ScriptedFiscalPrinter::AddToReceipt(const std::string& command) {
  if (!receipt_) {
    ++refused_;
    return;
  }
  receipt_->push_back(command);
}

void ScriptedFiscalPrinter::PrintByFirstByte(const std::string& command, ReceiptCodes codes) {
  // An empty command would read as code 0, which one model uses for opening; the IsReceiptCommand
  // of both models that print this way turns empty commands down first.
  const char code = command.empty() ? '\0' : command[0];
  if (code == codes.cancel) {
    CancelReceipt();
  } else if (code == codes.open) {
    OpenReceipt();
  } else {
    // The closing command is added before the receipt closes, so it is the last entry of the
    // finished document.
    AddToReceipt(command);
    if (code == codes.close) CloseReceipt();
  }
}

void ScriptedFiscalPrinter::CloseReceipt() {
  if (!receipt_) {
    ++refused_;
    return;
  }
  paper_.push_back(std::move(*receipt_));
  // Moving the contents out does not empty the optional itself; without the reset the receipt
  // would still count as open.
  receipt_.reset();
}

void ScriptedFiscalPrinter::Send(std::string_view bytes) {
  pipe_->to_consumer.Write(AsBytes(bytes), nullptr, nullptr);
}

// Forgets only the record of what was received. Pending bytes, the open receipt and the paper are
// untouched, so this can be called in the middle of a receipt.
void ScriptedFiscalPrinter::Clear() {
  received_.clear();
  commands_.clear();
}

// A frame is STX, a two-byte length with the low byte first, ESC, the command, a two-byte check
// and six blanks. The length counts ESC, command and check: a command of one byte has length 4 and
// a frame of 3 + 4 + 6 = 13 bytes.
std::optional<std::string> ScriptedBematech::TakeFrame(std::string& pending) {
  for (;;) {
    while (!pending.empty() && pending[0] != kStx) {
      pending.erase(0, 1);
      CountBadFrame();
    }
    if (pending.size() < 4) return std::nullopt;
    const std::size_t length = Byte(pending, 1) | Byte(pending, 2) << 8;
    if (length < 3 || pending[3] != kEsc) {
      // Only the STX goes, since a real frame may begin among the bytes behind it.
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    const std::size_t size = 3 + length + kBematechBlanks;
    if (pending.size() < size) return std::nullopt;
    std::string command = pending.substr(4, length - 3);
    // The check covers ESC and the command, not STX or the length: for command 0x13 it is 0x1B +
    // 0x13 = 0x2E.
    std::size_t sum = static_cast<std::uint8_t>(kEsc);
    for (const char byte : command) sum += static_cast<std::uint8_t>(byte);
    const std::size_t check = Byte(pending, 1 + length) | Byte(pending, 2 + length) << 8;
    const bool blanks =
        pending.compare(3 + length, kBematechBlanks, std::string(kBematechBlanks, ' ')) == 0;
    pending.erase(0, size);
    if (check == (sum & 0xffff) && blanks) return command;
    CountBadFrame();
  }
}

void ScriptedBematech::Answer(const std::string& command) {
  // Only the status request is answered. With no status set it is still counted but stays without
  // a reply, and a cut that was asked for waits for the next reply that is really sent.
  if (command != "\x13") return;
  ++status_requests_;
  if (!status_) return;
  std::string reply = "\x06" + *status_;
  if (cut_) {
    // The cut applies to one reply; a limit beyond its length leaves it whole.
    reply.resize(std::min(reply.size(), *cut_));
    cut_.reset();
  }
  Send(reply);
}

bool ScriptedBematech::IsReceiptCommand(const std::string& command) const {
  if (command.empty()) return false;
  const char code = command[0];
  return code == '\x00' || code == '\x09' || code == ' ' || code == 'H' || code == '"' ||
         code == '\x0E';
}

void ScriptedBematech::PrintCommand(const std::string& command) {
  PrintByFirstByte(command, {.open = '\x00', .close = '"', .cancel = '\x0E'});
}

// These frames carry no check, so the command byte alone tells where one ends: by a fixed length,
// such as 2 + 46 = 48 bytes for an item, or by the first FF. The status request is tried first
// because it does not start with ESC. Anything else loses one byte at a time until a known command
// stands at the front.
std::optional<std::string> ScriptedDarumaFs345::TakeFrame(std::string& pending) {
  for (;;) {
    if (pending.starts_with(kDarumaStatus)) {
      pending.erase(0, kDarumaStatus.size());
      return kDarumaStatus;
    }
    if (pending.size() < 2) return std::nullopt;
    if (pending[0] == kEsc) {
      if (const std::optional<std::size_t> length = Fs345FixedLength(pending[1])) {
        if (pending.size() < 2 + *length) return std::nullopt;
        std::string command = pending.substr(0, 2 + *length);
        pending.erase(0, command.size());
        return command;
      }
      if (Fs345EndsWithFF(pending[1])) {
        // The search starts behind the command byte, and the FF found stays part of the command.
        const std::size_t end = pending.find(kDarumaEnd, 2);
        if (end == std::string::npos) return std::nullopt;
        std::string command = pending.substr(0, end + 1);
        pending.erase(0, command.size());
        return command;
      }
    }
    pending.erase(0, 1);
    CountBadFrame();
  }
}

void ScriptedDarumaFs345::Answer(const std::string& command) {
  std::optional<std::string> line = answer_;
  if (command == kDarumaStatus) {
    ++status_requests_;
    // A status request has its own reply and does not use up lose_, which drops the answer to one
    // command that starts with its text. A reply that is not set means silence.
    line = status_;
  } else if (lose_ && command.starts_with(*lose_)) {
    lose_.reset();
    return;
  }
  if (line) Send(*line + "\r");
}

// Besides two bare control sequences, a frame is FS, 'F', the command byte, its parameters and a
// check, the XOR of all bytes before it. A recovery, which has no parameters, is 1C 46 D3 with the
// check 89.
std::optional<std::string> ScriptedDarumaFs600::TakeFrame(std::string& pending) {
  for (;;) {
    for (const std::string& control : {kFs600Status, kFs600Drawer}) {
      if (pending.starts_with(control)) {
        pending.erase(0, control.size());
        return control;
      }
    }
    if (pending.empty()) return std::nullopt;
    const char lead = pending[0];
    if (lead == '\x1D' || lead == kEsc) {
      // A control sequence still arriving.
      const std::string& control = lead == '\x1D' ? kFs600Status : kFs600Drawer;
      // The beginning of a control sequence waits for its rest; once a byte differs, the lead is
      // dropped as noise.
      if (pending.size() < control.size() && control.starts_with(pending)) return std::nullopt;
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    if (lead == '\x1C' && pending.size() < 3) return std::nullopt;
    const std::optional<Fs600Parameters> parameters =
        lead == '\x1C' && pending[1] == 'F' ? Fs600ParametersOf(pending[2]) : std::nullopt;
    if (!parameters) {
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    // From here on end is the index of the check byte. With a fixed length the loop does not run:
    // a daily reading has end 4 and five bytes in all. Otherwise each round steps past one FF, so
    // a buyer ends behind the third.
    std::size_t end = 3 + parameters->length;
    for (int i = 0; i < parameters->ends; ++i) {
      end = pending.find('\xFF', end);
      if (end == std::string::npos) return std::nullopt;
      ++end;
    }
    if (pending.size() < end + 1) return std::nullopt;
    std::string command = pending.substr(0, end);
    char check = 0;
    for (const char byte : command) check = static_cast<char>(check ^ byte);
    const bool good = pending[end] == check;
    pending.erase(0, end + 1);
    if (good) return command;
    CountBadFrame();
  }
}

void ScriptedDarumaFs600::Answer(const std::string& command) {
  if (command == kFs600Status) {
    ++status_requests_;
    if (status_) Send(*status_ + "\r");
  } else if (command != kFs600Drawer && acknowledging_) {
    // Every command that reaches this line came from a checked frame of at least three bytes, so
    // index 2 exists. The drawer command gets no answer and cannot use up lose_.
    if (lose_ == command[2]) {
      lose_.reset();
      return;
    }
    Send(std::string(":0000000") + command[2] + "\r");
  }
}

std::optional<std::string> ScriptedSweda::TakeFrame(std::string& pending) {
  const std::size_t end = pending.find('\r');
  if (end == std::string::npos) return std::nullopt;
  std::string command = pending.substr(0, end);
  pending.erase(0, end + 1);
  // A control character counts as one bad frame however many the line holds, but the line is still
  // returned as a command.
  for (const char byte : command) {
    if (static_cast<std::uint8_t>(byte) < 0x20) {
      CountBadFrame();
      break;
    }
  }
  return command;
}

void ScriptedSweda::Answer(const std::string&) {
  // Counts down over the answers: 1 drops the next one, 3 lets two through and drops the third.
  if (lose_ && --*lose_ == 0) {
    lose_.reset();
    return;
  }
  if (reply_) Reply(*reply_);
}

void ScriptedSweda::Reply(std::string_view text) { Send(std::string(text) + "\x04\r"); }

bool ScriptedSweda::IsReceiptCommand(const std::string& command) const {
  return command.starts_with("KX");
}

void ScriptedSweda::PrintCommand(const std::string& command) {
  if (command == "KXCL") {
    CancelReceipt();
    multiplier_ = 1;
    return;
  }
  // "KX", an amount, then what it is: R an item, "* " a quantity, GE a discount, T a payment.
  std::size_t end = 2;
  while (end < command.size() && std::isdigit(static_cast<unsigned char>(command[end]))) ++end;
  const std::int64_t amount = end > 2 ? std::stoll(command.substr(2, end - 2)) : 0;
  const char what = end < command.size() ? command[end] : '\0';
  // This protocol has no opening command, so the first item or quantity opens the receipt and
  // starts its sums at zero. A discount or payment with no receipt open is refused by AddToReceipt
  // instead.
  if (end > 2 && (what == 'R' || what == '*') && !receipt_open()) {
    OpenReceipt();
    sums_ = {};
  }
  AddToReceipt(command);
  // Without an amount the line stays on the receipt but changes no sum.
  if (end == 2) return;
  if (what == '*') {
    multiplier_ = amount;
  } else if (what == 'R') {
    // A quantity holds for one item only: "KX2* " and then "KX500R" add 1000 to what is due, and
    // the next item counts once again.
    sums_.due += amount * multiplier_;
    multiplier_ = 1;
  } else if (what == 'G') {
    sums_.due -= amount;
  } else if (what == 'T') {
    sums_.paid += amount;
    // Without the check for an open receipt, a payment already refused above could be refused a
    // second time by CloseReceipt.
    if (receipt_open() && sums_.Covered()) CloseReceipt();
  }
}

// There is no framing: whatever has arrived when Serve runs is one command, so the driver must
// have written it whole by then. The exchange leaves pending empty, which ends Serve's loop in the
// next round.
std::optional<std::string> ScriptedSarema::TakeFrame(std::string& pending) {
  if (pending.empty()) return std::nullopt;
  return std::exchange(pending, std::string());
}

void ScriptedSarema::Answer(const std::string&) {
  if (reply_) Send(std::string(1, static_cast<char>(*reply_)));
}

bool ScriptedSarema::IsReceiptCommand(const std::string&) const { return true; }

void ScriptedSarema::PrintCommand(const std::string& command) {
  if (command == "K") {
    CancelReceipt();
    return;
  }
  // After the quoted text: an item ends in R, a payment in T, a discount in M.
  const std::size_t quote = command.starts_with('"') ? command.find('"', 1) : std::string::npos;
  std::string rest = quote == std::string::npos ? command : command.substr(quote + 1);
  if (rest.starts_with("@39F")) rest.erase(0, 4);
  const char last = command.empty() ? '\0' : command.back();
  // Only an item with a quoted text opens a receipt; other commands need one that is already open.
  if (last == 'R' && quote != std::string::npos && !receipt_open()) {
    OpenReceipt();
    sums_ = {};
  }
  AddToReceipt(command);
  if (last == 'R') {
    // [quantity "*"] price "H" tax "R"
    const std::size_t star = rest.find('*');
    const double quantity = star == std::string::npos ? 1 : std::stod(rest.substr(0, star));
    const std::string price = star == std::string::npos ? rest : rest.substr(star + 1);
    // stod stops at the first character that is not part of the number, so the "H" and the tax
    // need no cutting. "Bread"1.5*333H1R gives 1.5 and 333, and 499.5 is rounded to 500.
    sums_.due += static_cast<std::int64_t>(std::llround(quantity * std::stod(price)));
  } else if (last == 'M') {
    sums_.due -= std::stoll(rest);
  } else if (last == 'T') {
    sums_.paid += std::stoll(rest);
    if (receipt_open() && sums_.Covered()) CloseReceipt();
  }
}

std::vector<std::string> ScriptedFasy::texts() const {
  std::vector<std::string> texts;
  for (const std::string& command : commands()) {
    if (command != kStatusPoll) texts.push_back(command);
  }
  return texts;
}

// Takes either the bare status poll or a frame: 0x04, a length byte, a sequence byte, '!', the
// text, 0x02, a check and 0x03. The length byte is the text's length plus 0x2F: five characters
// give 0x34 and a frame of 5 + 7 = 12 bytes.
std::optional<std::string> ScriptedFasy::TakeFrame(std::string& pending) {
  for (;;) {
    if (pending.starts_with(kStatusPoll)) {
      pending.erase(0, kStatusPoll.size());
      return std::string(kStatusPoll);
    }
    // The first bytes of a poll may still become a whole one, so they wait here instead of being
    // dropped as noise.
    if (pending.empty() || (pending.size() < kStatusPoll.size() &&
                            std::string_view(kStatusPoll).starts_with(pending))) {
      return std::nullopt;
    }
    if (pending[0] != '\x04') {
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    if (pending.size() < 2) return std::nullopt;
    const std::size_t length = Byte(pending, 1);
    if (length < 0x2F) {
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    const std::size_t text = length - 0x2F;
    if (pending.size() < text + 7) return std::nullopt;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < text + 5; ++i) check ^= static_cast<std::uint8_t>(pending[i]);
    // The check is the XOR of everything through 0x02, cut to seven bits and raised by 0x28; its
    // largest value, 0xA7, still fits a byte.
    const bool whole = pending[3] == '!' && pending[text + 4] == '\x02' &&
                       Byte(pending, text + 5) == (check & 0x7Fu) + 0x28 &&
                       pending[text + 6] == '\x03';
    if (!whole) {
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    sequences_.push_back(static_cast<int>(Byte(pending, 2)));
    std::string command = pending.substr(4, text);
    pending.erase(0, text + 7);
    return command;
  }
}

bool ScriptedFasy::IsReceiptCommand(const std::string& command) const {
  return command != kStatusPoll;
}

void ScriptedFasy::PrintCommand(const std::string& command) {
  if (command.starts_with("0;#S3")) CancelReceipt();
  // No separate command opens a receipt: any text does so when none is open, and the same text may
  // also close it.
  if (!receipt_open()) OpenReceipt();
  AddToReceipt(command);
  if (command.find("#S101:102") != std::string::npos) CloseReceipt();
}

void ScriptedFasy::Answer(const std::string& command) {
  // Texts are acknowledged at once and do not touch lose_, which counts status polls only.
  if (command != kStatusPoll) {
    Send("\x06");
    return;
  }
  ++status_polls_;
  if (lose_ && --*lose_ == 0) {
    lose_.reset();
    return;
  }
  if (reply_) Send(*reply_);
}

namespace {

constexpr char kTremolStx = 0x02;
constexpr char kTremolAck = 0x06;
constexpr char kTremolEnd = 0x0A;
constexpr std::size_t kTremolLengthOffset = 0x22;

// Writes the XOR of the bytes as two characters, one for each half, raised by 0x30: 0xAB becomes
// 0x3A 0x3B.
std::string TremolCheck(std::string_view bytes) {
  std::uint8_t check = 0;
  for (const char byte : bytes) check ^= static_cast<std::uint8_t>(byte);
  return {static_cast<char>(0x30 + check / 16), static_cast<char>(0x30 + (check & 15))};
}

}  // namespace

std::string ScriptedTremol::Acknowledgement(std::string_view result) {
  // The check covers the 0x20 and the result but not the leading ACK. For the result "00" the XOR
  // is 0x20, so the check reads "20".
  const std::string bytes = "\x20" + std::string(result);
  return kTremolAck + bytes + TremolCheck(bytes) + kTremolEnd;
}

// A frame is STX, a length byte, a sequence byte, the text, two check characters and 0x0A. The
// length byte is the text's length plus 0x22: a text of one character gives 0x23 and seven bytes
// in all. The check runs from the length byte to the end of the text.
std::optional<std::string> ScriptedTremol::TakeFrame(std::string& pending) {
  for (;;) {
    while (!pending.empty() && pending[0] != kTremolStx) {
      pending.erase(0, 1);
      CountBadFrame();
    }
    if (pending.size() < 2) return std::nullopt;
    if (Byte(pending, 1) < kTremolLengthOffset) {
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    const std::size_t length = Byte(pending, 1) - kTremolLengthOffset;
    const std::size_t size = 3 + length + 3;
    if (pending.size() < size) return std::nullopt;
    const bool holds = pending.substr(3 + length, 2) ==
                           TremolCheck(std::string_view(pending).substr(1, 2 + length)) &&
                       pending[5 + length] == kTremolEnd;
    if (!holds) {
      pending.erase(0, 1);
      CountBadFrame();
      continue;
    }
    sequences_.push_back(static_cast<int>(Byte(pending, 2)));
    std::string text = pending.substr(3, length);
    pending.erase(0, size);
    return text;
  }
}

bool ScriptedTremol::IsReceiptCommand(const std::string& command) const {
  return !command.empty() && std::string_view("013569").find(command[0]) != std::string::npos;
}

void ScriptedTremol::PrintCommand(const std::string& command) {
  PrintByFirstByte(command, {.open = '0', .close = '6', .cancel = '9'});
}

void ScriptedTremol::Answer(const std::string& command) {
  if (once_ && command.starts_with(once_->prefix)) {
    // The one-time reply is moved out before the reset destroys it. It goes out as it stands,
    // without a frame or check being added, and is used up even when it holds no bytes and means
    // silence.
    const std::optional<std::string> bytes = std::move(once_->bytes);
    once_.reset();
    if (bytes) Send(*bytes);
    return;
  }
  if (result_) Send(Acknowledgement(*result_));
}

void ScriptedEpson::SetStatus(std::uint16_t printer, std::uint16_t fiscal, std::uint16_t third) {
  printer_status_ = printer;
  fiscal_status_ = fiscal;
  third_word_ = third;
}

std::optional<std::string> ScriptedEpson::TakeFrame(std::string& pending) {
  for (;;) {
    // The driver's ACK or NAK of a reply.
    while (!pending.empty() && pending[0] != kStx) {
      if (pending[0] != '\x06' && pending[0] != '\x15') CountBadFrame();
      pending.erase(0, 1);
    }
    if (pending.size() < 2) return std::nullopt;
    // The fields with their escapes taken off, up to the first ETX that is not escaped.
    std::vector<std::string> parts(1);
    // Parsing starts behind the sequence byte, which may therefore have any value without being
    // escaped. An incomplete frame leaves pending as it was, and the next call parses it again
    // from the start.
    std::size_t at = 2;
    bool ended = false;
    bool broken = false;
    while (at < pending.size() && !ended && !broken) {
      const char byte = pending[at++];
      if (byte == kEsc) {
        if (at == pending.size()) return std::nullopt;
        broken = !EpsonEscaped(pending[at]);
        parts.back() += pending[at++];
      } else if (byte == kEtx) {
        ended = true;
      } else if (byte == kFs) {
        parts.emplace_back();
      } else {
        broken = EpsonEscaped(byte);
        parts.back() += byte;
      }
    }
    if (!broken && !ended) return std::nullopt;
    if (!broken && pending.size() < at + 4) return std::nullopt;
    const bool good =
        !broken && parts.size() >= 2 && parts[0].size() == 2 && parts[1].size() == 2 &&
        pending.compare(at, 4, EpsonCheck(std::string_view(pending).substr(0, at))) == 0;
    const auto sequence = static_cast<std::uint8_t>(pending[1]);
    // A frame broken by a wrong escape loses only its STX and gets no reply, since its end is
    // unknown. One that did end is dropped whole and, if bad, answered with NAK.
    pending.erase(0, broken ? 1 : at + 4);
    if (!good) {
      CountBadFrame();
      if (!broken) Send("\x15");
      continue;
    }
    sequences_.push_back(sequence);
    char words[10];
    // The first two fields are binary words and are written as hex: 0A 01 and 00 00 become
    // "0A01|0000", nine characters and the terminator. Later fields follow as they came, each
    // behind a "|".
    std::snprintf(words, sizeof words, "%02zX%02zX|%02zX%02zX", Byte(parts[0], 0),
                  Byte(parts[0], 1), Byte(parts[1], 0), Byte(parts[1], 1));
    std::string command = words;
    for (std::size_t i = 2; i < parts.size(); ++i) command += "|" + parts[i];
    return command;
  }
}

void ScriptedEpson::Answer(const std::string& command) {
  if (!answering_) return;
  if (refuse_ > 0) {
    --refuse_;
    Send("\x15");
    return;
  }
  Send("\x06");
  // TakeFrame wrote these four characters as hex digits, so the conversion cannot fail.
  const auto word = static_cast<std::uint16_t>(std::stoi(command.substr(0, 4), nullptr, 16));
  constexpr std::uint16_t kOpenReceipt = 0x0A01;
  constexpr std::uint16_t kCloseReceipt = 0x0A06;
  constexpr std::uint16_t kCancelReceipt = 0x0A18;
  // The receipt's state changes before a reply can be lost, so a driver that gets only the ACK
  // finds the command carried out when it asks again.
  if (word == kOpenReceipt) receipt_open_ = true;
  if (word == kCloseReceipt || word == kCancelReceipt) receipt_open_ = false;
  // lose_text_ matches one exact command with its fields and works once; lose_ matches the command
  // word alone and stays in force when lose_always_ is set.
  if (lose_text_ == command) {
    lose_text_.reset();
    return;
  }
  if (lose_ == word) {
    if (!lose_always_) lose_.reset();
    return;
  }
  Reply(word);
}

void ScriptedEpson::Reply(std::uint16_t command, std::optional<std::uint8_t> sequence) {
  constexpr std::uint16_t kSubtotal = 0x0A03;
  constexpr std::uint16_t kStateQuery = 0x0810;
  constexpr std::uint16_t kOpenReceiptState = 0x0001;
  const std::uint16_t fiscal =
      show_open_receipt_ && receipt_open_
          ? static_cast<std::uint16_t>((fiscal_status_ & 0xFFF0) | kOpenReceiptState)
          : fiscal_status_;
  std::vector<std::string> fields = {EpsonWord(printer_status_),
                                     EpsonWord(fiscal),
                                     EpsonWord(command),
                                     EpsonWord(third_word_),
                                     "",
                                     command == kSubtotal ? total_ : std::string()};
  if (command == kStateQuery) fields.emplace_back(1, state_);
  // Without a sequence from the caller the reply carries that of the last frame taken, or 0x81
  // when there has been none.
  const std::uint8_t answered = sequence             ? *sequence
                                : sequences_.empty() ? 0x81
                                                     : sequences_.back();
  std::string frame = {kStx, static_cast<char>(answered)};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) frame += kFs;
    for (const char byte : fields[i]) {
      if (EpsonEscaped(byte)) frame += kEsc;
      frame += byte;
    }
  }
  frame += kEtx;
  // The check covers the escapes too, just as TakeFrame reckons it for the other direction.
  Send(frame + EpsonCheck(frame));
}

std::string ScriptedSwedaIfSt200::Status(char result, std::string_view error, char state,
                                         char substate, std::uint8_t flags) {
  return std::string("R00") + result + std::string(error) + state + substate +
         static_cast<char>(flags) + "\x80\x80";
}

// A frame is STX, a sequence byte, the command, ETX and the sum of all bytes before it modulo 256.
// For sequence 0x81 and command "01" that is 02 + 81 + 30 + 31 + 03 = E7.
std::optional<std::string> ScriptedSwedaIfSt200::TakeFrame(std::string& pending) {
  for (;;) {
    // The driver's ACK or NAK of a status.
    while (!pending.empty() && pending[0] != kStx) {
      if (pending[0] != '\x06' && pending[0] != '\x15') CountBadFrame();
      pending.erase(0, 1);
    }
    const std::size_t end = pending.find(kEtx);
    if (end == std::string::npos || pending.size() < end + 2) return std::nullopt;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i <= end; ++i) sum = static_cast<std::uint8_t>(sum + Byte(pending, i));
    const bool good = end >= 2 && Byte(pending, end + 1) == sum;
    const auto sequence = static_cast<std::uint8_t>(pending[1]);
    std::string command = pending.substr(2, end - 2);
    pending.erase(0, end + 2);
    // An STX inside the command means that a frame was cut off and another began before any ETX
    // came. Everything through the sum byte is dropped, and the NAK asks for it again.
    if (!good || command.find(kStx) != std::string::npos) {
      CountBadFrame();
      Send("\x15");
      continue;
    }
    sequences_.push_back(sequence);
    return command;
  }
}

bool ScriptedSwedaIfSt200::IsReceiptCommand(const std::string& command) const {
  for (const std::string_view code : {"01", "02", "04", "55", "06", "07", "08"}) {
    if (command.starts_with(code)) return true;
  }
  return false;
}

void ScriptedSwedaIfSt200::PrintCommand(const std::string& command) {
  if (command.starts_with("08")) {
    CancelReceipt();
  } else if (command.starts_with("01")) {
    // The refusal is remembered for Answer, which runs next for the same command, reports it and
    // clears the mark. The open receipt keeps its lines.
    refusing_ = refuses_opening_ && receipt_open();
    if (!refusing_) OpenReceipt();
  } else {
    AddToReceipt(command);
    if (command.starts_with("07")) CloseReceipt();
  }
}

void ScriptedSwedaIfSt200::Answer(const std::string& command) {
  if (refusing_) {
    refusing_ = false;
    Send("\x06");
    SendStatus(Status('-', "0001", 'A', 'C'));
    return;
  }
  if (refuse_ > 0) {
    --refuse_;
    Send("\x15");
    return;
  }
  // The usual status is replaced for one command when once_ matches its beginning. That reply may
  // come without an ACK, or be an ACK with no status behind it.
  std::optional<std::string> status = status_;
  if (once_ && command.starts_with(once_->prefix)) {
    status = once_->status;
    if (once_->acknowledged) Send("\x06");
    once_.reset();
    if (status) SendStatus(*status);
    return;
  }
  if (!status) return;
  Send("\x06");
  SendStatus(*status);
}

void ScriptedSwedaIfSt200::SendStatus(std::string_view status) {
  std::string frame = std::string(1, kStx) + std::string(status) + kEtx;
  // The sum includes STX and ETX and wraps at 256, the same reckoning as in TakeFrame.
  std::uint8_t sum = 0;
  for (const char byte : frame)
    sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
  Send(frame + static_cast<char>(sum));
}
