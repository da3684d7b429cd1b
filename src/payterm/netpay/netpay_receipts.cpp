/*
 * Turns raw Netpay reply frames into receipts. The fields are cut from fixed byte offsets by
 * NetpayField and NetpayFlag, and small helpers append header, card lines, amount and closing to a
 * PrintJob in printing order. The functions that return jobs do no printing; the Print functions
 * build on them and send the result to the system printer. Purchase and refund share MerchantCopy,
 * while the account close has a field layout of its own.
 */
#include "payterm/netpay/netpay_receipts.h"

#include <algorithm>

#include "core/card_number.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/link/dle_frame.h"
#include "printing/document_print_record.h"
#include "printing/system_printer.h"
#include "printing/template_line.h"

namespace {

// Zero-based byte offsets in a purchase or refund reply. The terminal number, date and hour are
// read from the same places in an account close reply, because Header serves all three.
constexpr std::size_t kTml = 14;
constexpr std::size_t kPeriod = 22;
constexpr std::size_t kTransaction = 28;
constexpr std::size_t kYear = 37;
constexpr std::size_t kMonth = 41;
constexpr std::size_t kDay = 43;
constexpr std::size_t kHour = 45;
constexpr std::size_t kMinute = 47;
constexpr std::size_t kCardReading = 52;
// The fields from here touch: 20 bytes of card number end at 99, where the four bytes of validity
// begin, and those end at 103.
constexpr std::size_t kCardNumber = 79;
constexpr std::size_t kCardNumberLength = 20;
constexpr std::size_t kValidity = 99;
constexpr std::size_t kAuthorisation = 103;
constexpr std::size_t kSignature = 129;
constexpr std::size_t kAmount = 130;
// Six lines of 32 bytes, from 146 up to 338.
constexpr std::size_t kChipData = 146;
constexpr std::size_t kChipLine = 32;
constexpr int kChipLines = 6;

// Offsets in an account close reply; 52 is the card reading in the other replies, so the two
// groups must not be mixed. Amounts take 10 bytes, counts 3 and the commission 8, each field
// starting where the one before ends: 52 + 10 = 62, 62 + 3 = 65.
constexpr std::size_t kPaymentsAmount = 52;
constexpr std::size_t kPaymentsCount = 62;
constexpr std::size_t kRefundsAmount = 65;
constexpr std::size_t kRefundsCount = 75;
constexpr std::size_t kTotal = 78;
constexpr std::size_t kCommission = 88;
constexpr std::size_t kToCollect = 96;
constexpr std::size_t kBrands = 106;
// One brand's row: 6 bytes of name, 10 of total and 8 of commission. The tenth and last row starts
// at 106 + 9 * 24 = 322.
constexpr std::size_t kBrandRow = 24;
constexpr int kMostBrands = 10;

// Compared with what NetpayFlag returns, so '1' and 0x01 both mean kChipOnline. A missing byte
// (-1) or another value matches none and prints no reading line.
enum class CardReading { kMagnetic = 0, kChipOnline = 1, kChipOffline = 2 };

// Amounts stay whole cents until they are printed, which keeps the subtraction in the account
// close exact.
std::int64_t Cents(std::string_view reply, std::size_t offset, std::size_t length) {
  return ParseInt64(StrTrim(NetpayField(reply, offset, length)));
}

// The only step from cents to a floating-point amount: 1250 goes to FormatMoney as 12.5.
std::string CentsAsMoney(std::int64_t cents) {
  return FormatMoney(static_cast<double>(cents) / 100);
}

// Starts the document, so it must come first in a job, and Closing must end it. The title arrives
// untranslated, its \aLEN suffix included, and is translated here.
void Header(PrintJob& job, std::string_view reply, std::string_view title) {
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(TranslateText("NETPAY NETWORK\aLEN 40"));
  job.AddCode(PrintJobCode::kLineFeed);
  const DocumentPrintRecord shop;
  PrintTemplateLine(job, "\\no", shop);
  PrintTemplateLine(job, "\\ds", shop);
  PrintTemplateLine(job, TranslateText("VAT number: \\nc\aLEN 29"), shop);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCentredLine("*  *  *");
  job.AddDoubleCentredLine(TranslateText(title));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddLine(TranslateText("Terminal TML: %s\aLEN 34", NetpayField(reply, kTml, 8)));
  // Printed year first, as in 2024/03/05. The finished date is then a single argument of the line
  // that adds the hour.
  const std::string date = TranslateText(
      "Date: %s\aLEN 12", Format("%s/%s/%s", NetpayField(reply, kYear, 4),
                                 NetpayField(reply, kMonth, 2), NetpayField(reply, kDay, 2)));
  job.AddLine(
      TranslateText("%s      Hour: %s\aLEN 19", date,
                    Format("%s:%s", NetpayField(reply, kHour, 2), NetpayField(reply, kMinute, 2))));
}

void Closing(PrintJob& job) {
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCentredLine("*  *  *");
  job.AddCode(PrintJobCode::kEndDocument);
}

// The lines of a purchase or refund between the header and the amount.
void CardLines(PrintJob& job, std::string_view reply) {
  // The blanks that pad a shorter number to 20 bytes are trimmed before masking; a 16-digit number
  // has four of them.
  const std::string card =
      MaskCardNumber(StrTrim(NetpayField(reply, kCardNumber, kCardNumberLength)));
  // Four bytes shown as two pairs in the order received: "2512" prints as 25/12.
  const std::string validity =
      Format("%s/%s", NetpayField(reply, kValidity, 2), NetpayField(reply, kValidity + 2, 2));
  job.AddLine(
      TranslateText("%s VAL: %s\aLEN 11", TranslateText("Card: %s\aLEN 10", card), validity));
  job.AddLine(TranslateText("%s   Transaction: %s\aLEN 21",
                            TranslateText("Period: %s\aLEN 13", NetpayField(reply, kPeriod, 6)),
                            NetpayField(reply, kTransaction, 6)));
  job.AddLine(TranslateText("Auth. Code: %s\aLEN 36", NetpayField(reply, kAuthorisation, 6)));
  const int reading = NetpayFlag(reply, kCardReading);
  switch (reading) {
    case static_cast<int>(CardReading::kMagnetic):
      job.AddLine(TranslateText("I.C. MAG\aLEN 40"));
      break;
    case static_cast<int>(CardReading::kChipOnline):
      job.AddLine(TranslateText("I.C. Chip Card online\aLEN 40"));
      break;
    case static_cast<int>(CardReading::kChipOffline):
      job.AddLine(TranslateText("I.C. Chip Card offline\aLEN 40"));
      break;
    default: break;
  }
  // Only chip readings print the terminal's chip lines; for other readings those bytes are
  // ignored.
  if (reading == static_cast<int>(CardReading::kChipOnline) ||
      reading == static_cast<int>(CardReading::kChipOffline)) {
    for (int n = 0; n < kChipLines; ++n) {
      // Past the end of a short frame this is empty, so missing lines are skipped just like blank
      // ones.
      const std::string line = NetpayField(reply, kChipData + n * kChipLine, kChipLine);
      // The terminal's own text, which has no field for the card number.
      if (!StrTrim(line).empty()) job.AddLine(MaskCardNumbersInText(line));
    }
  }
}

void AmountLine(PrintJob& job, std::string_view reply) {
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddDoubleLine(TranslateText("Amount:   %10s\aL14", CentsAsMoney(Cents(reply, kAmount, 8))));
}

// The merchant's copy of a purchase or refund.
PrintJob MerchantCopy(std::string_view reply, std::string_view title) {
  PrintJob job;
  Header(job, reply, title);
  CardLines(job, reply);
  AmountLine(job, reply);
  // Both 0 and the -1 of a frame that is too short leave the signature line out.
  if (NetpayFlag(reply, kSignature) > 0) {
    job.AddCode(PrintJobCode::kLineFeed);
    job.AddLine(TranslateText("Ass.____________________________________\aLEN 40"));
    job.AddCode(PrintJobCode::kLineFeed);
  }
  Closing(job);
  return job;
}

std::string MoneyOrEmpty(std::int64_t cents) { return cents == 0 ? "" : CentsAsMoney(cents); }

}  // namespace

std::string NetpayField(std::string_view frame, std::size_t offset, std::size_t length) {
  // substr throws when the offset lies beyond the end, so this check must stay. A field that is
  // only partly there comes back shortened.
  if (offset >= frame.size()) return {};
  return std::string(frame.substr(offset, length));
}

int NetpayFlag(std::string_view frame, std::size_t offset) {
  if (offset >= frame.size()) return -1;
  // Through the unsigned type a byte of 0xFF gives 255; as a signed char it would be -1 and look
  // like a missing field.
  const auto byte = static_cast<std::uint8_t>(frame[offset]);
  return byte >= '0' && byte <= '9' ? byte - '0' : byte;
}

std::vector<PrintJob> NetpayPurchaseReceipts(std::string_view reply) {
  std::vector<PrintJob> jobs;
  jobs.push_back(MerchantCopy(reply, "PURCHASE\aLEN 20"));
  // The reference holds because nothing is added to the vector after it. This copy differs from
  // the merchant's in having no signature line.
  PrintJob& customer = jobs.emplace_back();
  Header(customer, reply, "PURCHASE\aLEN 20");
  CardLines(customer, reply);
  AmountLine(customer, reply);
  Closing(customer);
  return jobs;
}

PrintJob NetpayRefundReceipt(std::string_view reply) {
  return MerchantCopy(reply, "REFUND\aLEN 20");
}

PrintJob NetpayAccountCloseReceipt(std::string_view reply) {
  PrintJob job;
  Header(job, reply, "ACCOUNT CLOSE/OPEN\aLEN 20");
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kUnderline);
  job.AddLine(TranslateText("Description      Nr                Total\aLEN 17-7-16"));
  job.AddCode(PrintJobCode::kUnderlineOff);
  job.AddLine(TranslateText("Payments       %4d     %16s\aLEN 15-8-4",
                            ParseInt(StrTrim(NetpayField(reply, kPaymentsCount, 3))),
                            CentsAsMoney(Cents(reply, kPaymentsAmount, 10))));
  job.AddLine(TranslateText("Refunds        %4d     %16s\aLEN 15-8-4",
                            ParseInt(StrTrim(NetpayField(reply, kRefundsCount, 3))),
                            CentsAsMoney(Cents(reply, kRefundsAmount, 10))));
  job.AddCode(PrintJobCode::kLineFeed);
  const std::int64_t commission = Cents(reply, kCommission, 8);
  // The rows per brand are printed only when the reply carries a commission.
  if (commission != 0) {
    for (int n = 0; n < kMostBrands; ++n) {
      const std::size_t row = kBrands + n * kBrandRow;
      const int first = NetpayFlag(reply, row);
      // Fewer than ten brands end at the frame's end or at a control byte. NetpayFlag passes
      // control bytes through with their binary value, which lets them be compared here.
      if (first < 0 || first == control_byte::kDle || first == control_byte::kStx) break;
      job.AddLine(TranslateText("%6s     Total        %16s\aLEN 8-13-4", NetpayField(reply, row, 6),
                                CentsAsMoney(Cents(reply, row + 6, 10))));
      job.AddLine(TranslateText("           Commission   %16s\aLEN 11-13-4",
                                CentsAsMoney(Cents(reply, row + 16, 8))));
      job.AddCode(PrintJobCode::kLineFeed);
    }
  }
  const std::int64_t total = Cents(reply, kTotal, 10);
  const std::int64_t to_collect = Cents(reply, kToCollect, 10);
  job.AddLine(TranslateText("Total                   %16s\aLEN 24-4", CentsAsMoney(total)));
  // Without a commission in the reply it is taken as the difference: a total of 10000 and 9850 to
  // collect give 150 cents. A negative difference becomes 0, which MoneyOrEmpty prints as a blank.
  const std::int64_t shown_commission =
      commission != 0 ? commission : std::max<std::int64_t>(total - to_collect, 0);
  job.AddLine(
      TranslateText("Total Comission         %16s\aLEN 24-4", MoneyOrEmpty(shown_commission)));
  job.AddLine(TranslateText("To Collect              %16s\aLEN 24-4", CentsAsMoney(to_collect)));
  Closing(job);
  return job;
}

void PrintNetpayPurchaseReceipts(std::string_view reply) {
  for (PrintJob& job : NetpayPurchaseReceipts(reply)) job.Send(GetSystemPrinter(), nullptr);
}

void PrintNetpayRefundReceipts(std::string_view reply) {
  // Built once and sent twice, so both copies carry the same text.
  PrintJob job = NetpayRefundReceipt(reply);
  job.Send(GetSystemPrinter(), nullptr);
  job.Send(GetSystemPrinter(), nullptr);
}

void PrintNetpayAccountCloseReceipt(std::string_view reply) {
  NetpayAccountCloseReceipt(reply).Send(GetSystemPrinter(), nullptr);
}
