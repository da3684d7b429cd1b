// Family 5 of the Legal Printer ("Fasy"): a sale becomes key-sequence texts, each sent in a
// numbered frame {EOT, length + 0x2F, sequence, "!", text, 02, check, ETX} once the printer has
// answered the status poll 10 A1 A1 with a whole reply frame. While texts wait the poll is
// repeated every 100 ms; a printer that gives no whole reply for 15 s is told once as a
// time-out, and the texts wait on. A text is never sent twice. A sale is let go once the printer
// answered the status poll after its last text, whose total closes it; one half sent goes again
// whole, and its first text, "0;#S3", begins the sale anew on the printer.
//
// The printer has no start command, no reading or reduction and no drawer.

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "printing/printers/fiscal/queued_commands_family.h"

namespace {

constexpr std::uint8_t kEot = 0x04;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kTextMark = '!';
constexpr std::uint8_t kLengthOffset = 0x2F;
constexpr std::uint8_t kCheckOffset = 0x28;
constexpr std::uint8_t kFirstSequence = 0x20;
constexpr std::uint8_t kLastSequence = 0x7F;
constexpr std::string_view kStatusPoll = "\x10\xA1\xA1";

// The length byte holds at most 208 + 0x2F.
constexpr std::size_t kLongestText = 0xFF - kLengthOffset;
// A text is sent once it has passed this.
constexpr std::size_t kTextToSend = 140;
constexpr std::size_t kReplyBound = 250;

constexpr std::string_view kFirstText = "0;#S3";
constexpr std::string_view kItemStart = "0;#S";
constexpr std::string_view kTimes = ":42:";
constexpr std::string_view kDescriptionEnd = ";*2";
constexpr std::string_view kEnding = ";#S101:102";
constexpr std::string_view kEndingAlone = "0;#S101:102";
constexpr int kTaxKeyOffset = 64;
constexpr int kDecimalPointKey = 43;

constexpr Ticks kStatusPollPace = 10;
constexpr Ticks kReplyTimeout = 15 * kTicksPerSecond;
constexpr int kNoReplyValue = 2;

// One numbering of frames for every Fasy printer of the program.
std::uint8_t next_sequence = kFirstSequence;

Bytes Frame(std::string_view text) {
  ByteWriter frame;
  frame.U8(kEot)
      .U8(static_cast<std::uint8_t>(text.size() + kLengthOffset))
      .U8(next_sequence)
      .U8(kTextMark)
      .Append(AsBytes(text))
      .U8(kStx);
  next_sequence = next_sequence == kLastSequence ? kFirstSequence : next_sequence + 1;
  std::uint8_t check = 0;
  for (const std::uint8_t byte : frame.bytes()) check ^= byte;
  frame.U8(static_cast<std::uint8_t>((check & 0x7F) + kCheckOffset)).U8(kEtx);
  return frame.Take();
}

// 12.50 as 49:50:43:53:48: each digit by its character code, the point as 43.
std::string AmountCode(double value) {
  std::string code;
  for (const char character : FormatDecimal(value, 2)) {
    if (character == '-') continue;
    if (!code.empty()) code += ':';
    code += std::to_string(character == '.' ? kDecimalPointKey : static_cast<int>(character));
  }
  return code;
}

class FasyFamily : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  void Start() override {
    reply_.clear();
    last_status_poll_ = TickClock() - kStatusPollPace;
    waiting_since_ = TickClock();
    polled_since_text_ = true;
  }

  bool Poll() override {
    bool idle = true;
    for (int byte;
         reply_.size() <= kReplyBound && (byte = printer_.ReadFromPrinter()) != kNoByte;) {
      reply_ += static_cast<char>(byte);
    }
    const Ticks now = TickClock();
    // The last text of a sale is answered by the status that follows it.
    const bool waiting = !commands_.empty() || commands_.awaiting_answer();
    if (waiting && now - last_status_poll_ >= kStatusPollPace) {
      printer_.WriteToPrinter(AsBytes(kStatusPoll));
      last_status_poll_ = now;
      polled_since_text_ = true;
      idle = false;
    }
    if (TakeReplyFrame()) {
      printer_.ReportStatusValue(kNoReplyValue, false);
      waiting_since_ = now;
      if (polled_since_text_) commands_.Answered();
      if (!commands_.empty()) {
        printer_.WriteToPrinter(Frame(commands_.front()));
        commands_.pop_written();
        last_status_poll_ = now;
        polled_since_text_ = false;
      }
      idle = false;
    } else if (waiting && now - waiting_since_ >= kReplyTimeout) {
      printer_.ReportStatusValue(kNoReplyValue, true);
    }
    if (!printer_.jobs().empty()) {
      const FiscalWork work = std::move(printer_.jobs().front());
      printer_.jobs().pop_front();
      if (const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work)) {
        QueueReceipt(*sale);
        commands_.EndOfWork(work);
      }
      idle = false;
    }
    return idle;
  }

 private:
  // True when a whole reply frame was taken off the front of the reply; what follows it waits.
  bool TakeReplyFrame() {
    if (reply_.empty()) return false;
    const auto first = static_cast<std::uint8_t>(reply_.front());
    if (first == kAck || first == kNak) {
      reply_.clear();
      return false;
    }
    const std::size_t start = reply_.find(static_cast<char>(kEot));
    if (start == std::string::npos) {
      reply_.clear();
      return false;
    }
    reply_.erase(0, start);
    const std::size_t end = reply_.find(static_cast<char>(kEtx));
    if (end == std::string::npos) {
      // A frame that outgrew the buffer without its end is noise.
      if (reply_.size() > kReplyBound) reply_.clear();
      return false;
    }
    reply_.erase(0, end + 1);
    return true;
  }

  // Queues the text and empties it.
  void QueueText(std::string& text) {
    if (commands_.empty()) waiting_since_ = TickClock();
    LogMessage(LogClass::kDebug, 1, "Fiscal: Fasy new message added: %s", text);
    commands_.push_back(text);
    text.clear();
  }

  void QueueReceipt(const FiscalSaleMessage& sale) {
    std::string text(kFirstText);
    for (const FiscalSaleLine& line : sale.lines) {
      if (LineNetCents(line) <= 0) continue;
      const FiscalItemName item = SaleItemName(sale, line);
      const double net_price =
          static_cast<double>(Cents(line.base_price - line.discount - line.offer)) / 100;
      std::string piece(kItemStart);
      if (IsNonZeroAmount(line.qnt - 1)) piece += AmountCode(line.qnt) + std::string(kTimes);
      piece += AmountCode(net_price) + Format(":%d", item.vat_code + kTaxKeyOffset) + ";*3;%";
      std::string description = CommandText(item.description, ";");
      // However long a name, its item fits in a text with the ending.
      const std::size_t fixed = piece.size() + kDescriptionEnd.size() + kEnding.size();
      if (fixed + description.size() > kLongestText) {
        description.resize(fixed < kLongestText ? kLongestText - fixed : 0);
      }
      piece += description + std::string(kDescriptionEnd);
      if (!text.empty() && text.size() + 1 + piece.size() + kEnding.size() > kLongestText) {
        QueueText(text);
      }
      if (!text.empty()) text += ';';
      text += piece;
      if (text.size() > kTextToSend) QueueText(text);
    }
    text += text.empty() ? kEndingAlone : kEnding;
    QueueText(text);
  }

  std::string reply_;
  Ticks last_status_poll_ = 0;
  Ticks waiting_since_ = 0;        // The last whole reply, or the first text queued after it.
  bool polled_since_text_ = true;  // A status poll went after the last text written.
};

const FiscalFamilyRegistration kRegistration{5, MakeFamily<FasyFamily>};

}  // namespace
