/*
 * Copies the queued output of a device to a file opened for appending. Start opens the file, Poll
 * moves the bytes and flushes once the queue is empty, and Stop closes the file. The peer state on
 * the link carries the outcome: it turns ready only after a flush that worked, while a failed
 * write or flush puts an error there that a later trial write in Poll clears.
 */
#include "devices/ports/generic_file.h"

#include "core/log.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"

namespace {

constexpr DeviceSetting kFileSettings[] = {
    {"OUTPUTFILE", "File Name", SettingKind::kText, "output.prn", 30},
    {"RETRYTIME", "Retry Time", SettingKind::kNumber, "30", 3},
};

void GenericFileDialog(DriverInfo& info) {
  RunDeviceSettingsForm(TranslateText("DOS File"), kFileSettings, info);
}

const DriverRegistration kRegistration{
    kGenericFileType,
    MakeDriver<Device06030001>,
    {.settings_dialog = GenericFileDialog, .settings = kFileSettings}};

constexpr std::uint8_t kBlank[] = {' '};

}  // namespace

void Device06030001::Start() {
  file_.emplace(settings.GetText("OUTPUTFILE"), FileMode::kAppend, FileFlag::kReportFailure);
  if (!file_->is_open()) {
    // Poll does nothing without a file, and only Start opens one, so the port stays idle until it
    // is started again.
    file_.reset();
    state = device_state::kFailed;
    return;
  }
  state = device_state::kReady;
}

void Device06030001::Failed(const DeviceLink& link) {
  error_at_ = TickClock();
  link.SetPeerState(device_state::kLineError | device_state::kCauseNotDelivered);
}

bool Device06030001::Poll() {
  const DeviceLink* link = output(0);
  if (state == device_state::kFailed || !file_ || !link) return true;
  if (device_state::HoldsOutput(link->GetPeerState())) {
    // With RETRYTIME 30 the next trial waits 30 * kTicksPerSecond ticks from the last failure, and
    // a trial that fails starts the wait anew.
    if (TickClock() - error_at_ < settings.GetInt("RETRYTIME") * kTicksPerSecond) return false;
    if (file_->Write(kBlank) && file_->Flush()) {
      link->SetPeerState(device_state::kReady);
    } else {
      error_at_ = TickClock();
    }
    return false;
  }
  if (!link->incoming().empty()) {
    LogMessage(LogClass::kDebug, 4, "sending data to file");
    // At most 64 bytes go out in one poll, so that a long queue does not keep the caller waiting.
    for (std::size_t count = 0; count < kWriteSize; ++count) {
      const int byte = link->ReadByte();
      if (byte == kNoByte) break;
      const std::uint8_t bytes[] = {static_cast<std::uint8_t>(byte)};
      if (!file_->Write(bytes)) {
        Failed(*link);
        break;
      }
    }
    return false;
  }
  // Written bytes may still sit in a buffer, so the flush decides whether the output counts as
  // delivered.
  if (!file_->Flush()) {
    Failed(*link);
  } else {
    link->SetPeerState(device_state::kReady);
  }
  return true;
}

// After a write error the consumer renders its copy again: the rest of the old one goes.
int Device06030001::Message(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] != static_cast<std::uint8_t>(PortControl::kDiscardOutput)) return 0;
  if (const DeviceLink* link = output(0)) link->incoming().Clear();
  return 0;
}

bool Device06030001::Stop(bool force) {
  const DeviceLink* link = output(0);
  if (link && !link->incoming().empty() && !force) return false;
  // Closing can fail on bytes still buffered. That is logged, but the port stops all the same.
  if (file_ && !file_->Close()) {
    LogMessage(LogClass::kDevice, 1, "%s: the file could not be written whole", name());
  }
  file_.reset();
  return true;
}
