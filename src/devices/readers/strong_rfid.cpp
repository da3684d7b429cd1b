#include "devices/readers/strong_rfid.h"

#include "core/format.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "screen/card_read.h"

namespace {

constexpr char kStart = 0x01;
constexpr char kEnd = 0x0D;
constexpr std::string_view kStatusRequest = "V9";
constexpr std::string_view kCardAcknowledge = "]1";
constexpr std::string_view kCardAnswer = "V2";
constexpr Ticks kRequestInterval = 25;

constexpr DeviceSetting kStrongSettings[] = {
    {"BOARDID", "Port", SettingKind::kNumber, "0", 5},
};

const DriverRegistration kRegistration{
    0x02040001, MakeDriver<Device02040001>, {.settings = kStrongSettings}};

}  // namespace

std::string StrongRfidFrame(int board, std::string_view command) {
  std::string frame(1, kStart);
  frame += Format("%03d", ((board % 1000) + 1000) % 1000);
  frame += command;
  unsigned sum = 0;
  for (std::size_t i = 1; i < frame.size(); ++i) sum += static_cast<unsigned char>(frame[i]);
  sum &= 0xFFFF;
  for (int shift = 12; shift >= 0; shift -= 4) {
    frame.push_back(static_cast<char>(((sum >> shift) & 0xF) + 0x30));
  }
  frame.push_back(kEnd);
  return frame;
}

void Device02040001::Start() {
  state = device_state::kFailed;
  if (!input()) return;
  buffer_.clear();
  in_frame_ = false;
  last_frame_.clear();
  last_request_ = TickClock();
  state = device_state::kReady;
}

int Device02040001::Message(ByteSpan bytes) {
  PassReadingEvent(bytes);
  return 0;
}

void Device02040001::SendCommand(std::string_view command) const {
  input()->Send(*this, AsBytes(StrongRfidFrame(settings.GetInt("BOARDID"), command)));
}

void Device02040001::Handle(const std::string& frame) {
  if (frame == last_frame_) return;
  last_frame_ = frame;
  if (frame.size() < 6 || frame.compare(4, 2, kCardAnswer) != 0) return;
  SendCommand(kCardAcknowledge);
  // The check characters of answers are not verified.
  if (frame.size() < 17) return;
  if (frame[7] == 'a') {
    DeliverCardRead(frame.substr(9, 8), CardKind::kMagnetic, kNoCardFormat);
  } else if (frame[7] >= '0' && frame[7] <= '9') {
    DeliverCardRead(frame.substr(7, 10), CardKind::kMagnetic, kNoCardFormat);
  }
}

bool Device02040001::Poll() {
  if (state == device_state::kFailed) return true;
  const DeviceLink* link = input();
  if (!link) return true;
  bool read = false;
  for (int byte; (byte = link->ReadByte()) != kNoByte;) {
    read = true;
    const char c = static_cast<char>(byte);
    if (!in_frame_) {
      if (c != kStart) continue;
      in_frame_ = true;
      buffer_.assign(1, c);
      continue;
    }
    buffer_.push_back(c);
    if (c == kEnd) {
      in_frame_ = false;
      Handle(buffer_);
      buffer_.clear();
    } else if (buffer_.size() >= kMostFrameBytes) {
      // Longer than any answer: dropped whole.
      in_frame_ = false;
      buffer_.clear();
    }
  }
  if (TickClock() - last_request_ > kRequestInterval) {
    SendCommand(kStatusRequest);
    last_request_ = TickClock();
  }
  return !read;
}
