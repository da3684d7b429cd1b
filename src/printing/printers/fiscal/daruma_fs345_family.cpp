// Family 6 of the Legal Printer: escape commands, one at a time, each answered by a line ended by
// CR. Before every receipt the status is read; it may first ask for the daily reading, the
// reduction or the end of a document left open, and a printer that is not ready or out of paper
// gets the whole receipt again 10 s later.
//
// A reply that does not come within 10 s is told to every terminal once. A status asked again
// does no harm, so an unanswered status is asked again; a receipt's command is never sent twice,
// since the printer may have taken it, and the driver waits on for its line.
//
// The reduction of a day close waits in the queue behind the sales before it, so that it holds
// every receipt sent before the close.

#include <algorithm>
#include <charconv>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/format.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "printing/printers/fiscal/queued_commands_family.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr char kEsc = 0x1B;
constexpr char kCr = 0x0D;
constexpr std::string_view kCommandEnd = "\xFF";

constexpr std::string_view kStatus = "\x1D\xFF";
constexpr std::string_view kOpenReceipt = "\x1B\xC8";
constexpr std::string_view kItem = "\x1B\xCA";
constexpr std::string_view kItemWithoutTaxRow =
    "\x1B\xCA"
    "TA";
constexpr std::string_view kSubtotal =
    "\x1B\xF1"
    "0";
constexpr std::string_view kPayment = "\x1B\xF2";
constexpr std::string_view kBuyer = "\x1B\xC9";
constexpr std::string_view kEndOfDocument =
    "\x1B\xF3"
    "Fim de documento\r\n\xFF";
constexpr std::string_view kDailyReading = "\x1B\xCF";
constexpr std::string_view kReduction = "\x1B\xD0";
constexpr std::string_view kTaxNumberCaption = "CPF/CNPJ: ";
constexpr char kFirstMethodLetter = 64;  // Method 1 is "A".

// What the last line said (status1).
constexpr int kReady = 5;
constexpr int kAwaitingLine = 10;
constexpr int kOffLine = 21;
constexpr int kPaperOut = 22;

// The status values told to every terminal.
constexpr int kNoReplyValue = 2;
constexpr int kNotReadyValue = 20;
constexpr int kOffLineValue = 21;
constexpr int kPaperOutValue = 22;

constexpr Ticks kReplyTimeout = 1000;
constexpr Ticks kRetryPause = 1000;
constexpr Ticks kReportPause = 2000;
constexpr std::size_t kMostReply = 1023;
constexpr std::size_t kStatusLength = 7;  // ":" and the digits up to the last one tested.
constexpr int kMostProductCode = 6;
constexpr std::size_t kQuantityCharacters = 5;
constexpr int kPriceDigits = 9;
constexpr int kNoClient = 0;
constexpr int kPassingClient = 999999;

enum class SendState {
  kIdle = 0,
  kStatusAsked = 1,
  kAskStatus = 2,
  kCommandWritten = 3,
  kReportWritten = 4,
  kWriteNext = 5,
  kWriteReading = 6,
  kWriteReduction = 7,
  kWriteEndOfDocument = 8,
  kRefused = 9,
};

constexpr std::uint8_t Kind(PrinterMessage message) { return static_cast<std::uint8_t>(message); }

std::optional<int> HexValue(const char& digit) {
  int value = 0;
  if (std::from_chars(&digit, &digit + 1, value, 16).ptr != &digit + 1) return std::nullopt;
  return value;
}

// The four digits of a status line that are read: positions 1, 2, 4 and 6 after the ":".
struct StatusDigits {
  int d1 = 0;
  int d2 = 0;
  int d4 = 0;
  int d6 = 0;
};

std::optional<StatusDigits> ReadStatusDigits(std::string_view line) {
  if (line.size() < kStatusLength) return std::nullopt;
  const auto d1 = HexValue(line[1]);
  const auto d2 = HexValue(line[2]);
  const auto d4 = HexValue(line[4]);
  const auto d6 = HexValue(line[6]);
  if (!d1 || !d2 || !d4 || !d6) return std::nullopt;
  return StatusDigits{*d1, *d2, *d4, *d6};
}

constexpr bool HasBit(int digit, int bit) { return (digit >> bit & 1) != 0; }

// Day, month, two-digit year, hours, minutes and seconds.
std::string ReductionCommand(DayNumber day, HmsTime time) {
  const PackedDate date = DayNumberToDate(day);
  return std::string(kReduction) + Format("%02d%02d%02d%02d%02d%02d", date.day, date.month,
                                          date.year % 100, time.hour, time.minute, time.second);
}

// The business day of a day close's message {5, 0, 0, 0, i32 day}.
DayNumber ClosedDay(const FiscalWork& work) {
  ByteReader reader(work.message);
  reader.Skip(4);
  const std::int32_t day = reader.I32();
  return reader.ok() ? day : GetLogicDate();
}

// The texts of the site that go into a command; 0xFF ends some of them.
std::string SiteText(std::string_view text) { return CommandText(text, kCommandEnd); }

class DarumaFs345Family : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  void Start() override {
    state_ = SendState::kIdle;
    state_since_ = TickClock();
    last_line_at_ = state_since_;
    status1_ = 0;
    reply_.clear();
    commands_.clear();
    built_ = false;
  }

  bool Message(ByteSpan message) override {
    if (message[0] != Kind(PrinterMessage::kDayClose)) return false;
    printer_.jobs().push_back({Bytes(message.begin(), message.end()), 1});
    return true;
  }

  bool Poll() override {
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;)
      Receive(static_cast<char>(byte));
    const SendState before = state_;
    Step();
    return state_ == before && state_ != SendState::kWriteNext;
  }

 private:
  void Receive(char byte) {
    if (byte != kCr) {
      // A line longer than any reply is noise: it starts again.
      if (reply_.size() >= kMostReply) reply_.clear();
      reply_ += byte;
      return;
    }
    last_line_at_ = TickClock();
    if (state_ == SendState::kStatusAsked) {
      ReadStatus(reply_);
    } else {
      status1_ = kReady;
    }
    reply_.clear();
  }

  void ReadStatus(std::string_view line) {
    const std::optional<StatusDigits> digits = ReadStatusDigits(line);
    // Not a status: the time-out asks again.
    if (!digits) return;
    if (digits->d2 > 7) {
      printer_.ReportStatusValue(kOffLineValue, true);
      status1_ = kOffLine;
    } else if (HasBit(digits->d6, 1)) {
      printer_.ReportStatusValue(kNotReadyValue, true);
      state_ = SendState::kRefused;
    } else if (HasBit(digits->d4, 2)) {
      state_ = SendState::kWriteEndOfDocument;
    } else if (HasBit(digits->d2, 1)) {
      state_ = SendState::kWriteReduction;
    } else if (!HasBit(digits->d6, 2)) {
      state_ = SendState::kWriteReading;
    } else if (digits->d1 == 0 || digits->d1 == 2 || digits->d1 == 8 || digits->d1 == 10) {
      // A good status is the only word that the troubles told are over.
      printer_.ClearStatusValues();
      status1_ = kReady;
    } else {
      printer_.ReportStatusValue(kPaperOutValue, true);
      status1_ = kPaperOut;
      state_ = SendState::kRefused;
    }
  }

  void Step() {
    const Ticks now = TickClock();
    switch (state_) {
      case SendState::kIdle:
        if (!printer_.jobs().empty()) Build();
        break;
      case SendState::kStatusAsked:
        if (status1_ == kReady) {
          state_ = SendState::kWriteNext;
        } else if (now - std::max(state_since_, last_line_at_) >= kReplyTimeout) {
          // An off-line printer answered: it is asked again without a time-out told.
          if (status1_ != kOffLine) printer_.ReportStatusValue(kNoReplyValue, true);
          state_ = SendState::kAskStatus;
        }
        break;
      case SendState::kCommandWritten:
        if (status1_ == kReady) {
          state_ = SendState::kWriteNext;
        } else if (now - state_since_ >= kReplyTimeout) {
          printer_.ReportStatusValue(kNoReplyValue, true);
        }
        break;
      case SendState::kAskStatus:
        Write(kStatus);
        state_ = SendState::kStatusAsked;
        state_since_ = now;
        status1_ = kAwaitingLine;
        break;
      case SendState::kReportWritten:
        if (now - state_since_ >= kReportPause) state_ = SendState::kAskStatus;
        break;
      case SendState::kWriteNext: WriteNext(now); break;
      case SendState::kWriteReading: WriteReport(std::string(kDailyReading), now); break;
      case SendState::kWriteReduction: WriteReport(Reduction(), now); break;
      case SendState::kWriteEndOfDocument: WriteReport(std::string(kEndOfDocument), now); break;
      case SendState::kRefused:
        commands_.clear();
        built_ = false;
        if (now - state_since_ >= kRetryPause) state_ = SendState::kIdle;
        break;
    }
  }

  // The first item's commands, and the status asked before them; the item stays queued until
  // its last command is answered. A reduction has no commands of its own: it is written once the
  // status is good.
  void Build() {
    const FiscalWork& work = printer_.jobs().front();
    if (work.message[0] == Kind(PrinterMessage::kFiscalSale)) {
      const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work);
      if (!sale) {
        printer_.jobs().pop_front();
        return;
      }
      std::string refused;
      std::optional<std::deque<std::string>> commands = Receipt(*sale, refused);
      if (!commands) {
        printer_.RefuseSale(*sale, refused);
        printer_.jobs().pop_front();
        return;
      }
      commands_ = std::move(*commands);
      built_ = true;
    }
    state_ = SendState::kAskStatus;
  }

  void WriteNext(Ticks now) {
    std::deque<FiscalWork>& jobs = printer_.jobs();
    if (!commands_.empty()) {
      Write(commands_.front());
      commands_.pop_front();
      state_ = SendState::kCommandWritten;
      state_since_ = now;
      status1_ = kAwaitingLine;
    } else if (!jobs.empty() && jobs.front().message[0] == Kind(PrinterMessage::kDayClose)) {
      state_ = SendState::kWriteReduction;
    } else {
      // The receipt is done; an item that came while a report was printed is built first.
      if (built_ && !jobs.empty()) jobs.pop_front();
      built_ = false;
      state_ = SendState::kIdle;
    }
  }

  void WriteReport(const std::string& command, Ticks now) {
    Write(command);
    state_ = SendState::kReportWritten;
    state_since_ = now;
  }

  // Of the day close at the front, which it ends; else of the business day, as the printer asks.
  std::string Reduction() {
    std::deque<FiscalWork>& jobs = printer_.jobs();
    DayNumber day = GetLogicDate();
    if (!jobs.empty() && jobs.front().message[0] == Kind(PrinterMessage::kDayClose)) {
      day = ClosedDay(jobs.front());
      jobs.pop_front();
    }
    return ReductionCommand(day, GetNowSplit().time);
  }

  void Write(std::string_view command) const { printer_.WriteToPrinter(AsBytes(command)); }

  // Empty, with what does not fit in `refused`, when a number cannot be said in its field.
  static std::optional<std::deque<std::string>> Receipt(const FiscalSaleMessage& sale,
                                                        std::string& refused) {
    std::deque<std::string> commands = {std::string(kOpenReceipt)};
    const std::optional<double> uniform = UniformDiscount(sale.lines);
    const std::int64_t sale_discount = uniform ? Hundredths(*uniform) : 0;
    // A sale given away whole cannot be said on the subtotal: each item goes at 0 instead.
    const bool given_away = sale_discount > kMostFourDigitDiscount;
    for (const FiscalSaleLine& line : sale.lines) {
      const std::int64_t discount = uniform ? 0 : Hundredths(LineDiscountPercentage(line));
      std::optional<std::string> item =
          Item(sale, line, given_away || discount > kMostFourDigitDiscount, discount, refused);
      if (!item) return std::nullopt;
      commands.push_back(std::move(*item));
    }
    commands.push_back(std::string(kSubtotal) +
                       Format("%04d000000000000", given_away ? 0 : sale_discount));

    const std::vector<FiscalPayment>& payments = sale.payments;
    if (sale.single_payment()) {
      // Without a payment row the printer takes the rest by method 9.
      const FiscalPayment first = payments.empty() ? FiscalPayment{} : payments.front();
      commands.push_back(Payment(first));
    } else {
      for (const FiscalPayment& payment : payments) {
        if (payment.value > 0) commands.push_back(Payment(payment));
      }
    }

    const int client = sale.record.client_number;
    if (client != kNoClient && client != kPassingClient) {
      const FiscalBuyer buyer = SaleBuyer(sale);
      commands.push_back(std::string(kBuyer) +
                         Format("%-42.42s%-42.42s%-42.42s%-42.42s%-10.10s%-32.32s%-42.42s",
                                SiteText(buyer.name), "", "", "", kTaxNumberCaption,
                                SiteText(buyer.tax_number), ""));
    }
    commands.push_back(std::string(kEndOfDocument));
    return commands;
  }

  // The product's code, name and printer tax code when the table and the product are there, the
  // "TA" form without its tax row; a line without its product goes in the "TA" form with its own
  // code and description. A quantity that is not whole goes as one item at the line's price. A
  // line given away goes at 0, as four digits cannot say 100 %.
  static std::optional<std::string> Item(const FiscalSaleMessage& sale, const FiscalSaleLine& line,
                                         bool given_away, std::int64_t discount,
                                         std::string& refused) {
    int code = line.product_code;
    std::string name = line.description;
    std::optional<std::string> tax_code;
    if (sale.table_found) {
      if (const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code)) {
        code = product->code;
        name = product->name;
        const std::optional<int> vat = LineVatCode(line.product_code, sale.area_code());
        tax_code = vat ? PrinterTaxCode(*vat) : std::nullopt;
      }
    }
    const std::int64_t thousandths = Thousandths(line.qnt);
    const bool whole = thousandths % 1000 == 0;
    const std::string quantity = whole ? Format("%d", thousandths / 1000) : std::string("1");
    std::int64_t price = whole ? Cents(line.base_price) : Cents(line.base_price * line.qnt);
    if (given_away) price = discount = 0;
    if (quantity.size() > kQuantityCharacters) {
      refused = "quantity";
    } else if (!FitsDigits(price, kPriceDigits)) {
      refused = "price";
    }
    if (!refused.empty()) return std::nullopt;
    const std::string fields =
        Format("%6.6s0000%04d%09d%5.5s%-16.16s", Format("%d", code).substr(0, kMostProductCode),
               discount, price, quantity, SiteText(ToAscii(name)));
    if (!tax_code) return std::string(kItemWithoutTaxRow) + fields;
    return std::string(kItem) + Format("%2.2s", SiteText(*tax_code)) + fields;
  }

  static std::string Payment(const FiscalPayment& payment) {
    const char letter = static_cast<char>(kFirstMethodLetter + SentPaymentMethod(payment.method));
    return std::string(kPayment) + letter + Format("%012d", Cents(payment.value)) +
           std::string(kCommandEnd);
  }

  SendState state_ = SendState::kIdle;
  Ticks state_since_ = 0;
  Ticks last_line_at_ = 0;
  int status1_ = 0;     // What the last line said.
  std::string reply_;   // The line being received.
  bool built_ = false;  // The commands are those of the first item.
};

const FiscalFamilyRegistration kRegistration{6, MakeFamily<DarumaFs345Family>};

}  // namespace
