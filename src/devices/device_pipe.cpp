#include "devices/device_pipe.h"

#include "core/clock.h"
#include "core/log.h"
#include "devices/device_driver.h"
#include "devices/driver_type.h"

namespace {

constexpr int kDumpLevel = 3;

std::string NameOf(const DeviceDriver* driver) { return driver ? driver->name() : std::string(); }

bool IsSecretBearer(const DeviceDriver& driver) {
  const std::uint32_t code = driver.dev_id;
  if (DeviceCategory(code) == kCategoryReader || DeviceCategory(code) == kCategoryPayment) {
    return true;
  }
  // The hand-helds' antennas: an employee's command carries the PIN typed on the hand-held.
  if (code == kRadioReceiverType || code == kAntennaV2Type) return true;
  // The controllers whose own port brings the card tracks or the employees' keys that they read,
  // with or without a reader hung below them.
  if (code == kJarltechControllerType || code == kBleepControllerType) return true;
  return code == kLegalPrinterType &&
         driver.settings.GetInt("PRINTERTYPE") == kLegalPrinterFamilyWithPasscode;
}

// The driver, or one of those that hang below it, carries secrets. Trees are short and acyclic in
// any sound configuration; the depth bound keeps a looped one from running away.
bool TreeCarriesSecrets(const DeviceDriver& driver, int depth = 0) {
  if (IsSecretBearer(driver)) return true;
  if (depth > 16) return false;
  for (const std::optional<DeviceLink>& link : driver.outputs()) {
    if (!link) continue;
    if (const std::shared_ptr<DeviceDriver> below = link->Peer()) {
      if (TreeCarriesSecrets(*below, depth + 1)) return true;
    }
  }
  return false;
}

}  // namespace

bool PipeCarriesSecrets(const DeviceDriver* first, const DeviceDriver* second) {
  return (first && TreeCarriesSecrets(*first)) || (second && TreeCarriesSecrets(*second));
}

void UniDirBuffer::Write(ByteSpan bytes, const DeviceDriver* to, const DeviceDriver* from) {
  if (bytes.empty()) return;
  if (items_.empty()) read_position_ = 0;
  if (IsLogging(LogClass::kDevice, kDumpLevel)) {
    LogLine(LogClass::kDevice, kDumpLevel,
            Format("data sent from %s to %s (size %d):", NameOf(from), NameOf(to), bytes.size()));
    if (!PipeCarriesSecrets(to, from)) LogHexDump(LogClass::kDevice, kDumpLevel, bytes);
  }
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), kMaxPipeBlock);
    items_.push_back({Bytes(bytes.begin(), bytes.begin() + size)});
    bytes = bytes.subspan(size);
  }
}

void UniDirBuffer::WritePause(int milliseconds, const DeviceDriver* to, const DeviceDriver* from) {
  if (milliseconds <= 0) return;
  if (items_.empty()) read_position_ = 0;
  const int pause = std::min(milliseconds, 0xffff);
  LogMessage(LogClass::kDevice, kDumpLevel, "pause added (%d ms) from %s to %s (size %u):", pause,
             NameOf(from), NameOf(to), 2);
  items_.push_back({{}, pause});
}

void UniDirBuffer::AdvancePause() {
  if (!pause_started_) {
    pause_started_ = true;
    pause_start_ = HighResCounterCoarse();
  } else if (HasElapsedMsCoarse(pause_start_, items_.front().pause_ms)) {
    items_.pop_front();
    pause_started_ = false;
  }
}

int UniDirBuffer::ReadByte() {
  if (items_.empty()) return kNoByte;
  Item& head = items_.front();
  if (head.pause_ms != 0) {
    AdvancePause();
    return kNoByte;
  }
  const int byte = head.data[read_position_++];
  if (read_position_ >= head.data.size()) {
    items_.pop_front();
    read_position_ = 0;
  }
  return byte;
}

int UniDirBuffer::Available() {
  if (items_.empty()) return 0;
  const Item& head = items_.front();
  if (head.pause_ms != 0) {
    AdvancePause();
    return 0;
  }
  return static_cast<int>(head.data.size() - read_position_);
}

void UniDirBuffer::Clear() {
  items_.clear();
  read_position_ = 0;
  pause_started_ = false;
}
