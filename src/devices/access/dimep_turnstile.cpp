/*
 * Drives a turnstile: it collects frames from the input link, passes card codes on for a decision,
 * and answers with a grant or a refusal. Start queues the clock and the settings. DimepPoll
 * gathers bytes in frame_, TakeFrame turns a complete frame into a new state_, and the switch that
 * follows turns that state into a reply. Message sets state_ as well, when the decision on a card
 * arrives. Messages to the turnstile go through Queue and pending_, at most one for each poll.
 */
#include "devices/access/dimep_turnstile.h"

#include <algorithm>
#include <charconv>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/translation.h"
#include "devices/access/access_messages.h"
#include "devices/driver_type.h"

namespace {

// A frame is SOH, three digits of device number, the sequence, the command, data from byte 6, ETX
// and a check byte. These offsets count from the SOH, except kExitFlagAt, which counts from the
// start of a record.
constexpr std::size_t kSequenceAt = 4;
constexpr std::size_t kCommandAt = 5;
constexpr std::size_t kFirstRecordAt = 15;
constexpr std::size_t kRecordSize = 19;
constexpr std::size_t kExitFlagAt = 17;
constexpr std::size_t kCardCodeAt = 8;
constexpr std::uint8_t kLastSequence = 0x6F;

const DriverRegistration kRegistration{
    kDimepAccessType, DimepCreate, {.settings_dialog = DimepDialog}};

}  // namespace

std::unique_ptr<DeviceDriver> DimepCreate() { return MakeDriver<Device01010008>(); }

// The check byte is the XOR of what stands between SOH and ETX, both left out. Device "001",
// sequence 0x20 and command 'P' give 0x31 ^ 0x20 ^ 0x50 = 0x41, as the two '0' digits cancel out.
Bytes Device01010008::Framed(std::string_view text) {
  Bytes frame(text.begin(), text.end());
  std::uint8_t check = 0;
  for (std::size_t at = 1; at + 1 < frame.size(); ++at) check ^= frame[at];
  frame.push_back(check);
  return frame;
}

int Device01010008::DeviceNumber(const DriverInfo& settings) {
  // The dialog keeps the number with its leading zeros, which are not an octal mark.
  const std::string text = settings.GetText("DEVNUM");
  // Read as decimal: "007" gives 7, "12x" gives 12 and "1000" is held to 999. An empty text, or a
  // number too large for an int, gives 0.
  int number = 0;
  const auto begin = text.data();
  const auto [end, error] = std::from_chars(begin, begin + text.size(), number);
  return error == std::errc() ? std::clamp(number, 0, 999) : 0;
}

std::uint8_t Device01010008::NextSequence() {
  // Start sets 0, which selects kFirstSequence; after 0x6F, counting resumes one above
  // kFirstSequence.
  if (sequence_ == 0 || sequence_ >= kLastSequence) {
    sequence_ = sequence_ == 0 ? kFirstSequence : kFirstSequence + 1;
  } else {
    ++sequence_;
  }
  return sequence_;
}

void Device01010008::Queue(std::uint8_t command, std::string_view data, bool wait_for_answer,
                           bool reply) {
  std::string text;
  text += static_cast<char>(kSoh);
  text += device_number_;
  // A reply repeats the sequence of the frame it answers; a message of our own takes a new one.
  text += static_cast<char>(reply ? last_sequence_ : NextSequence());
  text += static_cast<char>(command);
  text += data;
  text += static_cast<char>(kEtx);
  pending_.push_back({Framed(text), wait_for_answer});
}

void Device01010008::Start() {
  state_ = State::kIdle;
  frame_.clear();
  receiving_ = false;
  frame_complete_ = false;
  pending_.clear();
  // The silence limit counts from the start until the first frame arrives.
  last_heard_ = TickClock();
  sequence_ = 0;
  last_sequence_ = 0;
  device_number_ = Format("%03d", DeviceNumber(settings));
  const DayAndTime now = GetNowSplit();
  const PackedDate date = DayNumberToDate(now.day);
  // 15 March 2024, 13:45:31 is sent as "0150324134531". As this message waits for an answer, the
  // settings queued next go out in a later poll.
  Queue('H',
        Format("0%02d%02d%02d%02d%02d%02d", date.day, date.month, date.year % 100, now.time.hour,
               now.time.minute, now.time.second),
        true, false);
  Queue('C',
        Format("03%02d00%01d%01d0000%01d1000000000000000000", settings.GetInt("DIGITS"),
               settings.GetInt("SWIPE"), settings.GetInt("ACTION"), settings.GetInt("NREADERS")),
        true, false);
}

// Only notes the decision; the next poll acts on it. Other messages are ignored.
int Device01010008::Message(ByteSpan bytes) {
  if (!input() || bytes.empty()) return 0;
  if (bytes[0] == kAccessGrantedMessage) {
    state_ = State::kGrant;
  }
  if (bytes[0] == kAccessDeniedMessage) {
    state_ = State::kDeny;
  }
  return 0;
}

// The part before [DESC] reads the same in every language; the rest is translated.
void Device01010008::LogPassage(std::string_view code, bool exit) const {
  // Saying who passed is the line's job: the card code stands in full.
  if (exit) {
    LogMessage(LogClass::kControl, 1, "[AUTO] ACCESS_OUT, card_code:%s [DESC] %s, %s:%s", code,
               TranslateText("Turnstyle out\acontrol data"),
               TranslateText("Card code\acontrol data"), code);
  } else {
    LogMessage(LogClass::kControl, 1, "[AUTO] ACCESS_IN, card_code:%s [DESC] %s, %s:%s", code,
               TranslateText("Turnstyle in\acontrol data"),
               TranslateText("Card code\acontrol data"), code);
  }
}

void Device01010008::LogCards() const {
  const auto end = std::ranges::find(frame_, kEtx);
  const std::size_t etx = static_cast<std::size_t>(end - frame_.begin());
  if (etx <= kFirstRecordAt) return;
  const std::size_t digits = static_cast<std::size_t>(std::clamp(settings.GetInt("DIGITS"), 0, 15));
  // An incomplete record at the end is dropped: with the ETX at 53, 38 / 19 gives two records, at
  // 15 and 34; with the ETX at 52 there is one.
  const std::size_t records = (etx - kFirstRecordAt) / kRecordSize;
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t record = kFirstRecordAt + i * kRecordSize;
    // The code is the tail of the record's first 15 bytes: with 8 digits, bytes 7 to 14. Holding
    // digits to 15 keeps the start from falling before the record.
    const std::string code(frame_.begin() + static_cast<std::ptrdiff_t>(record + 15 - digits),
                           frame_.begin() + static_cast<std::ptrdiff_t>(record + 15));
    const bool exit_flag = (frame_[record + kExitFlagAt] & 1) != 0;
    // A code of ones alone counts as an exit whatever the flag says. The test for empty is needed
    // because all_of is true of an empty code.
    const bool ones = !code.empty() && std::ranges::all_of(code, [](char c) { return c == '1'; });
    LogPassage(code, exit_flag || ones);
  }
}

void Device01010008::TakeFrame() {
  // Too short to hold a command; such a frame does not count as a sign of life either.
  if (frame_.size() <= kCommandAt) return;
  last_heard_ = TickClock();
  last_sequence_ = frame_[kSequenceAt];
  // Later messages carry the number that the device gave itself, in place of the one from the
  // settings.
  device_number_.assign(frame_.begin() + 1, frame_.begin() + 4);
  switch (frame_[kCommandAt]) {
    case 'c': state_ = State::kIdle; break;
    case 'i':
      LogCards();
      state_ = State::kAcknowledge;
      break;
    case 'r':
      // After a grant, the entry is logged only if bit 0x02 of byte 6 is clear: 0x30 logs it, 0x32
      // does not. The frame is acknowledged in both cases.
      if (state_ == State::kAwaitTurn && frame_.size() > 6 && (frame_[6] & 0x02) == 0) {
        LogPassage(card_code_, false);
      }
      state_ = State::kAcknowledge;
      break;
    case 't':
      // The frame ends with its ETX: the code is what comes before it from byte 8 on.
      card_code_.clear();
      // A frame of 13 bytes has its ETX at 12 and yields bytes 8 to 11. A shorter frame without a
      // code leaves card_code_ empty, not with the previous card's.
      if (frame_.size() > kCardCodeAt + 1) {
        card_code_.assign(frame_.begin() + kCardCodeAt, frame_.end() - 1);
      }
      state_ = State::kPassCard;
      break;
    default: state_ = State::kAcknowledge; break;
  }
}

bool Device01010008::Poll() { return DimepPoll(); }

bool Device01010008::DimepPoll() {
  const DeviceLink* link = input();
  if (!link) return true;
  // The state test keeps the error from being queued again while the state lasts; the next frame
  // taken ends it.
  if (state_ != State::kNoCommunication && TickClock() - last_heard_ > kSilenceLimit) {
    state_ = State::kNoCommunication;
    QueueErrorDialog(ErrorType::kHardware, TranslateText("No communication with Dimep device"));
  }
  for (int read; (read = link->ReadByte()) != kNoByte;) {
    const auto byte = static_cast<std::uint8_t>(read);
    // A frame that grows this long without being taken is dropped, and the present byte is then
    // tried as a new start.
    if (frame_.size() >= kBufferSize) {
      frame_.clear();
      receiving_ = false;
      frame_complete_ = false;
    }
    if (frame_complete_) {
      // The byte after the ETX is the frame's check byte: it is taken with the frame, unverified,
      // and never begins the next one.
      TakeFrame();
      frame_.clear();
      receiving_ = false;
      frame_complete_ = false;
      continue;
    }
    // Bytes between frames are skipped until an SOH. Inside a frame, a further SOH is kept as
    // data.
    if (!receiving_ && byte != kSoh) continue;
    receiving_ = true;
    frame_.push_back(byte);
    if (byte == kEtx) frame_complete_ = true;
  }

  switch (state_) {
    case State::kAcknowledge:
      Queue('P', {}, false, true);
      state_ = State::kIdle;
      break;
    case State::kPassCard:
      // Without a first output nobody receives the code, and the card is refused once the decision
      // limit has passed.
      if (const DeviceLink* out = output(0)) {
        out->Send(*this, AsBytes(card_code_));
        const std::uint8_t line_feed[] = {0x0A};
        out->Send(*this, line_feed);
      }
      card_passed_ = TickClock();
      state_ = State::kAwaitDecision;
      break;
    case State::kGrant:
      Queue(kGrant, {}, false, true);
      state_ = State::kAwaitTurn;
      break;
    case State::kAwaitDecision:
      // No decision within the limit counts as a refusal.
      if (TickClock() - card_passed_ <= kDecisionLimit) break;
      [[fallthrough]];
    case State::kDeny:
      Queue(kDeny, {}, false, true);
      state_ = State::kIdle;
      break;
    default: break;
  }

  // While an answer is due, messages stay queued in order. Each frame that TakeFrame accepts
  // changes state_ and so ends the wait, whatever its command.
  if (state_ != State::kAwaitAnswer && !pending_.empty()) {
    const Outgoing next = std::move(pending_.front());
    pending_.pop_front();
    link->Send(*this, next.bytes);
    if (next.wait_for_answer) state_ = State::kAwaitAnswer;
  }
  return true;
}
