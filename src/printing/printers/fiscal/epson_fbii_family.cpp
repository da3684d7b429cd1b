// Family 9 of the Legal Printer ("EPSON TM-T81 FBII"): numbered binary frames
// (epson_fbii_frame.h), one at a time, each acknowledged with ACK or NAK and then answered with a
// reply frame that carries the printer's status words. The status is asked every 3 s, or 100 ms
// after the last step while sales wait; a printer that is ready is asked its fiscal state, which
// lets the first sale go or asks for a recovery or a reduction first.
//
// A sale goes in two rounds: its items up to the subtotal, whose reply carries the printer's
// total, then the payments against that total, the footer and the closing. A sale that fails is
// sent again from its first frame on a later status; after three failures it is dropped and the
// operator told. The day close's reduction waits for the stop of the driver, since the day close
// ends in the shutdown and every sale queued before it must go first.
//
// This family also serves the drawers on both output slots.

#include <array>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/digest.h"
#include "core/format.h"
#include "core/log.h"
#include "printing/printer_error.h"
#include "printing/printers/fiscal/epson_fbii_frame.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;
constexpr std::uint8_t kInProgressSequence = 0x80;
// STX 80 ETX and its sum.
constexpr std::string_view kInProgress =
    "\x02\x80\x03"
    "0085";
constexpr std::size_t kCheckDigits = 4;
constexpr std::size_t kShortestReply = 7;
// A frame longer than this without its end is noise: the reading starts again.
constexpr std::size_t kReplyBound = 4096;

enum Command : std::uint16_t {
  kStatus = 0x0001,
  kDailyReading = 0x0802,
  kReduction = 0x0801,
  kStateQuery = 0x0810,
  kRecovery = 0x0805,
  kFiscalRecovery = 0x0A18,
  kOpenDrawer = 0x0707,
  kBuyer = 0x0A20,
  kOpenReceipt = 0x0A01,
  kItem = 0x0A02,
  kDiscount = 0x0A04,
  kSubtotal = 0x0A03,
  kPayment = 0x0A05,
  kFooter = 0x0A22,
  kCloseReceipt = 0x0A06,
};

// The extensions of a discount: a percentage x 100, or a net value in cents, of the item or the
// sale.
constexpr std::uint16_t kItemPercentage = 0;
constexpr std::uint16_t kSalePercentage = 2;
constexpr std::uint16_t kItemNetValue = 4;
constexpr std::uint16_t kSaleNetValue = 6;
constexpr std::uint16_t kFiscalRecoveryExtension = 8;
constexpr std::uint16_t kBuyerExtension = 1;
constexpr std::uint16_t kCloseExtension = 1;
constexpr std::int64_t kWholeDiscount = 10000;

constexpr int kFooterLines = 8;
constexpr std::string_view kFallbackTaxCode = "F1";
constexpr int kMethodForNoPayment = 1;
constexpr int kSaleAttempts = 3;

constexpr Ticks kBusyStatusPeriod = 10;
constexpr Ticks kIdleStatusPeriod = 300;
constexpr Ticks kLinkTimeout = 500;

// The printer's status words.
constexpr std::uint16_t kPaperOutBits = 0x2002;
constexpr std::uint16_t kPaperLowMask = 0x0003;
constexpr std::uint16_t kPaperLow = 1;
constexpr int kDrawerBit = 12;
constexpr std::uint16_t kFiscalRecoveryMask = 0x000F;
constexpr std::uint16_t kFiscalRecoveryNeeded = 1;
constexpr std::uint16_t kFiscalReady = 0xC000;
constexpr std::uint16_t kBuyerAccepted = 0x0A20;

constexpr int kPaperOutCode = static_cast<int>(PrinterErrorCode::kPaperOut);
constexpr int kTimeoutCode = static_cast<int>(PrinterErrorCode::kTimeout);
constexpr int kNotReadyCode = static_cast<int>(PrinterErrorCode::kNotReady);
constexpr int kPaperLowCode = static_cast<int>(PrinterErrorCode::kLowOnPaper);

constexpr std::uint8_t kDrawerOpen = 0x01;
constexpr std::uint8_t kDrawerState = 0x02;

// Of the state query's reply: the state that the printer is in.
constexpr char kReadyToSell = '1';
constexpr char kRecoveryAsked = '2';
constexpr char kRecoveryAskedToo = '3';
constexpr char kReductionAsked = '4';

constexpr bool IsEscaped(std::uint8_t byte) {
  return byte == 0x02 || byte == 0x03 || (byte >= 0x1A && byte <= 0x1F);
}

constexpr bool IsHexDigit(char digit) {
  return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
}

std::uint16_t FrameSum(std::string_view bytes) {
  std::uint16_t sum = 0;
  for (const char byte : bytes)
    sum = static_cast<std::uint16_t>(sum + static_cast<std::uint8_t>(byte));
  return sum;
}

void AppendEscaped(std::string& frame, std::string_view text) {
  for (const char byte : text) {
    if (IsEscaped(static_cast<std::uint8_t>(byte))) frame += kEsc;
    frame += byte;
  }
}

std::string Word(std::uint16_t word) {
  return {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
}

// The fields of a reply frame, escapes taken off; the first begins after the sequence byte.
std::vector<std::string> ReplyFields(std::string_view frame) {
  std::vector<std::string> fields(1);
  const std::string_view body = frame.substr(2, frame.size() - 2 - 1 - kCheckDigits);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == kEsc && i + 1 < body.size()) {
      fields.back() += body[++i];
    } else if (body[i] == kFs) {
      fields.emplace_back();
    } else {
      fields.back() += body[i];
    }
  }
  return fields;
}

// The 16-bit word at the start of field n (from 1); 0 when the field is shorter.
std::uint16_t FieldWord(const std::vector<std::string>& fields, std::size_t n) {
  if (fields.size() < n || fields[n - 1].size() < 2) return 0;
  const std::string& field = fields[n - 1];
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(field[0]) << 8 |
                                    static_cast<std::uint8_t>(field[1]));
}

// The printer's total in cents: the digits at the start of the subtotal reply's sixth field.
std::optional<std::uint64_t> ReplyTotal(std::string_view frame) {
  constexpr std::size_t kTotalField = 6;
  constexpr std::size_t kMostDigits = 18;
  const std::vector<std::string> fields = ReplyFields(frame);
  if (fields.size() < kTotalField) return std::nullopt;
  std::uint64_t total = 0;
  std::size_t digits = 0;
  for (const char digit : fields[kTotalField - 1]) {
    if (digit < '0' || digit > '9') break;
    if (++digits > kMostDigits) return std::nullopt;
    total = total * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  if (digits == 0) return std::nullopt;
  return total;
}

bool IsReplyFrame(std::string_view reply) {
  if (reply.size() < kShortestReply || reply[0] != kStx ||
      static_cast<std::uint8_t>(reply[1]) <= kInProgressSequence ||
      reply[reply.size() - 1 - kCheckDigits] != kEtx) {
    return false;
  }
  for (const char digit : reply.substr(reply.size() - kCheckDigits)) {
    if (!IsHexDigit(digit)) return false;
  }
  return true;
}

// A site's text in ASCII, cut to its field; the frame escapes what could end it.
std::string FieldText(std::string_view text, std::size_t length) {
  return ToAscii(text).substr(0, length);
}

// A number in decimal, whole. The sale's quantities and prices are checked against their fields
// first: cut, a number would be another amount, which the printer would take.
std::string Number(std::int64_t number) { return Format("%d", number); }
constexpr std::size_t kQuantityField = 7;
constexpr std::size_t kPriceField = 8;

class epson : public FiscalFamily {
 public:
  using FiscalFamily::FiscalFamily;

  void Start() override {
    sequence_ = static_cast<std::uint8_t>(
        kEpsonFirstSequence + RandomBytes(1)[0] % (kEpsonLastSequence - kEpsonFirstSequence + 1));
    words_ = {};
    reader_ = Reader::kIdle;
    receiving_.clear();
    z_requested_ = false;
    drawer_requests_ = 0;
    Enter(State::kIdle);
  }

  // The reading and the reduction wait in the driver's queue beside the sales, so that its disk
  // keeps them too; the reading goes at the next idle moment, the reduction at the stop.
  bool Message(ByteSpan message) override {
    const auto kind = static_cast<PrinterMessage>(message[0]);
    if (kind != PrinterMessage::kTestPage && kind != PrinterMessage::kFiscalSale &&
        kind != PrinterMessage::kDayClose) {
      return false;
    }
    const int attempts = kind == PrinterMessage::kFiscalSale ? kSaleAttempts : 1;
    printer_.jobs().push_back(printer_.NewWork(message, attempts));
    return true;
  }

  // The reduction of a day close goes out now, once the sales before it have gone.
  bool Stop(bool force) override {
    if (force) {
      frames_.clear();
      return FiscalFamily::Stop(true);
    }
    if (FirstWork(PrinterMessage::kFiscalSale)) return false;
    if (day_close_pending()) {
      z_requested_ = true;
      return false;
    }
    return state_ == State::kIdle && !z_requested_ && !x_requested();
  }

  bool Poll() override {
    Read();
    ServeDrawers();
    const State before = state_;
    switch (state_) {
      case State::kIdle: Idle(); break;
      case State::kStatus: AfterStatus(LinkStep()); break;
      case State::kStateQuery: AfterStateQuery(LinkStep()); break;
      case State::kSale:
      case State::kPayments: AfterSaleFrame(LinkStep()); break;
      case State::kRecovery:
      case State::kFiscalRecovery:
      case State::kDrawer:
        if (LinkStep() != Step::kWaiting) Enter(State::kIdle);
        break;
      case State::kReduction:
      case State::kDailyReading:
        if (LinkStep() != Step::kWaiting) {
          Done(state_ == State::kReduction ? PrinterMessage::kDayClose : PrinterMessage::kTestPage);
          Enter(State::kIdle);
        }
        break;
    }
    return state_ == State::kIdle && before == State::kIdle;
  }

 private:
  enum class State {
    kIdle = 0,
    kStatus = 2,
    kRecovery = 4,
    kSale = 5,
    kStateQuery = 6,
    kFiscalRecovery = 7,
    kDrawer = 9,
    kReduction = 10,
    kPayments = 11,
    kDailyReading = 12,
  };
  enum class Link { kWrite, kAwaitAcknowledgement, kAwaitReply };
  enum class Step { kWaiting, kFailed, kAnswered };
  enum class Reader { kIdle, kSequence, kBody, kInProgress, kEscaped, kCheck };

  // Of the last reply frame.
  struct StatusWords {
    std::uint16_t printer_status = 0;
    std::uint16_t fiscal_status = 0;
    std::uint16_t third_word = 0;
  };
  struct QueuedFrame {
    std::uint16_t command = 0;
    std::string bytes;
  };

  // The first queued work of the kind.
  std::optional<std::size_t> FirstWork(PrinterMessage kind) const {
    const std::deque<FiscalWork>& jobs = printer_.jobs();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (jobs[i].message[0] == static_cast<std::uint8_t>(kind)) return i;
    }
    return std::nullopt;
  }
  bool x_requested() const { return FirstWork(PrinterMessage::kTestPage).has_value(); }
  bool day_close_pending() const { return FirstWork(PrinterMessage::kDayClose).has_value(); }
  // Every work of the kind is done: one reading or reduction answers them all.
  void Done(PrinterMessage kind) {
    std::erase_if(printer_.jobs(), [kind](const FiscalWork& work) {
      return work.message[0] == static_cast<std::uint8_t>(kind);
    });
  }

  void Idle() {
    const Ticks period =
        FirstWork(PrinterMessage::kFiscalSale) ? kBusyStatusPeriod : kIdleStatusPeriod;
    if (x_requested()) {
      Enter(State::kDailyReading);
    } else if (z_requested_) {
      Enter(State::kReduction);
    } else if (drawer_requests_ != 0) {
      Enter(State::kDrawer);
    } else if (TickClock() - since_ >= period) {
      Enter(State::kStatus);
    }
  }

  void Enter(State state) {
    state_ = state;
    since_ = TickClock();
    last_reply_.clear();
    kept_reply_.clear();
    SetLink(Link::kWrite);
    frames_.clear();
    switch (state) {
      case State::kIdle: break;
      case State::kStatus: Queue(kStatus, 0); break;
      case State::kRecovery: Queue(kRecovery, 0); break;
      case State::kStateQuery: Queue(kStateQuery, 0); break;
      case State::kFiscalRecovery: Queue(kFiscalRecovery, kFiscalRecoveryExtension, {""}); break;
      case State::kDrawer: {
        const std::uint16_t drawer = (drawer_requests_ & 1u) != 0 ? 0 : 1;
        drawer_requests_ &= ~(1u << drawer);
        Queue(kOpenDrawer, drawer);
        break;
      }
      case State::kReduction:
        z_requested_ = false;
        Queue(kReduction, 0, {"", ""});
        break;
      case State::kDailyReading: Queue(kDailyReading, 0); break;
      case State::kSale: QueueSale(); break;
      case State::kPayments: QueuePayments(); break;
    }
  }

  void Queue(std::uint16_t command, std::uint16_t extension,
             const std::vector<std::string>& fields = {}) {
    frames_.push_back({command, EpsonFrame(sequence_, command, extension, fields)});
    sequence_ = NextEpsonSequence(sequence_);
  }

  void SetLink(Link link) {
    link_ = link;
    link_since_ = TickClock();
  }

  // The replies one at a time: a whole frame or a single ACK or NAK ends the reading of this
  // poll, and the bytes after it wait for the next.
  void Read() {
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;) {
      if (ReadByte(static_cast<char>(byte))) return;
    }
  }

  // True when a reply is complete.
  bool ReadByte(char byte) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (receiving_.size() >= kReplyBound) reader_ = Reader::kIdle;
    switch (reader_) {
      case Reader::kIdle:
        receiving_.clear();
        if (byte == kStx) {
          receiving_ += byte;
          reader_ = Reader::kSequence;
        } else if (byte == kAck || byte == kNak) {
          last_reply_ = std::string(1, byte);
          return true;
        }
        return false;
      case Reader::kSequence:
        if (code < kInProgressSequence) {
          reader_ = Reader::kIdle;
          return false;
        }
        receiving_ += byte;
        reader_ = code == kInProgressSequence ? Reader::kInProgress : Reader::kBody;
        return false;
      case Reader::kBody:
        receiving_ += byte;
        if (byte == kEtx) {
          reader_ = Reader::kCheck;
        } else if (byte == kEsc) {
          reader_ = Reader::kEscaped;
        }
        return false;
      case Reader::kInProgress:
        if (byte != kEtx) {
          reader_ = Reader::kIdle;
          return false;
        }
        receiving_ += byte;
        reader_ = Reader::kCheck;
        return false;
      case Reader::kEscaped:
        if (!IsEscaped(code)) {
          reader_ = Reader::kIdle;
          return false;
        }
        receiving_ += byte;
        reader_ = Reader::kBody;
        return false;
      case Reader::kCheck:
        if (!IsHexDigit(byte)) {
          reader_ = Reader::kIdle;
          return false;
        }
        receiving_ += byte;
        const std::size_t etx = receiving_.rfind(kEtx);
        if (receiving_.size() - etx - 1 < kCheckDigits) return false;
        reader_ = Reader::kIdle;
        return TakeFrame(etx);
    }
    return false;
  }

  bool TakeFrame(std::size_t etx) {
    const std::string_view frame(receiving_);
    const bool good = Format("%04X", FrameSum(frame.substr(0, etx + 1))) == frame.substr(etx + 1);
    if (!good) {
      Write(std::string(1, kNak));
      return false;
    }
    const auto sequence = static_cast<std::uint8_t>(frame[1]);
    if (sequence > kInProgressSequence && sequence != InFlightSequence()) {
      // A late answer to a frame given up, or a reply repeated: it is no answer to the frame
      // in flight, and says nothing of it. Acknowledged, so that the printer lets it go.
      Write(std::string(1, kAck));
      return false;
    }
    last_reply_ = receiving_;
    if (sequence > kInProgressSequence) {
      const std::vector<std::string> fields = ReplyFields(frame);
      words_.printer_status = FieldWord(fields, 1);
      words_.fiscal_status = FieldWord(fields, 2);
      words_.third_word = FieldWord(fields, 4);
    }
    if (frame != kInProgress) Write(std::string(1, kAck));
    return true;
  }

  // The sequence byte of the frame written and not yet answered; 0 when there is none.
  std::uint8_t InFlightSequence() const {
    if (link_ == Link::kWrite || frames_.empty() || frames_.front().bytes.size() < 2) return 0;
    return static_cast<std::uint8_t>(frames_.front().bytes[1]);
  }

  // A drawer asks its state (2), the drawer bit of the last status, or to be opened (1), which
  // waits for an idle moment.
  void ServeDrawers() {
    for (int slot = 1; slot <= 2; ++slot) {
      const DeviceLink* drawer = printer_.drawer(slot);
      if (!drawer) continue;
      for (int byte; (byte = drawer->ReadByte()) != kNoByte;) {
        if (byte == kDrawerState) {
          const std::uint8_t state[] = {
              static_cast<std::uint8_t>(words_.printer_status >> kDrawerBit & 1)};
          drawer->Send(printer_, state);
        } else if (byte == kDrawerOpen) {
          drawer_requests_ |= 1u << (slot - 1);
        }
      }
    }
  }

  // One frame at a time: written, acknowledged, answered. An "in progress" reply gives the
  // printer 5 s more.
  Step LinkStep() {
    const Ticks now = TickClock();
    Step step = Step::kWaiting;
    const auto timed_out = [&] {
      if (now - link_since_ < kLinkTimeout) return false;
      printer_.ReportCode(kTimeoutCode, true);
      acknowledged_ = link_ == Link::kAwaitReply;
      SetLink(Link::kWrite);
      step = Step::kFailed;
      return true;
    };
    switch (link_) {
      case Link::kWrite:
        if (!frames_.empty()) Write(frames_.front().bytes);
        SetLink(Link::kAwaitAcknowledgement);
        break;
      case Link::kAwaitAcknowledgement:
        if (last_reply_ == std::string(1, kAck)) {
          SetLink(Link::kAwaitReply);
        } else if (last_reply_ == std::string(1, kNak)) {
          SetLink(Link::kWrite);
        } else if (last_reply_ == kInProgress) {
          link_since_ = now;
        } else {
          timed_out();
        }
        break;
      case Link::kAwaitReply:
        if (last_reply_ == kInProgress) {
          link_since_ = now;
        } else if (!timed_out() && IsReplyFrame(last_reply_)) {
          printer_.ReportCode(kTimeoutCode, false);
          kept_reply_ = last_reply_;
          SetLink(Link::kWrite);
          step = Step::kAnswered;
        }
        break;
    }
    last_reply_.clear();
    return step;
  }

  void AfterStatus(Step step) {
    if (step == Step::kFailed) Enter(State::kIdle);
    if (step != Step::kAnswered) return;
    if (words_.third_word != 0) {
      printer_.ReportCode(kNotReadyCode, true);
      Enter(State::kIdle);
      return;
    }
    if ((words_.printer_status & kPaperOutBits) != 0) {
      printer_.ReportCode(kNotReadyCode, false);
      printer_.ReportCode(kPaperOutCode, true);
      Enter(State::kIdle);
      return;
    }
    printer_.ReportCode(kPaperOutCode, false);
    printer_.ReportCode(kPaperLowCode, (words_.printer_status & kPaperLowMask) == kPaperLow);
    if ((words_.fiscal_status & kFiscalRecoveryMask) == kFiscalRecoveryNeeded) {
      printer_.ReportCode(kNotReadyCode, false);
      Enter(State::kFiscalRecovery);
    } else if ((words_.fiscal_status & kFiscalReady) == kFiscalReady) {
      Enter(State::kStateQuery);
    } else {
      printer_.ReportCode(kNotReadyCode, true);
      Enter(State::kIdle);
    }
  }

  // The last character before ETX says what the printer is ready for. Any other leaves nothing
  // to write, so that the link times out.
  void AfterStateQuery(Step step) {
    if (step == Step::kFailed) Enter(State::kIdle);
    if (step != Step::kAnswered) return;
    const char state = kept_reply_[kept_reply_.size() - 2 - kCheckDigits];
    printer_.ReportCode(kNotReadyCode, state == kRecoveryAsked);
    frames_.clear();
    if (state == kReadyToSell) {
      Enter(FirstWork(PrinterMessage::kFiscalSale) ? State::kSale : State::kIdle);
    } else if (state == kRecoveryAsked || state == kRecoveryAskedToo) {
      Enter(State::kRecovery);
    } else if (state == kReductionAsked) {
      Enter(State::kReduction);
    }
  }

  void AfterSaleFrame(Step step) {
    if (step == Step::kWaiting) return;
    const std::optional<std::size_t> sale = FirstWork(PrinterMessage::kFiscalSale);
    if (!sale) {  // Dropped by a forced stop.
      Enter(State::kIdle);
      return;
    }
    // A closing that the printer acknowledged was taken, though its reply was lost: the receipt
    // is printed. Sent again, the sale would be printed twice.
    if (step == Step::kFailed && acknowledged_ && !frames_.empty() &&
        frames_.front().command == kCloseReceipt) {
      step = Step::kAnswered;
    }
    const bool subtotal = !frames_.empty() && frames_.front().command == kSubtotal;
    std::optional<std::uint64_t> total;
    if (step == Step::kAnswered && subtotal) total = ReplyTotal(kept_reply_);
    if (step == Step::kFailed || (words_.third_word != 0 && words_.third_word != kBuyerAccepted) ||
        (subtotal && !total)) {
      FailSale(*sale);
      return;
    }
    if (total) printer_total = *total;
    if (!frames_.empty()) frames_.pop_front();
    if (!frames_.empty()) return;
    if (state_ == State::kSale) {
      Enter(State::kPayments);
    } else {
      Erase(*sale);
      sale_.reset();
      Enter(State::kIdle);
    }
  }

  void FailSale(std::size_t sale) {
    frames_.clear();
    sale_.reset();
    FiscalWork& work = printer_.jobs()[sale];
    if (--work.attempts <= 0) {
      printer_.DropUnprintedSale(work, kSaleAttempts);
      Erase(sale);
    }
    Enter(State::kIdle);
  }

  void Erase(std::size_t work) {
    printer_.jobs().erase(printer_.jobs().begin() + static_cast<std::ptrdiff_t>(work));
  }

  // The first sale up to its subtotal: the buyer, the items each with its own discount or none
  // under a uniform one, and the discount of the sale.
  void QueueSale() {
    const std::optional<std::size_t> work = FirstWork(PrinterMessage::kFiscalSale);
    if (!work) return;
    sale_ = printer_.ReadSale(printer_.jobs()[*work]);
    if (!sale_) {
      Erase(*work);
      state_ = State::kIdle;
      return;
    }
    const FiscalSaleMessage& sale = *sale_;
    if (const std::optional<std::string_view> refused = FieldThatDoesNotFit(sale)) {
      printer_.RefuseSale(sale, *refused);
      sale_.reset();
      Erase(*work);
      state_ = State::kIdle;
      return;
    }
    const FiscalBuyer buyer = SaleBuyer(sale);
    if (!buyer.tax_number.empty()) {
      Queue(kBuyer, kBuyerExtension,
            {FieldText(buyer.tax_number, 20), FieldText(buyer.name, 30),
             FieldText(buyer.address, 40), FieldText(buyer.city, 39)});
    }
    Queue(kOpenReceipt, 0, {"", ""});

    const std::optional<double> uniform = UniformDiscount(sale.lines);
    std::int64_t net_total = 0;
    for (const FiscalSaleLine& line : sale.lines) {
      const std::int64_t p = Cents(line.base_price);
      const std::int64_t q = Thousandths(line.qnt);
      const std::int64_t d = uniform ? 0 : DiscountHundredths(LineDiscountPercentage(line));
      const std::int64_t gross = p * q / 1000;
      const std::int64_t net = gross - gross * d / kWholeDiscount;
      net_total += net;
      if (q == 0 || p == 0) continue;
      std::string unit;
      std::string tax_code(kFallbackTaxCode);
      if (sale.table_found) {
        if (const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code)) {
          unit = product->unit;
          const std::optional<int> vat = LineVatCode(line.product_code, sale.area_code());
          const std::optional<std::string> code = vat ? PrinterTaxCode(*vat) : std::nullopt;
          if (code && !code->empty()) tax_code = *code;
        }
      }
      Queue(kItem, 0,
            {Number(line.product_code), FieldText(line.description, 233), Number(q),
             FieldText(unit, 3), Number(p), FieldText(tax_code, 5)});
      if (d > 0 && d < kWholeDiscount) {
        Queue(kDiscount, kItemPercentage, {Number(d)});
      } else if (d > 0) {
        Queue(kDiscount, kItemNetValue, {Number(net)});
      }
    }
    const std::int64_t sale_discount = uniform ? DiscountHundredths(*uniform) : 0;
    net_total -= net_total * sale_discount / kWholeDiscount;
    if (sale_discount > 0 && sale_discount < kWholeDiscount) {
      Queue(kDiscount, kSalePercentage, {Number(sale_discount)});
    } else if (sale_discount > 0) {
      Queue(kDiscount, kSaleNetValue, {Number(net_total)});
    }
    Queue(kSubtotal, 0);
  }

  // The number of the sale that its field cannot say, if any: such a sale is not begun.
  static std::optional<std::string_view> FieldThatDoesNotFit(const FiscalSaleMessage& sale) {
    for (const FiscalSaleLine& line : sale.lines) {
      const std::int64_t q = Thousandths(line.qnt);
      const std::int64_t p = Cents(line.base_price);
      if (q == 0 || p == 0) continue;
      if (Number(q).size() > kQuantityField) return "quantity";
      if (Number(p).size() > kPriceField) return "price";
    }
    return std::nullopt;
  }

  // The payments against the printer's total: the last one raised to it when they fall short,
  // and none sent once it is reached; then the footer and the closing.
  void QueuePayments() {
    if (!sale_) return;
    std::vector<FiscalPayment> payments = sale_->payments;
    std::erase_if(payments, [](const FiscalPayment& payment) { return payment.value <= -1e-6; });
    const auto total = static_cast<std::int64_t>(printer_total);
    if (payments.empty()) {
      QueuePayment(kMethodForNoPayment, total);
    } else {
      std::int64_t paid = 0;
      for (const FiscalPayment& payment : payments) paid += Cents(payment.value);
      std::int64_t sent = 0;
      for (std::size_t i = 0; i < payments.size(); ++i) {
        std::int64_t amount = Cents(payments[i].value);
        if (i + 1 == payments.size() && paid < total) amount += total - paid;
        QueuePayment(SentPaymentMethod(payments[i].method), amount);
        sent += amount;
        if (sent >= total) break;
      }
    }
    // A receipt of 0 is closed all the same: left open, it would hold every sale after it.
    const std::vector<std::string> footer = sale_->footer.RenderTextLines();
    std::vector<std::string> lines(kFooterLines);
    for (std::size_t i = 0; i < lines.size() && i < footer.size(); ++i) {
      lines[i] = FieldText(footer[i], 56);
    }
    Queue(kFooter, 0, lines);
    Queue(kCloseReceipt, kCloseExtension);
  }

  void QueuePayment(int method, std::int64_t cents) {
    Queue(kPayment, 0, {Number(method), Number(cents), "", ""});
  }

  void Write(std::string_view bytes) const { printer_.WriteToPrinter(AsBytes(bytes)); }

  State state_ = State::kIdle;
  Ticks since_ = 0;
  std::uint8_t sequence_ = kEpsonFirstSequence;
  StatusWords words_;
  Reader reader_ = Reader::kIdle;
  std::deque<QueuedFrame> frames_;
  std::uint32_t drawer_requests_ = 0;
  bool z_requested_ = false;  // By the stop, for the reduction of a day close.
  Link link_ = Link::kWrite;
  Ticks link_since_ = 0;
  // The printer's total of the sale being sent, in cents, from the subtotal's reply.
  std::uint64_t printer_total = 0;
  std::optional<FiscalSaleMessage> sale_;  // The sale being sent.
  std::string receiving_;                  // The reply being received.
  std::string last_reply_;                 // The last whole one.
  std::string kept_reply_;                 // The reply frame that answered the frame sent.
  bool acknowledged_ = false;  // The frame that failed last was acknowledged before it did.
};

const FiscalFamilyRegistration kRegistration{9, MakeFamily<epson>};

}  // namespace

std::string EpsonFrame(std::uint8_t sequence, std::uint16_t command, std::uint16_t extension,
                       const std::vector<std::string>& fields) {
  std::string frame = {kStx, static_cast<char>(sequence)};
  AppendEscaped(frame, Word(command));
  frame += kFs;
  AppendEscaped(frame, Word(extension));
  for (const std::string& field : fields) {
    frame += kFs;
    AppendEscaped(frame, field);
  }
  frame += kEtx;
  return frame + Format("%04X", FrameSum(frame));
}

std::uint8_t NextEpsonSequence(std::uint8_t sequence) {
  return sequence >= kEpsonLastSequence ? kEpsonFirstSequence
                                        : static_cast<std::uint8_t>(sequence + 1);
}
