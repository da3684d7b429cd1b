// Family 1 of the Legal Printer: one command a frame {02, u16 length, 1B, command, u16 sum, six
// blanks}, and a two-byte status {06, status1, status2} that is asked for before every receipt
// and every 5 s when idle. The printer's answers to the receipt's commands are not read: a
// command that it refuses is lost, and the status cycle goes on.
//
// The printer answers in turn, so the status that it gives after a receipt says that it took the
// receipt's commands, the last of which closes it: the receipt is let go then, and a stop without
// force waits for it. One that a stop by force or a power cut left half sent is cancelled on the
// printer when it goes again, whole.
//
// The day's reading and reduction wait in the queue behind the sales before them, so that the
// reduction of a day holds every receipt sent before the day close.

#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kAck = 0x06;
constexpr std::size_t kTrailingBlanks = 6;

constexpr std::uint8_t kOpenReceipt = 0x00;
constexpr std::uint8_t kSellItem = 0x09;
constexpr std::uint8_t kDailyReading = 0x06;
constexpr std::uint8_t kDailyReduction = 0x05;
constexpr std::uint8_t kStatus = 0x13;
constexpr std::uint8_t kCancelReceipt = 0x0E;
constexpr std::string_view kOpenDrawer = "\x16\xF0";
constexpr std::string_view kEndClosing = "\"Obrigado, volte sempre!\r\n\xFF";
constexpr char kPaymentNames = 'I';
constexpr int kFirstNamedMethod = 2;
constexpr int kLastNamedMethod = 8;

constexpr std::uint8_t kPaperOut = 0x80;
constexpr std::uint8_t kPaperLow = 0x40;
constexpr int kPaperOutValue = 1;
constexpr int kNoReplyValue = 2;
constexpr int kPaperLowValue = 4;

constexpr Ticks kIdleStatusPeriod = 500;
constexpr Ticks kStatusTimeout = 1500;
constexpr std::uint8_t kDrawerOpen = 0x01;
constexpr std::string_view kDefaultTaxCode = "01";
constexpr int kMethodWithoutLines = 1;
// The widths of the numbers in the commands.
constexpr int kQuantityDigits = 7;
constexpr int kPriceDigits = 8;

Bytes Frame(std::string_view command) {
  ByteWriter frame;
  frame.U8(kStx).U16(static_cast<std::uint16_t>(command.size() + 3)).U8(kEsc);
  std::uint32_t sum = kEsc;
  for (const char byte : command) sum += static_cast<std::uint8_t>(byte);
  frame.Append(AsBytes(command)).U16(static_cast<std::uint16_t>(sum));
  for (std::size_t i = 0; i < kTrailingBlanks; ++i) frame.U8(' ');
  return frame.Take();
}

constexpr std::uint8_t Kind(PrinterMessage message) { return static_cast<std::uint8_t>(message); }

std::string Command(std::uint8_t code) { return std::string(1, static_cast<char>(code)); }

class BematechFamily : public FiscalFamily {
 public:
  using FiscalFamily::FiscalFamily;

  void Start() override {
    std::string names(1, kPaymentNames);
    for (int method = kFirstNamedMethod; method <= kLastNamedMethod; ++method) {
      const std::optional<PaymentMethodRow> row = paymentmethod.FindByKey(method);
      names += Format("%-16.16s", row ? row->name : std::string());
    }
    Issue(names);
    state_.rx_state = 0;
    state_.send_state = 0;
    state_.state_since = TickClock();
  }

  bool Message(ByteSpan message) override {
    const std::uint8_t kind = message[0];
    if (kind != Kind(PrinterMessage::kTestPage) && kind != Kind(PrinterMessage::kDayClose)) {
      return false;
    }
    printer_.jobs().push_back({Bytes(message.begin(), message.end()), 1});
    return true;
  }

  bool Poll() override {
    ServeDrawer();
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;) Receive(byte);
    const int before = state_.send_state;
    bool idle = true;
    const Ticks now = TickClock();
    if (state_.send_state == 0) {
      if (!printer_.jobs().empty() || sent_ || now - state_.state_since >= kIdleStatusPeriod) {
        Issue(Command(kStatus));
        // A reply cut short is not taken for the start of the next one.
        state_.rx_state = 0;
        state_.status_seen = false;
        state_.send_state = 1;
      }
    } else if (state_.status_seen) {
      printer_.ReportStatusValue(kNoReplyValue, false);
      if (sent_) printer_.Release(*std::exchange(sent_, std::nullopt));
      if ((state_.status1 & kPaperOut) == 0 && !printer_.jobs().empty()) {
        const FiscalWork work = std::move(printer_.jobs().front());
        printer_.jobs().pop_front();
        Perform(work);
        idle = false;
      }
      state_.send_state = 0;
    } else if (now - state_.state_since >= kStatusTimeout) {
      printer_.ReportStatusValue(kNoReplyValue, true);
      state_.send_state = 0;
    }
    if (state_.send_state != before) state_.state_since = now;
    return idle;
  }

  bool Stop(bool force) override {
    if (!force) return !sent_ && FiscalFamily::Stop(false);
    sent_.reset();
    return FiscalFamily::Stop(true);
  }

 private:
  void Issue(std::string_view command) const { printer_.WriteToPrinter(Frame(command)); }

  // Only the opening byte opens it: a drawer with a terminal to tell asks for its state too.
  void ServeDrawer() const {
    const DeviceLink* drawer = printer_.drawer(1);
    if (drawer && drawer->ReadByte() == kDrawerOpen) Issue(kOpenDrawer);
  }

  void Receive(int byte) {
    switch (state_.rx_state) {
      case 0:
        if (byte == kAck) state_.rx_state = 1;
        break;
      case 1:
        state_.status1 = static_cast<std::uint8_t>(byte);
        state_.rx_state = 2;
        break;
      default:
        state_.status2 = static_cast<std::uint8_t>(byte);
        state_.status_seen = true;
        printer_.ReportStatusValue(kPaperOutValue, (state_.status1 & kPaperOut) != 0);
        printer_.ReportStatusValue(kPaperLowValue, (state_.status1 & kPaperLow) != 0);
        state_.rx_state = 0;
        break;
    }
  }

  void Perform(const FiscalWork& work) {
    const std::uint8_t kind = work.message[0];
    if (kind == Kind(PrinterMessage::kTestPage)) {
      Issue(Command(kDailyReading));
    } else if (kind == Kind(PrinterMessage::kDayClose)) {
      Issue(Command(kDailyReduction));
    } else if (const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work)) {
      // What the printer kept of it is cancelled: it goes again whole.
      if (work.begun) Issue(Command(kCancelReceipt));
      IssueReceipt(*sale);
      sent_ = printer_.Hold(work);
    }
  }

  // The whole receipt is checked before its first command goes: a number that its field cannot
  // say refuses the sale, which is not begun.
  void IssueReceipt(const FiscalSaleMessage& sale) const {
    std::vector<std::string> commands = {Command(kOpenReceipt)};
    const std::optional<double> uniform = UniformDiscount(sale.lines);
    // A sale given away whole cannot be said at the closing: each item goes at 0 instead.
    const bool given_away = uniform && Hundredths(*uniform) > kMostFourDigitDiscount;
    std::optional<int> kept_method;
    for (const FiscalSaleLine& line : sale.lines) {
      if (!IsPriced(line)) continue;
      std::int64_t discount = uniform ? 0 : Hundredths(LineDiscountPercentage(line));
      std::int64_t price = Cents(line.base_price);
      // A line given away goes at 0, as four digits cannot say 100 %.
      if (given_away || discount > kMostFourDigitDiscount) price = discount = 0;
      if (!FitsDigits(Thousandths(line.qnt), kQuantityDigits)) {
        return printer_.RefuseSale(sale, "quantity");
      }
      if (!FitsDigits(price, kPriceDigits)) return printer_.RefuseSale(sale, "price");
      commands.push_back(Command(kSellItem) + ItemText(sale, line, price, discount));
      if (!kept_method) {
        const std::vector<FiscalPayment>& payments = sale.payments;
        kept_method = payments.empty() ? 0 : payments.front().method;
      }
    }
    commands.push_back(Format(" D%04d", uniform && !given_away ? Hundredths(*uniform) : 0));
    std::vector<std::pair<int, double>> payments;
    if (sale.single_payment()) {
      const int method = kept_method ? SentPaymentMethod(*kept_method) : kMethodWithoutLines;
      payments.emplace_back(method, std::max(sale.document_total(), sale.NetTotal()));
    } else {
      for (const FiscalPayment& payment : sale.payments) {
        if (payment.value > 0)
          payments.emplace_back(SentPaymentMethod(payment.method), payment.value);
      }
    }
    for (const auto& [method, amount] : payments) {
      // The method and the amount fit their fields as the payments' own fields hold them.
      commands.push_back(Format("H%02d%014d", method, Cents(amount)));
    }
    commands.emplace_back(kEndClosing);
    for (const std::string& command : commands) Issue(command);
  }

  static bool IsPriced(const FiscalSaleLine& line) { return IsNonZeroAmount(line.base_price); }

  // The product's own code, name and tax code when the table, the product and its tax row are
  // there; else what the line carries, at tax code 01. Texts go as they are.
  static std::string ItemText(const FiscalSaleMessage& sale, const FiscalSaleLine& line,
                              std::int64_t price, std::int64_t discount) {
    int code = line.order_code;
    std::string name = line.description;
    std::string tax_code(kDefaultTaxCode);
    if (sale.table_found) {
      const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code);
      const std::optional<int> vat = LineVatCode(line.product_code, sale.area_code());
      const std::optional<std::string> printer_code = vat ? PrinterTaxCode(*vat) : std::nullopt;
      if (product && printer_code) {
        code = product->order_code;
        name = product->name;
        tax_code = *printer_code;
      }
    }
    return Format("%-13d%-29.29s%2.2s%07d%08d%04d", code, name, tax_code, Thousandths(line.qnt),
                  price, discount);
  }

  struct State {
    int rx_state = 0;  // 0 awaits the ACK, 1 and 2 the status bytes.
    std::uint8_t status1 = 0;
    std::uint8_t status2 = 0;
    bool status_seen = false;  // A whole status came since the last request.
    int send_state = 0;        // 0 idle, 1 the status asked.
    Ticks state_since = 0;
  };
  State state_;
  // The receipt sent, until a status after it says that the printer took it.
  std::optional<std::uint64_t> sent_;
};

const FiscalFamilyRegistration kRegistration{1, MakeFamily<BematechFamily>};

}  // namespace
