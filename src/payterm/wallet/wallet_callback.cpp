// The wallet service's callbacks: each completed operation is stored once, confirmed with the
// service through the plug-in "plugins/walletpt", and its receipt printed.

#include <algorithm>
#include <utility>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/format.h"
#include "core/json.h"
#include "core/log.h"
#include "core/money.h"
#include "core/sml.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/wallet/mobile_wallet.h"
#include "payterm/wallet/wallet_settings.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"
#include "shop/plugin_runs.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/row_codec.h"

namespace {

constexpr std::string_view kWalletPlugin = "plugins/walletpt";
constexpr std::string_view kCompleted = "COMPLETED";
// Must equal the limit of the cipher in mobile_wallet.cpp, or the remainders compared in
// FindProcess no longer match what was enciphered.
constexpr int kReferenceLimit = 10'000'000;
constexpr int kHttpOk = 200;

WalletTables& Tables() {
  // Built at first use, so a registration made by a global of another file works whatever the
  // order of initialisation. Both functions are empty until then, which is why callers test them
  // first.
  static WalletTables tables;
  return tables;
}

// The JSON members of the body into a row: texts cut to their fields.
std::optional<MobilePayRow> ReadOperation(std::string_view body) {
  // The members that are texts of the row, under the row's names.
  static constexpr std::string_view kTexts[] = {
      "ext_email",      "mb_ref",           "operation_id", "event", "currency",
      "ext_customerid", "operation_status", "user",         "method"};
  const auto members = ReadJsonObject(body);
  if (!members) return std::nullopt;
  // Starts from a default row, so members that are absent or null leave their fields at the
  // defaults.
  Record record = ToRecord(MobilePayRow{});
  const SchemaPtr& schema = SchemaOf<MobilePayRow>();
  for (const auto& [name, value] : *members) {
    if (value.is_null) continue;
    const std::string text = Utf8ToOwnText(value.text);
    if (name == "ext_invoiceid") {
      // The service's invoice number is the bill's reference, still enciphered; FindProcess
      // deciphers it later.
      record.SetInt(schema->FieldIndex("transaction_id"), ParseInt64(text));
    } else if (name == "amount") {
      record.SetDouble(schema->FieldIndex("amount"), ParseDouble(text));
    } else if (std::ranges::find(kTexts, name) != std::end(kTexts)) {
      // The member's name is also the field's name. Names outside the list are dropped, so the
      // body cannot set the row's code, process, date or status.
      record.SetText(schema->FieldIndex(name), text);
    }
  }
  return FromRecord<MobilePayRow>(record);
}

// The process of the table or document that the reference names; 0 for none.
int FindProcess(std::int64_t reference) {
  const std::optional<int> wanted = DecipherWalletProcess(reference);
  if (!wanted) return 0;
  // Open tables are asked before documents, so an open table wins over a document with the same
  // remainder.
  if (Tables().find_open) {
    if (const std::optional<int> open = Tables().find_open(*wanted)) return *open;
  }
  for (const DocumentHeaderRow& header : fdocheader) {
    // The reference holds only the remainder, so the documents are scanned instead of looked up by
    // key: 2,345,678 matches process 12,345,678. The first match is taken.
    if (header.process % kReferenceLimit == *wanted) return header.process;
  }
  return 0;
}

std::string StatusText(MobilePayStatus status) {
  switch (status) {
    case MobilePayStatus::kConfirmed: return "OK";
    case MobilePayStatus::kUnknownTable: return "UNKOWN PROCESS";
    default: return "FAILED";
  }
}

void PrintWalletReceipt(const MobilePayRow& row) {
  // Process 0 means that the reference named nothing, so no table is looked for. The table may
  // also have been closed since; both cases print "Unknown Table".
  const std::optional<std::pair<std::string, std::vector<int>>> table =
      row.process != 0 && Tables().open_table ? Tables().open_table(row.process) : std::nullopt;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddDoubleCentredLine(table ? Format("%s %s", TranslateText("Table"), table->first)
                                 : TranslateText("Unknown Table"));
  if (const auto header = fdocheader.FindByKey(row.process)) {
    // The invoice line needs both the document's header and its fiscal record; without either the
    // receipt goes out without it.
    if (const auto fiscal = fdochash.FindByKey(FiscalDocKind::kInvoice, row.process)) {
      job.AddDoubleCentredLine(Format("%s %s/%d", StrTrim(fiscal->invoice_type),
                                      StrTrim(fiscal->invoice_series), header->doc_number));
    }
  }
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCentredLine(Format("MEO Wallet    %s", FormatMoney(row.amount)));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  // The date and time are those of printing, after the service has answered, not the ones stored
  // in the row.
  const PackedDate date = DayNumberToDate(GetLogicDate());
  const HmsTime now = GetNowSplit().time;
  job.AddCentredLine(Format("%s %02d:%02d",
                            Format("%02d/%02d/%04d", date.day, date.month, date.year), now.hour,
                            now.minute));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kEndDocument);
  if (table) {
    // The same job goes to each printer of the table's area; without a table the system printer
    // takes it.
    for (const int printer : table->second) job.Send(printer, nullptr);
  } else {
    job.Send(GetSystemPrinter(), nullptr);
  }
}

// Stores the row as it stands now, for every terminal.
void StoreOperation(const MobilePayRow& row) {
  // Nothing is saved when the insert fails. Callers are not told of a failure: it is only logged,
  // and they carry on.
  if (!mobilepaytrans.InsertOrUpdate(row) || !mobilepaytrans.Save()) {
    LogMessage(LogClass::kFlow, 1, "WalletPT: Error: Operation %s with code %d was not stored",
               row.operation_id, row.code);
  }
}

// The service's answer to the confirmation of the operation of that code.
void ConfirmationAnswered(const std::string& output, const MobilePayRow& sent) {
  LogMessage(LogClass::kFlow, 1, "WalletPT: Received verification response for operation %s",
             sent.operation_id);
  LogMessage(LogClass::kFlow, 4, "WalletPT: Response content '%s'", output);
  // `sent` is the copy made when the confirmation started; the stored row is read again because
  // its status decides what may still happen.
  std::optional<MobilePayRow> row = mobilepaytrans.FindByKey(sent.code);
  if (!row) {
    LogMessage(LogClass::kFlow, 1,
               "WalletPT: Error: Received verification response for operation %s with invalid "
               "code %d",
               sent.operation_id, sent.code);
    return;
  }
  // Only a row still waiting takes an answer, so a second one can neither change the outcome nor
  // print another receipt.
  if (row->status != MobilePayStatus::kConfirming) {
    LogMessage(LogClass::kFlow, 1,
               "WalletPT: Error: Received verification response for operation %s, which is not "
               "being verified",
               sent.operation_id);
    return;
  }
  SMLnode answer;
  if (!answer.ParseString(output)) {
    // An answer that cannot be read confirms nothing, and the operation does not wait for ever.
    LogMessage(LogClass::kFlow, 1,
               "WalletPT: Error: Received invalid verification response for operation %s",
               sent.operation_id);
    row->status = MobilePayStatus::kFailed;
    StoreOperation(*row);
    return;
  }
  // Both are needed: an answer with code 200 whose content is "false" counts as failed.
  const bool confirmed =
      answer.GetInt("header.HTTP-code") == kHttpOk && answer.GetText("body.content") == "true";
  // A confirmed payment whose process was not found keeps a status of its own, and its receipt is
  // printed all the same.
  row->status = !confirmed          ? MobilePayStatus::kFailed
                : row->process != 0 ? MobilePayStatus::kConfirmed
                                    : MobilePayStatus::kUnknownTable;
  LogMessage(LogClass::kFlow, 1, "WalletPT: Verification for operation %s: %s", row->operation_id,
             StatusText(row->status));
  // The outcome is stored before anything is printed.
  StoreOperation(*row);
  if (row->status != MobilePayStatus::kFailed) PrintWalletReceipt(*row);
}

// Hands the body to the plug-in, which posts it to the service with the authorisation; false when
// it could not be started.
bool StartConfirmation(std::string_view body, const MobilePayRow& row) {
  const std::string& authorisation = GetWalletSettings().authorisation;
  const std::string header = "Authorization: WalletPT " + authorisation;
  const std::vector<std::string> arguments = {
      "--header", header, "-p",   std::string(body), "--content-type", "application/json", "-v",
      "-v",       "-s",   "--sml"};
  // The logged text is built separately from `arguments` so that the key shows as asterisks, one
  // for each character. Logging the arguments themselves would reveal it.
  LogMessage(LogClass::kFlow, 1, "WalletPT: Running verification plugin with args %s",
             Format(" --header \"Authorization: WalletPT %s\" -p \"%s\" --content-type "
                    "application/json -v -v -s --sml",
                    std::string(authorisation.size(), '*'), ReplaceAll(body, "\"", "\\\"")));
  // The row is captured by value because the answer comes after the caller's own row is gone.
  return StartPluginInBackground(kWalletPlugin, arguments, [row](const std::string& output) {
    ConfirmationAnswered(output, row);
  });
}

}  // namespace

WalletTablesRegistration::WalletTablesRegistration(WalletTables tables) {
  // Replaces both functions together; a second registration would displace the first.
  Tables() = std::move(tables);
}

int HandleWalletCallback(std::string_view body) {
  if (body.empty()) return 0;
  LogMessage(LogClass::kFlow, 1, "WalletPT: Received callback");
  LogMessage(LogClass::kFlow, 4, "WalletPT: Callback content '%s'", body);
  std::optional<MobilePayRow> row = ReadOperation(body);
  if (!row) {
    LogMessage(LogClass::kFlow, 1, "WalletPT: Error: The callback is not a JSON object");
    return 0;
  }
  // Both fields must read COMPLETED. Anything else is answered with 1 and leaves no row.
  if (row->operation_status != kCompleted || row->event != kCompleted) {
    LogMessage(LogClass::kFlow, 1,
               "WalletPT: Ignored callback event '%s' with operation status '%s'", row->event,
               row->operation_status);
    return 1;
  }
  for (const MobilePayRow& stored : mobilepaytrans) {
    // An operation is known by the service's identifier. A repeat starts no confirmation and
    // prints nothing; it is answered from the stored status, 0 if that one failed.
    if (stored.operation_id != row->operation_id) continue;
    LogMessage(LogClass::kFlow, 1, "WalletPT: Repeated operation %s, with code %d,  has status %d",
               stored.operation_id, stored.code, static_cast<int>(stored.status));
    return stored.status != MobilePayStatus::kFailed ? 1 : 0;
  }
  std::int64_t last_code = 0;
  // The highest code plus one, not the number of rows: after 41 comes 42, and an empty table
  // starts at 1.
  for (const MobilePayRow& stored : mobilepaytrans) last_code = std::max(last_code, stored.code);
  row->code = last_code + 1;
  row->date = GetLogicDate();
  const HmsTime now = GetNowSplit().time;
  row->time = Format("%02d:%02d", now.hour, now.minute);
  // May be 0 for an unknown reference; the operation is confirmed with the service even so.
  row->process = FindProcess(row->transaction_id);
  row->status = MobilePayStatus::kConfirming;
  if (!StartConfirmation(body, *row)) {
    LogMessage(LogClass::kFlow, 1,
               "WalletPT: Error: The verification of operation %s could not be started",
               row->operation_id);
    // The failed row is stored too, so a later callback for the same operation is recognised as a
    // repeat.
    row->status = MobilePayStatus::kFailed;
  }
  // ConfirmationAnswered looks for this row by its code and expects it to be waiting, so it must
  // run after this store.
  StoreOperation(*row);
  LogMessage(LogClass::kFlow, 1, "WalletPT: New operation %s saved with code %d and status %d",
             row->operation_id, row->code, static_cast<int>(row->status));
  // Here 1 means that the confirmation is under way, not that the payment is confirmed.
  return row->status != MobilePayStatus::kFailed ? 1 : 0;
}
