/*
 * Carries device messages, settings and reload requests between terminals. A message goes straight
 * to the driver when its device belongs to this terminal, otherwise it is packed behind a type
 * byte and the instance id and sent to the owner, whose handler unpacks it. Print jobs may also
 * carry a spool name, under which the receiver writes the job to disk before its driver sees it.
 * Senders and handlers share the field sizes below, so both ends must change together.
 */
#include "devices/device_message.h"

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/device_network.h"
#include "devices/print_job_checksum.h"

namespace {

// Type byte and 32-bit instance id: 1 + 4.
constexpr std::size_t kMessageHeader = 5;
// The header above plus length, printer and sequence: 5 + 3 * 4.
constexpr std::size_t kSaveHeader = 17;
constexpr std::size_t kSectionField = 32;
constexpr std::size_t kNameField = 32;
constexpr std::size_t kTextField = 64;
// 32 + 64 + 4 = 100 bytes for each property, the last 4 being its integer value.
constexpr std::size_t kPropertyRecord = kNameField + kTextField + 4;

std::uint8_t TypeByte(DeviceNetMessage type) { return static_cast<std::uint8_t>(type); }

void DeliverLocally(DeviceDriver& driver, ByteSpan bytes) {
  // Held for the call: the driver's message may run the scheduler, and a reload there deletes it.
  const std::shared_ptr<DeviceDriver> keep = driver.shared_from_this();
  driver.Message(bytes);
}

}  // namespace

std::string SpoolFilePath(SpoolName spool) {
  // Printer 3 with sequence 42 gives temp\i0300042.000.
  return Format("temp\\i%02d%05d.000", spool.printer, spool.sequence);
}

bool WriteJobFile(ByteSpan job, std::string_view path) {
  // Emptied first: sequences come round again, and a shorter job must not keep an old tail.
  File file(path, FileMode::kCreate, FileFlag::kReportFailure);
  if (!file.is_open()) return false;
  // Synced, so that the paper of what was acknowledged comes out after a power cut too.
  const bool written = file.Write(SpoolFileBytes(job)) && file.Commit();
  // Close stands first so that it runs even after a failed write, and its own failure also counts.
  return file.Close() && written;
}

Bytes SpoolFileBytes(ByteSpan job) {
  ByteWriter bytes;
  // The checksum covers the job alone and follows it as four more bytes.
  bytes.Append(job);
  return bytes.U32(PrintJobChecksum(job)).Take();
}

bool WriteSpoolFile(ByteSpan job, SpoolName spool) {
  return WriteJobFile(job, SpoolFilePath(spool));
}

// True means that the local driver was found or that the send reported success; the driver's own
// answer is dropped. The spool name matters on the remote path alone: a local delivery writes no
// file here.
bool DeliverDeviceMessage(std::uint32_t instance_id, ByteSpan bytes,
                          std::optional<SpoolName> spool) {
  const DriverInfo* info = FindDeviceInfo(instance_id);
  if (!info) return false;
  const int terminal = info->GetInt(kDeviceTerminalKey);
  if (terminal <= 0) return false;
  if (terminal == POSTO) {
    const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(instance_id);
    if (!driver) return false;
    DeliverLocally(*driver, bytes);
    return true;
  }
  ByteWriter message;
  if (spool) {
    message.U8(TypeByte(DeviceNetMessage::kDeviceMessageSave))
        .U32(instance_id)
        .U32(static_cast<std::uint32_t>(bytes.size()))
        .U32(spool->printer)
        .U32(spool->sequence);
  } else {
    message.U8(TypeByte(DeviceNetMessage::kDeviceMessage)).U32(instance_id);
  }
  message.Append(bytes);
  return SendDeviceNetMessage(terminal, message.bytes());
}

bool SendDeviceMessage(std::uint32_t instance_id, ByteSpan bytes) {
  return DeliverDeviceMessage(instance_id, bytes, std::nullopt);
}

void HandleDeviceMessage(ByteSpan body) {
  ByteReader reader(body);
  const std::uint8_t type = reader.U8();
  const std::uint32_t instance_id = reader.U32();
  // Checked before the body is cut: a successful read proves that the five header bytes exist, so
  // the subspan below stays in range.
  if (!reader.ok()) return;
  // A message for a driver that does not run here is dropped: no spool file, no report.
  const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(instance_id);
  if (!driver) return;
  if (type != TypeByte(DeviceNetMessage::kDeviceMessageSave)) {
    DeliverLocally(*driver, body.subspan(kMessageHeader));
    return;
  }
  const std::uint32_t length = reader.U32();
  // Braces evaluate left to right, so the printer is read before the sequence, in the order they
  // were sent.
  const SpoolName spool{reader.U32(), reader.U32()};
  // The claimed length is compared with what arrived, which keeps the subspan inside the body;
  // surplus bytes after the job are ignored.
  if (!reader.ok() || length > reader.remaining()) {
    LogMessage(LogClass::kDevice, 1, "device message for %08X cut short: dropped", instance_id);
    return;
  }
  const ByteSpan job = body.subspan(kSaveHeader, length);
  // Sequence 0 asks for no file. A failed write is logged and the job still goes to the driver.
  if (spool.sequence != 0 && !WriteSpoolFile(job, spool)) {
    LogMessage(LogClass::kDevice, 1, "spool file %s could not be written", SpoolFilePath(spool));
  }
  DeliverLocally(*driver, job);
}

// The fixed part takes 5 + 32 = 37 bytes, so a record with three properties makes a message of
// 337.
Bytes DeviceSetInfoMessage(const DriverInfo& info) {
  ByteWriter message;
  message.U8(TypeByte(DeviceNetMessage::kDeviceSetInfo))
      .U32(info.GetInstanceId())
      .FixedText(info.section(), kSectionField);
  for (const DeviceProperty& property : info.properties()) {
    message.FixedText(property.name, kNameField)
        .FixedText(property.text, kTextField)
        .I32(property.value);
  }
  return message.Take();
}

void DriverInfo::SendToServer() const {
  SendDeviceNetMessage(kEveryTerminal, DeviceSetInfoMessage(*this));
}

void SendDeviceInfoToServer(const DriverInfo& info) { info.SendToServer(); }

void DriverInfo::LoadFromMessage(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(kMessageHeader);
  const std::string section = reader.FixedText(kSectionField);
  // Tested before Clear, so a message too short for its section name leaves the record as it was.
  if (!reader.ok()) return;
  Clear();
  set_section(section);
  // A tail shorter than one property is ignored: 250 bytes here give two properties and leave 50
  // unread.
  while (reader.remaining() >= kPropertyRecord) {
    DeviceProperty property;
    property.name = reader.FixedText(kNameField);
    property.text = reader.FixedText(kTextField);
    property.value = reader.I32();
    Append(std::move(property));
  }
}

void HandleDeviceSetInfo(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(1);
  const std::uint32_t instance_id = reader.U32();
  // The same 37 bytes that LoadFromMessage needs, so past this point the record really is
  // replaced.
  if (!reader.ok() || body.size() < kMessageHeader + kSectionField) return;
  DriverInfo* info = FindDeviceInfo(instance_id);
  if (!info) return;
  info->LoadFromMessage(body);
  // The configured record changes even when no driver runs for it; a running one takes the new
  // settings at once, without a restart.
  if (const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(instance_id)) {
    driver->SetParameters(*info);
  }
  // Other terminals keep the change in memory, and the server alone writes it to the
  // configuration.
  if (IsServerTerminal() && !SaveDeviceConfig()) {
    LogMessage(LogClass::kDevice, 1, "the settings of %08X could not be saved", instance_id);
  }
}

// The message has no content beyond its type, so the body is ignored. A request that comes while
// the drivers close is dropped by InitDeviceDrivers.
void HandleInitDeviceDrivers(ByteSpan) { InitDeviceDrivers(); }

void SendInitDeviceDrivers() {
  const std::uint8_t message[] = {TypeByte(DeviceNetMessage::kInitDeviceDrivers)};
  SendDeviceNetMessage(kEveryTerminal, message);
}
