// What the payment server's answer block holds: the receipts that it prints, the tagged fields
// that decide the operation's outcome, and the answer to a PIN-pad request.

#include <algorithm>
#include <array>
#include <set>

#include "core/card_number.h"
#include "core/code_page.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/ingelink_svdi/svdi.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "screen/card_read.h"
#include "screen/message_dialog.h"

namespace {

constexpr std::size_t kTagLength = 4;
constexpr std::size_t kHeadSize = 8;  // Return code and size.
constexpr std::string_view kReceiptSeparator = "\x1bt\x03";
constexpr int kSvdiReceiptTemplate = TemplateKey(1, 8);

constexpr std::string_view kMessageTag = "A030";
constexpr std::string_view kCountTag = "A164";
constexpr std::string_view kRecordCountTag = "A346";

struct Field {
  std::string_view tag;
  std::string_view value;
};

// The fields one after the other; one that the area cuts short keeps what the area holds.
std::vector<Field> SplitFields(std::string_view area) {
  std::vector<Field> fields;
  while (area.size() > kTagLength) {
    const std::string_view tag = area.substr(0, kTagLength);
    const auto length = static_cast<std::uint8_t>(area[kTagLength]);
    area.remove_prefix(kTagLength + 1);
    const std::string_view value = area.substr(0, std::min<std::size_t>(length, area.size()));
    area.remove_prefix(value.size());
    fields.push_back({tag, value});
  }
  return fields;
}

bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  return std::ranges::find(tags, tag) != tags.end();
}

// A count read whole as a decimal number, kept within what an answer could hold.
std::int64_t CountOf(std::string_view value) {
  return std::clamp<std::int64_t>(ParseInt64(StrTrim(value)), 0, 1'000'000);
}

// The groups of one message: which fields belong to the transactions, contracts or records
// that a count field announced.
class MessageGroups {
 public:
  explicit MessageGroups(SMLnode& command) : command_(command) {}

  void Add(const Field& field) {
    SMLnode& fields = *command_.Find("fields");
    if (field.tag == kMessageTag) code_ = std::string(field.value);
    const bool totals = code_.starts_with("P142");
    const bool records = code_.starts_with("P108");
    if (totals && field.tag == kCountTag) {
      fields.AddText(field.tag, field.value);
      if (++counts_ == 1) {
        transactions_ = &command_.AddElement("transactions");
        transaction_fields_ = 3 * CountOf(field.value);
      } else if (counts_ == 2) {
        contracts_ = &command_.AddElement("contracts");
        contract_fields_ = 6 * CountOf(field.value);
      }
      return;
    }
    if (totals && transaction_fields_ > 0 && IsOneOf(field.tag, {"A054", "A052", "A053"})) {
      if (field.tag == "A054" || transactions_->ChildCount() == 0) {
        transactions_->AddElement("transaction");
      }
      transactions_->Child(transactions_->ChildCount() - 1)->AddText(field.tag, field.value);
      --transaction_fields_;
      return;
    }
    if (totals && transaction_fields_ == 0 && contract_fields_ > 0 &&
        IsOneOf(field.tag, {"A054", "A052", "A149", "A053", "A103"})) {
      if (field.tag == "A054" || contracts_->ChildCount() == 0) contracts_->AddElement("contracts");
      contracts_->Child(contracts_->ChildCount() - 1)->AddText(field.tag, field.value);
      --contract_fields_;
      return;
    }
    if (records && field.tag == kRecordCountTag) {
      fields.AddText(field.tag, field.value);
      records_ = &command_.AddElement("records");
      record_fields_ = 2 * CountOf(field.value);
      return;
    }
    if (records && records_ && record_fields_ > 0 &&
        IsOneOf(field.tag, {"A135", "A132", "A161", "A134"})) {
      if (field.tag == "A135" || field.tag == "A161" || records_->ChildCount() == 0) {
        records_->AddElement("record");
      }
      records_->Child(records_->ChildCount() - 1)->AddText(field.tag, field.value);
      --record_fields_;
      return;
    }
    fields.AddText(field.tag, field.value);
  }

 private:
  SMLnode& command_;
  std::string code_;
  int counts_ = 0;
  SMLnode* transactions_ = nullptr;
  SMLnode* contracts_ = nullptr;
  SMLnode* records_ = nullptr;
  std::int64_t transaction_fields_ = 0;
  std::int64_t contract_fields_ = 0;
  std::int64_t record_fields_ = 0;
};

// The return codes that lead somewhere other than a refusal.
constexpr std::uint32_t kDone = 0;
constexpr std::uint32_t kConfirmDelivery = 20;
constexpr std::uint32_t kChoosePaymentOption = 77;
constexpr std::uint32_t kConfirmTransaction = 98;
constexpr std::uint32_t kConfirmTransactionToo = 99;

// The PIN pad's operations: 1 and 2 answer with the data read, 4 carries a message code.
constexpr int kFirstReadingOperation = 1;
constexpr int kSecondReadingOperation = 2;
constexpr int kLastPlainOperation = 3;
constexpr int kMessageOperation = 4;

std::string_view PinpadAnswerText(std::uint32_t return_code) {
  switch (return_code) {
    case 10: return "PINPAD_CANCEL";
    case 11: return "PINPAD_DIFERENT_PIN";  // As the requesting program compares it.
    case 12: return "PINPAD_PROCESSING_ERROR";
    case 13: return "PINPAD_TIMEOUT";
    default: return {};
  }
}

}  // namespace

SMLnode SvdiParseReplyFields(std::uint32_t return_code, std::uint32_t size,
                             std::string_view fields) {
  SMLnode answer("data");
  answer.AddInt("ret", return_code);
  answer.AddInt("siz", size);
  SMLnode* command = &answer.AddElement("command");
  command->AddElement("fields");
  std::optional<MessageGroups> groups(std::in_place, *command);
  bool first_message = true;
  for (const Field& field : SplitFields(fields)) {
    if (field.tag == kMessageTag) {
      if (!first_message) {
        command = &answer.AddElement("command");
        command->AddElement("fields");
        groups.emplace(*command);
      }
      first_message = false;
    }
    groups->Add(field);
  }
  return answer;
}

std::string SvdiFindFieldValue(std::string_view fields, std::string_view tag) {
  const std::size_t at = fields.find(tag);
  if (at == std::string_view::npos || at + kTagLength >= fields.size()) return {};
  const auto length = static_cast<std::uint8_t>(fields[at + kTagLength]);
  return std::string(fields.substr(at + kTagLength + 1, length));
}

void Device0b080001::SvdiProcessReply() {
  if (internal_ != Internal::kWaitReply) return;
  EnterInternal(Internal::kProcessingReply);
  ByteReader reader(received_);
  return_code_ = reader.U32();
  const std::uint32_t size = reader.U32();
  const std::string_view data = AsText(ByteSpan(received_).subspan(kHeadSize));
  const std::string_view receipt = data.substr(0, std::min<std::size_t>(size, data.size()));
  LogMessage(LogClass::kDevice, 5, "  Return Code: %d \r\n", return_code_);
  LogMessage(LogClass::kDevice, 5, "  Return Size: %d \r\n", size);
  // A PIN-pad answer carries the PIN entered: only its length is traced.
  if (current_ == svdi::kPinpad) {
    LogMessage(LogClass::kDevice, 4, "<-- [%d]\r\n", static_cast<int>(receipt.size()));
    AnswerPinpad(return_code_, receipt);
    return;
  }
  TraceFrame(false, MaskCardNumbersInText(receipt));
  SvdiPrintReceipts(receipt);
  switch (return_code_) {
    case kDone: break;
    case kChoosePaymentOption: SvdiChoosePaymentOption(); return;
    case kConfirmTransaction:
    case kConfirmTransactionToo: SvdiConfirmTransactionDialog(); return;
    case kConfirmDelivery: SetResult(Result::kConfirmDelivery); return;
    default: SetResult(Result::kError); return;
  }
  std::string_view area = data.substr(receipt.size());
  std::size_t length = 0;
  if (area.size() >= 2) {
    length = (static_cast<std::uint8_t>(area[0]) << 8) | static_cast<std::uint8_t>(area[1]);
    area.remove_prefix(2);
  } else {
    area = {};
  }
  fields_ = std::string(area.substr(0, std::min(length, area.size())));
  answer_ = SvdiParseReplyFields(return_code_, size, fields_);
  const std::string code = SvdiFindFieldValue(fields_, kMessageTag);
  const std::string_view kind = std::string_view(code).substr(0, 4);
  if (kind == "P151" || kind == "P251" || kind == "P155") {
    // The notice waits for the operator: meanwhile the operation takes no step.
    const std::uint64_t shown_for = serial_;
    EnterInternal(Internal::kDialogOpen);
    SvdiShowVerificationNotice();
    if (shown_for != serial_) return;
    EnterInternal(Internal::kProcessingReply);
    SetResult(FollowsPurchase() ? Result::kNeedsConfirmation : Result::kPurchase);
  } else if (kind == "P142" || kind == "P102") {
    SetResult(Result::kCloseAccount);
    totals_ = SvdiReadPeriodTotals(answer_);
  } else {
    SetResult(Result::kAccepted);
  }
  LogMessage(LogClass::kDevice, 5, "%s\r\n", MaskCardNumbersInText(answer_.ToString()));
  LogMessage(LogClass::kDevice, 4, "command: %s\r\n", MaskCardNumbersInText(fields_));
}

std::vector<std::string_view> SvdiSplitReceipts(std::string_view text) {
  std::vector<std::string_view> receipts;
  if (text.empty()) return receipts;
  for (;;) {
    const std::size_t end = text.find(kReceiptSeparator);
    receipts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return receipts;
    text.remove_prefix(end + kReceiptSeparator.size());
  }
}

void Device0b080001::SvdiPrintReceipts(std::string_view text) const {
  const std::vector<std::string_view> receipts = SvdiSplitReceipts(text);
  if (receipts.empty()) return;
  const int printer = GetSystemPrinter();
  const DocumentPrintRecord blank;
  const int copies =
      current_ == svdi::kPurchase || current_ == svdi::kRefund ? std::max(copies_, 1) : 1;
  for (const std::string_view receipt : receipts) {
    PrintJob job;
    job.AddCode(PrintJobCode::kStartDocument);
    PrintTemplateSection(job, kSvdiReceiptTemplate, TemplateSection::kHeader, blank);
    job.AddMultilineText(MaskCardNumbersInText(ConvertCodePage(receipt, "8859-1", "gastrel")));
    PrintTemplateSection(job, kSvdiReceiptTemplate, TemplateSection::kFooter, blank);
    job.AddCode(PrintJobCode::kEndDocument);
    for (int copy = 0; copy < copies; ++copy) {
      PrintJob sent;
      sent.CopyFrom(job);
      sent.Send(printer, nullptr);
    }
  }
}

void Device0b080001::SvdiShowVerificationNotice() const {
  static constexpr std::array<std::string_view, 3> kNotices = {
      "The signature must be verified.\aTPA",
      "The client must be identified and the identification must be registered in the "
      "receipt.\aTPA",
      "The signature must be verified and the client must be identified and the identification "
      "must be registered in the receipt.\aTPA",
  };
  const SMLnode* command = answer_.Find("command");
  const int notice = command ? ParseInt(StrTrim(command->GetText("fields.A090"))) : 0;
  if (notice >= 1 && notice <= 3) ShowWarningDialog(TranslateText(kNotices[notice - 1]));
}

SvdiPinpadRequest SvdiReadPinpadRequest(std::string_view text) {
  SMLnode tree;
  static_cast<void>(tree.ParseString(text));
  SvdiPinpadRequest request;
  request.id = tree.GetInt("id");
  request.last_attempt = tree.GetInt("last_attempt");
  request.operation_code = static_cast<std::uint8_t>(tree.GetInt("operation_code"));
  request.message_code = tree.GetInt("message_code");
  request.no_return = tree.GetInt("no_return");
  request.client_name = tree.GetText("client_name").substr(0, 17);
  return request;
}

std::optional<std::string> SvdiBuildPinpadRequest(const SvdiPinpadRequest& request) {
  std::string data;
  switch (request.operation_code) {
    case kFirstReadingOperation:
    case kSecondReadingOperation:
    case kLastPlainOperation:
      data = Format("%d%16s%d00000", request.operation_code, request.client_name,
                    request.last_attempt);
      break;
    case kMessageOperation:
      data = Format("%d%d%15s%d00000", request.operation_code, request.message_code,
                    request.client_name, request.last_attempt);
      break;
    default: return std::nullopt;
  }
  return data.substr(0, svdi::kDataSize);
}

int Device0b080001::TakePinpadRequest(std::string_view text) {
  const SvdiPinpadRequest request = SvdiReadPinpadRequest(text);
  if (protocol_ == Protocol::kInit || !Idle()) {
    const bool ready = protocol_ != Protocol::kInit;
    DeliverCardRead(Format(ready ? "%d:PINPAD_BUSY" : "%d:PINPAD_NOT_READY", request.id),
                    CardKind::kPinPad);
    return ready ? 2 : 1;
  }
  const std::optional<std::string> data = SvdiBuildPinpadRequest(request);
  if (!data) return 0;
  pinpad_ = request;
  front_office_ = true;
  SvdiBuildRequest(svdi::kPinpad, *data);
  return 0;
}

void Device0b080001::AnswerPinpad(std::uint32_t return_code, std::string_view data) {
  if (pinpad_.no_return == 1) {
    SetResult(Result::kAccepted);
    return;
  }
  std::string text;
  if (return_code == kDone) {
    if (pinpad_.operation_code == kFirstReadingOperation ||
        pinpad_.operation_code == kSecondReadingOperation) {
      text = data.size() >= 4 ? Base64Encode(data.substr(2, data.size() - 4)) : std::string();
    } else {
      text = "PINPAD_OK";
    }
  } else {
    text = PinpadAnswerText(return_code);
    // Any other code has no answer: the request ends at the reply time-out.
    if (text.empty()) return;
  }
  DeliverCardRead(Format("%d:", pinpad_.id) + text, CardKind::kPinPad);
  SetResult(Result::kAccepted);
}
