#include "devices/controllers/pos_par_controller.h"

#include <array>
#include <cstdlib>

#include "core/clock.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "devices/controllers/controller_display.h"
#include "devices/controllers/magnetic_track.h"
#include "devices/customer_display_message.h"
#include "devices/driver_type.h"
#include "platform/port_io.h"

namespace {

constexpr std::size_t kDisplaySlot = 0;
constexpr std::size_t kDrawerSlot = 1;
constexpr std::size_t kCardReaderSlot = 2;
constexpr int kBusyReads = 1000;
constexpr std::size_t kMaxTrackBytes = 256;
constexpr int kLineHalf = 20;
constexpr std::uint8_t kContrastStep = 0x01;
constexpr std::uint8_t kContrastEnable = 0x04;
constexpr std::uint8_t kContrastDown = 0x08;

const DriverRegistration kRegistration{
    0x05010002,
    MakeDriver<Device05010002>,
    {.settings_dialog = PosParDialog, .defaults = PosParDefaults}};

}  // namespace

void PosParDefaults(DriverInfo& info) {
  if (info.Has("DRAWERPULSE")) return;
  info.SetInt("DISPLAYLIGHT", 3);
  info.SetInt("DRAWERPULSE", 100);
  info.SetInt("CARDTRACK1", 0);
  info.SetInt("CARDTRACK2", 0);
  info.SetInt("CONTRAST", 52);
}

void Device05010002::DisplayByte(std::uint8_t byte) {
  if (display_gone_) return;
  for (int read = 0; read < kBusyReads; ++read) {
    if ((platform::PortInByte(kStatusPort) & kDisplayBusy) == 0) {
      platform::PortOutByte(kStatusPort, byte);
      return;
    }
    DelayMicroseconds(1);
  }
  display_gone_ = true;
  LogMessage(LogClass::kDevice, 1, "%s: the display stays busy and is given up", name());
}

void Device05010002::DisplayBytes(ByteSpan bytes) {
  for (const std::uint8_t byte : bytes) DisplayByte(byte);
}

void Device05010002::ClearDisplay() {
  const std::uint8_t home[] = {0x1B, 'H', 0x00};
  DisplayBytes(home);
  DisplayBytes(AsBytes(std::string(80, ' ')));
}

void Device05010002::StepContrast(int steps) {
  std::uint8_t value = platform::PortInByte(kContrastPort);
  if (steps < 0) {
    value |= kContrastDown;
  } else {
    value &= static_cast<std::uint8_t>(~kContrastDown);
  }
  const int count = std::abs(steps);
  const auto write = [&](int wait_ms) {
    platform::PortOutByte(kContrastPort, value);
    DelayMs(wait_ms);
  };
  write(1);
  value |= kContrastEnable;
  write(2);
  for (int i = 0; i < count; ++i) {
    value |= kContrastStep;
    write(2);
    value &= static_cast<std::uint8_t>(~kContrastStep);
    write(2);
  }
  value &= static_cast<std::uint8_t>(~kContrastEnable);
  write(20);
}

void Device05010002::Start() {
  display_gone_ = false;
  card_read_stuck_ = false;
  StepContrast(-100);
  StepContrast(settings.GetInt("CONTRAST"));
  ClearDisplay();
  const std::uint8_t setup[] = {0x1B, 0x43, 0x92, 0x4C, 0x1E, 0x71, 0x24, 0x03};
  DisplayBytes(setup);
  state = device_state::kReady;
}

bool Device05010002::Stop(bool) {
  ClearDisplay();
  return true;
}

void Device05010002::ShowDisplay(const DeviceLink& display) {
  const Bytes record = ReadControllerDisplayRecord(display);
  const ControllerDisplayLines lines = LayOutControllerDisplay(record, kLineHalf);
  ByteReader amounts(record);
  amounts.Skip(kFirstAmountOffset - 1);
  const double first_amount = amounts.Double();
  const double second_amount = amounts.Double();
  // The record starts at the item message's selector, one byte after its kind.
  const auto amount_text = [&](std::size_t offset) {
    ByteReader text(record);
    text.Skip(offset - 1);
    return text.FixedText(kDisplayTextField);
  };
  const std::string first_right =
      amount_text(kFirstAmountTextOffset).empty() ? std::string() : FormatMoney(first_amount);
  const std::string second_right =
      amount_text(kSecondAmountTextOffset).empty() ? std::string() : FormatMoney(second_amount);
  const std::uint8_t home[] = {0x1B, 'H', 0x00};
  DisplayBytes(home);
  DisplayBytes(AsBytes(lines.first));
  DisplayBytes(AsBytes(Format("%19s ", first_right).substr(0, kLineHalf)));
  DisplayBytes(AsBytes(lines.second));
  DisplayBytes(AsBytes(Format("%19s", second_right).substr(0, kLineHalf - 1)));
}

void Device05010002::OpenDrawer() {
  const std::uint8_t value = platform::PortInByte(kDrawerPort);
  platform::PortOutByte(kDrawerPort, value | kSolenoid);
  DelayMs(settings.GetInt("DRAWERPULSE"));
  platform::PortOutByte(kDrawerPort, value & static_cast<std::uint8_t>(~kSolenoid));
}

void Device05010002::ReadCard(const DeviceLink& reader) {
  const bool track1 = settings.GetInt("CARDTRACK1") != 0;
  const bool track2 = settings.GetInt("CARDTRACK2") != 0;
  std::array<Bytes, 2> tracks;
  const std::int64_t started = MillisecondClock();
  for (;;) {
    const std::uint8_t status = platform::PortInByte(kStatusPort);
    if (status & kNoCardRead) break;
    // A reader that never ends its read would hold the terminal: the read is dropped.
    if (MillisecondClock() - started > kCardReadLimitMs) {
      LogMessage(LogClass::kDevice, 1, "%s: a card read that did not end was dropped", name());
      card_read_stuck_ = true;
      return;
    }
    if (track1 && (status & kTrack1Ready) && tracks[0].size() < kMaxTrackBytes) {
      tracks[0].push_back(platform::PortInByte(kTrack1Port));
    }
    if (track2 && (status & kTrack2Ready) && tracks[1].size() < kMaxTrackBytes) {
      tracks[1].push_back(platform::PortInByte(kTrack2Port));
    }
  }
  const MagneticTrack kinds[] = {MagneticTrack::kTrack1, MagneticTrack::kTrack2};
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const Bytes& bits = tracks[i];
    if (std::ranges::all_of(bits, [](std::uint8_t byte) { return byte == 0; })) continue;
    for (const Bytes& pass : {bits, ReverseTrackBits(bits)}) {
      if (const std::optional<std::string> text = DecodeMagneticTrack(pass, kinds[i])) {
        reader.Send(*this, AsBytes(*text + "\r"));
      }
    }
  }
}

bool Device05010002::Poll() {
  if (const DeviceLink* display = output(kDisplaySlot); display && !display->incoming().empty()) {
    ShowDisplay(*display);
  }
  // Only an opening fires the solenoid: the drawer's request for its state is left unanswered.
  if (const DeviceLink* drawer = output(kDrawerSlot); drawer && drawer->ReadByte() == 0x01) {
    OpenDrawer();
  }
  if (const DeviceLink* reader = output(kCardReaderSlot)) {
    if (platform::PortInByte(kStatusPort) & kNoCardRead) {
      card_read_stuck_ = false;
    } else if (!card_read_stuck_) {
      ReadCard(*reader);
    }
  }
  return true;
}
