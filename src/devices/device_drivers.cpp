#include "devices/device_drivers.h"

#include <algorithm>

#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/attachment_table.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_shutdown_screen.h"
#include "devices/driver_type.h"
#include "platform/device_activity.h"
#include "screen/icon.h"
#include "tabledb/dictionary/site.h"

namespace {

struct Framework {
  std::vector<std::shared_ptr<DeviceDriver>> running;
  std::vector<std::shared_ptr<BiDirBuffer>> pipes;
  SchedulerTask poll_task;
  // A reload that arrives while the drivers close is either the one under way or the program's
  // end: neither wants another.
  bool closing = false;
  // Counts the reloads, so that one that runs inside a driver's start ends the older start.
  int generation = 0;
};

Framework framework;
// The activity flag seen last; kept across reloads, so that a reload sends no event again.
int last_activity = -1;

constexpr std::string_view kPollTaskName = "Drivers Communication Process";
constexpr int kShutdownGlyph = GlyphNumberOf(Icon::kTerminal);

// A stored file may join devices in a loop; no sound tree is nearly this deep.
constexpr int kMaxTreeDepth = 16;

void StartDeviceTree(DeviceDriver& driver, int depth = 0) {
  const std::shared_ptr<DeviceDriver> keep = driver.shared_from_this();
  driver.Start();
  if (depth >= kMaxTreeDepth) return;
  for (const std::optional<DeviceLink>& link : driver.outputs()) {
    if (!link) continue;
    if (const std::shared_ptr<DeviceDriver> below = link->Peer())
      StartDeviceTree(*below, depth + 1);
  }
}

void Connect(const DeviceConnection& connection) {
  const std::shared_ptr<DeviceDriver> provider = FindRunningDevice(connection.provider);
  const std::shared_ptr<DeviceDriver> consumer = FindRunningDevice(connection.consumer);
  if (!provider || !consumer) return;
  if (connection.provider_slot < 1 ||
      connection.provider_slot > static_cast<int>(provider->outputs().size()) ||
      connection.consumer_slot < 1 ||
      connection.consumer_slot > static_cast<int>(consumer->inputs().size())) {
    return;
  }
  auto pipe = std::make_shared<BiDirBuffer>();
  pipe->provider = provider;
  pipe->consumer = consumer;
  framework.pipes.push_back(pipe);
  provider->outputs()[connection.provider_slot - 1].emplace(pipe, DeviceLink::Side::kProvider);
  consumer->inputs()[connection.consumer_slot - 1].emplace(pipe, DeviceLink::Side::kConsumer);
  LogMessage(LogClass::kDevice, 2, "connecting %s to %s", provider->name(), consumer->name());
}

void CreateDrivers() {
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection) continue;
    if (record->GetInt(kDeviceTerminalKey) != POSTO) continue;
    const std::uint32_t code = record->GetTypeCode();
    std::shared_ptr<DeviceDriver> driver = CreateDriver(code);
    if (!driver) continue;
    driver->instance_id = record->GetInstanceId();
    driver->SetParameters(*record);
    driver->dev_id = code;
    driver->type = FindDriverType(code);
    framework.running.push_back(driver);
    LogMessage(LogClass::kDevice, 2, "starting %s", record->GetText(kDeviceNameKey));
    driver->outputs().assign(driver->type->outputs, std::nullopt);
    driver->inputs().assign(driver->type->inputs, std::nullopt);
  }
}

// Clears every link that points at the driver, so that nobody writes to it any more.
void DetachDriverLinks(const DeviceDriver& driver) {
  for (const std::shared_ptr<DeviceDriver>& other : framework.running) {
    for (std::optional<DeviceLink>& link : other->outputs()) {
      if (link && link->Peer().get() == &driver) link.reset();
    }
  }
}

void RemoveRunning(const DeviceDriver& driver) {
  DetachDriverLinks(driver);
  std::erase_if(framework.running,
                [&](const std::shared_ptr<DeviceDriver>& d) { return d.get() == &driver; });
}

bool TryCloseDeviceTree(int depth, std::vector<DeviceShutdownPass::Line>& lines,
                        std::uint32_t instance_id) {
  const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(instance_id);
  if (!driver) return false;
  lines.push_back(
      {std::string(depth, '\t') + GlyphLine(driver->type->glyph, driver->name()), instance_id});
  bool busy = false;
  for (int slot = 1; depth <= kMaxTreeDepth && slot <= static_cast<int>(driver->type->outputs);
       ++slot) {
    const std::optional<std::uint32_t> consumer = ConsumerOnSlot(instance_id, slot);
    if (consumer && FindDeviceInfo(*consumer))
      busy = TryCloseDeviceTree(depth + 1, lines, *consumer) || busy;
  }
  if (busy) return true;
  if (!driver->Stop(false)) return true;
  RemoveRunning(*driver);
  return false;
}

// A top-level device is at depth 1, as in the shutdown's list, so that it stands under the
// heading "  Devices:".
void AddTree(int depth, std::vector<std::string>& lines, const DriverInfo& record) {
  lines.push_back(std::string(2 * depth + 2, ' ') + record.GetText(kDeviceNameKey));
  const std::uint32_t id = record.GetInstanceId();
  const DriverType* type = FindDriverType(record.GetTypeCode());
  if (!type || depth > kMaxTreeDepth) return;
  for (int slot = 1; slot <= static_cast<int>(type->outputs); ++slot) {
    const std::optional<std::uint32_t> consumer = ConsumerOnSlot(id, slot);
    if (!consumer) continue;
    if (const DriverInfo* below = FindDeviceInfo(*consumer)) AddTree(depth + 1, lines, *below);
  }
}

// A driver whose operation is still running somewhere up the stack lives until it returns; its
// links and pipes go with it.
void FreeRunningDrivers() {
  framework.running.clear();
  framework.pipes.clear();
}

}  // namespace

const std::vector<std::shared_ptr<DeviceDriver>>& RunningDrivers() { return framework.running; }

std::shared_ptr<DeviceDriver> FindRunningDevice(std::uint32_t instance_id) {
  for (const std::shared_ptr<DeviceDriver>& driver : framework.running) {
    if (driver->instance_id == instance_id) return driver;
  }
  return nullptr;
}

void InitDeviceDrivers() {
  if (framework.closing) {
    LogMessage(LogClass::kDevice, 1, "Reload of the device drivers while they close: ignored");
    return;
  }
  LogMessage(LogClass::kDevice, 1, "Initializing device drivers");
  CloseDeviceDrivers();
  const int generation = ++framework.generation;
  LoadDeviceConfig();
  CreateDrivers();
  // Without its CONNECTIONS record first, the configuration joins nothing and starts nothing.
  if (ConfiguredDevices().front()->section() != kConnectionsSection) return;
  for (const DeviceConnection& connection : ConfiguredConnections()) Connect(connection);
  // A copy: a driver's start may run the scheduler, and a reload there replaces the list.
  const std::vector<std::shared_ptr<DeviceDriver>> roots = framework.running;
  for (const std::shared_ptr<DeviceDriver>& driver : roots) {
    if (generation != framework.generation) return;
    if (driver->type->inputs == 0) StartDeviceTree(*driver);
  }
  if (generation != framework.generation) return;
  if (!framework.running.empty()) {
    framework.poll_task = SchedulerTask(std::string(kPollTaskName), DriversCommunicationProcess, {},
                                        kDriverPollPeriodMs);
  } else {
    framework.poll_task.Remove();
  }
}

bool DriversCommunicationProcess() {
  std::optional<std::uint8_t> event;
  const int activity = platform::OsPollDriverStateFlag() ? 1 : 0;
  if (activity != last_activity) {
    last_activity = activity;
    event = activity == 1 ? kDeviceEventOn : kDeviceEventOff;
  }
  // A copy that keeps each driver alive through its own poll, whatever that poll runs.
  const std::vector<std::shared_ptr<DeviceDriver>> drivers = framework.running;
  for (const std::shared_ptr<DeviceDriver>& driver : drivers) {
    driver->Poll();
    if (event) driver->Message(std::span(&*event, 1));
  }
  return true;
}

DeviceShutdownPass TryCloseDeviceDrivers() {
  DeviceShutdownPass pass;
  const std::optional<TerminalRow> terminal = gtrltpos.FindByKey(POSTO);
  if (!terminal) return pass;
  pass.lines.push_back({GlyphLine(kShutdownGlyph, terminal->mpos_nome), 0});
  // A copy: stopping a tree may run the scheduler.
  const ConfiguredList records = ConfiguredDevices();
  for (const std::shared_ptr<DriverInfo>& record : records) {
    if (record->section() == kConnectionsSection) continue;
    if (record->GetInt(kDeviceTerminalKey) != POSTO || !IsTopLevelType(record->GetTypeCode())) {
      continue;
    }
    if (TryCloseDeviceTree(1, pass.lines, record->GetInstanceId())) ++pass.running;
  }
  return pass;
}

void CloseDeviceDrivers() {
  if (framework.closing) return;
  LogMessage(LogClass::kDevice, 1, "Closing device drivers");
  framework.closing = true;
  if (!framework.running.empty()) {
    ShowDeviceShutdown();
    const std::vector<std::shared_ptr<DeviceDriver>> rest = framework.running;
    for (const std::shared_ptr<DeviceDriver>& driver : rest) {
      driver->Stop(true);
      driver->inputs().clear();
      driver->outputs().clear();
    }
  }
  FreeRunningDrivers();
  framework.poll_task.Remove();
  framework.closing = false;
}

void ListLocalDevices(std::vector<std::string>& lines) {
  lines.push_back(TranslateText("  Devices:"));
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection) continue;
    if (record->GetInt(kDeviceTerminalKey) == POSTO && IsTopLevelType(record->GetTypeCode())) {
      AddTree(1, lines, *record);
    }
  }
}
