#include "devices/readers/ibutton_reader.h"

#include "core/digest.h"
#include "core/format.h"
#include "devices/driver_type.h"
#include "screen/card_read.h"
#include "screen/input.h"

namespace {

const DriverRegistration kRegistration{0x02030002, MakeDriver<Device02030002>};

enum State { kIdle = 0, kStarted = 1, kDigits = 2, kApplied = 3 };

bool IsKeyDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string IButtonKeyNumber(std::string_view digits) {
  const std::uint32_t crc = Crc32OfBuffer(AsBytes(digits));
  return Format("%u", (crc & 0x3FFFFFFFu) ^ (crc >> 30));
}

void Device02030002::Start() {
  enabled_ = true;
  state_ = kIdle;
  digits_.clear();
}

int Device02030002::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  if (bytes[0] == kDeviceEventOff) enabled_ = false;
  if (bytes[0] == kDeviceEventOn) enabled_ = true;
  return 0;
}

bool Device02030002::Poll() {
  const DeviceLink* link = input();
  if (!link || !enabled_) return true;
  const int byte = link->ReadByte();
  if (byte == kNoByte) return true;
  const char c = static_cast<char>(byte);
  switch (state_) {
    case kIdle:
      if (c == '|') state_ = kStarted;
      break;
    case kStarted:
      if (IsKeyDigit(c)) {
        digits_.assign(1, c);
        state_ = kDigits;
      } else if (c != '|') {
        state_ = kIdle;
      }
      break;
    case kDigits:
      if (IsKeyDigit(c)) {
        if (digits_.size() < kMostDigits) digits_.push_back(c);
      } else if (c == '\'') {
        DeliverCardRead(IButtonKeyNumber(digits_), CardKind::kIdentificationKey, kNoCardFormat);
        state_ = kApplied;
      } else {
        state_ = kIdle;
      }
      break;
    case kApplied:
      if (c == '\'') {
        // The key was taken away: the screens look again at who is there.
        state_ = kIdle;
        PostRefreshBurst();
      } else if (c != '|') {
        state_ = kIdle;
      }
      break;
  }
  return false;
}
