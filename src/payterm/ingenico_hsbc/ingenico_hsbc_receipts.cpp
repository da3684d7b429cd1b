/*
 * Turns the terminal's XML ticket into print jobs. Read converts the text into a tree, which
 * Flags, Receipts and Print then walk without changing it, so they find nothing until a Read has
 * succeeded. ForEachReceipt picks out the RECEIPT elements for them, and Receipts passes each LO
 * to AddLayout and each LF to AddLine, which keeps the ticket's own order on paper.
 */
#include "payterm/ingenico_hsbc/ingenico_hsbc_receipts.h"

#include "core/card_number.h"
#include "core/code_page.h"
#include "core/log.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/system_printer.h"

namespace {

constexpr int kSignatureLineId = 31;
constexpr std::string_view kSignatureBox = "SIGNATURE BOX";
constexpr std::string_view kVerificationLine = "CVM RESULT";
constexpr std::string_view kCustomer = "CUSTOMER";
// Characters between the two edge stars: 21 plus the edges makes 23, the width of the star rows in
// HsbcReceiptBox.
constexpr std::size_t kBoxInside = 21;

const SMLnode* Content(const SMLnode& element) { return element.FindChild("__VALUE__"); }

// A missing attribute and an empty one both give an empty string, so callers compare without a
// null check.
std::string Attribute(const SMLnode& element, std::string_view name) {
  const SMLnode* attributes = element.FindChild("__ATTRIBUTE__");
  const SMLnode* attribute = attributes ? attributes->FindChild(name) : nullptr;
  return attribute ? attribute->Text() : std::string();
}

bool IsYes(const SMLnode& line, std::string_view name) {
  return EqualsIgnoringCase(Attribute(line, name), "YES");
}

// The text of an LF or LO: its content, when it is text.
std::string TextOf(const SMLnode& element) {
  const SMLnode* content = Content(element);
  return content && !content->is_element() ? content->Text() : std::string();
}

// The RECEIPT elements, in order.
template <typename Visit>
void ForEachReceipt(const SMLnode& tree, Visit visit) {
  const SMLnode* receipts = Content(tree);
  if (!receipts) return;
  for (const SMLnode& receipt : *receipts) {
    if (receipt.IsNamed("RECEIPT")) visit(receipt);
  }
}

void AddBox(PrintJob& job, std::string_view word) {
  for (const std::string& line : HsbcReceiptBox(word)) job.AddLine(line);
}

// Item codes are compared exactly, in capitals, and one that matches none of them adds nothing.
void AddLayout(PrintJob& job, std::string_view item) {
  if (item == "CR") {
    job.AddCode(PrintJobCode::kLineFeed);
  } else if (item == "LS") {
    job.AddLine("       --------");
  } else if (item == "DLS") {
    job.AddLine("       ========");
  } else if (item == "TF") {
    job.AddCode(PrintJobCode::kLineFeed);
    job.AddCode(PrintJobCode::kLineFeed);
  } else if (item == "VOIDBOX") {
    AddBox(job, "VOID");
  } else if (item == "DECLINEBOX") {
    AddBox(job, "DECLINED");
  }
}

void AddLine(PrintJob& job, const SMLnode& line, bool signature_refused) {
  std::string text = MaskCardNumbersInText(TextOf(line));
  // The box is added ahead of this line's style codes, so W, B and H act only on the text that
  // replaces the verification result.
  if (signature_refused && EqualsIgnoringCase(Attribute(line, "ID_NAME"), kVerificationLine)) {
    AddBox(job, "VOID");
    text = TranslateText("SIGNATURE NOT ACCEPTED");
  }
  const bool double_size = IsYes(line, "W");
  const bool emphasis = IsYes(line, "B") || IsYes(line, "H");
  if (double_size) job.AddCode(PrintJobCode::kDoubleSize);
  if (emphasis) job.AddCode(PrintJobCode::kEmphasis);
  job.AddText(text);
  job.AddCode(PrintJobCode::kLineFeed);
  // Styles end after the line feed, so that they cover the whole line but do not run on into the
  // next item.
  if (double_size) job.AddCode(PrintJobCode::kDoubleSizeOff);
  if (emphasis) job.AddCode(PrintJobCode::kEmphasisOff);
}

}  // namespace

std::vector<std::string> HsbcReceiptBox(std::string_view word) {
  const std::string stars = "* * * * * * * * * * * *";
  std::string middle = "*";
  if (word.size() <= kBoxInside) {
    // An odd remainder puts the extra space on the right: "VOID" leaves 17, so 8 go before it and
    // 9 after.
    const std::size_t left = (kBoxInside - word.size()) / 2;
    middle += std::string(left, ' ') + std::string(word) +
              std::string(kBoxInside - word.size() - left, ' ');
  } else {
    // A longer word is neither cut nor padded, so this line becomes wider than the star rows.
    middle += word;
  }
  middle += '*';
  return {stars, middle, stars};
}

bool HsbcTicket::Read(std::string_view text) {
  tree_.Clear();
  const std::string own = ConvertCodePage(text, "8859-1", "gastrel");
  const std::string tagged = XmlAttributesToSml(own, true);
  LogMessage(LogClass::kDebug, 5, "xml_string:\r\n|%s|", MaskCardNumbersInText(tagged));
  if (tagged.empty() || !tree_.ParseString(tagged)) {
    // Cleared again so that nothing from a failed parse can be printed or flagged.
    tree_.Clear();
    return false;
  }
  return true;
}

HsbcTicketFlags HsbcTicket::Flags() const {
  HsbcTicketFlags flags;
  ForEachReceipt(tree_, [&](const SMLnode& receipt) {
    if (EqualsIgnoringCase(Attribute(receipt, "STYPE"), kCustomer)) flags.customer_receipt = true;
    const SMLnode* lines = Content(receipt);
    // Leaves only this visit; the receipts after it are still examined.
    if (!lines) return;
    for (const SMLnode& line : *lines) {
      // Looked for in receipts of whatever STYPE, and both the number and the name must match.
      if (line.IsNamed("LF") && ParseInt(Attribute(line, "ID")) == kSignatureLineId &&
          EqualsIgnoringCase(Attribute(line, "ID_NAME"), kSignatureBox)) {
        flags.signature_box = true;
      }
    }
  });
  return flags;
}

std::vector<PrintJob> HsbcTicket::Receipts(std::string_view type, bool signature_refused) const {
  std::vector<PrintJob> documents;
  ForEachReceipt(tree_, [&](const SMLnode& receipt) {
    if (!EqualsIgnoringCase(Attribute(receipt, "STYPE"), type)) return;
    // The reference holds for the whole visit, because the vector grows again only at the next
    // matching receipt.
    PrintJob& job = documents.emplace_back();
    job.AddCode(PrintJobCode::kStartDocument);
    if (const SMLnode* items = Content(receipt)) {
      for (const SMLnode& item : *items) {
        if (item.IsNamed("LO")) {
          AddLayout(job, TextOf(item));
        } else if (item.IsNamed("LF")) {
          AddLine(job, item, signature_refused);
        }
      }
    }
    job.AddCode(PrintJobCode::kEndDocument);
  });
  return documents;
}

void HsbcTicket::Print(std::string_view type, bool signature_refused) const {
  std::vector<PrintJob> documents = Receipts(type, signature_refused);
  if (documents.empty()) return;
  const int printer = GetSystemPrinter();
  for (PrintJob& job : documents) job.Send(printer, nullptr);
}
