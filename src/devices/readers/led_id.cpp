#include "devices/readers/led_id.h"

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "devices/driver_type.h"
#include "screen/card_read.h"

namespace {

constexpr std::size_t kMostFrameCharacters = 16;
constexpr std::size_t kFrameLength = 8;  // "#", five digits, the check, "?".
constexpr Ticks kPulse = 10;
constexpr Ticks kSilenceOfSerial = 500;
constexpr int kPollsOfSerial = 250;
constexpr std::uint8_t kResend = 0xFD;
constexpr int kResendPauseMs = 20;

const DriverRegistration kRegistration{0x02030001, MakeDriver<Device02030001>};

}  // namespace

bool LedIdCheckMatches(std::string_view digits, char check) {
  if (digits.size() != 5) return false;
  int weighted = 0;
  char xored = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    if (!IsDigit(digits[i])) return false;
    weighted += (i % 2 == 0 ? 3 : 1) * (digits[i] - '0');
    xored = static_cast<char>(xored ^ digits[i]);
  }
  return check == static_cast<char>('0' + weighted % 10) || check == xored;
}

void Device02030001::SetLines(bool on) const {
  const DeviceLink* link = input();
  if (!link) return;
  const auto value = static_cast<std::uint8_t>(on ? 1 : 0);
  link->MessagePeer(PortControl::kSetDtr, value);
  link->MessagePeer(PortControl::kSetRts, value);
}

void Device02030001::Start() {
  state = device_state::kFailed;
  if (!input()) return;
  SetLines(true);
  pulsing_ = true;
  frame_.clear();
  variant_ = Variant::kUnknown;
  start_ = TickClock();
  polls_ = 0;
  state = device_state::kReady;
}

bool Device02030001::Stop(bool) {
  SetLines(false);
  return true;
}

int Device02030001::Message(ByteSpan bytes) {
  PassReadingEvent(bytes);
  return 0;
}

void Device02030001::EndFrame() {
  if (frame_.size() == kFrameLength &&
      LedIdCheckMatches(std::string_view(frame_).substr(1, 5), frame_[6])) {
    DeliverCardRead(Format("%d", ParseInt(std::string_view(frame_).substr(1, 5))), CardKind::kTag,
                    kNoCardFormat);
  }
  frame_.clear();
}

bool Device02030001::Poll() {
  if (state == device_state::kFailed) return true;
  const DeviceLink* link = input();
  if (!link) return true;
  if (pulsing_) {
    if (TickClock() - start_ < kPulse) return true;
    SetLines(false);
    pulsing_ = false;
  }
  ++polls_;
  bool read = false;
  for (int byte; (byte = link->ReadByte()) != kNoByte;) {
    read = true;
    const char c = static_cast<char>(byte);
    // The frame's digits and check are an employee's login number: they are never written out.
    const bool in_number = !frame_.empty() && frame_[0] == '#' && frame_.size() <= 6;
    if (IsDigit(c) || in_number) {
      LogMessage(LogClass::kDebug, 4, "LED received char * (*)");
    } else {
      LogMessage(LogClass::kDebug, 4, "LED received char %02X (%c)", byte, byte < 32 ? '.' : c);
    }
    if (frame_.empty()) {
      if (c == '#' || (c == 'U' && variant_ != Variant::kSerial)) {
        frame_.push_back(c);
      } else if (variant_ == Variant::kSerial) {
        const std::uint8_t resend[] = {kResend};
        link->Send(*this, resend);
        link->SendPause(*this, kResendPauseMs);
        return false;
      }
      continue;
    }
    if (frame_.size() >= kMostFrameCharacters) {
      frame_.clear();
      return false;
    }
    frame_.push_back(c);
    if (frame_ == "USB") {
      variant_ = Variant::kUsb;
      SetLines(false);
      LogMessage(LogClass::kDebug, 3, "TLed detected as USB version");
      frame_.clear();
      continue;
    }
    if (c == '?') EndFrame();
  }
  if (!read && variant_ == Variant::kUnknown && TickClock() - start_ > kSilenceOfSerial &&
      polls_ > kPollsOfSerial) {
    variant_ = Variant::kSerial;
    SetLines(true);
    LogMessage(LogClass::kDebug, 3, "TLed detected as Serial version");
  }
  return !read;
}
