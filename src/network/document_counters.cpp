#include "network/document_counters.h"

#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/signing.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/counter_messages.h"
#include "network/signature_text.h"
#include "network/terminal_network.h"
#include "shop/business_day.h"
#include "shop/day_stamp.h"
#include "shop/document_series.h"
#include "tabledb/edit_session.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kOldSeriesFile = "files/data/gtrltser.000";
constexpr int kOldSeriesLines = 40;
constexpr std::size_t kMaxStoredSignature = 203;
constexpr std::size_t kMaxReceivedSignature = 255;
std::optional<std::int32_t> reply_slot;
std::string reply_signature;

// The last row stored for another terminal, by counter and series. Its number was answered once it
// was on the disk, so it stays given even when a transaction of this terminal that had touched the
// same row is dropped and puts back the older row.
std::map<std::pair<int, std::string>, DocCounterRow> answered_rows;

DocCounterRow CurrentCounterRow(int counter, const std::string& series) {
  DocCounterRow row =
      doccounter.FindByKey(counter, series)
          .value_or(DocCounterRow{.counter = counter, .doc_series = series, .hash = "none"});
  if (const auto answered = answered_rows.find({counter, series});
      answered != answered_rows.end() && answered->second.value > row.value) {
    row = answered->second;
  }
  return row;
}

// Whether the row is stored so that a power cut cannot take it back, and so may be answered. The
// request of another terminal is stored on its own; this terminal's own request shares the fate of
// its open transaction, which undoes the number when it is dropped.
bool StoreCounterRow(const DocCounterRow& row, bool for_another_terminal) {
  if (!for_another_terminal) {
    // A number is drawn for a piece of work and is not that work: what goes with the work's own
    // transaction does not go with the number's.
    const CompanionsAside aside;
    return doccounter.InsertOrUpdate(row) && doccounter.Save();
  }
  const IndependentWork own;
  if (!doccounter.InsertOrUpdate(row) || !doccounter.Save()) return false;
  answered_rows[{row.counter, row.doc_series}] = row;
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

// Numbers and signs the document; the signature goes into the row and the reply. None when the
// key cannot sign: a fiscal document without its signature would break its series' chain.
std::optional<std::string> SignCounterDocument(DocCounterRow& row, FiscalDocRef& document,
                                               std::int64_t value) {
  const std::string previous = IsValidSignatureText(row.hash) ? row.hash : std::string();
  document.invoice_number = Format("%d", value);
  const std::optional<std::string> signature =
      SignFiscalDocument(BuildSignatureText(document, previous));
  if (!signature) {
    LogMessage(LogClass::kNet, 1, "Document %d of counter %d could not be signed: refused", value,
               row.counter);
    return std::nullopt;
  }
  row.hash = signature->substr(0, kMaxStoredSignature);
  return *signature;
}

}  // namespace

void ExpectCounterReply() {
  reply_slot.reset();
  reply_signature.clear();
}

std::int32_t WaitForCounterReply(std::string_view reason) {
  // No dialog and no second request: a lost server ends the program, and with it this wait.
  while (!reply_slot) {
    RunScheduler({.return_when_ran = true, .urgency = Urgency::kUrgentOnly}, reason);
  }
  return *reply_slot;
}

void TellCounterRefused() {
  QueueErrorDialog(
      ErrorType::kDatabase,
      TranslateText("The server could not store a new number: what needed it was not done."));
}

std::optional<DocCounterRow> GetCounter(int counter, int increment, FiscalDocRef* document,
                                        std::string_view series) {
  SerialNumberRequest request{increment, counter, std::string(series.substr(0, kMaxSeriesLength))};
  if (document) request.document = *document;
  ExpectCounterReply();
  NetSendMessage(kToServer, EncodeSerialNumberRequest(request));
  const std::int32_t value = WaitForCounterReply("GetCounter");
  if (value == kCounterRefused) {
    TellCounterRefused();
    return std::nullopt;
  }
  if (value == kCounterUnsigned) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("The signing key %s is missing or unreadable: the document "
                                   "was not numbered and nothing was closed.",
                                   reply_signature));
    return std::nullopt;
  }
  if (document) {
    document->hash = reply_signature;
    document->invoice_number = Format("%d", value);
  }
  return DocCounterRow{
      .counter = counter, .doc_series = std::string(series.substr(0, 6)), .value = value};
}

std::optional<std::int64_t> GetCounterForCurrentSeries(int counter, int increment) {
  const std::optional<DocCounterRow> row =
      GetCounter(counter, increment, nullptr, GetDefaultDocumentSeries());
  if (!row) return std::nullopt;
  return row->value;
}

namespace {
// The day's cash and session rows are numbered by the server's counters.
const ServerCashCounters kCashCounters{GetCounterForCurrentSeries};
}  // namespace

std::int64_t ReadCounterForCurrentSeries(int counter) {
  return GetCounterForCurrentSeries(counter, 0).value_or(0);
}

std::optional<DocCounterRow> GetCounterForDateSeries(int counter, int increment, int employee,
                                                     int area, int store) {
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
    const std::optional<std::string> signature = SignCounterDocument(row, document, value);
    if (!signature) {
      reply.value = kCounterUnsigned;
      reply.signature = SigningKeyPath();
      NetSendMessage(message.source, EncodeSerialNumberReply(reply));
      return;
    }
    reply.signature = *signature;
  }
  reply.value = static_cast<std::int32_t>(value);
  if (request->increment != 0) {
    row.value = value;
    row.date = GetLogicDate();
    // A number is answered only once it is stored: given before, a power cut could take it back
    // and the next start give it again, to a second bill or a second document of one chain.
    if (!StoreCounterRow(row, message.source != POSTO)) {
      LogMessage(LogClass::kNet, 1, "Counter %d of series %s could not be stored: refused",
                 request->counter, request->series);
      reply.value = kCounterRefused;
      reply.signature.clear();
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
  answered_rows.clear();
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
  // Blank and comment lines come only before the date; after it, line i is counter i, blank
  // or not, so that an empty line does not move every later counter up one.
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(*contents)) {
    const std::string trimmed = StrTrim(line);
    if (lines.empty() && (trimmed.empty() || trimmed.front() == ';')) continue;
    lines.push_back(trimmed);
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
