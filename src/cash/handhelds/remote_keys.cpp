/*
 * Types the keys that a hand-held sends, on this terminal or on another one over the network.
 * RemoteKeys chooses the terminal by the first pair's code; for another terminal the request is
 * packed into a message, which HandleKeyscanFromAntena unpacks there and gives to EmployeeCommand.
 * Keys are injected as scan codes, a press followed by its release. Two configured keys in a row
 * are not typed but end the day.
 */
#include "cash/handhelds/remote_keys.h"

#include <array>

#include "cash/handhelds/employee_command.h"
#include "core/log.h"
#include "core/program_end.h"
#include "core/settings.h"
#include "core/text.h"
#include "network/network_startup.h"
#include "network/terminal_network.h"
#include "screen/keyboard.h"

namespace {

constexpr std::string_view kDefaultEndOfDayKeys = "684,351";
// The first code of remote keys for terminal n is 899 + n; 900 to 919 reach another terminal.
constexpr int kTerminalKeysBase = 899;
constexpr int kFirstOtherTerminalCode = 900;
constexpr int kLastOtherTerminalCode = 919;
// The type byte and eight 32-bit integers, 33 bytes in all, before the pairs.
constexpr std::size_t kKeyscanHeaderBytes = 1 + 8 * 4;

constexpr std::uint8_t kShiftScan = 42;
constexpr std::array<int, 4> kArrowScans = {72, 75, 77, 80};
// A scan code is a key number below 128; the bit above it marks the release.
constexpr int kHighestScan = 127;

bool IsArrow(int scan) {
  return std::find(kArrowScans.begin(), kArrowScans.end(), scan) != kArrowScans.end();
}

// An arrow comes as the extended key with the shift of the keyboard's own arrows around it.
void TypeKey(int scan) {
  // Expects 0 to 127, which TypeKeysHere ensures, so that the release bit is still free. Key 30
  // goes out as 30 and then as 30 with that bit set, 158.
  const auto key = static_cast<std::uint8_t>(scan);
  if (IsArrow(scan)) {
    for (const std::uint8_t byte :
         {kExtendedPrefix, kShiftScan, kExtendedPrefix, key, kExtendedPrefix,
          static_cast<std::uint8_t>(key | kReleaseBit), kExtendedPrefix,
          static_cast<std::uint8_t>(kShiftScan | kReleaseBit)}) {
      InjectScanCode(byte);
    }
    return;
  }
  InjectScanCode(key);
  InjectScanCode(static_cast<std::uint8_t>(key | kReleaseBit));
}

// Every other terminal is told first, and this one then ends as well.
[[noreturn]] void EndTheDay() {
  LogMessage(LogClass::kFlow, 1, "A hand-held ended the day: every terminal stops");
  NetSendMessage(kToAllButSource, EndOfDayMessage());
  ShutdownProgram();
}

void TypeKeysHere(RadioPairs pairs) {
  const std::optional<std::pair<int, int>> end_of_day = EndOfDayKeys();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const int scan = pairs[i].quantity;
    // This test comes before the range check because the end-of-day keys may lie above 127, as 684
    // and 351 do. They must be neighbours in this order; keys ahead of them have already been
    // typed, and a first key alone is treated like any other.
    if (end_of_day && scan == end_of_day->first && i + 1 < pairs.size() &&
        pairs[i + 1].quantity == end_of_day->second) {
      EndTheDay();
    }
    if (scan < 0 || scan > kHighestScan) {
      LogMessage(LogClass::kRadio, 2, "remote key %d is no key: left out", scan);
      continue;
    }
    TypeKey(scan);
  }
}

}  // namespace

std::optional<std::pair<int, int>> EndOfDayKeys() {
  const std::string text = ProgramSettings.Exists(kEndOfDayKeysSetting)
                               ? StrTrim(ProgramSettings.GetString(kEndOfDayKeysSetting))
                               : std::string(kDefaultEndOfDayKeys);
  const std::vector<std::string> keys = Split(text, ',');
  // An empty setting or a wrong number of parts, as in "684,351,2", gives no pair and no log line;
  // a part that is not a number is logged below.
  if (text.empty() || keys.size() != 2) return std::nullopt;
  // A key that is not a number names no pair: read as 0 it would let any hand-held that sends
  // two zeros end the day.
  std::array<int, 2> pair{};
  for (std::size_t i = 0; i < pair.size(); ++i) {
    std::string_view key = keys[i];
    const std::optional<std::int64_t> number = TakeInteger(key);
    // What TakeInteger leaves of the key must be blank, so "684x" is refused because of its "x".
    if (!number || !StrTrim(key).empty()) {
      LogMessage(LogClass::kRadio, 1, "%s is not two numbers: no hand-held can end the day",
                 kEndOfDayKeysSetting);
      return std::nullopt;
    }
    pair[i] = static_cast<int>(*number);
  }
  return std::pair{pair[0], pair[1]};
}

void RemoteKeys(const RadioRequest& request, RadioPairs pairs) {
  if (pairs.empty()) return;
  // The first pair both names the terminal by its code and carries a key in its quantity, so it is
  // typed along with the rest.
  const int target = pairs.front().code;
  // This terminal's own code may also lie in 900 to 919, so it is tested first and the request is
  // not sent back to itself. Codes that fit neither case are dropped.
  if (target == kTerminalKeysBase + POSTO) {
    TypeKeysHere(pairs);
  } else if (target >= kFirstOtherTerminalCode && target <= kLastOtherTerminalCode) {
    // Code 902 goes to terminal 902 - 899 = 3. The pairs travel unchanged, so the same code is
    // that terminal's own when it arrives.
    NetSendMessage(target - kTerminalKeysBase, KeyscanFromAntenaMessage(request, pairs));
  }
}

Bytes KeyscanFromAntenaMessage(const RadioRequest& request, RadioPairs pairs) {
  ByteWriter writer;
  writer.U8(TypeByte(NetMessageType::kKeyscanFromAntena));
  // The order must match the fields in ReadKeyscanFromAntena. The count is that of the pairs
  // passed in, not request.pair_count, so it agrees with what follows: two pairs make 33 + 16 = 49
  // bytes.
  for (const int value :
       {request.letter, request.handheld, request.employee, request.unused, request.order_number,
        static_cast<int>(pairs.size()), request.table, request.aux}) {
    writer.I32(value);
  }
  for (const RadioPair& pair : pairs) writer.I32(pair.code).I32(pair.quantity);
  return writer.Take();
}

std::optional<std::pair<RadioRequest, std::vector<RadioPair>>> ReadKeyscanFromAntena(
    ByteSpan body) {
  if (body.size() < kKeyscanHeaderBytes) return std::nullopt;
  ByteReader reader(body);
  reader.Skip(1);
  RadioRequest request;
  for (int* field : {&request.letter, &request.handheld, &request.employee, &request.unused,
                     &request.order_number, &request.pair_count, &request.table, &request.aux}) {
    *field = reader.I32();
  }
  // The count is checked before it sizes the vector, and its sign before the cast to an unsigned
  // type. The remaining bytes must match exactly: a count of 2 needs 16, and a longer body is
  // refused like a shorter one.
  if (request.pair_count < 0 || request.pair_count > static_cast<int>(kMostRadioPairs) ||
      reader.remaining() != 8 * static_cast<std::size_t>(request.pair_count)) {
    return std::nullopt;
  }
  std::vector<RadioPair> pairs(request.pair_count);
  for (RadioPair& pair : pairs) {
    pair.code = reader.I32();
    pair.quantity = reader.I32();
  }
  if (!reader.ok()) return std::nullopt;
  return std::pair{request, std::move(pairs)};
}

void HandleKeyscanFromAntena(const NetMessage& message) {
  // Only the server serves the hand-helds, so only it passes their keys on.
  if (message.source != kServerTerminal) {
    LogMessage(LogClass::kNet, 1, "Terminal %d may not type on this one: its keys are dropped",
               message.source);
    return;
  }
  const auto forwarded = ReadKeyscanFromAntena(message.body);
  if (!forwarded) {
    LogMessage(LogClass::kRadio, 1, "remote keys of %d bytes are not whole: dropped",
               message.body.size());
    return;
  }
  // The aux field holds the sub-command. EmployeeCommand runs other ones too, such as a clock-in,
  // so only remote keys are let through from a forwarded message.
  if (forwarded->first.aux == static_cast<int>(EmployeeSubCommand::kRemoteKeys)) {
    EmployeeCommand(forwarded->first, forwarded->second);
  }
}
