// Families 2 ("Sweda micropos"), 4 ("Sweda Labor") and 8 ("ICS MicroP.O.S.") of the Legal
// Printer: text commands ended by CR, one at a time, each written only once the printer answered
// the one before with a reply ended by EOT CR, or 10 s passed. A reply "DE<n>" reports status
// value n; any other reply clears what was reported. A command left unanswered is not sent again.
// A receipt is let go once the printer answered its last command, its payment, which closes it;
// one half sent goes again whole after the "KXCL" that clears what the printer holds.
//
// These printers have no reading or reduction of their own to be asked for: the day close sends
// them nothing.

#include <array>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "printing/printers/fiscal/queued_commands_family.h"

namespace {

constexpr char kEot = 0x04;
constexpr char kCr = 0x0D;
constexpr std::string_view kClear = "KXCL";
constexpr std::string_view kStatusReply = "DE";
// A reply longer than this without its end is noise: the reading starts again.
constexpr std::size_t kReplyBound = 1023;
constexpr Ticks kReplyTimeout = 10 * kTicksPerSecond;
constexpr int kNoReplyValue = 2;

constexpr int kSwedaLabor = 4;
constexpr int kIcs = 8;

// The ICS printer's own characters for the bytes from 0x80 up.
constexpr std::uint8_t kFirstIcsReplaced = 0x80;
constexpr std::array<std::uint8_t, 128> kIcsCharacters = {
    0x43, 0x55, 0x45, 0x41, 0x41, 0x48, 0x43, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x20, 0x41, 0x8A,
    0x45, 0x8E, 0x45, 0x4F, 0x4F, 0x4F, 0x55, 0x55, 0x41, 0x4F, 0x55, 0x87, 0x45, 0x5A, 0x48, 0x87,
    0x41, 0x49, 0x4F, 0x55, 0x4E, 0x4E, 0x20, 0x8D, 0x50, 0x8E, 0x8E, 0x54, 0x59, 0x8B, 0x58, 0x8C,
    0x41, 0x42, 0x85, 0x86, 0x45, 0x41, 0x41, 0x41, 0x5A, 0x87, 0x49, 0x4B, 0x88, 0x4D, 0x4E, 0x89,
    0x50, 0x54, 0x59, 0x8B, 0x58, 0x8C, 0x41, 0x41, 0x4F, 0x42, 0x85, 0x4F, 0x41, 0x45, 0x48, 0x49,
    0x47, 0x4F, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x49, 0x49, 0x4F, 0x49, 0x20, 0x20, 0x53, 0x4E,
    0x4F, 0x42, 0x4F, 0x4F, 0x4F, 0x4F, 0x4D, 0x59, 0x59, 0x55, 0x55, 0x55, 0x48, 0x49, 0x4F, 0x59,
    0x47, 0x4B, 0x88, 0x4D, 0x49, 0x53, 0x4F, 0x8A, 0x89, 0x4F, 0x41, 0x45, 0x4F, 0x49, 0x53, 0x59,
};

std::string IcsText(std::string_view text) {
  std::string converted(text);
  for (char& character : converted) {
    const auto code = static_cast<std::uint8_t>(character);
    if (code >= kFirstIcsReplaced) {
      character = static_cast<char>(kIcsCharacters[code - kFirstIcsReplaced]);
    }
  }
  return converted;
}

bool IsWhole(double quantity) { return !IsNonZeroAmount(quantity - RoundToWhole(quantity)); }

class SwedaFamily : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  void Start() override {
    reply_.clear();
    awaiting_reply_ = false;
    since_ = TickClock();
    Queue(kClear);
  }

  bool Poll() override {
    bool idle = !ReadReply();
    const Ticks now = TickClock();
    if (!awaiting_reply_ && !commands_.empty()) {
      const std::string command = std::move(commands_.front());
      commands_.pop_written();
      printer_.WriteToPrinter(AsBytes(command + kCr));
      LogMessage(LogClass::kDebug, 1, "Fiscal: send to printer: %s", command);
      awaiting_reply_ = true;
      since_ = now;
      idle = false;
    }
    if (!printer_.jobs().empty()) {
      const FiscalWork work = std::move(printer_.jobs().front());
      printer_.jobs().pop_front();
      Queue(kClear);
      if (const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work)) {
        QueueReceipt(*sale);
        commands_.EndOfWork(work);
      }
      idle = false;
    }
    if (awaiting_reply_ && now - since_ >= kReplyTimeout) {
      printer_.ReportStatusValue(kNoReplyValue, true);
      awaiting_reply_ = false;
    }
    return idle;
  }

 private:
  void Queue(std::string_view command) {
    commands_.emplace_back(command);
    LogMessage(LogClass::kDebug, 1, "Fiscal: sweda new message added: %s", command);
  }

  // True when a whole reply came; the bytes after it wait for the next poll.
  bool ReadReply() {
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;) {
      if (byte == kCr && !reply_.empty() && reply_.back() == kEot) {
        reply_.pop_back();
        TakeReply();
        reply_.clear();
        return true;
      }
      if (reply_.size() >= kReplyBound) reply_.clear();
      reply_ += static_cast<char>(byte);
    }
    return false;
  }

  void TakeReply() {
    LogMessage(LogClass::kDebug, 1, "Fiscal: sweda micropos send: %s", CommandText(reply_));
    awaiting_reply_ = false;
    since_ = TickClock();
    // The printer answers in turn: it has taken what was written, and printed what that closed.
    commands_.Answered();
    std::string_view reply = reply_;
    if (TakePrefix(reply, kStatusReply)) {
      printer_.ReportStatusValue(ParseInt(reply), true);
    } else {
      printer_.ClearStatusValues();
    }
  }

  void QueueReceipt(const FiscalSaleMessage& sale) {
    std::int64_t discount = 0;
    int items = 0;
    for (const FiscalSaleLine& line : sale.lines) {
      if (LineNetCents(line) <= 0) continue;
      const FiscalItemName item = SaleItemName(sale, line);
      discount += Cents((line.discount + line.offer) * line.qnt);
      ++items;
      // A part of a unit cannot be multiplied: the line goes as one item at its whole price.
      std::int64_t price = Cents(line.base_price);
      if (!IsWhole(line.qnt)) {
        price = Cents(line.base_price * line.qnt);
      } else if (line.qnt > 1) {
        Queue(Format("KX%d* ", static_cast<std::int64_t>(RoundToWhole(line.qnt))));
      }
      std::string description = CommandText(item.description);
      if (printer_.family() == kIcs) description = IcsText(description);
      Queue(Format("KX%dR%d%.17s", price, item.vat_code, description));
    }
    if (items == 0 || sale.kind != PrinterMessage::kFiscalSale) return;

    Queue("KXST");
    if (discount > 0) {
      Queue("KX- ");
      Queue(Format("KX%dGE", discount));
    }
    if (printer_.family() == kSwedaLabor) {
      const std::string tax_number = SaleBuyer(sale).tax_number;
      if (!StrIsBlank(tax_number)) Queue(Format("KXFC%s", CommandText(tax_number)));
    }
    const std::vector<FiscalPayment>& payments = sale.payments;
    if (sale.single_payment()) {
      const int method = payments.empty() ? 0 : payments.front().method;
      Queue(Format("KX%dT%d", Cents(sale.document_total()), SentPaymentMethod(method) + 1));
      return;
    }
    for (const FiscalPayment& payment : payments) {
      if (payment.value > 0) {
        Queue(Format("KX%dT%d", Cents(payment.value), SentPaymentMethod(payment.method) + 1));
      }
    }
  }

  std::string reply_;
  bool awaiting_reply_ = false;  // A command was written and its reply has not come.
  Ticks since_ = 0;              // When the last command was written or the last reply came.
};

const FiscalFamilyRegistration kSwedaMicropos{2, MakeFamily<SwedaFamily>};
const FiscalFamilyRegistration kSwedaLaborFamily{kSwedaLabor, MakeFamily<SwedaFamily>};
const FiscalFamilyRegistration kIcsFamily{kIcs, MakeFamily<SwedaFamily>};

}  // namespace
