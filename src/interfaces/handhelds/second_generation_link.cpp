/*
 * Carries messages between the server and the second-generation hand-helds. A frame from an
 * antenna is checked for its length and for being a copy heard by another antenna, then handled as
 * link protocol or served as a request in its own transaction. Answers and confirmations enter one
 * queue, which the idle task sends through the configured antennas; a confirmed message is sent
 * again until the hand-held confirms it. Queue, message ids and last frame share one state, and
 * starting the process loads the ids of requests already stored, so that a restart does not serve
 * them twice.
 */
#include "interfaces/handhelds/second_generation_link.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "devices/handheld_messages.h"
#include "interfaces/handhelds/second_generation_services.h"
#include "service/handhelds/radio_request.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::size_t kAntennaV2MessageSize = 265;
// The kind byte of the 265-byte device message that an antenna transmits.
constexpr std::uint8_t kAntennaV2Message = 51;
// Link-protocol payloads.
constexpr std::uint8_t kConfirmation = 1;
// A ping has no handling of its own: like any word from a hand-held it wakes resting messages, and
// it is confirmed if its id asks for it.
constexpr std::uint8_t kPing = 36;
constexpr std::uint8_t kClearPing = 37;
// Message ids: bit 7 asks for a confirmation, the low 4 bits are the sequence.
constexpr std::uint8_t kConfirmedId = 0x80;
constexpr std::uint8_t kSequenceBits = 0x0f;
constexpr std::uint8_t kIdBits = 0x7f;

constexpr Ticks kCopyWindow = 100;
constexpr int kSendPeriodMs = 500;
// Counts the first send and 14 retries; when the 15th retry falls due the message is given up
// instead. By RetryInterval that takes at least 3 * 50 + 2 * 100 + 10 * 200 = 2350 ticks.
constexpr int kSendsBeforeRest = 15;
constexpr Ticks kRest = 3000;
constexpr std::size_t kScreenLine = 16;
constexpr std::size_t kScreenField = 20;
// Byte n: the id of the last request from hand-held n that was served and stored.
constexpr std::string_view kServedRequestsPath = "temp/radio_requests.000";

// A confirmed message goes from kNew to kWaiting when sent, to kGivenUp when its sends run out,
// and back to kNew after the rest or at a word from the hand-held. Apart from a stop, only a
// confirmation or a clear ping removes it from the queue.
enum class EntryState { kNew = 0, kWaiting = 1, kGivenUp = 2 };

struct AntennaV2QueueEntry {
  EntryState state = EntryState::kNew;
  bool unconfirmed = false;
  std::uint8_t destination = 0;
  std::uint8_t ports = 0;
  Ticks time = 0;
  int tries = 0;
  // Stays 0 until the first send; ConfirmedIdFor never gives 0.
  std::uint8_t id = 0;
  Bytes payload;
  bool sent_away = false;    // Removed after the pass.
  std::uint64_t serial = 0;  // In the order of queueing.
};

// By hand-held: the id of the next confirmed message to it (0: none yet) and of the last message
// received from it.
struct AntennaV2Sequence {
  // Once set, it moves on only when the hand-held confirms, from 0x8F back to 0x80, so counting
  // never brings it back to 0.
  std::uint8_t next = 0;
  std::uint8_t received = 0;
  // Of the requests: the last one served and stored, as kept over a restart, and the one being
  // served now (0 for none).
  std::uint8_t stored = 0;
  std::uint8_t serving = 0;
};

struct ReceivedFrame {
  int antenna = 0;
  std::uint8_t id = 0;
  std::uint8_t source = 0;
  std::uint8_t ports = 0;
  Bytes payload;
  Ticks at = 0;

  // Antenna and time are left out, since these are what differ when two antennas hear one
  // transmission.
  bool SameAs(const ReceivedFrame& other) const {
    return id == other.id && source == other.source && ports == other.ports &&
           payload == other.payload;
  }
};

struct SecondGeneration {
  std::vector<AntennaV2QueueEntry> queue;
  std::array<AntennaV2Sequence, 256> sequences{};
  std::optional<ReceivedFrame> last;
  SchedulerTask sender;
  std::uint64_t next_serial = 0;
};

SecondGeneration& link() {
  static SecondGeneration state;
  return state;
}

std::string LinkPacketText(std::uint8_t ports, ByteSpan payload, std::uint8_t id) {
  if (ports != kAntennaV2LinkPorts) {
    return Format("packet with %d bytes with ID %02X", payload.size(), id);
  }
  if (payload.size() == 2 && payload[0] == kConfirmation) {
    return Format("confirmation of msg ID %02X", payload[1]);
  }
  if (payload.size() == 1 && payload[0] == kPing) return "ping";
  if (payload.size() == 1 && payload[0] == kClearPing) return "clear ping";
  return Format("(unknown protocol) size %d bytes", payload.size());
}

void Enqueue(AntennaV2QueueEntry entry, std::optional<std::uint64_t> before_serial = {}) {
  SecondGeneration& state = link();
  const bool was_empty = state.queue.empty();
  entry.serial = state.next_serial++;
  auto at = state.queue.end();
  // The place is found by serial, because positions shift as entries leave the queue. With a first
  // answer of 40 and answers 40 and 41 queued, the confirmation gets serial 42 but goes in before
  // 40; without such answers it goes to the end.
  if (before_serial) {
    at = std::ranges::find_if(state.queue, [&](const AntennaV2QueueEntry& queued) {
      return queued.serial >= *before_serial;
    });
  }
  state.queue.insert(at, std::move(entry));
  // The sender's period is 0 while the queue is empty, so the first entry must set it going again.
  // Before the start there is no sender, and StartRadioTerminalProcess looks at the queue itself.
  if (was_empty && state.sender) state.sender.SetPeriod(kSendPeriodMs);
}

// Queued before the messages queued from `before_serial` on, when given.
void ConfirmAntennaV2Message(std::uint8_t handheld, std::uint8_t id,
                             std::optional<std::uint64_t> before_serial = {}) {
  Enqueue({.unconfirmed = true,
           .destination = handheld,
           .ports = kAntennaV2LinkPorts,
           .payload = {kConfirmation, id}},
          before_serial);
}

void DispatchAntennaV2Request(std::uint8_t handheld, std::uint8_t ports, ByteSpan payload) {
  // Emptied first, so that text left by an earlier request is not sent as this one's answer.
  ClearLocalRadioReply();
  // Every answer goes to the local reply.
  const ServedRadioRequest no_handheld(0);
  switch (ports & 0x0f) {
    case kAntennaV2StatusPorts: {
      ByteReader reader(payload);
      const int employee = reader.U16();
      int pin = reader.U16();
      // A payload too short for both numbers counts as no PIN typed.
      if (!reader.ok()) pin = kNoTypedPin;
      SendHandheldEmployeeStatus(employee, pin, handheld);
      break;
    }
    case kAntennaV2RequestPorts: RunAntennaV2Request(handheld, ports, payload); break;
    default: break;
  }
  const std::string text = LocalRadioReply().text;
  if (!text.empty()) {
    // Two lines of 16 characters are sent: of a 40-character answer the last 8 are dropped. The
    // size test keeps substr from starting past the end, which would throw.
    SendAntennaV2ScreenText(handheld, std::string_view(text).substr(0, kScreenLine),
                            text.size() > kScreenLine
                                ? std::string_view(text).substr(kScreenLine, kScreenLine)
                                : std::string_view());
  }
}

void HandleAntennaV2Packet(std::uint8_t handheld, std::uint8_t ports, ByteSpan payload) {
  if (ports != kAntennaV2LinkPorts) {
    DispatchAntennaV2Request(handheld, ports, payload);
    return;
  }
  auto& queue = link().queue;
  if (payload.size() == 1 && payload[0] == kClearPing) {
    // Confirmations waiting for the hand-held go too, so the confirmation of this clear ping
    // itself must be queued after this call, as HandleFromAntenaV2 does.
    std::erase_if(queue,
                  [&](const AntennaV2QueueEntry& entry) { return entry.destination == handheld; });
    return;
  }
  const bool confirmation = payload.size() == 2 && payload[0] == kConfirmation;
  for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
    if (entry->destination != handheld || entry->unconfirmed) continue;
    // Bit 7 is ignored, so 0x03 confirms 0x83. The test for 0 is needed because a message not yet
    // sent has id 0, which would otherwise match a confirmation of 0x80.
    if (confirmation && entry->id != 0 && (entry->id & kIdBits) == (payload[1] & kIdBits)) {
      std::uint8_t& next = link().sequences[handheld].next;
      next = static_cast<std::uint8_t>(((next + 1) & kSequenceBits) | kConfirmedId);
      queue.erase(entry);
      return;
    }
    // Any word from the hand-held wakes what rests.
    if (entry->state == EntryState::kGivenUp) entry->state = EntryState::kNew;
  }
}

// What the antenna of that device number is given to transmit.
Bytes AntennaV2Message(std::uint32_t device, const AntennaV2QueueEntry& entry, std::uint8_t id) {
  ByteWriter message;
  message.U8(kAntennaV2Message).U32(device).U8(id).U8(entry.destination).U8(entry.ports);
  message.U8(static_cast<std::uint8_t>(entry.payload.size())).Append(entry.payload);
  // The header takes 9 bytes, so a clear ping of 1 byte is followed by 255 zeros. The subtraction
  // is unsigned and must not pass below 0, which is why the payload length is limited when a
  // message is queued.
  message.Zeros(kAntennaV2MessageSize - message.size());
  return message.Take();
}

void SendAntennaV2Message(const AntennaV2QueueEntry& entry, std::uint8_t id) {
  const std::size_t queued = link().queue.size();
  // The message goes out through each configured second-generation antenna, not just the one that
  // last heard the hand-held.
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection || record->GetTypeCode() != kAntennaV2Type) {
      continue;
    }
    const std::uint32_t device = record->GetInstanceId();
    const int number = static_cast<int>(device & 0xffff);
    if (entry.ports != kAntennaV2LinkPorts) {
      if (entry.tries == 0) {
        LogMessage(LogClass::kRadio, 3,
                   "sent %d.%d:%02X > packet with %d bytes, ID %02X, queued msgs: %d", number,
                   entry.destination, entry.ports, entry.payload.size(), id, queued);
      } else {
        LogMessage(LogClass::kRadio, 3,
                   "sent %d.%d:%02X > RETRY %d packet with %d bytes, ID %02X, queued msgs: %d",
                   number, entry.destination, entry.ports, entry.tries, entry.payload.size(), id,
                   queued);
      }
    } else if (!entry.payload.empty() && entry.payload[0] == kConfirmation) {
      LogMessage(LogClass::kRadio, 3, "sent %d.%d:00 > confirmation msg ID %02X, queued msgs: %d",
                 number, entry.destination, entry.payload.size() > 1 ? entry.payload[1] : 0,
                 queued);
    } else {
      LogMessage(LogClass::kRadio, 3, "sent %d.%d:00 > clear ping, queued msgs: %d", number,
                 entry.destination, queued);
    }
    SendDeviceMessage(device, AntennaV2Message(device, entry, id));
  }
}

// The id of a confirmed message to the hand-held: the sequence's next one, which starts at 0x80.
std::uint8_t ConfirmedIdFor(std::uint8_t handheld) {
  std::uint8_t& next = link().sequences[handheld].next;
  if (next == 0) next = kConfirmedId;
  return static_cast<std::uint8_t>(next | kConfirmedId);
}

Ticks RetryInterval(int tries) { return tries < 3 ? 50 : tries < 5 ? 100 : 200; }

bool ProcessAntennaV2Queue() {
  const Ticks now = TickClock();
  bool worked = false;
  std::set<std::uint8_t> under_way;
  for (std::size_t at = 0; at < link().queue.size(); ++at) {
    AntennaV2QueueEntry& entry = link().queue[at];
    if (entry.unconfirmed) {
      SendAntennaV2Message(entry, 0);
      link().queue[at].sent_away = true;
      worked = true;
      continue;
    }
    // One confirmed message for each hand-held is under way at a time. Later ones wait even while
    // the first rests, which keeps their order and lets a single sequence value serve as the id.
    if (!under_way.insert(entry.destination).second) continue;
    switch (entry.state) {
      case EntryState::kNew:
        entry.state = EntryState::kWaiting;
        entry.time = now;
        entry.tries = 0;
        // A message sent anew after a rest gets the same id as before, because the sequence does
        // not move without a confirmation.
        entry.id = ConfirmedIdFor(entry.destination);
        SendAntennaV2Message(entry, entry.id);
        worked = true;
        break;
      case EntryState::kWaiting:
        if (now < entry.time + RetryInterval(entry.tries)) break;
        entry.time = now;
        ++entry.tries;
        if (entry.tries < kSendsBeforeRest) {
          SendAntennaV2Message(entry, entry.id);
        } else {
          entry.state = EntryState::kGivenUp;
        }
        worked = true;
        break;
      case EntryState::kGivenUp:
        if (now - entry.time >= kRest) {
          entry.state = EntryState::kNew;
          worked = true;
        }
        break;
    }
  }
  // Removal waits for the end of the loop, so that the indices stay right during the pass.
  std::erase_if(link().queue, [](const AntennaV2QueueEntry& entry) { return entry.sent_away; });
  if (link().queue.empty()) link().sender.SetPeriod(0);
  return worked;
}

// A line in its field: converted, at most 16 characters, the rest zero.
void AppendScreenLine(ByteWriter& payload, std::string_view line) {
  // Cut again after the conversion, which may change the length; the minimum keeps resize from
  // lengthening a short line. At least 4 zero bytes end the field.
  std::string text = OwnTextToLatin9(line.substr(0, kScreenLine));
  text.resize(std::min(text.size(), kScreenLine));
  Bytes field(kScreenField, 0);
  std::copy(text.begin(), text.end(), field.begin());
  payload.Append(field);
}

// A request is confirmed only once what it changed is stored, and its id with it, in the same
// transaction: a hand-held that sends it again, also to the server started again, is confirmed
// again without its being served twice. Until it is stored, a request sent again is not
// confirmed: one still being served is left to finish, and one whose service stored nothing is
// served again.
void ServeAntennaV2Request(const ReceivedFrame& frame) {
  AntennaV2Sequence& sequence = link().sequences[frame.source];
  const bool asks_confirmation = (frame.id & kConfirmedId) != 0;
  if (frame.id != 0 && frame.id == sequence.received) {
    if (frame.id == sequence.serving) return;
    if (frame.id == sequence.stored) {
      if (asks_confirmation) ConfirmAntennaV2Message(frame.source, frame.id);
      return;
    }
  }
  // Without an id a repeat cannot be recognised, so such a frame is handled each time and neither
  // remembered nor confirmed.
  if (frame.id == 0) {
    HandleAntennaV2Packet(frame.source, frame.ports, frame.payload);
    return;
  }
  sequence.received = frame.id;
  // Set before the handling, so that a repeat arriving while the service waits is dropped above.
  // The old value is kept and put back because this request may itself have arrived during the
  // service of another from the same hand-held.
  const std::uint8_t served_before = std::exchange(sequence.serving, frame.id);
  const std::uint64_t first_answer = link().next_serial;
  bool stored = false;
  {
    // Served on its own, apart from what the operator of this terminal may have open.
    const IndependentWork own;
    // The id is one byte at the hand-held's own offset: request 0x83 from hand-held 5 puts 0x83 at
    // offset 5. It is set up before the handling so that it can go with the changes made there.
    CommitCompanion id({.path = std::string(kServedRequestsPath),
                        .mode = WriteMode::kInPlace,
                        .offset = frame.source,
                        .data = {frame.id}});
    HandleAntennaV2Packet(frame.source, frame.ports, frame.payload);
    stored = id.Store();
  }
  sequence.serving = served_before;
  if (!stored) {
    LogMessage(LogClass::kRadio, 1, "(V2) request %02X of %d not confirmed: it was not stored",
               frame.id, frame.source);
    return;
  }
  sequence.stored = frame.id;
  // As the hand-held hears it: the confirmation before the request's answers.
  if (asks_confirmation) ConfirmAntennaV2Message(frame.source, frame.id, first_answer);
}

// The requests served and stored before the program started.
void LoadServedRequests() {
  const std::string served = ReadAcknowledgedFile(kServedRequestsPath).value_or("");
  auto& sequences = link().sequences;
  // A missing file counts as empty, and a short one leaves the remaining hand-helds at 0. The
  // received id is set as well, because ServeAntennaV2Request looks at the stored one only when
  // the frame's id equals the received one.
  for (std::size_t handheld = 0; handheld < std::min(served.size(), sequences.size()); ++handheld) {
    const auto id = static_cast<std::uint8_t>(served[handheld]);
    sequences[handheld].received = sequences[handheld].stored = id;
  }
}

}  // namespace

void HandleFromAntenaV2(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  ByteReader reader(message.body);
  reader.Skip(1);  // The type.
  ReceivedFrame frame;
  frame.antenna = static_cast<int>(reader.U32() & 0xffff);
  frame.id = reader.U8();
  frame.source = reader.U8();
  frame.ports = reader.U8();
  const std::uint8_t size = reader.U8();
  const ByteSpan payload = reader.Take(size);
  if (!reader.ok()) {
    LogMessage(LogClass::kRadio, 1, "(V2) message of %d bytes dropped: it holds less than it says",
               message.body.size());
    return;
  }
  frame.payload.assign(payload.begin(), payload.end());
  frame.at = TickClock();
  std::string text = Format("rcvd %d.%d:%02X < ", frame.antenna, frame.source, frame.ports) +
                     LinkPacketText(frame.ports, payload, frame.id);
  SecondGeneration& state = link();
  // The same frame from another antenna within the window is one transmission heard twice. From
  // the same antenna it is a repeat by the hand-held and goes on, so that it can be confirmed
  // again. The last frame is not replaced by a copy, so copies do not extend the window.
  if (state.last && frame.at - state.last->at < kCopyWindow &&
      frame.antenna != state.last->antenna && frame.SameAs(*state.last)) {
    LogMessage(LogClass::kRadio, 3, "%s IGNORED", text);
    return;
  }
  LogMessage(LogClass::kRadio, 3, "%s", text);
  state.last = frame;
  if (frame.ports != kAntennaV2LinkPorts) {
    ServeAntennaV2Request(frame);
    return;
  }
  std::uint8_t& received = state.sequences[frame.source].received;
  if (frame.id == 0 || frame.id != received) {
    if (frame.id != 0) received = frame.id;
    HandleAntennaV2Packet(frame.source, frame.ports, frame.payload);
  }
  // A repeat is confirmed again although it was not handled, since the earlier confirmation may
  // have been lost on the air.
  if ((frame.id & kConfirmedId) != 0) ConfirmAntennaV2Message(frame.source, frame.id);
}

void QueueAntennaV2Message(AntennaV2Template message) {
  SecondGeneration& state = link();
  if (message.payload.size() > kLongestAntennaV2Payload) {
    LogMessage(LogClass::kRadio, 1, "(V2) message of %d bytes to %d not sent: at most %d go",
               message.payload.size(), message.destination, kLongestAntennaV2Payload);
    return;
  }
  // The first confirmed message to a hand-held is preceded by a clear ping. That ping needs a
  // confirmation too and takes id 0x80, so the message waits behind it and goes out as 0x81.
  // Setting the sequence here keeps the next call from queueing another ping.
  if (!message.unconfirmed && message.destination != kAntennaV2Address &&
      state.sequences[message.destination].next == 0) {
    state.sequences[message.destination].next = kConfirmedId;
    Enqueue({.destination = message.destination,
             .ports = kAntennaV2LinkPorts,
             .payload = {kClearPing}});
    LogMessage(LogClass::kRadio, 2, "clear ping to terminal %d added to send queue",
               message.destination);
  }
  Enqueue({.unconfirmed = message.unconfirmed,
           .destination = message.destination,
           .ports = message.ports,
           .payload = std::move(message.payload)});
}

void SendAntennaV2ScreenText(int handheld, std::string_view line1, std::string_view line2) {
  ByteWriter payload;
  payload.U8(1);
  AppendScreenLine(payload, line1);
  AppendScreenLine(payload, line2);
  payload.U8(0);
  QueueAntennaV2Message({.destination = static_cast<std::uint8_t>(handheld),
                         .ports = kAntennaV2ScreenPorts,
                         .payload = payload.Take()});
}

void StartRadioTerminalProcess() {
  LogMessage(LogClass::kRadio, 1, "radio global optimization started");
  SecondGeneration& state = link();
  // The reset must come before the loading, or it would wipe the loaded ids. It also sets the
  // outgoing sequences to 0, so each hand-held is sent a clear ping before its next confirmed
  // message.
  state.sequences = {};
  LoadServedRequests();
  state.sender = SchedulerTask("Radio Terminal Global Process", ProcessAntennaV2Queue,
                               TaskFlag::kIdle, state.queue.empty() ? 0 : kSendPeriodMs);
}

void StopRadioTerminalProcess() {
  SecondGeneration& state = link();
  // Without a sender, a message queued later stays in the queue until the next start. The ids of
  // the stored requests remain in their file.
  state.sender.Remove();
  state.queue.clear();
  state.sequences = {};
  state.last.reset();
}

std::size_t QueuedAntennaV2Messages() { return link().queue.size(); }
