/*
 * Builds receipts as PrintJob objects, sequences of text lines and control codes that reach a
 * printer only through PrintSibsReceipt. The four receipt functions share one path: Opening adds
 * the start, the merchant's lines and the header numbers, the body follows, and EndSibsReceipt
 * adds the footer and End Document. SibsPurchaseReceipt reads data that SibsReceiptData has
 * rearranged first, while the period and refund receipts read the reply as it came. No state is
 * kept between calls, so what varies comes in through the layout, the message and the amounts.
 */
#include "payterm/sibs/sibs_receipts.h"

#include <algorithm>

#include "core/card_number.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/system_printer.h"

namespace {

// The size is the end of the last field, kDataText: 227 + 128 = 355. A field added or widened has
// to move both.
constexpr std::size_t kReceiptDataSize = 355;
constexpr std::string_view kStars = "*  *  *";
// Six places before the comma and two after it; the value filled in is a whole number of cents.
constexpr std::string_view kAmountLine = "              EUR:            ### ###,##";

// Where the receipt data keeps what the replies carry at different places.
constexpr sibs::Field kDataRetailer{121, 20};
// Filled for P251 only. For the other codes it stays NUL, so Cut reads it as empty.
constexpr sibs::Field kDataFurtherLine{141, 20};
constexpr sibs::Field kDataChipRetailer{170, 10};
constexpr sibs::Field kDataChipFirst{180, 2};
constexpr sibs::Field kDataChipSecond{182, 2};
constexpr sibs::Field kDataChipCardPrefix{184, 2};
constexpr sibs::Field kDataChipOperation{186, 5};
constexpr sibs::Field kDataChipLines[] = {{191, 20}, {211, 16}};
constexpr sibs::Field kDataText{227, 128};

// Reads a field up to its first NUL. Without a NUL, find gives npos and substr keeps the whole
// field. This is what turns the unfilled parts of the receipt data into empty strings.
std::string Cut(std::string_view message, sibs::Field field) {
  std::string text(SibsField(message, field));
  return text.substr(0, text.find('\0'));
}

std::string Card(std::string_view message, sibs::Field field) {
  return MaskCardNumber(Cut(message, field));
}

// Right-justified in the field's width, as the receipts print a field without a format.
std::string Justified(std::string_view message, sibs::Field field) {
  // Cut comes first so that NULs do not take up width: five characters in a field of 20 get 15
  // spaces in front.
  return Format("%*s", static_cast<int>(field.length), Cut(message, field));
}

// The reply's date, period, transaction and message, under the merchant's lines.
void HeaderNumbers(PrintJob& job, const SibsReceiptLayout& layout, std::string_view reply) {
  const std::string stamp = Cut(reply, sibs::kDateTime);
  // The test keeps substr from throwing when the stamp is shorter than expected. A stamp of only
  // eight characters still gives a full date, and the time becomes "::".
  const auto part = [&](std::size_t at, std::size_t length) {
    return at < stamp.size() ? stamp.substr(at, length) : std::string();
  };
  const std::string date = Format("%s/%s/%s", part(0, 4), part(4, 2), part(6, 2));
  const std::string time = Format("%s:%s:%s", part(8, 2), part(10, 2), part(12, 2));
  const std::string period = Cut(reply, sibs::kAccountPeriod);
  const std::string transaction = Cut(reply, sibs::kTransaction);
  const std::string message = Cut(reply, sibs::kMessageNumber);
  if (layout.full) {
    job.AddLine(TranslateText("Date: %10.10s          Time: %8.8s\aTPA", date, time));
    job.AddLine(TranslateText("Period:%3.3s  Transaction:%3.3s  Message:%3.3s\aTPA", period,
                              transaction, message));
  } else {
    job.AddLine(TranslateText("%10.10s %8.8s Per%3.3s Tr%3.3s Msg%3.3s\aTPA", date, time, period,
                              transaction, message));
  }
}

PrintJob Opening(const SibsReceiptLayout& layout, std::string_view reply) {
  PrintJob job = StartSibsReceipt(layout);
  HeaderNumbers(job, layout, reply);
  return job;
}

// Adds nothing when the field is blank or all zeros. The field's length selects the text: ten
// characters for the chip purchase's field, otherwise the 20 wide form.
void MerchantIdentification(PrintJob& job, std::string_view message, sibs::Field field) {
  const std::string shown = Cut(message, field);
  if (IsBlankOrZero(shown)) return;
  job.AddLine(field.length == 10 ? TranslateText("Merchant Identification: %10s\aTPA", shown)
                                 : TranslateText("Merchant Identification: %20s\aTPA", shown));
}

void RightFieldUnlessBlank(PrintJob& job, std::string_view message, sibs::Field field) {
  if (!IsBlankField(Cut(message, field))) job.AddRightLine(Justified(message, field));
}

void CardAndAccount(PrintJob& job, std::string_view message, sibs::Field card) {
  AddSibsCardLine(job, Cut(message, card));
}

std::string Cents(int cents) { return Format("%d", cents); }

void PeriodCardLines(PrintJob& job, std::string_view reply) {
  CardAndAccount(job, reply, sibs::kPeriodCard);
  job.AddLine(
      TranslateText("Merchant Account:        %15s\aTPA", Cut(reply, sibs::kMerchantAccount)));
}

}  // namespace

// Starts from 355 NULs and copies pieces of the reply to fixed places, so that SibsPurchaseReceipt
// can use one set of offsets for replies that differ after character 121. What a reply lacks stays
// NUL.
std::string SibsReceiptData(std::string_view reply) {
  std::string data(kReceiptDataSize, '\0');
  const auto put = [&](std::size_t to, std::size_t from, std::size_t length) {
    const std::string_view part = SibsField(reply, {from, length});
    // Replaces as many characters as the part holds, so a short reply never changes the size of
    // the data or shifts later fields.
    data.replace(to, part.size(), part);
  };
  // The first 121 characters, the command code among them, lie at the same place in all these
  // replies.
  put(0, 0, 121);
  const std::string_view code = SibsField(reply, sibs::kCommandCode);
  std::size_t text = 130;
  // P251 already has the two 20 character fields at 121 and 141, so its pieces up to 170 keep
  // their offsets and only the text moves, from 170 to 227.
  if (code == "P251") {
    put(121, 121, 20);
    put(141, 141, 20);
    put(161, 161, 1);
    put(162, 162, 8);
    text = 170;
  } else {
    // Without those two fields the same nine characters come 40 earlier: 121 goes to 161 and 122
    // to 162.
    put(161, 121, 1);
    put(162, 122, 8);
    // The chip fields also move by 40, from 130 to 170 up to 171 to 211. Their last one ends at
    // 187, where the text of this reply begins.
    if (code == "P155") {
      put(170, 130, 10);
      put(180, 140, 2);
      put(182, 142, 2);
      put(184, 144, 2);
      put(186, 146, 5);
      put(191, 151, 20);
      put(211, 171, 16);
      text = 187;
    }
  }
  put(kDataText.at, text, kDataText.length);
  return data;
}

bool SibsPointOfSalePrints(std::string_view reply) {
  const std::string_view code = SibsField(reply, sibs::kReceiptCode);
  // The constants are single characters, so each is viewed as a string of length one. A reply
  // without a code matches neither and is not printed here.
  return code == std::string_view(&sibs::kBothPrint, 1) ||
         code == std::string_view(&sibs::kPointOfSalePrints, 1);
}

// Expects the result of SibsReceiptData, not the raw reply: the kData fields are offsets in the
// rearranged data. The amount is passed in by the caller rather than read from the data.
PrintJob SibsPurchaseReceipt(const SibsReceiptLayout& layout, std::string_view data, int cents) {
  PrintJob job = Opening(layout, data);
  const std::string_view code = SibsField(data, sibs::kCommandCode);
  if (code == "P155") {
    MerchantIdentification(job, data, kDataChipRetailer);
    // The stars are added directly because this title has a value to fill in, which
    // AddSibsReceiptTitle does not take.
    job.AddCentredLine(kStars);
    job.AddCentredLine(
        TranslateText("PURCHASE - CHIP %5s\aTPA",
                      Format("%s/%s", Cut(data, kDataChipFirst), Cut(data, kDataChipSecond))));
    job.AddLine(TranslateText("Card:%2s %20s Op.:%5s\aTPA", Cut(data, kDataChipCardPrefix),
                              Card(data, sibs::kPan), Cut(data, kDataChipOperation)));
    job.AddCode(PrintJobCode::kLineFeed);
    for (const sibs::Field line : kDataChipLines) job.AddCentredLine(Justified(data, line));
  } else if (code == "P151" || code == "P251") {
    if (code == "P251") MerchantIdentification(job, data, kDataRetailer);
    AddSibsReceiptTitle(job, "PURCHASE\aTPA");
    CardAndAccount(job, data, sibs::kPan);
  } else {
    // Any other code still gives a complete document, with header and footer but no purchase
    // lines.
    EndSibsReceipt(job, layout);
    return job;
  }
  AddSibsPurchaseLines(job, {.account = Cut(data, sibs::kSanAuthorisation),
                             .issuer = Justified(data, sibs::kIssuerName),
                             .cents = cents,
                             .amount_text = Cut(data, kDataFurtherLine),
                             .verification = Cut(data, sibs::kReceiptFormat),
                             .text = Cut(data, kDataText)});
  EndSibsReceipt(job, layout);
  return job;
}

PrintJob SibsOpenPeriodReceipt(const SibsReceiptLayout& layout, std::string_view reply) {
  PrintJob job = Opening(layout, reply);
  AddSibsReceiptTitle(job, "OPEN PERIOD\aTPA");
  PeriodCardLines(job, reply);
  EndSibsReceipt(job, layout);
  return job;
}

PrintJob SibsClosePeriodReceipt(const SibsReceiptLayout& layout, std::string_view reply) {
  const SibsClosePeriod close = ReadSibsClosePeriod(reply);
  PrintJob job = Opening(layout, reply);
  AddSibsReceiptTitle(job, "CLOSE PERIOD\aTPA");
  PeriodCardLines(job, reply);
  if (!close.operations.empty()) {
    job.AddLine(TranslateText("  Operation    Nunber          Value    \aTPA"));
    // Format sets the name and count and leaves the # places alone; FillAmountPattern then puts
    // the amount in them.
    for (const SibsClosePeriod::Operation& operation : close.operations) {
      job.AddLine(FillAmountPattern(
          Format("  %10.10s    %03d   ## ### ###,## EUR ", operation.name, operation.count),
          operation.cents));
    }
  }
  if (!close.contracts.empty()) {
    job.AddLine(TranslateText("Contract   Nr.    Total Value   Discount\aTPA"));
    for (const SibsClosePeriod::Contract& contract : close.contracts) {
      // The widths add up to the heading's 40 columns: 10 + 1 + 3 + 1 for the name and count, 12
      // for the total's pattern, one space, and 12 for the discount's pattern. The patterns with ^
      // are those that are given a sign.
      const std::string total =
          Format("%10s %03d ", contract.identification, contract.count) +
          FillAmountPattern("########,##^", contract.total, contract.total_sign);
      job.AddLine(Format("%27s ", total) +
                  FillAmountPattern("######,##^EU", contract.discount, contract.discount_sign));
    }
  }
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddLine(FillAmountPattern("TOTAL MOVE:             ########,##^ EUR", close.movement,
                                close.movement_sign));
  if (!IsBlankField(close.final_line)) job.AddRightLine(Format("%15s", close.final_line));
  EndSibsReceipt(job, layout);
  return job;
}

// The "Source" line comes from the caller's refund data, while the header and card lines come from
// the terminal's reply.
PrintJob SibsRefundReceipt(const SibsReceiptLayout& layout, std::string_view reply,
                           const SibsRefund& refund) {
  PrintJob job = Opening(layout, reply);
  MerchantIdentification(job, reply, sibs::kRetailerIdentification);
  AddSibsReceiptTitle(job, "REFUND\aTPA");
  job.AddLine(TranslateText("Source: %8.8s    %10.10s %8.8s\aTPA", Format("%08d", refund.pinpad),
                            Format("%04d/%02d/%02d", refund.year, refund.month, refund.day),
                            Format("%02d:%02d:%02d", refund.hour, refund.minute, refund.second)));
  CardAndAccount(job, reply, sibs::kPan);
  job.AddLine(
      TranslateText("Account/Authorization:%20s\aTPA", Cut(reply, sibs::kSanAuthorisation)));
  job.AddRightLine(Justified(reply, sibs::kIssuerName));
  job.AddLine(FillAmountPattern(kAmountLine, Cents(refund.cents)));
  // The extra amount text is read for P261 only; under other codes that place in the reply is not
  // looked at.
  if (SibsField(reply, sibs::kCommandCode) == "P261") {
    RightFieldUnlessBlank(job, reply, sibs::kAmountText);
  }
  EndSibsReceipt(job, layout);
  return job;
}

// Leaves the document open: the caller adds the body and then calls EndSibsReceipt with the same
// layout. The layout only views the status, so its text must stay alive until then.
PrintJob StartSibsReceipt(const SibsReceiptLayout& layout) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCentredLine(kStars);
  job.AddCode(PrintJobCode::kLineFeed);
  if (layout.status_known) {
    for (std::size_t n = 0; n < std::size(sibs::kMerchantLines); ++n) {
      // The short layout drops the third merchant line, as it does the fiscal number below.
      if (n == 2 && !layout.full) continue;
      job.AddCentredLine(Cut(layout.status, sibs::kMerchantLines[n]));
    }
    if (layout.full) {
      job.AddLine(TranslateText("Merchant Fiscal Number:        %9s\aTPA",
                                Cut(layout.status, sibs::kFiscalNumber)));
    }
    job.AddLine(TranslateText("POS Identification:            %9s\aTPA",
                              Cut(layout.status, sibs::kPosIdentification)));
  }
  return job;
}

void EndSibsReceipt(PrintJob& job, const SibsReceiptLayout& layout) {
  if (layout.full) job.AddCentredLine(kStars);
  // The footer is the last status's, known or not: only the merchant's lines wait for a status.
  job.AddCentredLine(Cut(layout.status, sibs::kFooter));
  job.AddCode(PrintJobCode::kEndDocument);
}

void AddSibsReceiptTitle(PrintJob& job, std::string_view title) {
  job.AddCentredLine(kStars);
  if (!title.empty()) job.AddCentredLine(TranslateText(title));
}

void AddSibsCardLine(PrintJob& job, std::string_view card) {
  job.AddLine(TranslateText("Card:               %20s\aTPA", MaskCardNumber(card)));
}

// The caller prepares the fields: the issuer is added as given, so it must already be padded,
// while the amount text is padded here.
void AddSibsPurchaseLines(PrintJob& job, const SibsPurchaseLines& lines) {
  job.AddLine(TranslateText("Account/Authorization:%20s\aTPA", lines.account));
  job.AddRightLine(lines.issuer);
  job.AddLine(FillAmountPattern(kAmountLine, Cents(lines.cents)));
  if (!IsBlankField(lines.amount_text)) job.AddRightLine(Format("%20s", lines.amount_text));
  // "3" passes both this test and the next, so identification is printed before signature. Any
  // other value, an empty one included, prints neither.
  if (lines.verification == "2" || lines.verification == "3") {
    job.AddLine(TranslateText("Client Identification:\aTPA"));
    job.AddCode(PrintJobCode::kLineFeed);
  }
  if (lines.verification == "1" || lines.verification == "3") {
    job.AddLine(TranslateText("Signature:\aTPA"));
    job.AddCode(PrintJobCode::kLineFeed);
  }
  // The lines are const, so the line breaks are changed in a copy.
  std::string text = lines.text;
  std::ranges::replace_if(
      text, [](char c) { return c == '\t' || c == '\v' || c == '\f'; }, '\n');
  // The text is free text from the terminal with no fixed place for a card number, so it is
  // searched as a whole instead of masking one field.
  job.AddMultilineText(MaskCardNumbersInText(text));
}

void PrintSibsReceipt(const PrintJob& job, int copies) {
  const int printer = GetSystemPrinter();
  for (int n = 0; n < copies; ++n) {
    // Send works on a fresh copy in each round, which leaves the const job unchanged for the next
    // one. Zero or fewer copies send nothing.
    PrintJob copy = job;
    copy.Send(printer, nullptr);
  }
}
