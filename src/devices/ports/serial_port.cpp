/*
 * Runs a serial line between the port hardware and the device on the link. Poll is the centre: it
 * reopens a failed line when its wait is over, passes received bytes on, then checks the handshake
 * signals and either writes a few bytes or lets a time-out run. Open and Fail are the two ways
 * into the failed state, and both stamp the time from which the next attempt is counted. The
 * stored settings pass through conversion functions that also accept old index values, and the
 * settings window uses the same functions and choice tables.
 */
#include "devices/ports/serial_port.h"

#include "core/error_queue.h"
#include "core/log.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr Ticks kRetryInterval = 5 * kTicksPerSecond;
// A write that holds the program this long means the line is stuck.
constexpr std::int64_t kBlockedWriteMs = 500;

// The serial component's old index values, as stored configurations may hold them.
constexpr std::pair<int, int> kRateIndices[] = {
    {4, 1200}, {5, 2400}, {6, 4800}, {7, 9600}, {9, 19200}, {10, 38400}, {12, 57600}, {13, 115200},
};
// Used for an index the table lacks, such as 8, and for a rate that is not offered, such as 14400.
constexpr int kDefaultRate = 9600;
constexpr int kLowestRate = 1200;

constexpr SettingChoice kRates[] = {
    {1200, "1200"},   {2400, "2400"},   {4800, "4800"},   {9600, "9600"},
    {19200, "19200"}, {38400, "38400"}, {57600, "57600"}, {115200, "115200"},
};
constexpr SettingChoice kParities[] = {{0, "No Parity"}, {2, "Even Parity"}, {1, "Odd Parity"}};
// The values are the handshake bits themselves, so 3 is DTR/DSR and CTS/RTS together.
constexpr SettingChoice kHandshakes[] = {
    {0, "None\aflow control"}, {1, "DTR/DSR"}, {2, "CTS/RTS"}, {3, "Both"}, {4, "XON/XOFF"}};
constexpr SettingChoice kDataBitChoices[] = {{5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}};
constexpr SettingChoice kStopBitChoices[] = {{1, "1"}, {2, "2"}};

constexpr DeviceSetting kSerialSettings[] = {
    {"PORT", "Address\anetwork", SettingKind::kText, "COM1", 32},
    {"TIMEOUT", "Timeout (s)", SettingKind::kNumber, "10", 2},
    {"BAUDRATE", "Baud Rate", SettingKind::kChoice, "9600", 0, kRates},
    {"PARITY", "Parity", SettingKind::kChoice, "0", 0, kParities},
    {"HANDSHAKE", "Flow Control", SettingKind::kChoice, "0", 0, kHandshakes},
    {"DATABITS", "Data Bits", SettingKind::kChoice, "8", 0, kDataBitChoices},
    {"STOPBITS", "Stop Bits", SettingKind::kChoice, "1", 0, kStopBitChoices},
};

const DriverRegistration kRegistration{
    kSerialPortType,
    MakeDriver<Device06020004>,
    {.settings_dialog = SerialPortDialog, .settings = kSerialSettings}};

// XON/XOFF overrides both hardware lines. With HANDSHAKE 1 the DTR line follows the handshake and
// RTS is simply on; with 4 both are off.
platform::LineControl ControlOf(bool handshake, bool xon_xoff) {
  if (xon_xoff) return platform::LineControl::kOff;
  return handshake ? platform::LineControl::kHandshake : platform::LineControl::kOn;
}

}  // namespace

std::span<const SettingChoice> SerialSettingChoices(std::string_view key) {
  for (const DeviceSetting& setting : kSerialSettings) {
    if (setting.key == key) return setting.choices;
  }
  return {};
}

// Values below 1200 can only be indices, since no offered rate is lower: 7 gives 9600 and 13 gives
// 115200.
int SerialBitsPerSecond(int stored) {
  if (stored < kLowestRate) {
    for (const auto& [index, rate] : kRateIndices) {
      if (index == stored) return rate;
    }
    return kDefaultRate;
  }
  for (const SettingChoice& rate : kRates) {
    if (rate.value == stored) return stored;
  }
  return kDefaultRate;
}

// Values below 5 are old indices: 3 gives 8 data bits and 0 gives 5. The clamp brings all others
// into 5 to 8, so 9 gives 8.
int SerialDataBits(int stored) { return std::clamp(stored < 5 ? stored + 5 : stored, 5, 8); }

platform::SerialSettings SerialSettingsOf(const DriverInfo& settings) {
  using namespace serial_handshake;
  const int handshake = settings.GetInt("HANDSHAKE");
  const bool xon_xoff = (handshake & kXonXoff) != 0;
  // A parity outside 0 to 4 is not cast to the enumeration but counts as none.
  const int parity = settings.GetInt("PARITY");
  return {
      .bits_per_second = SerialBitsPerSecond(settings.GetInt("BAUDRATE")),
      .data_bits = SerialDataBits(settings.GetInt("DATABITS")),
      .two_stop_bits = settings.GetInt("STOPBITS") == 2,
      .parity = parity >= 0 && parity <= 4 ? static_cast<platform::SerialParity>(parity)
                                           : platform::SerialParity::kNone,
      .xon_xoff = xon_xoff,
      .dtr = ControlOf((handshake & kDtrDsr) != 0, xon_xoff),
      .rts = ControlOf((handshake & kCtsRts) != 0, xon_xoff),
  };
}

void Device06020004::Start() { Open(false); }

void Device06020004::Open(bool keep_output) {
  // configured_ is set before the outcome is known, so a second failure in a row is no longer the
  // first and opens no further dialog.
  const bool first = !configured_;
  configured_ = true;
  platform::SerialOpening opening =
      platform::OpenSerialLine(settings.GetText("PORT"), SerialSettingsOf(settings));
  line_ = std::move(opening.line);
  if (line_) {
    state = device_state::kReady;
    ready_deadline_.reset();
  } else {
    // Each retry is logged in detail only; the first failure always.
    LogMessage(LogClass::kDevice, first ? 1 : 3, "%s: %s", name(), opening.error);
    if (first) QueueErrorDialog(ErrorType::kPort, opening.error);
    state = device_state::kFailed;
    failed_at_ = TickClock();
  }
  // A fresh start drops leftovers of the previous run, while a reopening from Poll must still send
  // them.
  if (!keep_output) write_buffer_.clear();
  reading_enabled_ = true;
}

// For a line that was open and broke. Clearing configured_ makes the next failed opening a first
// one again, so the operator hears of it. write_buffer_ is left alone for the reopened line.
void Device06020004::Fail() {
  line_.reset();
  configured_ = false;
  state = device_state::kFailed;
  failed_at_ = TickClock();
}

bool Device06020004::Stop(bool force) {
  // A failed port has no line to drain its queue, so waiting for the output could hold up the stop
  // without end.
  if (state == device_state::kFailed) return true;
  const DeviceLink* link = output(0);
  const bool queued = !write_buffer_.empty() || (link && !link->incoming().empty());
  if (queued && !force) return false;
  line_.reset();
  configured_ = false;
  return true;
}

bool Device06020004::Poll() {
  const DeviceLink* link = output(0);
  if (!link) return true;
  if (state == device_state::kFailed) {
    // Open stamps failed_at_ again when it fails, which spaces the attempts 5 s apart.
    if (TickClock() - failed_at_ < kRetryInterval) return true;
    Open(true);
    if (state == device_state::kFailed) {
      // An error that already holds the output is left as it stands instead of being replaced at
      // each attempt.
      if (!device_state::HoldsOutput(link->GetPeerState())) {
        link->SetPeerState(device_state::kLineError | device_state::kCauseCannotOpen);
      }
      return true;
    }
  }
  if (!line_) return true;

  bool busy = false;
  // With reading off the line is not read at all, so a vanished adapter shows up only through a
  // write.
  if (reading_enabled_) {
    std::array<std::uint8_t, kReadSize> received;
    const std::optional<std::size_t> count = line_->Read(received);
    if (!count) {
      // An adapter that was pulled out: it is looked for again in 5 s.
      LogMessage(LogClass::kDevice, 1, "%s: the line is gone", name());
      Fail();
      return true;
    }
    if (*count > 0) {
      // Received data goes on before the handshake is looked at, so input flows even while output
      // is blocked.
      link->Send(*this, ByteSpan(received).first(*count));
      busy = true;
    }
  }

  using namespace serial_handshake;
  const int handshake = settings.GetInt("HANDSHAKE");
  const platform::ModemSignals signals = line_->Signals();
  // A signal counts only if its handshake bit is set. With HANDSHAKE 2 a low DSR is ignored and
  // CTS alone decides; with 0 or 4 the line is always ready.
  const bool ready =
      ((handshake & kDtrDsr) == 0 || signals.dsr) && ((handshake & kCtsRts) == 0 || signals.cts);

  if (device_state::HoldsOutput(link->GetPeerState())) {
    // The consumer gets its ready state back in this poll, and writing resumes with a later one.
    if (ready) link->SetPeerState(device_state::kReady);
    return !busy;
  }
  if (write_buffer_.empty() && link->incoming().empty()) {
    link->SetPeerState(device_state::kReady);
    return !busy;
  }
  if (ready) {
    WriteOutput(*link);
    return false;
  }
  const Ticks now = TickClock();
  // The time-out starts at the first poll that has output but no ready line. With TIMEOUT 10 the
  // error comes once 10 s have passed without a write or a reopening.
  if (!ready_deadline_) {
    ready_deadline_ = now + settings.GetInt("TIMEOUT") * kTicksPerSecond;
  } else if (now > *ready_deadline_) {
    link->SetPeerState(device_state::kLineError | device_state::kCauseNotReady);
  }
  return false;
}

// Must be called with an open line. The buffer can still hold bytes from an earlier partial write,
// and these go out ahead of newer ones.
void Device06020004::WriteOutput(const DeviceLink& link) {
  link.ReadInto(write_buffer_, kWriteSize);
  ready_deadline_.reset();
  if (write_buffer_.empty()) return;
  const std::int64_t started = MillisecondClock();
  const std::optional<std::size_t> written = line_->Write(write_buffer_);
  // Taken bytes leave the buffer before the check for a blocked line, because Fail keeps the
  // buffer and they would be sent twice after the reopening.
  if (written) write_buffer_.erase(write_buffer_.begin(), write_buffer_.begin() + *written);
  // A line that blocks or breaks is opened again later; its bytes wait for that.
  if (!written || MillisecondClock() - started >= kBlockedWriteMs) {
    LogMessage(LogClass::kDevice, 1, "%s: the line does not take its bytes", name());
    Fail();
  }
}

int Device06020004::Message(ByteSpan bytes) {
  const DeviceLink* link = output(0);
  if (state == device_state::kFailed || !link || !line_ || bytes.empty()) return 0;
  // A request without a second byte switches the signal off.
  const bool on = bytes.size() > 1 && bytes[1] != 0;
  switch (static_cast<PortControl>(bytes[0])) {
    case PortControl::kSetDtr: line_->SetControl(platform::ModemControl::kDtr, on); break;
    case PortControl::kSetRts: line_->SetControl(platform::ModemControl::kRts, on); break;
    case PortControl::kSetBreak: line_->SetControl(platform::ModemControl::kBreak, on); break;
    case PortControl::kReadSignals: {
      const platform::ModemSignals signals = line_->Signals();
      // CTS and carrier detect together give 1 + 8 = 9.
      return (signals.cts ? 1 : 0) | (signals.dsr ? 2 : 0) | (signals.ring ? 4 : 0) |
             (signals.carrier_detect ? 8 : 0);
    }
    case PortControl::kDiscardOutput:
      // Both places are emptied, since up to 8 bytes may already have moved from the pipe to
      // write_buffer_.
      link->incoming().Clear();
      write_buffer_.clear();
      break;
    case PortControl::kStopReading: reading_enabled_ = false; break;
    case PortControl::kResumeReading: reading_enabled_ = true; break;
    default: break;
  }
  return 0;
}
