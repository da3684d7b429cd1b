// Family 7 of the Legal Printer: frames {1C "F" command parameters, XOR of them all}, each
// acknowledged by a reply line that names its command. The status is asked every 20 s, or 4 s
// after the last change while work waits; it may put a daily reading, a reduction or a recovery
// command before the sales. A sale whose frames are not all acknowledged is built again on a
// later good status, four times at most; the fourth failure is told on this terminal.
//
// This family also serves the drawers on both output slots.

#include "core/clock.h"
#include "core/code_page.h"
#include "core/format.h"
#include "core/log.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "printing/printers/fiscal/queued_commands_family.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Poll reads at most one whole reply line, serves the drawers, then takes one step of a small
// state machine; Enter makes every later change of state, restarts its timer and writes what the
// new state sends. A good status leads through ReadStatus to Build, which turns the first queued
// job into frames, and these go out one by one as each is acknowledged. The job leaves the queue
// after its last frame, so commands_ and the front of printer_.jobs() must stay in step while
// sending.
constexpr char kCr = 0x0D;
constexpr char kLineStart = ':';
constexpr std::string_view kFrameStart =
    "\x1C"
    "F";
constexpr std::string_view kFieldEnd = "\xFF";
constexpr std::string_view kStatusRequest = "\x1D\x06";
constexpr std::string_view kOpenDrawer = "\x1Bp000";

constexpr char kDailyReading = '\xEB';
constexpr char kReduction = '\xEA';
constexpr char kRecovery = '\xD3';
constexpr char kBuyer = '\xC8';
constexpr char kItem = '\xC9';
constexpr char kSubtotal = '\xCE';
constexpr char kPayment = '\xD1';
constexpr char kFooter = '\xD2';

// A kind of this family's own. It stands in message[0] beside the PrinterMessage values, so it
// must differ from those that Build and Frames compare.
constexpr int kRecoveryKind = 10;
// Build never counts this value down, so such an item stays until it is acknowledged. It still
// fits the one byte that ShortItem gives it.
constexpr int kUnlimited = 255;
constexpr std::size_t kMostLine = 4096;
constexpr std::size_t kStatusLength = 15;
constexpr std::size_t kMostFooter = 619;
constexpr std::int64_t kMostDiscountForm0 = kMostFourDigitDiscount;
// Quantities go in thousandths and prices in cents: seven digits reach 9999.999 and eight reach
// 999999.99.
constexpr int kQuantityDigits = 7;
constexpr int kPriceDigits = 8;
constexpr std::string_view kFallbackTaxCode = "17";
constexpr int kClosingMethod = 1;

// A tick is 10 ms, so a reply has 10 s to come.
constexpr Ticks kBusyStatusPeriod = 400;
constexpr Ticks kIdleStatusPeriod = 2000;
constexpr Ticks kReplyTimeout = 1000;

constexpr int kOffLineCode = 5;
constexpr int kNotReadyCode = 2;

constexpr std::uint8_t kDrawerOpen = 0x01;
constexpr std::uint8_t kDrawerState = 0x02;

enum class LinkState { kReset = 0, kIdle = 1, kStatusAsked = 2, kSending = 3 };

constexpr std::uint8_t Kind(PrinterMessage message) { return static_cast<std::uint8_t>(message); }

// The check covers the two start bytes too: the recovery frame without parameters is 1C 46 D3, and
// its check is 89. A check of 0 is carried like any other, since the string keeps its length.
std::string Frame(char command, std::string_view parameters) {
  std::string frame = std::string(kFrameStart) + command + std::string(parameters);
  char check = 0;
  for (const char byte : frame) check = static_cast<char>(check ^ byte);
  return frame + check;
}

// Takes only 0-9 and upper-case A-F; IsStatusLine has to pass the line first.
int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  return digit - 'A' + 10;
}

// The exact length, ":" and 14 digits, is what lets ReadStatus index the line without a check of
// its own.
bool IsStatusLine(std::string_view line) {
  if (line.size() != kStatusLength || line[0] != kLineStart) return false;
  for (const char digit : line.substr(1)) {
    if (!((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'))) return false;
  }
  return true;
}

// Bit 0 is the lowest: digit 6 is 0110, so bits 1 and 2 are set.
constexpr bool HasBit(int digit, int bit) { return (digit >> bit & 1) != 0; }

// A site's text, in ASCII, that cannot end a field.
std::string SiteText(std::string_view text) { return CommandText(ToAscii(text), kFieldEnd); }

// {kind, attempts, 0, 0, i32 day}.
FiscalWork ShortItem(int kind, int attempts, DayNumber day = 0) {
  // The day starts at byte 4, where Frames looks for it. Build counts down the attempts of the
  // FiscalWork, not the byte written here.
  ByteWriter item;
  item.U8(static_cast<std::uint8_t>(kind))
      .U8(static_cast<std::uint8_t>(attempts))
      .Zeros(2)
      .I32(day);
  return {item.Take(), attempts};
}

class DarumaFs600Family : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  // Nothing is written yet: the next poll turns to idle, and the first status request waits for
  // the idle period after that.
  void Start() override { Enter(LinkState::kReset); }

  // Reads message[0] unchecked, so the message must not be empty. Sales are not taken here and
  // give false.
  bool Message(ByteSpan message) override {
    std::deque<FiscalWork>& jobs = printer_.jobs();
    if (message[0] == Kind(PrinterMessage::kTestPage)) {
      // Second place, not first: the frames of the front item may be on their way, and their last
      // acknowledgement removes whatever is at the front.
      jobs.insert(jobs.empty() ? jobs.end() : jobs.begin() + 1,
                  ShortItem(Kind(PrinterMessage::kTestPage), 1));
      return true;
    }
    if (message[0] == Kind(PrinterMessage::kDayClose)) {
      // At the end, so that the sales queued before it are printed first.
      jobs.push_back({Bytes(message.begin(), message.end()), 1});
      return true;
    }
    return false;
  }

  bool Poll() override {
    // Read before the state is looked at, so a reply that completes now is judged in this same
    // poll.
    ReadLine();
    ServeDrawers();
    const LinkState before = state_;
    const Ticks now = TickClock();
    switch (state_) {
      case LinkState::kReset: Enter(LinkState::kIdle); break;
      case LinkState::kIdle:
        // One opening command answers all requests gathered from both slots. The idle timer is not
        // restarted, so drawers do not put off the status.
        if (drawer_requests_ != 0) {
          Write(kOpenDrawer);
          drawer_requests_ = 0;
        } else if (now - since_ >
                   (printer_.jobs().empty() ? kIdleStatusPeriod : kBusyStatusPeriod)) {
          Enter(LinkState::kStatusAsked);
        }
        break;
      case LinkState::kStatusAsked:
        // The time is tested first: a reply found only after the limit no longer counts. Before
        // it, a line of another shape is passed over and the wait goes on.
        if (now - since_ >= kReplyTimeout) {
          GiveUp();
        } else if (IsStatusLine(last_reply_)) {
          ReadStatus();
        }
        break;
      case LinkState::kSending:
        // The limit holds for each frame, not for the whole job, since Enter restarts the timer at
        // every frame.
        if (now - since_ >= kReplyTimeout) {
          GiveUp();
        } else if (Acknowledges(last_reply_)) {
          commands_.pop_front();
          if (commands_.empty()) {
            // Only here does a job leave as done. After a timeout it stays at the front and is
            // built again from its first frame.
            printer_.jobs().pop_front();
            Enter(LinkState::kIdle);
          } else {
            Enter(LinkState::kSending);
          }
        }
        break;
    }
    return state_ == before;
  }

 private:
  // Entering the same state again is meaningful: it sends the next frame. The old reply is cleared
  // before the write, or it could acknowledge the new frame.
  void Enter(LinkState state) {
    state_ = state;
    since_ = TickClock();
    switch (state) {
      case LinkState::kReset:
        line_.clear();
        last_reply_.clear();
        printer_.ClearCodes();
        break;
      case LinkState::kIdle: break;
      case LinkState::kStatusAsked:
        last_reply_.clear();
        Write(kStatusRequest);
        break;
      case LinkState::kSending:
        last_reply_.clear();
        Write(commands_.front());
        break;
    }
  }

  // The first line ended by CR, from its ":"; the rest waits for the next poll.
  void ReadLine() {
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;) {
      const char character = static_cast<char>(byte);
      // Bytes outside a line are dropped until a ":" comes.
      if (line_.empty() && character != kLineStart) continue;
      if (character == kCr) {
        last_reply_ = std::move(line_);
        line_.clear();
        // One line per poll, or a second line would overwrite the first before Poll has judged it.
        return;
      }
      // Bytes past the bound are dropped, but the line still ends at its CR.
      if (line_.size() < kMostLine) line_ += character;
    }
  }

  // A drawer asks its state (2) or to be opened (1), which waits for an idle moment.
  void ServeDrawers() {
    for (int slot = 1; slot <= 2; ++slot) {
      const DeviceLink* drawer = printer_.drawer(slot);
      if (!drawer) continue;
      for (int byte; (byte = drawer->ReadByte()) != kNoByte;) {
        if (byte == kDrawerState) {
          // 1 means open. Until a first status has been read, the answer is 1.
          const std::uint8_t state[] = {static_cast<std::uint8_t>(drawer_closed_ ? 0 : 1)};
          drawer->Send(printer_, state);
        } else if (byte == kDrawerOpen) {
          drawer_requests_ |= 1u << (slot - 1);
        }
      }
    }
  }

  bool Acknowledges(std::string_view line) const {
    if (line.size() < 9 || line[0] != kLineStart || commands_.empty()) return false;
    // The command byte follows the two start bytes of the frame.
    const char command = commands_.front()[kFrameStart.size()];
    const std::string_view result = line.substr(3, 3);
    // The result is in characters 3 to 5 and the command, as a raw byte, in character 8, hence the
    // least length of 9. Any other result is no acknowledgement, so the frame runs into its
    // timeout.
    return line[8] == command && (result == "000" || (result == "119" && command == kPayment));
  }

  // Clears the frames but leaves the job queued, with the attempt already spent.
  void GiveUp() {
    printer_.ReportCode(kOffLineCode, true);
    commands_.clear();
    Enter(LinkState::kIdle);
  }

  // Positions count the ":" as 0. The order of the tests is their priority: off line, reduction,
  // daily reading, recovery, and only then the queued work.
  void ReadStatus() {
    const auto digit = [this](std::size_t at) { return HexDigit(last_reply_[at]); };
    // Taken before the off-line test, so the drawer's state is renewed even by a status that is
    // then given up.
    drawer_closed_ = HasBit(digit(5), 3);
    if (HasBit(digit(6), 1)) {
      GiveUp();
      return;
    }
    printer_.ReportCode(kOffLineCode, false);
    std::deque<FiscalWork>& jobs = printer_.jobs();
    if (HasBit(digit(4), 2)) {
      if (z_queued_ || ReductionQueued()) {
        Enter(LinkState::kIdle);
        return;
      }
      z_queued_ = true;
      jobs.push_front(ShortItem(Kind(PrinterMessage::kDayClose), kUnlimited, GetLogicDate()));
      // Both low bits must be clear: digit 4 (0100) asks for a reading, while 1, 2 and 3 do not.
      Build();
    } else if (!HasBit(digit(3), 0) && !HasBit(digit(3), 1)) {
      jobs.push_front(ShortItem(Kind(PrinterMessage::kTestPage), kUnlimited));
      Build();
    } else if (HasBit(digit(7), 1)) {
      jobs.push_front(ShortItem(kRecoveryKind, kUnlimited));
      Build();
    } else {
      z_queued_ = false;
      if (jobs.empty()) {
        Enter(LinkState::kIdle);
      } else if (HasBit(digit(4), 3)) {
        // Build is not called, so a printer that is not ready costs the job no attempt. This code
        // is set or cleared only while work waits.
        printer_.ReportCode(kNotReadyCode, true);
        commands_.clear();
        Enter(LinkState::kIdle);
      } else {
        printer_.ReportCode(kNotReadyCode, false);
        Build();
      }
    }
  }

  bool ReductionQueued() const {
    for (const FiscalWork& work : printer_.jobs()) {
      if (work.message[0] == Kind(PrinterMessage::kDayClose)) return true;
    }
    return false;
  }

  // The frames of the first item, one attempt taken; an item without attempts left, or without
  // frames, leaves the queue.
  void Build() {
    // Needs a queue that is not empty. Cleared first, so that an item without attempts ends below
    // with no frames and is removed.
    commands_.clear();
    FiscalWork& work = printer_.jobs().front();
    if (work.attempts != 0) {
      // Taken before sending: a day close queued with 1 goes out once, and if that fails, the next
      // Build finds 0 and removes it. Only a sale is reported when dropped.
      if (work.attempts != kUnlimited) --work.attempts;
      commands_ = Frames(work);
    } else if (work.message[0] == Kind(PrinterMessage::kFiscalSale)) {
      printer_.DropUnprintedSale(work, Device01010003::kSaleAttempts);
    }
    if (commands_.empty()) {
      printer_.jobs().pop_front();
      Enter(LinkState::kIdle);
    } else {
      Enter(LinkState::kSending);
    }
  }

  std::deque<std::string> Frames(const FiscalWork& work) const {
    const int kind = work.message[0];
    if (kind == Kind(PrinterMessage::kTestPage)) return {Frame(kDailyReading, "0")};
    if (kind == kRecoveryKind) return {Frame(kRecovery, "")};
    if (kind == Kind(PrinterMessage::kDayClose)) {
      ByteReader reader(work.message);
      reader.Skip(4);
      const DayNumber day = reader.I32();
      // A message too short to hold a day gets the current business day. The time is that of
      // sending: 5 March 2024 at 18:07:09 gives "050324180709".
      const PackedDate date = DayNumberToDate(reader.ok() ? day : GetLogicDate());
      const HmsTime time = GetNowSplit().time;
      return {Frame(kReduction, Format("%02d%02d%02d%02d%02d%02d", date.day, date.month,
                                       date.year % 100, time.hour, time.minute, time.second))};
    }
    const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work);
    // Without frames, Build takes the sale off the queue; a refused sale leaves in the same way.
    if (!sale) return {};
    std::string refused;
    std::deque<std::string> frames = Receipt(*sale, refused);
    if (!refused.empty()) printer_.RefuseSale(*sale, refused);
    return frames;
  }

  // No frames, with what does not fit in `refused`, when a number cannot be said in its field.
  static std::deque<std::string> Receipt(const FiscalSaleMessage& sale, std::string& refused) {
    const FiscalBuyer buyer = SaleBuyer(sale);
    // Sent for every sale, even when its fields are empty.
    std::deque<std::string> frames = {
        Frame(kBuyer, Format("%.20s", SiteText(buyer.tax_number)) + std::string(kFieldEnd) +
                          Format("%.30s", SiteText(buyer.name)) + std::string(kFieldEnd) +
                          Format("%.79s", SiteText(buyer.address)) + std::string(kFieldEnd))};

    const std::optional<double> uniform = UniformDiscount(sale.lines);
    std::int64_t subtotal_discount = uniform ? DiscountHundredths(*uniform) : 0;
    // A sale given away whole cannot be said on the subtotal's four digits: each item goes with
    // its net value instead.
    const bool given_away = subtotal_discount > kMostDiscountForm0;
    std::int64_t net_total = 0;
    for (const FiscalSaleLine& line : sale.lines) {
      const std::int64_t q = Thousandths(line.qnt);
      const std::int64_t p = Cents(line.base_price);
      if (q == 0 || p == 0) continue;
      // A uniform discount goes on the subtotal, so the items carry 0; else it would be taken
      // twice.
      const std::int64_t d = given_away ? subtotal_discount
                             : uniform  ? 0
                                        : DiscountHundredths(LineDiscountPercentage(line));
      // Cents times thousandths, cut to whole cents: 250 x 1500 / 1000 = 375. With 10 % (d =
      // 1000), 37 is taken off and the net is 338.
      const std::int64_t gross = p * q / 1000;
      const std::int64_t net = gross - gross * d / 10000;
      net_total += net;
      if (!FitsDigits(q, kQuantityDigits)) refused = "quantity";
      if (!FitsDigits(p, kPriceDigits)) refused = "price";
      // One number too long refuses the whole sale, before any frame of it is sent.
      if (!refused.empty()) return {};
      if (q > 0 && p > 0) frames.push_back(Frame(kItem, ItemFields(sale, line, q, p, d, net)));
    }
    // The items' net values already hold the discount.
    if (given_away) subtotal_discount = 0;

    // A discount of 5 % is 500 and gives "0", "0500" and eight zeros.
    frames.push_back(Frame(kSubtotal, Format("0%04d00000000", subtotal_discount)));
    net_total -= net_total * subtotal_discount / 10000;

    // The printer takes a last payment of 0 as the rest when the payments fall short.
    std::vector<FiscalPayment> payments = sale.payments;
    // Negative payments are left out; those of 0 stay.
    std::erase_if(payments, [](const FiscalPayment& payment) { return payment.value <= -1e-6; });
    std::int64_t paid = 0;
    for (const FiscalPayment& payment : payments) paid += Cents(payment.value);
    for (std::size_t i = 0; i < payments.size(); ++i) {
      // With a total of 1000 and payments of 600 and 300, the frames say 600 and 0.
      const bool rest = i + 1 == payments.size() && paid < net_total;
      frames.push_back(Frame(kPayment, Format("%02d%012d", SentPaymentMethod(payments[i].method),
                                              rest ? 0 : Cents(payments[i].value)) +
                                           std::string(kFieldEnd)));
    }
    // Sent after every sale's payments; a sale without any has this one alone.
    frames.push_back(
        Frame(kPayment, Format("%02d%012d", kClosingMethod, 0) + std::string(kFieldEnd)));

    std::string footer;
    for (const std::string& line : sale.footer.RenderTextLines()) footer += SiteText(line) + "\n";
    // The cut counts the line ends and may fall inside a line.
    frames.push_back(Frame(kFooter, "0" + footer.substr(0, kMostFooter) + std::string(kFieldEnd)));
    return frames;
  }

  // The product's code, unit, name and printer tax code ("17" without its tax row); a line
  // without its product goes with its own code and description, without a unit.
  static std::string ItemFields(const FiscalSaleMessage& sale, const FiscalSaleLine& line,
                                std::int64_t q, std::int64_t p, std::int64_t d, std::int64_t net) {
    int code = line.product_code;
    std::string name = line.description;
    std::string unit;
    std::string tax_code(kFallbackTaxCode);
    if (sale.table_found) {
      if (const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code)) {
        code = product->code;
        name = product->name;
        unit = product->unit;
        const std::optional<int> vat = LineVatCode(line.product_code, sale.area_code());
        if (const std::optional<std::string> printer_code =
                vat ? PrinterTaxCode(*vat) : std::nullopt) {
          tax_code = *printer_code;
        }
      }
    }
    const std::string end =
        Format("%014d%3.3s%-15.15s", code, SiteText(unit), SiteText(name)) + std::string(kFieldEnd);
    // Form 0 gives the discount in four digits, form 1 the net value in eleven; both parts are 14
    // characters long, so the fields after them keep their places. A whole discount, 10000, needs
    // form 1.
    if (d <= kMostDiscountForm0) {
      return Format("%2.2s%07d%08d0%04d000000015", SiteText(tax_code), q, p, d) + end;
    }
    return Format("%2.2s%07d%08d1%011d15", SiteText(tax_code), q, p, net) + end;
  }

  void Write(std::string_view bytes) const { printer_.WriteToPrinter(AsBytes(bytes)); }

  LinkState state_ = LinkState::kReset;
  // When the state was last entered; the periods and timeouts count from here.
  Ticks since_ = 0;
  std::string line_;        // The reply line being received, from its ":".
  std::string last_reply_;  // The last whole one.
  // Bit 0 for slot 1, bit 1 for slot 2.
  std::uint32_t drawer_requests_ = 0;
  bool drawer_closed_ = false;
  // Set when ReadStatus puts a reduction first, cleared by a status that asks for no command.
  bool z_queued_ = false;
};

// Built at program start for its effect: it ties family number 7 to this class.
const FiscalFamilyRegistration kRegistration{7, MakeFamily<DarumaFs600Family>};

}  // namespace
