#include "devices/controllers/bleep_controller.h"

#include "core/digest.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/controllers/controller_display.h"
#include "devices/driver_type.h"
#include "screen/card_read.h"
#include "screen/input.h"

namespace {

constexpr std::size_t kDisplaySlot = 0;
constexpr std::size_t kCardReaderSlot = 1;
constexpr std::size_t kFirstDrawerSlot = 2;
constexpr std::size_t kDrawerSlots = 2;
constexpr int kLineWidth = 20;

constexpr std::uint8_t kKeyFollows = 0xF1;
constexpr std::uint8_t kRefresh = 0xF2;
constexpr std::uint8_t kTrack2Start = 0xF3;
constexpr std::uint8_t kTrack2End = 0xF4;
constexpr std::uint8_t kTrack1Start = 0xF5;
constexpr std::uint8_t kTrack1End = 0xF6;
constexpr std::uint8_t kTrack3Start = 0xF7;
constexpr std::uint8_t kTrack3End = 0xF8;

const DriverRegistration kRegistration{kBleepControllerType,
                                       MakeDriver<Device05010005>,
                                       {.settings_dialog = BleepDialog, .defaults = BleepDefaults}};

}  // namespace

void BleepDefaults(DriverInfo& info) {
  if (info.Has("CARDTRACK1")) return;
  info.SetInt("CARDTRACK1", 1);
  info.SetInt("CARDTRACK2", 1);
}

std::uint32_t Device05010005::KeyNumber(ByteSpan key) {
  const std::uint32_t crc = Crc32OfBuffer(key);
  return (crc & 0x3FFFFFFFu) ^ (crc >> 30);
}

void Device05010005::Start() {
  mode_ = Mode::kIdle;
  received_.clear();
  drawer_answer_ = 0xFF;
  if (const DeviceLink* link = input()) {
    const std::uint8_t start[] = {0x1F, 0x14, 0x11};
    link->Send(*this, start);
  }
}

bool Device05010005::Stop(bool force) {
  const DeviceLink* display = output(kDisplaySlot);
  return force || !display || display->incoming().empty();
}

int Device05010005::Message(ByteSpan bytes) {
  const DeviceLink* link = input();
  if (bytes.empty() || !link) return 0;
  if (bytes[0] == kDeviceEventOff) link->MessagePeer(PortControl::kStopReading);
  if (bytes[0] == kDeviceEventOn) link->MessagePeer(PortControl::kResumeReading);
  return 0;
}

void Device05010005::Receive(std::uint8_t byte) {
  const DeviceLink& link = *input();
  if (received_.size() < kMaxReceived) received_.push_back(byte);
  switch (byte) {
    case kKeyFollows:
      mode_ = Mode::kKey;
      received_.assign(1, byte);
      break;
    case kRefresh: PostRefreshBurst(); break;
    case kTrack2Start:
    case kTrack1Start:
    case kTrack3Start:
      mode_ = Mode::kTrack;
      received_.assign(1, byte);
      break;
    default: break;
  }
  const DeviceLink* reader = output(kCardReaderSlot);
  switch (mode_) {
    case Mode::kIdle: received_.clear(); break;
    case Mode::kKey:
      if (received_.size() == 1) {
        const std::uint8_t echo[] = {kKeyFollows};
        link.Send(*this, echo);
      } else if (received_.size() == kKeyBlock) {
        if (reader) {
          const ByteSpan key = ByteSpan(received_).subspan(1);
          DeliverCardRead(Format("%u", KeyNumber(key)), CardKind::kIdentificationKey);
        }
        mode_ = Mode::kIdle;
      }
      break;
    case Mode::kTrack:
      if (byte != kTrack2End && byte != kTrack1End && byte != kTrack3End) break;
      if (reader) {
        for (std::uint8_t& stored : received_) {
          if (stored == 0x0B) stored = ';';
          if (stored == 0x0D) stored = '=';
          if (stored == 0x1F) stored = '?';
        }
        received_.back() = '\n';
        const bool wanted = (byte == kTrack1End && settings.GetInt("CARDTRACK1") != 0) ||
                            (byte == kTrack2End && settings.GetInt("CARDTRACK2") != 0);
        if (wanted) reader->Send(*this, ByteSpan(received_).subspan(1));
      }
      mode_ = Mode::kIdle;
      break;
  }
}

bool Device05010005::Poll() {
  const DeviceLink* link = input();
  if (!link) return true;
  if (const DeviceLink* display = output(kDisplaySlot); display && !display->incoming().empty()) {
    const Bytes record = ReadControllerDisplayRecord(*display);
    const ControllerDisplayLines lines = LayOutControllerDisplay(record, kLineWidth);
    const std::uint8_t command[] = {0x10, 0x00};
    link->Send(*this, command);
    link->Send(*this, AsBytes(lines.first + lines.second));
  }
  if (const int byte = link->ReadByte(); byte != kNoByte) Receive(static_cast<std::uint8_t>(byte));
  bool opening = false;
  for (std::size_t slot = kFirstDrawerSlot; slot < kFirstDrawerSlot + kDrawerSlots; ++slot) {
    const DeviceLink* drawer = output(slot);
    if (!drawer) continue;
    const int request = drawer->ReadByte();
    if (request == 0x02) {
      const std::uint8_t answer[] = {drawer_answer_};
      drawer->Send(*this, answer);
    }
    if (request == 0x01) opening = true;
  }
  if (opening) {
    QueueErrorDialog(ErrorType::kPort,
                     TranslateText("TS650 drawer is not supported in the Windows version"));
  }
  return true;
}
