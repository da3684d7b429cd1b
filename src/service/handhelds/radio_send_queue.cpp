/*
 * Keeps one queue of outgoing messages for the hand-helds and sends from it in a scheduler task,
 * at most one message a run. Queueing creates the task; each run picks a message, counts the try
 * and passes the body to the receiver slot that heard the hand-held last. An acknowledgement
 * removes the oldest message of that hand-held, which lets its next one go. The queue, the hearing
 * times and the confirmed control bytes share one static state.
 */
#include "service/handhelds/radio_send_queue.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "core/log.h"
#include "core/scheduler.h"
#include "core/set.h"
#include "core/text.h"
#include "devices/device_message.h"
#include "tabledb/config_keys.h"

namespace {

// When a message goes out again, in seconds after its first send.
constexpr std::array<int, 7> kRetrySeconds = {0, 3, 6, 10, 14, 18, 25};
// The sender runs every 100 ms, so a gap of 150 ms ends in practice at the second run after a
// send.
constexpr Ticks kSendGap = 15;
constexpr int kSendPeriodMs = 100;

constexpr std::string_view kHandheldSet = "COMAUT";
constexpr std::string_view kEveryHandheld = "1:9999";
constexpr std::string_view kControlOptions = "CMHARD";
constexpr std::string_view kLightFrom = "LIGHT1";
constexpr std::string_view kLightTo = "LIGHT2";
// Always set in a control byte.
constexpr std::uint8_t kControlBase = 0x0A;
constexpr std::uint8_t kDisplayLight = 0x01;

struct AntennaOutMessage {
  Bytes data;
  int handheld = 0;
  // Sends made so far; it is also the index of the next delay in kRetrySeconds.
  int tries = 0;
  AntennaOutKind kind = AntennaOutKind::kText;
  // The tick of queueing until the first send. Each send then sets it to now less the delay just
  // waited for, so a second send made at 3.2 s instead of 3 moves it on by 0.2 s and the third is
  // due at 6.2 s.
  Ticks time = 0;
};

struct RadioTerminalState {
  // The tick at which each slot last heard the hand-held, 0 for a slot that has not.
  std::array<Ticks, kAntennaSlots> heard{};
  std::uint8_t confirmed_control = 0;
};

struct Radio {
  std::vector<AntennaOutMessage> queue;
  std::map<int, RadioTerminalState> terminals;
  Ticks next_send = 0;
  SchedulerTask sender;
  bool simulating = false;
};

Radio& radio() {
  static Radio radio;
  return radio;
}

// The table is read with at(), which throws for tries of 7 or more, so the caller has to sort out
// exhausted messages first.
Ticks RetryDelay(int tries) {
  return kRetrySeconds.at(static_cast<std::size_t>(tries)) * kTicksPerSecond;
}

// The oldest message that is due, has no older one to its hand-held before it and has a receiver
// to go through.
std::optional<std::size_t> PickNextRadioMessage(Ticks now) {
  auto& queue = radio().queue;
  for (std::size_t at = 0; at < queue.size(); ++at) {
    AntennaOutMessage& message = queue[at];
    if (message.tries >= static_cast<int>(kRetrySeconds.size())) {
      LogMessage(LogClass::kRadio, 2, "(com) hand-held %d did not answer: its messages dropped",
                 message.handheld);
      // This erases from the vector being scanned and ends the reference `message`, so the scan
      // must start afresh; the index set below wraps to 0 at the loop's increment.
      DropRadioMessages(message.handheld);
      at = static_cast<std::size_t>(-1);  // Scan again from the oldest.
      continue;
    }
    // An upload that was sent is not due again but stays queued, and so holds back later messages
    // to its hand-held until it is acknowledged or dropped.
    const bool due = message.kind == AntennaOutKind::kUpload
                         ? message.tries == 0
                         : now >= message.time + RetryDelay(message.tries);
    if (!due) continue;
    const auto older = std::find_if(
        queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(at),
        [&](const AntennaOutMessage& other) { return other.handheld == message.handheld; });
    if (older != queue.begin() + static_cast<std::ptrdiff_t>(at)) continue;
    // A hand-held last heard through slot 0 waits to be heard elsewhere; the others go meanwhile.
    if (BestAntennaForTerminal(message.handheld) == 0) continue;
    // Counted from the first send, so that sends made on time keep the schedule.
    message.time = now - RetryDelay(message.tries);
    return at;
  }
  return std::nullopt;
}

bool SendNextRadioMessage() {
  const Ticks now = TickClock();
  if (now < radio().next_send) return false;
  const std::optional<std::size_t> picked = PickNextRadioMessage(now);
  if (!picked) return false;
  AntennaOutMessage& message = radio().queue[*picked];
  const int slot = BestAntennaForTerminal(message.handheld);
  radio().next_send = now + kSendGap;
  // The try counts from here, whatever becomes of the device message.
  ++message.tries;
  LogMessage(LogClass::kRadio, 3, "(com) to hand-held %d through %d: kind %d, send %d",
             message.handheld, slot, static_cast<int>(message.kind), message.tries);
  SendDeviceMessage(kRadioReceiverDevices | static_cast<std::uint32_t>(slot), message.data);
  return true;
}

int SecondsOfDay() {
  const HmsTime now = GetNowSplit().time;
  return now.hour * 3600 + now.minute * 60 + now.second;
}

}  // namespace

void QueueRadioMessage(AntennaOutKind kind, int handheld, Bytes body) {
  Radio& state = radio();
  // Once there, the task stays and finds nothing to do while the queue is empty.
  if (state.queue.empty() && !state.sender) {
    state.sender =
        SchedulerTask("Antenna Messaging Process", SendNextRadioMessage, {}, kSendPeriodMs);
  }
  state.queue.push_back({std::move(body), handheld, 0, kind, TickClock()});
}

void DropRadioMessages(int handheld) {
  std::erase_if(radio().queue,
                [&](const AntennaOutMessage& message) { return message.handheld == handheld; });
}

void DropSentRadioMessages(int handheld) {
  std::erase_if(radio().queue, [&](const AntennaOutMessage& message) {
    return message.handheld == handheld && message.tries > 0;
  });
}

void AcknowledgeRadioMessage(int handheld) {
  // The acknowledgement is matched by hand-held alone, which works because a hand-held has just
  // its oldest message under way. One that finds nothing queued is ignored.
  auto& queue = radio().queue;
  const auto oldest = std::ranges::find(queue, handheld, &AntennaOutMessage::handheld);
  if (oldest == queue.end()) return;
  if (oldest->kind == AntennaOutKind::kControl) {
    // The body: kind, hand-held, then the text 01 03 and the control byte.
    radio().terminals[handheld].confirmed_control = oldest->data.at(7);
  }
  queue.erase(oldest);
}

std::size_t QueuedRadioMessages() { return radio().queue.size(); }

void NoteRadioTerminalHeard(int handheld, int antenna_slot) {
  // The slot indexes a fixed array, so one outside 0..99 is dropped here.
  if (antenna_slot < 0 || antenna_slot >= kAntennaSlots) return;
  radio().terminals[handheld].heard[static_cast<std::size_t>(antenna_slot)] = TickClock();
}

int BestAntennaForTerminal(int handheld) {
  const auto found = radio().terminals.find(handheld);
  if (found == radio().terminals.end()) return 1;
  const auto& heard = found->second.heard;
  // When two slots have the same tick the lower one is taken.
  const auto latest = std::max_element(heard.begin(), heard.end());
  if (*latest == 0) return 1;
  return static_cast<int>(latest - heard.begin());
}

std::uint8_t RadioControlByte(int handheld) {
  if (!Set(FindConfigText(kHandheldSet).value_or(std::string(kEveryHandheld))).Contains(handheld)) {
    return 0;
  }
  const std::optional<std::string> options = FindConfigText(kControlOptions);
  if (!options) return 0;
  // An option value of 1 gives 0x0B with the light on, and 0x0A outside the light's hours.
  const auto control = static_cast<std::uint8_t>(ParseInt(*options) | kControlBase);
  if ((control & kDisplayLight) == 0) return control;
  const std::optional<std::string> from = FindConfigText(kLightFrom);
  const std::optional<std::string> to = FindConfigText(kLightTo);
  // With the light asked for but a limit missing, no control byte is sent at all, not even the
  // other bits.
  if (!from || !to) return 0;
  // Both limits are compared as seconds of the day. From 72000 to 21600 the light is on at 80000
  // and at 3600 but off at 43200; equal limits give no light.
  const int start = ParseInt(*from);
  const int end = ParseInt(*to);
  const int now = SecondsOfDay();
  // A window that ends before it starts runs over midnight.
  const bool lit =
      (end > start && start <= now && now <= end) || (end < start && (now >= start || now <= end));
  return lit ? control : static_cast<std::uint8_t>(control & ~kDisplayLight);
}

std::uint8_t ConfirmedRadioControlByte(int handheld) {
  const auto found = radio().terminals.find(handheld);
  return found == radio().terminals.end() ? 0 : found->second.confirmed_control;
}

void ClearRadioTerminals() {
  radio().queue.clear();
  radio().terminals.clear();
  // The next message queued need not wait for the gap after the last send.
  radio().next_send = 0;
  radio().sender.Remove();
}

void SetLoadSimulationActive(bool active) { radio().simulating = active; }
bool IsLoadSimulationActive() { return radio().simulating; }
