// Family 10 of the Legal Printer ("Sweda IF ST200"): numbered text commands, fields apart by "|",
// in frames {STX, sequence, text, ETX, sum of them all}. The printer acknowledges each frame
// with ACK or NAK and then sends its status in a frame of the same form, which the driver
// acknowledges in turn. One command goes at a time: the next once the last was acknowledged and
// its status came. A refused frame is written again, four times at most. A command
// acknowledged whose status does not come within 10 s was taken; one not acknowledged either
// is written again, or, in the middle of a receipt, the receipt is cancelled and sent whole.
//
// A command that meets an error of the printer cancels the open receipt: the rest of it is
// dropped and "08" sent. A reduction that the printer asks for goes before everything else. The
// paper and the time-outs are told to every terminal under the model's name; the printer's other
// conditions, and sales that the printer could not take, in a "Printer Error" on this terminal.
//
// This family serves the drawer on output slot 1.

#include <algorithm>
#include <array>
#include <initializer_list>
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
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr std::uint8_t kFirstSequence = 0x20;
constexpr std::uint8_t kSkippedSequence = 0x2A;  // "*".
// A frame longer than this without its end is noise: the reading starts again.
constexpr std::size_t kReplyBound = 1024;

constexpr std::string_view kModel = "Sweda IF ST200";
constexpr std::string_view kOpenReceipt = "01";
constexpr std::string_view kCloseReceipt = "07";
constexpr std::string_view kCancelReceipt = "08";
constexpr std::string_view kOpenDrawer = "11";
constexpr std::string_view kDailyReading = "15";
constexpr std::string_view kReduction = "16";
constexpr std::string_view kBuyer = "12|";
// The buyer's name, tax number and address are the client's own: the log shows them only where
// it is asked for detail.
constexpr int kBuyerDataLogLevel = 4;
constexpr std::string_view kFieldSeparator = "|";

constexpr Ticks kReplyTimeout = 10 * kTicksPerSecond;
constexpr int kMostWrites = 4;

constexpr double kLeast = 0.01;
constexpr double kLeastQuantity = 0.001;
constexpr double kMostQuantity = 9999.999;
constexpr double kMostPrice = 99999.99;
constexpr double kMostPercentage = 99.99;
constexpr double kWholePercentage = 100;
constexpr std::size_t kTaxDescription = 7;
constexpr std::string_view kFallbackTaxCode = "F1";
constexpr std::size_t kMostDescription = 233;
constexpr int kMethodForNoPayment = 1;
constexpr int kLastMethod = 20;

constexpr std::uint8_t kDrawerOpen = 0x01;
constexpr std::uint8_t kDrawerState = 0x02;

// The printer's conditions, each told once until it is cleared.
enum class Condition {
  kPaperOut = 2,
  kPaperLow = 3,
  kTimeout = 5,
  kVatCode = 6,
  kPassive = 7,
  kReductionDue = 8,
  kTechnicalMode = 9,
  kDefective = 10,
  kCommandError = 11,
  kQuantity = 12,
  kPrice = 13,
  kTotal = 14,
};

// The last status frame, character 0 being its STX.
struct sweda_if_st200_status {
  static constexpr std::size_t kLength = 14;
  static constexpr char kFailed = '-';
  static constexpr char kIdleState = 'A';
  static constexpr char kCommandErrorSubstate = 'C';

  char reply_type = 0;
  int reply_number = 0;  // 34: the frame carries nothing more.
  char result = 0;       // "-": the last command failed.
  int error_code = 0;
  char state = 0;  // "A" to "E".
  char substate = 0;
  std::array<std::uint8_t, 3> flags = {};  // Of characters 11 to 13.

  bool drawer() const { return (flags[0] >> 2 & 1) != 0; }
  bool paper_low() const { return (flags[0] >> 5 & 1) != 0; }
  bool paper_out() const { return (flags[0] >> 6 & 1) != 0; }

  // False for a frame too short, which leaves the status as it was.
  bool Decode(std::string_view frame) {
    if (frame.size() < kLength) return false;
    reply_type = frame[1];
    reply_number = ParseInt(frame.substr(2, 2));
    result = frame[4];
    error_code = ParseInt(frame.substr(5, 4));
    state = frame[9];
    substate = frame[10];
    for (std::size_t i = 0; i < flags.size(); ++i)
      flags[i] = static_cast<std::uint8_t>(frame[11 + i]);
    return true;
  }
};

// A decimal number as the printer writes it, rounded half away from zero, with a comma.
std::string Decimal(double value, int places) {
  const double rounded = RoundToDecimals(value, places);
  std::string text = places == 3 ? Format("%.3f", rounded) : Format("%.2f", rounded);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Two decimals, three when the price has a third.
std::string Price(double price) {
  return Decimal(price, static_cast<std::int64_t>(RoundToWhole(price * 1000)) % 10 != 0 ? 3 : 2);
}

// A site's text, in ASCII, that can neither end the frame nor shift the fields.
std::string SiteText(std::string_view text, std::size_t length) {
  return CommandText(ToAscii(text), kFieldSeparator).substr(0, length);
}

bool IsDigit(char character, char from = '0', char to = '9') {
  return character >= from && character <= to;
}

// The printer's tax code at the start of a "TIVA" description, cut to its form; empty when it
// has none of the forms.
std::optional<std::string> TaxCodeForm(std::string_view code) {
  const auto at = [&](std::size_t i) { return i < code.size() ? code[i] : '\0'; };
  const auto is_one_of = [](char character, std::string_view set) {
    return character != '\0' && set.find(character) != std::string_view::npos;
  };
  const bool numbered =
      (at(0) == '0' && IsDigit(at(1), '1')) || (at(0) == '1' && IsDigit(at(1), '0', '5'));
  if (numbered && is_one_of(at(2), "TS")) return std::string(code.substr(0, 3));
  if (is_one_of(at(0), "FIN")) {
    if (IsDigit(at(1), '1', '3')) return std::string(code.substr(0, 2));
    if (at(1) == 'S' && IsDigit(at(2), '1', '3')) return std::string(code.substr(0, 3));
    return std::nullopt;
  }
  if (is_one_of(at(0), "ST") && IsDigit(at(1))) {
    const std::size_t comma = IsDigit(at(2)) ? 3 : 2;
    if (at(comma) == ',' && IsDigit(at(comma + 1)) && IsDigit(at(comma + 2)) &&
        at(comma + 3) == '%') {
      return std::string(code.substr(0, comma + 4));
    }
  }
  return std::nullopt;
}

class sweda_if_st200 : public QueuedCommandsFamily {
 public:
  using QueuedCommandsFamily::QueuedCommandsFamily;

  void Start() override {
    LogMessage(LogClass::kDebug, 4, "Fiscal: sweda if st200: initializing:");
    send_state_ = SendState::kIdle;
    ClearReplyFlags();
    Write(std::string(1, kAck));
    conditions_ = 0;
  }

  // The reading and the reduction keep their place behind the sales before them.
  bool Message(ByteSpan message) override {
    const auto kind = static_cast<PrinterMessage>(message[0]);
    if (kind != PrinterMessage::kTestPage && kind != PrinterMessage::kFiscalSale &&
        kind != PrinterMessage::kDayClose) {
      return false;
    }
    printer_.jobs().push_back(printer_.NewWork(message, 1));
    return true;
  }

  bool Poll() override {
    ServeDrawer();
    Read();
    Link();
    if (!printer_.jobs().empty()) {
      const FiscalWork work = std::move(printer_.jobs().front());
      printer_.jobs().pop_front();
      TakeWork(work);
    }
    if (send_state_ == SendState::kSending && TickClock() - last_write_ >= kReplyTimeout) {
      TimedOut();
    }
    return send_state_ == SendState::kIdle && commands_.empty() && printer_.jobs().empty();
  }

 private:
  enum class SendState { kIdle = 0, kSending = 1, kRecovering = 2 };

  // The work's commands, which the driver keeps on disk until the last of them is taken.
  void TakeWork(const FiscalWork& work) {
    switch (static_cast<PrinterMessage>(work.message[0])) {
      case PrinterMessage::kTestPage: commands_.emplace_back(kDailyReading); break;
      case PrinterMessage::kDayClose: commands_.emplace_back(kReduction); break;
      default:
        if (const std::optional<FiscalSaleMessage> sale = printer_.ReadSale(work)) {
          QueueReceipt(*sale);
        }
        break;
    }
    commands_.EndOfWork(work);
  }

  // A byte 2 asks the drawer's state, a byte 1 to open it, which goes before the next command.
  void ServeDrawer() {
    const DeviceLink* drawer = printer_.drawer(1);
    if (!drawer) return;
    for (int byte; (byte = drawer->ReadByte()) != kNoByte;) {
      if (byte == kDrawerState) {
        const std::uint8_t state[] = {static_cast<std::uint8_t>(status_.drawer() ? 1 : 0)};
        drawer->Send(printer_, state);
      } else if (byte == kDrawerOpen) {
        drawer_requested_ = true;
      }
    }
  }

  void Read() {
    for (int byte; (byte = printer_.ReadFromPrinter()) != kNoByte;) {
      const char character = static_cast<char>(byte);
      if (frame_complete_) {
        frame_complete_ = false;
        in_frame_ = false;
        if (static_cast<std::uint8_t>(character) == sum_) {
          Write(std::string(1, kAck));
          check_good_ = true;
          if (status_.Decode(receiving_)) Evaluate();
          Clear(Condition::kTimeout);
        } else {
          receiving_.clear();
          Write(std::string(1, kNak));
        }
      } else if (character == kStx) {
        receiving_ = std::string(1, kStx);
        sum_ = static_cast<std::uint8_t>(kStx);
        in_frame_ = true;
      } else if (in_frame_) {
        receiving_ += character;
        sum_ = static_cast<std::uint8_t>(sum_ + byte);
        if (character == kEtx) {
          frame_complete_ = true;
        } else if (receiving_.size() >= kReplyBound) {
          in_frame_ = false;
          receiving_.clear();
        }
      } else if (character == kAck) {
        ack_seen_ = true;
      } else if (character == kNak) {
        nak_seen_ = true;
      }
    }
  }

  void Evaluate() {
    Report(Condition::kPaperLow, status_.paper_low());
    Report(Condition::kPaperOut, status_.paper_out());
    if (status_.result != sweda_if_st200_status::kFailed) return;
    switch (status_.state) {
      case 'A':
        if (status_.substate == sweda_if_st200_status::kCommandErrorSubstate) {
          // The rest of the receipt goes. A refused opening, buyer, reading or reduction is
          // asked once more after the cancel, since a receipt left open refuses it; refused
          // again, it goes too, so that it cannot hold every receipt behind it for ever.
          refused_.clear();
          if (send_state_ == SendState::kSending && !commands_.empty()) {
            refused_ = commands_.front();
            if (StartsWork(refused_) && refused_ != retried_) {
              retried_ = refused_;
            } else {
              if (refused_ == retried_) retried_.clear();
              commands_.pop_front();
            }
          }
          send_state_ = SendState::kRecovering;
          Set(Condition::kCommandError);
        }
        ClearAll({Condition::kPassive, Condition::kReductionDue, Condition::kTechnicalMode,
                  Condition::kDefective});
        break;
      case 'B':
        Set(Condition::kPassive);
        ClearAll({Condition::kReductionDue, Condition::kTechnicalMode, Condition::kDefective});
        break;
      case 'C':
        Set(Condition::kReductionDue);
        commands_.push_front(std::string(kReduction));
        send_state_ = SendState::kIdle;
        ClearAll({Condition::kPassive, Condition::kTechnicalMode, Condition::kDefective});
        break;
      case 'D':
        Set(Condition::kTechnicalMode);
        ClearAll({Condition::kPassive, Condition::kReductionDue, Condition::kDefective});
        break;
      case 'E':
        Set(Condition::kDefective);
        ClearAll({Condition::kPassive, Condition::kReductionDue, Condition::kTechnicalMode});
        break;
      default: break;
    }
  }

  void Link() {
    if (send_state_ == SendState::kRecovering) {
      // The rest of the receipt goes; a receipt that the printer still holds open is
      // cancelled.
      // A cancel that was itself refused is not asked again.
      while (!commands_.empty() && !StartsWork(commands_.front())) commands_.pop_front();
      if (status_.substate != sweda_if_st200_status::kIdleState && refused_ != kCancelReceipt) {
        commands_.push_front(std::string(kCancelReceipt));
      }
      refused_.clear();
      sent_.clear();
      send_state_ = SendState::kIdle;
    }
    // A forced stop may have dropped the command that was written.
    if (send_state_ == SendState::kSending && commands_.empty()) send_state_ = SendState::kIdle;
    if (send_state_ == SendState::kSending) {
      if (nak_seen_) {
        nak_seen_ = false;
        if (writes_ < kMostWrites) {
          LogMessage(LogClass::kDebug, 2, "Fiscal: Attempt number %d of sending message '%s'",
                     writes_, Logged(commands_.front()));
          WriteFirst();
        } else {
          LogMessage(LogClass::kDebug, 1,
                     "Fiscal: Giving up on sending message '%s' after %d attempts. Message will "
                     "be discarded",
                     Logged(commands_.front()), writes_);
          Set(Condition::kTimeout);
          send_state_ = SendState::kRecovering;
          refused_ = commands_.front();
          commands_.pop_front();
        }
      } else if (ack_seen_ && check_good_) {
        if (commands_.front() != kCancelReceipt) retried_.clear();
        TakeFirst();
        ClearReplyFlags();
        send_state_ = SendState::kIdle;
      }
    }
    if (send_state_ == SendState::kIdle && (drawer_requested_ || !commands_.empty())) {
      if (drawer_requested_) commands_.push_front(std::string(kOpenDrawer));
      drawer_requested_ = false;
      writes_ = 0;
      WriteFirst();
      send_state_ = SendState::kSending;
    }
  }

  // No status within 10 s. An acknowledged command was taken: only its status was lost, and
  // the receipt goes on. One without an acknowledgement may have been taken or not: the
  // first command of a work, a closing, a cancel and the drawer's opening are written again,
  // as the printer refuses an opening or a closing twice and the others do no harm twice; in
  // the middle of a receipt, the receipt is cancelled and sent again whole, so that no item
  // nor payment is printed twice.
  void TimedOut() {
    const bool taken = ack_seen_;
    ClearReplyFlags();
    send_state_ = SendState::kIdle;
    Set(Condition::kTimeout);
    LogMessage(LogClass::kDebug, 1, "Fiscal: Timeout during communication with printer");
    if (commands_.empty()) return;
    if (taken) {
      TakeFirst();
    } else if (!sent_.empty() && !StartsWork(commands_.front()) &&
               commands_.front() != kCancelReceipt && commands_.front() != kCloseReceipt &&
               commands_.front() != kOpenDrawer) {
      for (auto command = sent_.rbegin(); command != sent_.rend(); ++command) {
        commands_.push_front(*command);
      }
      commands_.push_front(std::string(kCancelReceipt));
      sent_.clear();
    }
  }

  // The printer has the first command: it leaves the queue, and is kept as a part of the
  // receipt that the printer holds open.
  void TakeFirst() {
    const std::string& command = commands_.front();
    if (command == kCloseReceipt || command == kCancelReceipt) {
      sent_.clear();
    } else if (command.starts_with(kBuyer)) {
      sent_ = {command};
    } else if (command == kOpenReceipt) {
      if (sent_.size() != 1 || !sent_.front().starts_with(kBuyer)) sent_.clear();
      sent_.push_back(command);
    } else if (command != kDailyReading && command != kReduction && command != kOpenDrawer &&
               !sent_.empty()) {
      sent_.push_back(command);
    }
    commands_.pop_front();
  }

  // The command as the log shows it: a buyer's without its fields, which only a log that takes
  // the detail gets, on a line of their own.
  static std::string Logged(std::string_view command) {
    if (!command.starts_with(kBuyer)) return std::string(command);
    LogMessage(LogClass::kDebug, kBuyerDataLogLevel, "Fiscal: buyer data: %s", command);
    return std::string(kBuyer) + "...";
  }

  // A receipt begins with its buyer when it has one.
  static bool StartsWork(std::string_view command) {
    return command == kOpenReceipt || command == kDailyReading || command == kReduction ||
           command.starts_with(kBuyer);
  }

  void WriteFirst() {
    ClearReplyFlags();
    std::string frame =
        std::string(1, kStx) + static_cast<char>(sequence_) + commands_.front() + kEtx;
    std::uint8_t sum = 0;
    for (const char byte : frame)
      sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
    Write(frame + static_cast<char>(sum));
    LogMessage(LogClass::kDebug, 1, "Fiscal: send to printer: %s", Logged(commands_.front()));
    ++writes_;
    last_write_ = TickClock();
    if (++sequence_ == kSkippedSequence) ++sequence_;
    if (sequence_ == 0) sequence_ = kFirstSequence;
  }

  void ClearReplyFlags() {
    nak_seen_ = ack_seen_ = frame_complete_ = in_frame_ = check_good_ = false;
    Clear(Condition::kVatCode);
    Clear(Condition::kCommandError);
  }

  // The receipt's commands. Data that the printer cannot take cancels what was begun and is
  // shown.
  void QueueReceipt(const FiscalSaleMessage& sale) {
    // The printer knows the methods 1 to 20: a sale paid by another is not begun.
    for (const FiscalPayment& payment : sale.payments) {
      const int method = SentPaymentMethod(payment.method);
      if (payment.value >= kLeast && (method < kMethodForNoPayment || method > kLastMethod)) {
        return printer_.RefuseSale(sale, "payment method");
      }
    }
    const FiscalBuyer buyer = SaleBuyer(sale);
    if (!buyer.tax_number.empty()) {
      commands_.push_back(Format("%s%s|%s|%s\n%s", kBuyer, SiteText(buyer.tax_number, 20),
                                 SiteText(buyer.name, 30), SiteText(buyer.address, 39),
                                 SiteText(buyer.city, 39)));
    }
    commands_.emplace_back(kOpenReceipt);
    const std::optional<double> uniform = UniformDiscount(sale.lines);
    double subtotal = 0;
    double full_discounts = 0;
    for (const FiscalSaleLine& line : sale.lines) {
      const double percentage = uniform ? 0 : LineDiscountPercentage(line);
      const std::optional<std::string> tax_code = ItemTaxCode(sale, line);
      if (!tax_code) return Cancel(Condition::kVatCode);
      if (line.qnt < kLeastQuantity || line.base_price < kLeastQuantity) continue;
      if (line.qnt > kMostQuantity) return Cancel(Condition::kQuantity);
      if (line.base_price > kMostPrice || line.base_price < kLeast)
        return Cancel(Condition::kPrice);
      const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code);
      commands_.push_back(
          Format("02|%s|%d|%s|%s|%s|%s", Decimal(line.qnt, 3), line.product_code,
                 Price(line.base_price), SiteText(product ? product->unit : "", 2), *tax_code,
                 CommandText(line.description, kFieldSeparator).substr(0, kMostDescription)));
      const double gross = line.base_price * line.qnt;
      subtotal += gross;
      if (percentage > kMostPercentage) {
        full_discounts += std::min(percentage, kWholePercentage) * gross / 100;
      } else if (percentage >= kLeast) {
        commands_.push_back(Format("04|%s%%", Decimal(percentage, 2)));
        subtotal -= percentage * gross / 100;
      }
    }

    double to_pay = subtotal;
    if (uniform && *uniform >= kLeast && *uniform <= kMostPercentage) {
      commands_.push_back(Format("55|%s%%", Decimal(*uniform, 2)));
      to_pay = std::max(subtotal - subtotal * *uniform / 100, kLeast);
    } else if (uniform && *uniform > kMostPercentage) {
      return Cancel(Condition::kTotal);
    } else if (!uniform && full_discounts >= kLeast) {
      LogMessage(LogClass::kDebug, 3, "val_desconto_global = %.2f\nsubtotal = %.2f", full_discounts,
                 subtotal);
      to_pay = subtotal - full_discounts;
      if (to_pay < kLeast) return Cancel(Condition::kTotal);
      commands_.push_back(Format("55|%s", Decimal(full_discounts, 2)));
    }
    QueuePayments(sale, to_pay);
  }

  // The tax code of the item's "TIVA" row, in one of the printer's forms; empty, and the receipt
  // cancelled, without the table, the product or the row, or in no form.
  static std::optional<std::string> ItemTaxCode(const FiscalSaleMessage& sale,
                                                const FiscalSaleLine& line) {
    if (!sale.table_found || !gtrlmart.FindByKey(line.product_code)) return std::nullopt;
    const std::optional<int> vat = LineVatCode(line.product_code, sale.area_code());
    const std::optional<std::string> description = vat ? TaxRowDescription(*vat) : std::nullopt;
    if (!description) return std::nullopt;
    const std::string code = description->empty() ? std::string(kFallbackTaxCode)
                                                  : description->substr(0, kTaxDescription);
    return TaxCodeForm(code);
  }

  // The payments against the amount to pay: the last one raised to it when they fall short,
  // none once it is reached.
  void QueuePayments(const FiscalSaleMessage& sale, double to_pay) {
    std::vector<FiscalPayment> payments = sale.payments;
    std::erase_if(payments, [](const FiscalPayment& payment) { return payment.value < kLeast; });
    const std::int64_t due = Cents(to_pay);
    if (payments.empty()) {
      commands_.push_back(Format("06|%02d|%s", kMethodForNoPayment, Decimal(to_pay, 2)));
    } else {
      double paid = 0;
      for (const FiscalPayment& payment : payments) paid += payment.value;
      double sent = 0;
      for (std::size_t i = 0; i < payments.size(); ++i) {
        double amount = payments[i].value;
        if (i + 1 == payments.size() && Cents(paid) < due) amount += to_pay - paid;
        commands_.push_back(
            Format("06|%02d|%s", SentPaymentMethod(payments[i].method), Decimal(amount, 2)));
        sent += amount;
        if (Cents(sent) >= due) break;
      }
    }
    // A receipt of 0 is closed all the same: left open, it would refuse the next.
    commands_.emplace_back(kCloseReceipt);
  }

  void Cancel(Condition condition) {
    commands_.emplace_back(kCancelReceipt);
    // Shown for every sale that meets it.
    Set(condition);
    Clear(condition);
  }

  void Report(Condition condition, bool set) {
    if (set) {
      Set(condition);
    } else {
      Clear(condition);
    }
  }

  void Set(Condition condition) {
    const std::uint64_t bit = std::uint64_t{1} << static_cast<int>(condition);
    if ((conditions_ & bit) != 0) return;
    conditions_ |= bit;
    Tell(condition);
  }

  void Clear(Condition condition) {
    conditions_ &= ~(std::uint64_t{1} << static_cast<int>(condition));
  }

  void ClearAll(std::initializer_list<Condition> conditions) {
    for (const Condition condition : conditions) Clear(condition);
  }

  void Tell(Condition condition) const {
    switch (condition) {
      case Condition::kPaperOut: return SendModelPrinterError(kModel, PrinterErrorCode::kPaperOut);
      case Condition::kPaperLow:
        return SendModelPrinterError(kModel, PrinterErrorCode::kLowOnPaper);
      case Condition::kTimeout: return SendModelPrinterError(kModel, PrinterErrorCode::kTimeout);
      case Condition::kVatCode:
        return Show(
            TranslateText("Printer Sweda IF ST200 has a configuration error. It does not "
                          "recognize the vat code. Current receipt has been canceled"));
      case Condition::kPassive:
        return Show(TranslateText("Printer Sweda IF ST200 is in passive state."));
      case Condition::kReductionDue:
        return Show(TranslateText(
            "Printer Sweda IF ST200 requires a Z Reduction to be done. It will perform one now"));
      case Condition::kTechnicalMode:
        return Show(TranslateText("Printer Sweda IF ST200 is in Technical Intervention Mode."));
      case Condition::kDefective:
        return Show(
            TranslateText("Printer Sweda IF ST200 is defective. Please call technical support."));
      case Condition::kCommandError:
        return Show(TranslateText(
            "Printer Sweda IF ST200 gives error code '%d'. Current receipt has been canceled.",
            status_.error_code));
      case Condition::kQuantity:
        return Show(
            TranslateText("Printer Sweda IF ST200 requires quantity to be lower than "
                          "10000. Current receipt has been canceled."));
      case Condition::kPrice:
        return Show(
            TranslateText("Printer Sweda IF ST200 requires item price to be lower than "
                          "100.000,00. Current receipt has been canceled."));
      case Condition::kTotal:
        return Show(
            TranslateText("Printer Sweda IF ST200 requires receipts to have a total value "
                          "of at least 0,01. Current receipt has been canceled."));
    }
  }

  static void Show(const std::string& text) { QueueErrorDialog(ErrorType::kPrinter, text); }

  void Write(std::string_view bytes) const { printer_.WriteToPrinter(AsBytes(bytes)); }

  sweda_if_st200_status status_;
  SendState send_state_ = SendState::kIdle;
  Ticks last_write_ = 0;
  std::uint64_t conditions_ = 0;  // Told, by number.
  std::string receiving_;
  std::string refused_;  // The command that the receipt being dropped failed on.
  std::string retried_;  // The start of a receipt asked again after its refusal.
  // The commands of the receipt that the printer holds open, from its buyer or its opening.
  std::vector<std::string> sent_;
  int writes_ = 0;  // Of the command at the front.
  std::uint8_t sequence_ = kFirstSequence;
  bool nak_seen_ = false;
  bool ack_seen_ = false;
  bool frame_complete_ = false;  // The check byte is next.
  bool in_frame_ = false;
  bool check_good_ = false;
  std::uint8_t sum_ = 0;
  bool drawer_requested_ = false;
};

const FiscalFamilyRegistration kRegistration{10, MakeFamily<sweda_if_st200>};

}  // namespace
