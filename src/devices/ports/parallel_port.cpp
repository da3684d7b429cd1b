/*
 * Feeds a printer through its device file by way of an 80-byte buffer. Each poll first offers the
 * printer what is left in the buffer and takes new bytes from the link only when nothing is left,
 * so the order of the output holds. A failed write drops the line but not the bytes, and later
 * polls open the device again. The link's peer state tells the consumer whether its output got
 * through, and Message reaches the port's registers directly.
 */
#include "devices/ports/parallel_port.h"

#include "core/error_queue.h"
#include "core/log.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"

namespace {

// Counted from the first poll that finds bytes left over. Partial writes do not restart it; only
// taking new bytes from the link does.
constexpr Ticks kDeliveryLimit = 30 * kTicksPerSecond;
// A printer that went away (a USB cable pulled) is looked for this often.
constexpr Ticks kReopenInterval = kTicksPerSecond;
constexpr std::uint16_t kBaseAddresses[] = {0x378, 0x278, 0x3BC};

constexpr DeviceSetting kParallelSettings[] = {
    {"DEV", "Port", SettingKind::kText, "1", 64},
};

// The form shows the port that the driver opens, and OK stores it as DEV alone: an older PORT
// key, which would win, is emptied (not 0, which two ports would share).
void ParallelPortDialog(DriverInfo& info) {
  // The form works on a copy, so leaving it without OK changes nothing in info.
  DriverInfo shown = info;
  if (shown.GetText("DEV").empty()) shown.SetText("DEV", info.GetText("PORT"));
  if (!RunDeviceSettingsForm(TranslateText("Parallel Port"), kParallelSettings, shown)) return;
  if (shown.Has("PORT")) shown.SetText("PORT", "");
  info = shown;
}

const DriverRegistration kRegistration{
    kParallelPortType,
    MakeDriver<Device06010001>,
    {.settings_dialog = ParallelPortDialog, .settings = kParallelSettings}};

}  // namespace

// A nonzero PORT wins over DEV. PORT 2 gives /dev/lp1 with base 0x278, and DEV "1" alone gives
// /dev/lp0 with base 0x378. A DEV that starts with a slash is used as the path itself and has no
// base address, so register requests do nothing for it.
ParallelPortAddress ParallelPortAddressOf(const DriverInfo& settings) {
  const std::string device = settings.GetText("DEV");
  int number = settings.GetInt("PORT");
  if (number == 0) {
    if (device.starts_with('/')) return {device, 0};
    number = settings.GetInt("DEV");
  }
  ParallelPortAddress address{"/dev/lp" + std::to_string(number - 1)};
  // The bounds keep the table index within 0 to 2; port 4 still gets the path /dev/lp3, but its
  // base stays 0.
  if (number >= 1 && number <= 3) address.base = kBaseAddresses[number - 1];
  return address;
}

void Device06010001::Start() {
  const ParallelPortAddress address = ParallelPortAddressOf(settings);
  write_fill_ = 0;
  pending_since_ = 0;
  path_ = address.path;
  line_ = platform::CurrentPortIo().OpenDevice(path_);
  opened_ = static_cast<bool>(line_);
  if (!line_) {
    LogMessage(LogClass::kDevice, 1, "%s: %s cannot be opened", name(), address.path);
    QueueErrorDialog(ErrorType::kHardware,
                     TranslateText("Printer port does not exist on this PC."));
    state = device_state::kFailed;
    return;
  }
  base_ = address.base;
  state = device_state::kReady;
}

// A write that fails keeps its bytes for the next try, as one the port has not taken yet, and
// the device is opened again: one that was unplugged comes back as a new device.
void Device06010001::WritePending() {
  const Ticks now = TickClock();
  // The reopening comes before the test for pending bytes, so an idle port finds its printer again
  // too.
  if (!line_ && now - reopen_tried_ >= kReopenInterval) {
    reopen_tried_ = now;
    line_ = platform::CurrentPortIo().OpenDevice(path_);
  }
  if (write_fill_ == 0 || !line_) return;
  const std::optional<std::size_t> result =
      line_->Write(std::span(write_buffer_).first(write_fill_));
  if (!result) {
    LogMessage(LogClass::kDevice, 1, "%s: the printer does not take its bytes", name());
    line_.reset();
    reopen_tried_ = now;
    return;
  }
  const std::size_t written = *result;
  // Moves the rest to the front: with 80 bytes pending and 30 taken, 50 slide down and write_fill_
  // becomes 50.
  std::copy(write_buffer_.begin() + written, write_buffer_.begin() + write_fill_,
            write_buffer_.begin());
  write_fill_ -= written;
}

bool Device06010001::Poll() {
  const DeviceLink* link = output(0);
  // opened_ stays true while line_ is lost; testing line_ here instead would end the attempts to
  // reopen.
  if (!link || !opened_) return true;
  WritePending();
  if (device_state::HoldsOutput(link->GetPeerState())) {
    // After an error the consumer is released only when the old bytes have left the buffer.
    if (write_fill_ > 0) return true;
    link->SetPeerState(device_state::kReady);
    return true;
  }
  if (write_fill_ > 0) {
    const Ticks now = TickClock();
    if (pending_since_ == 0) pending_since_ = now;
    if (now - pending_since_ > kDeliveryLimit) {
      link->SetPeerState(device_state::kLineError | device_state::kCauseNotDelivered);
    }
    return false;
  }
  if (link->incoming().Available() > 0) {
    pending_since_ = 0;
    // The buffer is empty here, so up to 80 bytes are gathered and offered to the printer within
    // the same poll.
    while (write_fill_ < kWriteSize && link->incoming().Available() > 0) {
      write_buffer_[write_fill_++] = static_cast<std::uint8_t>(link->ReadByte());
    }
    WritePending();
    return false;
  }
  link->SetPeerState(device_state::kReady);
  return true;
}

int Device06010001::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  const std::uint8_t value = bytes.size() > 1 ? bytes[1] : 0;
  switch (static_cast<PortControl>(bytes[0])) {
    case PortControl::kReadStatus:
      // The inversion turns a raw 0xDF into 0xA7. A port without a base address reads as 0.
      return base_ ? platform::PortInByte(base_ + 1) ^ kStatusInversion : 0;
    case PortControl::kSetDtr:
      if (base_) platform::PortOutByte(base_, value);
      break;
    case PortControl::kSetRts:
      if (base_) platform::PortOutByte(base_ + 2, value);
      break;
    case PortControl::kDiscardOutput:
      if (const DeviceLink* link = output(0)) link->incoming().Clear();
      // Bytes already taken from the link belong to the discarded output as well, and the delivery
      // time stops with them.
      write_fill_ = 0;
      pending_since_ = 0;
      break;
    default: break;
  }
  return 0;
}

bool Device06010001::Stop(bool force) {
  const DeviceLink* link = output(0);
  const bool queued = write_fill_ > 0 || (link && !link->incoming().empty());
  if (queued && !force) return false;
  line_.reset();
  opened_ = false;
  return true;
}
