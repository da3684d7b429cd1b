// Family 3 of the Legal Printer ("Sarema Record"): text commands without terminator, written at
// least 400 ms apart and not acknowledged. The printer answers with single bytes: one above 240
// is paper out, any other says that it is well. A byte after the last command of a receipt, its
// payment, lets the receipt go; one half sent goes again whole after the "K" that clears it. Texts
// go inside double quotes, so a double quote in a name is sent as a blank.
//
// This printer has no reading or reduction of its own to be asked for: the day close sends it
// nothing.

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "printing/printers/fiscal/queued_commands_family.h"

namespace {

constexpr std::string_view kClear = "K";
constexpr std::string_view kQuote = "\"";
constexpr int kHighestWellByte = 240;
constexpr int kPaperOutValue = 1;
constexpr Ticks kCommandPace = 40;

class SaremaFamily : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  void Start() override {
    since_ = TickClock();
    answers_ = false;
    commands_.emplace_back(kClear);
  }

  bool Poll() override {
    bool idle = true;
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;) {
      idle = false;
      // Its answer comes after what was written before: the printer has it.
      commands_.Answered();
      answers_ = true;
      if (byte > kHighestWellByte) {
        printer_.ReportStatusValue(kPaperOutValue, true);
        break;
      }
      printer_.ClearStatusValues();
    }
    const Ticks now = TickClock();
    // A printer that never answered has the receipt once its last command left the port.
    if (!answers_ && commands_.awaiting_answer() && printer_.SentToPrinter() &&
        now - since_ > kCommandPace) {
      commands_.Answered();
    }
    if (!commands_.empty() && now - since_ > kCommandPace) {
      printer_.WriteToPrinter(AsBytes(commands_.front()));
      commands_.pop_written();
      since_ = now;
      idle = false;
    }
    if (!printer_.jobs().empty()) {
      const FiscalWork work = std::move(printer_.jobs().front());
      printer_.jobs().pop_front();
      commands_.emplace_back(kClear);
      if (const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work)) {
        QueueReceipt(*sale);
        commands_.EndOfWork(work);
      }
      idle = false;
    }
    return idle;
  }

 private:
  void QueueReceipt(const FiscalSaleMessage& sale) {
    std::int64_t discount = 0;
    for (const FiscalSaleLine& line : sale.lines) {
      if (LineNetCents(line) <= 0) continue;
      const FiscalItemName item = SaleItemName(sale, line);
      discount += Cents((line.discount + line.offer) * line.qnt);
      const std::string description = CommandText(ToUpper(item.description), kQuote);
      const std::int64_t price = Cents(line.base_price);
      if (IsNonZeroAmount(line.qnt - 1)) {
        commands_.push_back(Format("\"%.20s\"%s*%dH%dR", description, FormatDoubleShort(line.qnt),
                                   price, item.vat_code));
      } else {
        commands_.push_back(Format("\"%.20s\"%dH%dR", description, price, item.vat_code));
      }
    }
    commands_.emplace_back("=");
    if (discount > 0) commands_.push_back(Format("%d*4M", discount));
    if (sale.kind != PrinterMessage::kFiscalSale) return;

    const std::string tax_number = CommandText(sale.record.client_tax_number, kQuote);
    const bool with_tax_number = !StrIsBlank(tax_number);
    const std::vector<FiscalPayment>& payments = sale.payments;
    if (sale.single_payment()) {
      const int method = SentPaymentMethod(payments.empty() ? 0 : payments.front().method);
      const std::int64_t amount = Cents(sale.document_total());
      commands_.push_back(with_tax_number ? Format("\"%s\"@39F%dH%dT", tax_number, amount, method)
                                          : Format("%dH%dT", amount, method));
      return;
    }
    if (with_tax_number) commands_.push_back(Format("\"%s\"@39F", tax_number));
    for (const FiscalPayment& payment : payments) {
      if (payment.value > 0) {
        commands_.push_back(
            Format("%dH%dT", Cents(payment.value), SentPaymentMethod(payment.method)));
      }
    }
  }

  Ticks since_ = 0;  // When the last command was written.
  // The printer answered since the start: its answer, not the time, lets a receipt go.
  bool answers_ = false;
};

const FiscalFamilyRegistration kRegistration{3, MakeFamily<SaremaFamily>};

}  // namespace
