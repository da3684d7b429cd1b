/*
 * Gives out the running numbers of unique codes and keeps track of which codes are used or
 * reserved. A terminal sends an encoded request to the server and waits in AskServer;
 * HandleUidRequest, run during that wait, puts the reply into a shared list from which the waiting
 * call takes its own. On the server the same handler works out the answer from the counter table,
 * the bitmap files or the in-memory list of reserved codes, and sends it back. Counters and used
 * codes are on disk and outlast a restart; reservations do not.
 */
#include "network/unique_code_requests.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::size_t kPageBytes = 4096;
// One bit per code, so a page of 4096 bytes covers 32768 codes.
constexpr std::int64_t kCodesPerPage = kPageBytes * 8;
// A server that has not answered by then is taken as gone: the caller gets no number, or 9.
constexpr int kReplyTimeoutMs = 10000;
constexpr std::string_view kWaitReason = "UID process";

// Replies not yet taken by their request. A reply that comes after its request gave up, or the
// reply of a request made by a task that ran during another's wait, is never taken for the answer
// of another request.
constexpr std::size_t kMostKeptReplies = 8;
std::vector<UidRequest> replies;
std::vector<UidCodeKey> reserved_codes;

// The server answers with a copy of the request: the same kind and key, or for a counter the same
// day-and-meal key.
bool Answers(const UidRequest& reply, const UidRequest& request) {
  if (reply.kind != request.kind) return false;
  if (request.kind == kUidCounterKind) return reply.key.day_meal == request.key.day_meal;
  return reply.key == request.key;
}

std::optional<UidRequest> AskServer(const UidRequest& request) {
  const auto answers = [&request](const UidRequest& reply) { return Answers(reply, request); };
  // A late reply to an earlier request with the same key would match too, so it is thrown out
  // before the new request is sent.
  std::erase_if(replies, answers);
  NetSendMessage(kToServer, EncodeUidRequest(request));
  if (!WaitUntil([&] { return std::any_of(replies.begin(), replies.end(), answers); },
                 kReplyTimeoutMs, Urgency::kUrgentOnly, kWaitReason)) {
    LogMessage(LogClass::kNet, 1, "The server did not answer a unique-code request");
    return std::nullopt;
  }
  // Searched afresh, because the list can have grown or lost its oldest entries while other tasks
  // ran during the wait.
  const auto found = std::find_if(replies.begin(), replies.end(), answers);
  const UidRequest reply = *found;
  replies.erase(found);
  return reply;
}

bool IsReserved(const UidCodeKey& key) {
  return std::find(reserved_codes.begin(), reserved_codes.end(), key) != reserved_codes.end();
}

// The next counter of the day-and-meal key, stored before it is answered; none when it could not
// be.
std::optional<std::int32_t> NextCounter(std::int32_t day_meal) {
  UidCountRow row = uidcount.FindByKey(static_cast<int>(day_meal))
                        .value_or(UidCountRow{.date_meal = static_cast<int>(day_meal)});
  ++row.count;
  const IndependentWork own;
  if (!uidcount.InsertOrUpdate(row) || !uidcount.Save()) return std::nullopt;
  return row.count;
}

// The reply starts as a copy of the request, because Answers matches the two by kind and key. The
// flags are separate bits tried in a fixed order, and a later one can overwrite the result: with
// flags 3, check and mark, the caller gets the result of the mark.
UidRequest Answer(UidRequest request) {
  UidRequest reply = request;
  reply.flags = kUidReply;
  reply.result = kUidValid;
  // ComposeUidCode sets the check flag on its counter request, so the kind has to be looked at
  // before the flags.
  if (request.kind == kUidCounterKind) {
    const std::optional<std::int32_t> value = NextCounter(request.key.day_meal);
    if (value) {
      reply.key.sequence = *value;
    } else {
      LogMessage(LogClass::kNet, 1, "The unique-code counter %d could not be stored",
                 request.key.day_meal);
      reply.result = kUidFileError;
    }
    return reply;
  }
  if (request.flags & kUidCheck) {
    reply.result = IsReserved(request.key) ? kUidReserved : UidUsedBit(request.key, false);
  }
  if (request.flags & kUidMark) reply.result = UidUsedBit(request.key, true);
  if (request.flags & kUidReserve) {
    if (IsReserved(request.key)) {
      reply.result = kUidReserved;
    } else {
      reserved_codes.push_back(request.key);
    }
  }
  if (request.flags & kUidRelease) std::erase(reserved_codes, request.key);
  return reply;
}

}  // namespace

Bytes EncodeUidRequest(const UidRequest& request) {
  ByteWriter writer;
  writer.I32(static_cast<std::int32_t>(NetMessageType::kUidRequest))
      .I32(request.flags)
      .I32(request.kind)
      .I32(request.result)
      .I32(request.key.day_meal)
      .I32(request.key.item)
      .I32(request.key.store)
      .I32(request.key.sequence)
      .I32(request.key.issuer);
  return writer.Take();
}

std::optional<UidRequest> DecodeUidRequest(ByteSpan body) {
  // Nine 32-bit fields make the 36 bytes; a longer body is accepted and its tail ignored.
  if (body.size() < kUidRequestSize) return std::nullopt;
  ByteReader reader(body);
  reader.Skip(4);
  UidRequest request;
  request.flags = reader.I32();
  request.kind = reader.I32();
  request.result = reader.I32();
  request.key.day_meal = reader.I32();
  request.key.item = reader.I32();
  request.key.store = reader.I32();
  request.key.sequence = reader.I32();
  request.key.issuer = reader.I32();
  if (!reader.ok()) return std::nullopt;
  return request;
}

void HandleUidRequest(const NetMessage& message) {
  const std::optional<UidRequest> request = DecodeUidRequest(message.body);
  if (!request) return;
  // Replies arrive on terminals that are not the server, so this test has to come before the one
  // that turns those away.
  if (request->flags == kUidReply) {
    // Replies that no request takes would pile up, so the oldest makes room.
    if (replies.size() >= kMostKeptReplies) replies.erase(replies.begin());
    replies.push_back(*request);
    return;
  }
  if (!IsServerTerminal()) return;
  NetSendMessage(message.source, EncodeUidRequest(Answer(*request)));
}

std::string UidUsedCodesPath(const UidCodeKey& key) {
  return Format("temp/uid%05d.%03d", key.day_meal, key.issuer);
}

// Each code is one bit of the register, reached through its page. Sequence 40003 lies in page 1,
// at offset 4096; its bit there is 40003 - 32768 = 7235, which is byte 904 with mask 8. A page
// that the file does not reach yet counts as all free.
int UidUsedBit(const UidCodeKey& key, bool mark) {
  // The remainder of a negative sequence is negative too and could not name a bit.
  if (key.sequence < 0) return kUidFileError;
  const std::string path = UidUsedCodesPath(key);
  // Asked before the file is opened, so that only a register that was there already is read.
  const bool existed = NetFileExists(path);
  File file(path, FileMode::kUpdate);
  if (!file.is_open()) return kUidFileError;
  const std::int64_t page = key.sequence / kCodesPerPage;
  const std::int64_t offset = page * static_cast<std::int64_t>(kPageBytes);
  std::array<std::uint8_t, kPageBytes> bytes{};
  if (existed && file.size() >= offset + static_cast<std::int64_t>(kPageBytes)) {
    file.Seek(offset);
    if (file.Read(bytes) != kPageBytes) bytes.fill(0);
  } else if (existed && file.size() > offset) {
    // The page's start was written and its end never was: that end reads as zeros.
    file.Seek(offset);
    static_cast<void>(file.Read(bytes));
  }
  const std::int64_t bit = key.sequence % kCodesPerPage;
  const auto byte = static_cast<std::size_t>(bit / 8);
  const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
  // Marking a code that is used reports it as used, so of two marks of the same code only the
  // first gets "valid".
  if (bytes[byte] & mask) return kUidUsed;
  if (!mark) return kUidValid;
  bytes[byte] |= mask;
  file.Seek(offset);
  if (!file.Write(bytes) || !file.Commit()) return kUidFileError;
  return kUidValid;
}

void ClearReservedUidCodes() { reserved_codes.clear(); }

std::optional<std::string> ComposeUidCode(const UidFields& fields, std::string_view descriptor) {
  const std::optional<UidLayout> layout = ParseUidLayout(descriptor);
  // A bad layout is turned away before the server is asked, so it uses up no number.
  if (!layout || layout->sequence_bits < 0) return std::nullopt;
  UidRequest request{.flags = kUidCheck, .kind = kUidCounterKind};
  request.key.day_meal = UidDayMealKey(*layout, fields.day, fields.meal);
  const std::optional<UidRequest> reply = AskServer(request);
  if (!reply || reply->result != kUidValid) return std::nullopt;
  UidCodeKey code;
  code.item = UidItemField(*layout, fields.item);
  code.store = fields.store;
  code.day_meal = reply->key.day_meal;
  code.issuer = fields.issuer;
  code.sequence = reply->key.sequence;
  return FormatUidCode(*layout, code, static_cast<std::uint64_t>(fields.key));
}

int VerifyUidCode(UidOperation operation, std::string_view text, const UidReaderSettings& settings,
                  UidCodeKey& key) {
  const int decoded = DecodeUidCode(text, settings, key);
  // Decode-only has to end here: its value 0, sent as flags, would be taken for a reply.
  if (decoded != kUidValid || operation == UidOperation::kDecodeOnly) return decoded;
  // The server acts on the flags: the kind alone would only ever check.
  const auto kind = static_cast<std::int32_t>(operation);
  const std::optional<UidRequest> reply =
      AskServer({.flags = kind, .kind = kind, .result = 0, .key = key});
  return reply ? reply->result : kUidNoAnswer;
}

void UidNoOp(int) {}
