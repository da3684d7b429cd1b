#pragma once

// A request from a radio hand-held, and the answers to it. The link of either generation decodes a
// request, makes it the one being served (`ServedRadioRequest`) and hands it to the employee
// commands or the table service, which answer through RadioTerminalWriteLine and
// RadioTerminalSendData. While a first-generation hand-held is served its answers are queued for
// it; otherwise they are kept in the local reply, which the second-generation link sends.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

struct RadioPair {
  int code = 0;  // The request code typed on the hand-held.
  int quantity = 0;
  bool operator==(const RadioPair&) const = default;
};
using RadioPairs = std::span<const RadioPair>;

// A first-generation request holds at most this many pairs; a longer packet is not taken.
inline constexpr std::size_t kMostRadioPairs = 40;

struct RadioRequest {
  int letter = 0;    // What is asked: 'P' order, 'O' employee command, ...
  int handheld = 0;  // The hand-held's number.
  int employee = 0;  // 0: the employee clocked in on the hand-held.
  int unused = 0;
  int order_number = 0;  // The hand-held's packet sequence.
  int pair_count = 0;
  int table = 0;
  int aux = 0;  // Its meaning depends on the letter.
  bool operator==(const RadioRequest&) const = default;
};

// How an answer went: it chooses the error slip that is printed with it.
enum class RadioResult {
  kDone = 0,          // Done, or only information: no slip.
  kRefused = 1,       // Refused by the table service: a slip with the request's details.
  kCommandError = 2,  // An employee or command error: a slip without them.
};

// What a request answered the hand-held: a text for its two lines of 16 characters with what it
// means, or a data block.
struct RadioAnswer {
  std::string text;
  RadioResult result = RadioResult::kDone;
  Bytes data;

  bool operator==(const RadioAnswer&) const = default;
};

// The request being served, and the first-generation hand-held that is (0: none, the answers go to
// the local reply).
struct RadioRequestContext {
  int handheld = 0;
  std::optional<RadioRequest> request;
  std::vector<RadioPair> pairs;
};
const RadioRequestContext& CurrentRadioRequest();

// Makes a request the one being served for as long as it lives, and then the one before it again:
// answers can come while a nested wait serves another hand-held.
class ServedRadioRequest {
 public:
  ServedRadioRequest(int handheld, const RadioRequest& request, RadioPairs pairs);
  // Only the hand-held changes: 0 sends every answer to the local reply.
  explicit ServedRadioRequest(int handheld);
  ~ServedRadioRequest();
  ServedRadioRequest(const ServedRadioRequest&) = delete;
  ServedRadioRequest& operator=(const ServedRadioRequest&) = delete;

 private:
  RadioRequestContext previous_;
};

// What the answers to a request that no first-generation hand-held waits for came to: a text of at
// most 32 characters, or a data block of at most 128 bytes.
struct RadioLocalReply {
  std::string text;
  Bytes data;
};
RadioLocalReply& LocalRadioReply();
void ClearLocalRadioReply();

// The answer to the request being served: 32 characters, two lines of the hand-held's screen. A
// refusal or error also prints its slip.
void RadioTerminalWriteLine(std::string_view text, RadioResult result);
// A data block for the hand-held being served: a table's ordered products for editing.
void RadioTerminalSendData(ByteSpan block);

// One line of the hand-held's text table.
struct HandheldTextEntry {
  int index = 0;
  std::string text;  // 16 characters are sent.
};
// Uploads text-table entries to the hand-held being served.
void SendHandheldTextTable(std::span<const HandheldTextEntry> entries);
