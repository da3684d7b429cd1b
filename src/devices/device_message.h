#pragma once

// Messages to a device by its instance id, wherever it runs: straight to the driver when it runs
// on this terminal, else through the network to the terminal of its POSTO, whose handler hands it
// to the driver there. A print job may travel with its spool file, written where it is printed.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "devices/driver_info.h"

// What names a job's spool file: "temp\i%02d%05d.000" of the printer number and the sequence.
struct SpoolName {
  std::uint32_t printer = 0;
  std::uint32_t sequence = 0;  // 0 writes no file.
};

// True when handed to a local driver or sent; false when the instance is not configured, has no
// terminal, or belongs to this terminal and does not run here.
bool SendDeviceMessage(std::uint32_t instance_id, ByteSpan bytes);
// With a spool name, a remote printer's terminal writes the spool file on receipt.
bool DeliverDeviceMessage(std::uint32_t instance_id, ByteSpan bytes,
                          std::optional<SpoolName> spool);

// The job and its 4-byte check value, replacing any older file of the name, durable when it
// returns true. False when it could not be written whole.
[[nodiscard]] bool WriteSpoolFile(ByteSpan job, SpoolName spool);
[[nodiscard]] bool WriteJobFile(ByteSpan job, std::string_view path);
// What a spool file of the job holds: the job and its check value.
Bytes SpoolFileBytes(ByteSpan job);
std::string SpoolFilePath(SpoolName spool);

// Handlers of DEVICE_MESSAGE and DEVICE_MESSAGE_SAVE, of DEVICE_SET_INFO and of
// INIT_DEVICE_DRIVERS, run from the network's queue. Each takes the message's body.
void HandleDeviceMessage(ByteSpan body);
void HandleDeviceSetInfo(ByteSpan body);
void HandleInitDeviceDrivers(ByteSpan body);

// DEVICE_SET_INFO to every terminal, this one included, which stores the settings.
void SendDeviceInfoToServer(const DriverInfo& info);
Bytes DeviceSetInfoMessage(const DriverInfo& info);

// Makes every terminal reload the device configuration and restart its drivers.
void SendInitDeviceDrivers();
