#include "network/document_counters.h"

#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "backoffice/documents/document_series.h"
#include "cash/business_day.h"
#include "core/clock.h"
#include "core/file.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/signing.h"
#include "core/text.h"
#include "network/counter_messages.h"
#include "network/signature_text.h"
#include "network/terminal_network.h"
#include "tabledb/edit_session.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kOldSeriesFile = "files/data/gtrltser.000";
constexpr int kOldSeriesLines = 40;
constexpr std::size_t kMaxStoredSignature = 203;
constexpr std::size_t kMaxReceivedSignature = 255;
constexpr std::int32_t kNoReply = -1;

std::int32_t reply_slot = kNoReply;
std::string reply_signature;

// Counters that the server advanced and answered but could not store (a full disk undoes the
// change in the table). They are never given again, and go to the table with the next save that
// succeeds.
std::map<std::pair<int, std::string>, DocCounterRow> unstored_counters;

DocCounterRow CurrentCounterRow(int counter, const std::string& series) {
  if (const auto unstored = unstored_counters.find({counter, series});
      unstored != unstored_counters.end()) {
    return unstored->second;
  }
  return doccounter.FindByKey(counter, series)
      .value_or(DocCounterRow{.counter = counter, .doc_series = series, .hash = "none"});
}

bool StoreCounterRow(const DocCounterRow& row) {
  const std::pair<int, std::string> key{row.counter, row.doc_series};
  const auto before = unstored_counters.find(key);
  const std::optional<DocCounterRow> given_before =
      before != unstored_counters.end() ? std::optional(before->second) : std::nullopt;
  unstored_counters[key] = row;
  for (const auto& [unused, unstored] : unstored_counters) {
    if (!doccounter.InsertOrUpdate(unstored)) return false;
  }
  if (!doccounter.Save()) return false;
  // Within a transaction this number shares the fate of the one who asked for it. What was
  // given before stays kept until the transaction is stored.
  if (given_before) {
    unstored_counters[key] = *given_before;
  } else {
    unstored_counters.erase(key);
  }
  AfterCommit([stored = unstored_counters] {
    for (const auto& [stored_key, stored_row] : stored) {
      const auto kept = unstored_counters.find(stored_key);
      if (kept != unstored_counters.end() && kept->second.value == stored_row.value) {
        unstored_counters.erase(kept);
      }
    }
  });
  return true;
}

std::int64_t ProcessNumberFloor() {
  return (Now() - kProcessNumberEpoch) / kProcessNumberStepSeconds;
}

std::int64_t NextValue(const DocCounterRow& row, int counter, int increment) {
  const std::int64_t next = row.value + increment;
  if (counter != 0 || ProgramSettings.GetInt("UnsafeCounter") != 0) return next;
  return std::max(next, ProcessNumberFloor());
}

// Numbers and signs the document; the signature goes into the row and the reply.
std::string SignCounterDocument(DocCounterRow& row, FiscalDocRef& document, std::int64_t value) {
  const std::string previous = IsValidSignatureText(row.hash) ? row.hash : std::string();
  document.invoice_number = Format("%d", value);
  const std::optional<std::string> signature =
      SignFiscalDocument(BuildSignatureText(document, previous));
  if (!signature) {
    LogMessage(LogClass::kNet, 1, "Document %d of counter %d could not be signed", value,
               row.counter);
    return {};
  }
  row.hash = signature->substr(0, kMaxStoredSignature);
  return *signature;
}

}  // namespace

void ExpectCounterReply() {
  reply_slot = kNoReply;
  reply_signature.clear();
}

std::int32_t WaitForCounterReply(std::string_view reason) {
  // No dialog and no second request: a lost server ends the program, and with it this wait.
  while (reply_slot == kNoReply) {
    RunScheduler({.return_when_ran = true, .urgency = Urgency::kUrgentOnly}, reason);
  }
  return reply_slot;
}

DocCounterRow GetCounter(int counter, int increment, FiscalDocRef* document,
                         std::string_view series) {
  SerialNumberRequest request{increment, counter, std::string(series.substr(0, kMaxSeriesLength))};
  if (document) request.document = *document;
  ExpectCounterReply();
  NetSendMessage(kToServer, EncodeSerialNumberRequest(request));
  const std::int32_t value = WaitForCounterReply("GetCounter");
  if (document) {
    document->hash = reply_signature;
    document->invoice_number = Format("%d", value);
  }
  return {.counter = counter, .doc_series = std::string(series.substr(0, 6)), .value = value};
}

std::int64_t GetCounterForCurrentSeries(int counter, int increment) {
  return GetCounter(counter, increment, nullptr, GetDefaultDocumentSeries()).value;
}

DocCounterRow GetCounterForDateSeries(int counter, int increment, int employee, int area,
                                      int store) {
  return GetCounter(counter, increment, nullptr, MakeDocumentSeries(employee, area, store));
}

void HandleSerialNumberRequest(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  const std::optional<SerialNumberRequest> request = DecodeSerialNumberRequest(message.body);
  if (!request) return;
  SerialNumberReply reply{Bytes(message.body.begin() + 1, message.body.begin() + 10)};
  DocCounterRow row = CurrentCounterRow(request->counter, request->series);
  const std::int64_t value = NextValue(row, request->counter, request->increment);
  if (request->document) {
    FiscalDocRef document = *request->document;
    reply.signature = SignCounterDocument(row, document, value);
  }
  reply.value = static_cast<std::int32_t>(value);
  if (request->increment != 0) {
    row.value = value;
    row.date = GetLogicDate();
    if (!StoreCounterRow(row)) {
      LogMessage(LogClass::kNet, 1, "Counter %d of series %s could not be stored yet",
                 request->counter, request->series);
    }
  }
  NetSendMessage(message.source, EncodeSerialNumberReply(reply));
}

void HandleSerialNumberReply(const NetMessage& message) {
  const std::optional<SerialNumberReply> reply = DecodeSerialNumberReply(message.body);
  if (!reply) return;
  reply_signature = reply->signature.substr(0, kMaxReceivedSignature);
  reply_slot = reply->value;
}

void PurgeOldDocumentCounters() {
  const DayNumber today = GetLogicDate();
  std::erase_if(unstored_counters, [today](const auto& entry) {
    return entry.second.counter >= kFirstDailyCounter && entry.second.date != today;
  });
  EditSession edit(doccounter);
  for (const DocCounterRow& row : doccounter.Rows()) {
    if (row.counter >= kFirstDailyCounter && row.date != today) {
      static_cast<void>(doccounter.Erase(row));
    }
  }
  if (!edit.Commit()) LogMessage(LogClass::kNet, 1, "The old counters could not be purged");
}

std::string SeriesFromOldCounterLine(std::string_view line) {
  std::size_t position = 0;
  while (position < line.size() && std::isdigit(static_cast<unsigned char>(line[position]))) {
    ++position;
  }
  while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) ++position;
  const std::string rest = StrTrim(line.substr(position));
  return IsNoneText(rest) ? rest : "none";
}

void ImportOldSeriesCounters() {
  const std::optional<std::string> contents = ReadWholeFile(kOldSeriesFile);
  if (!contents || contents->empty()) return;
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(*contents)) {
    const std::string trimmed = StrTrim(line);
    if (!trimmed.empty() && trimmed.front() != ';') lines.push_back(trimmed);
  }
  if (lines.empty()) return;
  const DayNumber date = ParseDmyDate(lines.front()).value_or(0);
  const std::string series = GetDefaultDocumentSeries();
  EditSession edit(doccounter);
  for (int counter = 0; counter < kOldSeriesLines && counter + 1 < std::ssize(lines); ++counter) {
    const std::string& line = lines[counter + 1];
    const std::int64_t value = std::strtoll(line.c_str(), nullptr, 10);
    if (value == 0 || doccounter.ExistsByKey(counter, series)) continue;
    static_cast<void>(doccounter.Insert({.counter = counter,
                                         .doc_series = series,
                                         .value = value,
                                         .hash = SeriesFromOldCounterLine(line),
                                         .date = date}));
  }
  if (!edit.Commit()) {
    LogMessage(LogClass::kNet, 1, "The old series counters could not be imported");
    return;
  }
  NetRemoveFile(kOldSeriesFile);
}
