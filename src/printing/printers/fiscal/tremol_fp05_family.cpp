// Family 11 of the Legal Printer ("Tremol FP05"): short text commands, each in a numbered frame
// {STX, length + 0x22, sequence, text, two check characters, LF} after a pause of 40 ms on the
// link, one outstanding at a time. The printer answers with an acknowledgement {ACK, three bytes,
// check, LF} whose last two bytes are the result, with a frame of its own, or with one control
// byte. A command is written once: a refusal cancels the open receipt with "9" and drops every
// command queued behind it, and the operator is told why. A NAK or 10 s without a reply leaves
// unknown whether the printer has the command: the receipt is cancelled and sent again whole.
//
// At start the printer's date and time are set and the operator is programmed. Sales, the daily
// reading and the day's reduction wait in the driver's queue, in the order they came, until the
// commands before them are done: the reduction so holds every receipt queued before the close.
// While anything waits, a stop without force is refused.
//
// The operator passcode goes to the printer with the operator and with every receipt; it is kept
// out of the log, as is the pipe's dump of a printer of this family.

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/printer_error.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "printing/printers/fiscal/queued_commands_family.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kRepeat = 0x0E;
constexpr std::uint8_t kLengthOffset = 0x22;
constexpr std::uint8_t kSequenceOffset = 0x20;
constexpr std::uint8_t kSequenceStep = 2;
constexpr std::uint8_t kReplyLengthOffset = 0x20;
constexpr std::uint8_t kCheckDigitOffset = 0x30;
constexpr std::size_t kAcknowledgementLength = 3;
// The single bytes that the printer may answer with.
constexpr std::string_view kControlReplies = "\x04\x05\x07\x0E\x15\x40\x41\x42\x44";

constexpr int kPauseBeforeFrameMs = 40;
constexpr Ticks kIdleStepPace = 50;
constexpr Ticks kReplyTimeout = 10 * kTicksPerSecond;

// The model's name that its network reports carry.
constexpr std::string_view kModelName = "Tremol FP05";

constexpr int kOperatorNumber = 20;
constexpr std::string_view kOperatorName = "Operator";
constexpr std::string_view kProgramming = "         1;9999999999";
constexpr std::string_view kSubtotal = "31;1";
constexpr std::string_view kClose = "6";
constexpr std::string_view kCancel = "9";
constexpr std::string_view kDailyReading = "|X";
constexpr std::string_view kReduction = "|Z";

// The tax groups "A" to "H" are the bytes F0 to F7.
constexpr char kFirstTaxLetter = 'A';
constexpr char kLastTaxLetter = 'H';
constexpr std::uint8_t kFirstTaxGroup = 0xF0;

// What one item may carry: the printer's own bounds, as its operator is told them.
constexpr double kSmallestQuantity = 0.001;
constexpr double kQuantityBound = 10000;
constexpr double kSmallestPrice = 0.01;
constexpr double kPriceBound = 100000;
constexpr double kLargestDiscount = 9999.99;
constexpr double kSmallestAmount = 0.001;
constexpr double kSmallestShownDiscount = 0.000001;
constexpr double kSmallestPayment = 0.01;
constexpr double kLargestPayment = 10'000'000;
constexpr int kFirstMethod = 1;
constexpr int kLastMethod = 5;

// The conditions told to the operator, each once until cleared.
enum class Condition {
  kPaperOut = 2,
  kTimeout = 3,
  kReductionDue = 4,
  kOverheated = 6,
  kErrorCode = 7,
  kQuantity = 8,
  kPrice = 9,
  kDiscount = 10,
  kVatCode = 12,
};

enum class SendState { kIdle = 0, kSend = 1, kWaiting = 2 };

enum class ReplyKind { kAcknowledgement = 0, kControl = 1, kFrame = 2 };

struct Reply {
  ReplyKind kind = ReplyKind::kFrame;
  std::string bytes;  // An acknowledgement's three bytes, a frame's from its length, or the byte.
};

constexpr std::uint8_t Kind(PrinterMessage message) { return static_cast<std::uint8_t>(message); }

std::uint8_t Xor(std::string_view bytes) {
  std::uint8_t check = 0;
  for (const char byte : bytes) check ^= static_cast<std::uint8_t>(byte);
  return check;
}

std::string CheckCharacters(std::uint8_t check) {
  return {static_cast<char>(kCheckDigitOffset + check / 16),
          static_cast<char>(kCheckDigitOffset + (check & 15))};
}

// A text of the site between the command's ";" separators.
std::string FieldText(std::string_view text) { return CommandText(ToAscii(text), ";"); }

// The tax group of the letter that the "TIVA" row describes; F0 for a row without one, and
// empty for anything but a letter from "A" to "H".
std::optional<char> TaxGroupOf(const std::optional<std::string>& description) {
  if (!description || description->empty()) return static_cast<char>(kFirstTaxGroup);
  if (description->size() != 1) return std::nullopt;
  const char letter = description->front();
  if (letter < kFirstTaxLetter || letter > kLastTaxLetter) return std::nullopt;
  return static_cast<char>(kFirstTaxGroup + (letter - kFirstTaxLetter));
}

class tremol_fp05 : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  void Start() override {
    LogMessage(LogClass::kDebug, 4, "Fiscal: tremol_fp05: initializing:");
    state_ = SendState::kIdle;
    ResetReader();
    codes_ = 0;
    last_step_ = 0;
    last_write_ = 0;
    receipt_.clear();
    const PackedDate date = DayNumberToDate(GetLogicDate());
    const HmsTime time = GetNowSplit().time;
    commands_.push_back(Format("H%s %02d:%02d",
                               Format("%02d-%02d-%02d", date.day, date.month, date.year % 100),
                               time.hour, time.minute));
    commands_.push_back(Format("P%s", kProgramming));
    commands_.push_back(Format("J%02d;%20s;%4s", kOperatorNumber, kOperatorName, Passcode()));
    commands_.push_back(std::string(kCancel));
  }

  // The daily reading and the reduction wait in the queue behind the sales before them.
  bool Message(ByteSpan message) override {
    if (message[0] != Kind(PrinterMessage::kTestPage) &&
        message[0] != Kind(PrinterMessage::kDayClose)) {
      return false;
    }
    printer_.jobs().push_back(printer_.NewWork(message, 1));
    return true;
  }

  bool Stop(bool force) override {
    const bool stopped = QueuedCommandsFamily::Stop(force);
    if (force) receipt_.clear();
    return stopped;
  }

  bool Poll() override {
    const Ticks now = TickClock();
    if (state_ == SendState::kIdle && now - last_step_ < kIdleStepPace) return true;
    last_step_ = now;
    Send(now);
    if (!printer_.jobs().empty() && commands_.empty()) TakeWork();
    return state_ == SendState::kIdle && commands_.empty() && printer_.jobs().empty();
  }

 private:
  std::string Passcode() const { return printer_.settings.GetText("OPERATORPW"); }

  void Send(Ticks now) {
    // A stop by force dropped the command that was written.
    if (commands_.empty()) state_ = SendState::kIdle;
    switch (state_) {
      case SendState::kIdle:
        writes_ = 0;
        if (!commands_.empty()) state_ = SendState::kSend;
        break;
      case SendState::kSend:
        if (writes_ == 0) {
          DropStaleBytes();
          Write(commands_.front());
          ++writes_;
          last_write_ = now;
          state_ = SendState::kWaiting;
        } else {
          // Refused by a NAK, or not answered: the printer may have taken it, so it is not sent
          // again on its own.
          GiveUp();
          Set(Condition::kTimeout);
        }
        break;
      case SendState::kWaiting:
        if (const std::optional<Reply> reply = Read()) {
          Clear(Condition::kTimeout);
          if (reply->kind == ReplyKind::kControl &&
              (reply->bytes[0] == static_cast<char>(kNak) ||
               reply->bytes[0] == static_cast<char>(kRepeat))) {
            state_ = SendState::kSend;
          } else if (Accepted(*reply)) {
            Taken();
            state_ = SendState::kIdle;
          } else {
            receipt_.clear();
            DropCommands(commands_.front() == kCancel);
          }
        } else if (now - last_write_ >= kReplyTimeout) {
          state_ = SendState::kSend;
        }
        break;
    }
  }

  // The printer took the front command.
  void Taken() {
    const std::string& command = commands_.front();
    if (!receipt_.empty() && command != kCancel) {
      ++receipt_taken_;
      if (command == kClose) receipt_.clear();
    }
    commands_.pop_front();
  }

  // A command of a receipt that was neither taken nor refused: whether the printer has it is
  // not known, so the receipt is cancelled and sent again whole, four times at most; then it is
  // dropped, and the operator told. Its closing alone is written again, since a receipt
  // already closed cannot be cancelled. Any other command goes with what waits behind it.
  void GiveUp() {
    const bool cancel = commands_.front() == kCancel;
    if (!receipt_.empty() && cancel) {
      // A cancel is not written twice: the receipt follows, and a printer that still holds the
      // last one open refuses its opening, which cancels it.
      state_ = SendState::kIdle;
      commands_.pop_front();
      return;
    }
    if (!receipt_.empty() && receipt_tries_ < Device01010003::kSaleAttempts) {
      state_ = SendState::kIdle;
      ++receipt_tries_;
      // A closing is written again: the printer refuses one for a receipt that it closed.
      if (commands_.front() == kClose) return;
      for (std::size_t i = receipt_taken_; i > 0; --i) commands_.push_front(receipt_[i - 1]);
      commands_.push_front(std::string(kCancel));
      receipt_taken_ = 0;
      return;
    }
    if (!receipt_.empty()) printer_.DropUnprintedSale(receipt_work_, receipt_tries_);
    receipt_.clear();
    DropCommands(cancel);
  }

  // Ends the receipt in progress: what waits behind it goes, and the printer cancels it.
  void DropCommands(bool cancel_failed) {
    commands_.clear();
    state_ = SendState::kIdle;
    if (!cancel_failed) commands_.push_back(std::string(kCancel));
  }

  void Write(const std::string& text) {
    sequence_ = static_cast<std::uint8_t>(sequence_ + kSequenceStep);
    std::string frame;
    frame += static_cast<char>(kStx);
    frame += static_cast<char>(text.size() + kLengthOffset);
    frame += static_cast<char>(sequence_ + kSequenceOffset);
    frame += text;
    frame += CheckCharacters(Xor(std::string_view(frame).substr(1)));
    frame += static_cast<char>(kLf);
    printer_.PauseToPrinter(kPauseBeforeFrameMs);
    printer_.WriteToPrinter(AsBytes(frame));
  }

  // One command is outstanding at a time, so what came before it was written cannot be its
  // reply: a late answer to a command given up, or noise on the line.
  void DropStaleBytes() {
    while (printer_.ReadFromPrinter() != kNoByte) {
    }
    ResetReader();
  }

  // An acknowledgement is examined by its result; anything else that came whole is taken.
  bool Accepted(const Reply& reply) {
    if (reply.kind != ReplyKind::kAcknowledgement || reply.bytes.size() != kAcknowledgementLength) {
      return true;
    }
    const std::string& command = commands_.front();
    const char r1 = reply.bytes[1];
    const char r2 = reply.bytes[2];
    if ((r1 == '0' && r2 == '0') || command == kCancel) return true;
    if (command.starts_with('H') && r2 == '3') return true;
    if (command.starts_with('P') && (r1 == 'F' || r1 == '?')) return true;
    switch (r1) {
      case '1': Set(Condition::kPaperOut); break;
      case ';':
      case 'B': Set(Condition::kReductionDue); break;
      case '<':
      case 'C': Set(Condition::kOverheated); break;
      default: Set(Condition::kErrorCode, r1, r2); break;
    }
    return false;
  }

  // The next whole reply among the bytes that have come.
  std::optional<Reply> Read() {
    for (int next; (next = printer_.ReadFromPrinter()) != kNoByte;) {
      if (std::optional<Reply> reply = Receive(static_cast<std::uint8_t>(next))) return reply;
    }
    return std::nullopt;
  }

  std::optional<Reply> Receive(std::uint8_t byte) {
    switch (reader_) {
      case 0:
        if (byte == kStx) {
          StartReply(ReplyKind::kFrame, 0, 1);
        } else if (byte == kAck) {
          StartReply(ReplyKind::kAcknowledgement, kAcknowledgementLength, 2);
        } else if (kControlReplies.find(static_cast<char>(byte)) != std::string_view::npos) {
          return Reply{ReplyKind::kControl, std::string(1, static_cast<char>(byte))};
        }
        return std::nullopt;
      case 1:
        if (byte < kReplyLengthOffset) {
          ResetReader();
          return std::nullopt;
        }
        buffer_ += static_cast<char>(byte);
        expected_ = byte - kReplyLengthOffset;
        reader_ = expected_ == 0 ? 4 : buffer_.size() >= expected_ ? 3 : 2;
        return std::nullopt;
      case 2:
        buffer_ += static_cast<char>(byte);
        if (buffer_.size() >= expected_) reader_ = 3;
        return std::nullopt;
      case 3:
        check_ += static_cast<char>(byte);
        if (check_.size() == 2) {
          check_good_ = check_ == CheckCharacters(Xor(buffer_));
          reader_ = 4;
        }
        return std::nullopt;
      default: {
        const bool whole = byte == kLf && check_good_;
        Reply reply{kind_, std::move(buffer_)};
        ResetReader();
        if (whole) return reply;
        return std::nullopt;
      }
    }
  }

  void StartReply(ReplyKind kind, std::size_t expected, int state) {
    ResetReader();
    kind_ = kind;
    expected_ = expected;
    reader_ = state;
  }

  void ResetReader() {
    reader_ = 0;
    buffer_.clear();
    check_.clear();
    check_good_ = false;
    expected_ = 0;
  }

  // The front of the driver's queue, once the commands before it are done.
  void TakeWork() {
    const FiscalWork work = std::move(printer_.jobs().front());
    printer_.jobs().pop_front();
    if (work.message[0] == Kind(PrinterMessage::kTestPage)) {
      commands_.push_back(std::string(kDailyReading));
    } else if (work.message[0] == Kind(PrinterMessage::kDayClose)) {
      commands_.push_back(std::string(kReduction));
    } else if (const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work)) {
      codes_ = 0;
      QueueReceipt(*sale);
      if (!commands_.empty() && commands_.back() == kClose) {
        // Built whole: its commands, to send again should one of them get no answer.
        receipt_.clear();
        for (std::size_t i = 0; i < commands_.size(); ++i) receipt_.push_back(commands_.at(i));
        receipt_taken_ = 0;
        receipt_tries_ = 1;
        receipt_work_ = work;
      }
    }
    commands_.EndOfWork(work);
  }

  void QueueReceipt(const FiscalSaleMessage& sale) {
    const DocumentPrintRecord& record = sale.record;
    const bool buyer = !record.client_tax_number.empty();
    const std::string buyer_data =
        buyer ? Format(";%26s;%16s;%13s;%13s;%30s", FieldText(record.client_name),
                       FieldText(record.client_name), FieldText(record.client_tax_number),
                       FieldText(record.client_tax_number), FieldText(record.client_address))
              : std::string();
    commands_.push_back(
        Format("0%02d;%4s;0;%d;%d%s", kOperatorNumber, Passcode(), 1, buyer ? 1 : 0, buyer_data));

    double total = 0;
    for (const FiscalSaleLine& line : sale.lines) {
      // The discount and the offer are per unit.
      const double discount =
          IsNonZeroAmount(line.base_price) ? (line.discount + line.offer) * line.qnt : 0;
      const std::optional<char> group = TaxGroup(sale, line);
      if (!group) {
        CancelSale(Condition::kVatCode);
        return;
      }
      if (line.qnt < kSmallestAmount || line.base_price < kSmallestAmount) continue;
      total += line.qnt * line.base_price - (discount > kSmallestAmount ? discount : 0);
      if (line.qnt < kSmallestQuantity || line.qnt >= kQuantityBound) {
        CancelSale(Condition::kQuantity);
        return;
      }
      if (line.base_price < kSmallestPrice || line.base_price >= kPriceBound) {
        CancelSale(Condition::kPrice);
        return;
      }
      if (discount > kLargestDiscount) {
        CancelSale(Condition::kDiscount);
        return;
      }
      commands_.push_back(
          Format("1%36s;", FieldText(line.description)) + *group +
          Format(";%s*%s", FormatDecimal(line.base_price, 2), FormatDecimal(line.qnt, 3)) +
          (discount > kSmallestShownDiscount ? ":-" + FormatDecimal(discount, 2) : std::string()));
    }
    const double to_pay = total;
    commands_.push_back(std::string(kSubtotal));
    QueuePayments(sale, to_pay);
    commands_.push_back(std::string(kClose));
  }

  void QueuePayments(const FiscalSaleMessage& sale, double to_pay) {
    std::vector<FiscalPayment> payments = sale.payments;
    std::erase_if(payments, [](const FiscalPayment& p) { return p.value < kSmallestPayment; });
    if (payments.empty()) {
      QueuePayment(kFirstMethod, to_pay);
      return;
    }
    double sum = 0;
    for (const FiscalPayment& payment : payments) sum += payment.value;
    double paid = 0;
    for (std::size_t i = 0; i < payments.size(); ++i) {
      double amount = payments[i].value;
      // The last payment takes what the others leave.
      if (i + 1 == payments.size() && Cents(sum) < Cents(to_pay)) amount += to_pay - sum;
      if (payments[i].method >= kFirstMethod && payments[i].method <= kLastMethod &&
          amount >= kSmallestPayment && amount <= kLargestPayment) {
        QueuePayment(payments[i].method, amount);
        paid += amount;
      }
      if (Cents(paid) >= Cents(to_pay)) return;
    }
  }

  void QueuePayment(int method, double amount) {
    commands_.push_back(Format("5%d;%d;%s", method - kFirstMethod, 0, FormatDecimal(amount, 2)));
  }

  // The group of the product's VAT code; F0 without the table, the product or its row.
  static std::optional<char> TaxGroup(const FiscalSaleMessage& sale, const FiscalSaleLine& line) {
    if (!sale.table_found || !gtrlmart.FindByKey(line.product_code)) {
      return static_cast<char>(kFirstTaxGroup);
    }
    const std::optional<int> vat = LineVatCode(line.product_code, sale.area_code());
    return TaxGroupOf(vat ? TaxRowDescription(*vat) : std::nullopt);
  }

  // The receipt begun is cancelled, and the operator told why.
  void CancelSale(Condition condition) {
    commands_.push_back(std::string(kCancel));
    Set(condition);
    Clear(condition);
  }

  template <typename... Args>
  void Set(Condition condition, const Args&... args) {
    const std::uint64_t bit = std::uint64_t{1} << static_cast<int>(condition);
    if ((codes_ & bit) != 0) return;
    codes_ |= bit;
    Tell(condition, args...);
  }

  void Clear(Condition condition) { codes_ &= ~(std::uint64_t{1} << static_cast<int>(condition)); }

  template <typename... Args>
  static void Tell(Condition condition, const Args&... args) {
    switch (condition) {
      case Condition::kPaperOut: return SendToEveryTerminal(PrinterErrorCode::kPaperOut);
      case Condition::kTimeout: return SendToEveryTerminal(PrinterErrorCode::kTimeout);
      case Condition::kReductionDue:
        return Show(TranslateText("Printer Tremol FP05 requires a Z Reduction to be done"));
      case Condition::kOverheated:
        return Show(TranslateText("Printer Tremol FP05: Overheated printer thermal head"));
      case Condition::kErrorCode:
        if constexpr (sizeof...(Args) == 2) {
          return Show(TranslateText(
              "Printer Tremol FP05 gives error code '%c%c'. Current receipt has been canceled.",
              args...));
        }
        return;
      case Condition::kQuantity:
        return Show(
            TranslateText("Printer Tremol FP05 requires quantity to be lower than 10000. Current "
                          "receipt has been canceled."));
      case Condition::kPrice:
        return Show(
            TranslateText("Printer Tremol FP05 requires item price to be lower than 100000. "
                          "Current receipt has been canceled."));
      case Condition::kDiscount:
        return Show(
            TranslateText("Printer Tremol FP05 requires item discount to be lower than 10000. "
                          "Current receipt has been canceled."));
      case Condition::kVatCode:
        return Show(
            TranslateText("Printer Tremol FP05: invalid vat code. Current receipt has been "
                          "canceled."));
    }
  }

  static void SendToEveryTerminal(PrinterErrorCode code) {
    SendModelPrinterError(kModelName, code);
  }

  static void Show(const std::string& text) { QueueErrorDialog(ErrorType::kPrinter, text); }

  Ticks last_write_ = 0;
  std::uint64_t codes_ = 0;  // The conditions told, by number.
  // The receipt whose commands are queued, until the printer takes its closing; how many of
  // them it took, and how many times it was sent.
  std::vector<std::string> receipt_;
  std::size_t receipt_taken_ = 0;
  int receipt_tries_ = 0;
  FiscalWork receipt_work_;
  Ticks last_step_ = 0;
  int writes_ = 0;  // Of the command at the front.
  std::string buffer_;
  std::size_t expected_ = 0;
  std::string check_;
  bool check_good_ = false;
  ReplyKind kind_ = ReplyKind::kFrame;
  int reader_ = 0;
  SendState state_ = SendState::kIdle;
  std::uint8_t sequence_ = 0;
};

const FiscalFamilyRegistration kRegistration{11, MakeFamily<tremol_fp05>};

}  // namespace
