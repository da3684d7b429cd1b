#include "support/device_site.h"

#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "devices/device_drivers.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"

namespace {

std::vector<std::string> device_log;

void StartCapturingLog() {
  // The target is added once per process; a second one would record each line twice.
  static bool capturing = false;
  if (capturing) return;
  capturing = true;
  AddLogTarget({.levels = {{LogClass::kDevice, 3}},
                .write = [](std::string_view line) { device_log.emplace_back(line); }});
}

}  // namespace

void ProbeDriver::Start() {
  ++starts;
  if (journal) journal->push_back("start " + name());
}

// A forced stop succeeds even while busy() says true.
bool ProbeDriver::Stop(bool force) { return force || !busy(); }

bool ProbeDriver::Poll() {
  ++polls;
  return true;
}

int ProbeDriver::Message(ByteSpan bytes) {
  messages.emplace_back(bytes.begin(), bytes.end());
  if (on_message) on_message(bytes);
  return 0;
}

StandInDriver::StandInDriver(std::uint32_t code,
                             std::function<std::unique_ptr<DeviceDriver>()> create,
                             DriverFunctions functions)
    : code_(code), previous_(ExchangeDriver(code, std::move(create), std::move(functions))) {}

StandInDriver::~StandInDriver() { ExchangeDriver(code_, previous_.create, previous_.functions); }

DeviceSite::DeviceSite() {
  StartCapturingLog();
  device_log.clear();
  ApplyTerminalSettings(1);
  EXPECT_TRUE(RegisterTableDictionary());
  EXPECT_TRUE(gtrltpos.Insert(TerminalRow{.mpos_codg = 1, .mpos_nome = "Bar"}));
}

// Drivers are closed while the journal, to which the probes hold a pointer, still exists.
DeviceSite::~DeviceSite() { CloseDeviceDrivers(); }

void DeviceSite::WriteDeviceConfig(const std::vector<std::string>& lines) {
  site.Write("files/data/gtrldrvs.win", JoinLines(lines, "\r\n"));
}

std::string DeviceSite::DeviceConfigText() const { return site.Read("files/data/gtrldrvs.win"); }

std::vector<std::string> DeviceSite::DeviceLog() const {
  std::vector<std::string> lines;
  for (const std::string& line : device_log) {
    // "hh:mm:ss (   n ms) terminal DEVICE level <indent> text"
    const std::size_t at = line.find(" DEVICE ");
    if (at == std::string::npos) continue;
    // Skips the 8 characters of " DEVICE "; the next line drops the level, so "3   opened" becomes
    // "opened".
    std::string text = StrTrim(line.substr(at + 8));
    text = StrTrim(text.substr(text.find(' ') + 1));
    lines.push_back(text);
  }
  return lines;
}

void DeviceSite::ClearLog() { device_log.clear(); }

std::vector<std::shared_ptr<ProbeDriver>> DeviceSite::probes() const {
  std::vector<std::shared_ptr<ProbeDriver>> found;
  for (const std::shared_ptr<DeviceDriver>& driver : RunningDrivers()) {
    if (auto probe = std::dynamic_pointer_cast<ProbeDriver>(driver)) found.push_back(probe);
  }
  return found;
}

StandInDriver DeviceSite::ProbeType(std::uint32_t code) {
  return StandInDriver(code, [this] {
    auto probe = std::make_unique<ProbeDriver>();
    probe->journal = &journal;
    return probe;
  });
}
