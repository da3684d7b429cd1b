/*
 * Brings the terminal up through a fixed sequence of steps, hands control to the main loop or the
 * benchmark, and takes the services down again through a hook. The settings are read first, since
 * the terminal number names the lock file and the server role decides which steps run. Two
 * scheduler tasks work beside the screens: one turns stop signals into a shutdown request, the
 * other imports files and keeps the happy hours current. StopServices is not called directly here;
 * ShutdownProgram runs it.
 */
#include "app/run_program.h"

#include <functional>
#include <optional>
#include <string_view>

#include "app/main_mode_loop.h"
#include "app/site_configuration.h"
#include "app/startup_steps.h"
#include "core/clock.h"
#include "core/company.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "core/file_store.h"
#include "core/log.h"
#include "core/log_targets.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "interfaces/data_packet_import.h"
#include "platform/program.h"
#include "printing/document_layout.h"
#include "screen/splash.h"
#include "service/happy_hour.h"
#include "shop/startup_defaults.h"

namespace {

constexpr int kAutomaticImportsPeriodMs = 5000;
// Ten seconds, at 100 ticks a second.
constexpr Ticks kTicksBetweenHappyHourChecks = 1000;
constexpr Ticks kTicksPerSecond = 100;

// Held for the whole run, so that a second copy of this terminal in this folder cannot start.
platform::FileLock instance_lock;
// Filled by StartBaseTasks and read by TakeStopSignals, whose task is attached to it.
platform::Descriptor stop_signals;

// Each step is logged on FLOW, and shown on the splash once there is one.
void Step(std::string_view text, void (*run)() = nullptr) {
  LogMessage(LogClass::kFlow, 1, "%s", text);
  SetSplashStatus(text);
  if (run) run();
}

// A second copy would write the same tables and journal, so it must not start.
void LockTerminal() {
  const std::string folder = "temp";
  if (!LocalFiles().Exists(folder)) static_cast<void>(LocalFiles().MakeFolder(folder));
  const std::string path = ResolveLocalPath(Format("%s/terminal%d.lock", folder, POSTO));
  instance_lock = platform::LockFile(path);
  // Tested before the descriptor, so that a second copy gets its own message and not the one about
  // a file that cannot be created.
  if (instance_lock.held_by_another) {
    FatalError(Format("Terminal %d is already running in this folder.", POSTO));
  }
  if (!instance_lock.descriptor) FatalError(Format("Cannot create %s.", path));
}

// SIGINT and SIGTERM end the program in order, from the next wait that runs every task, without
// waiting for anyone's answer.
bool TakeStopSignals() {
  if (!platform::TakeStopSignals(stop_signals)) return false;
  LogMessage(LogClass::kFlow, 1, "Stop signal received");
  RequestShutdown(ShutdownRequest::kUnattended);
  ShutdownIfRequested();
  return true;
}

// The packets dropped into files\import, every TIMIMP seconds on the server.
bool ImportFilesWhenDue(Ticks now) {
  const int period = StartupDefaults.import_period_seconds;
  if (!IsServerTerminal() || period <= 0) return false;
  const std::optional<long long> last = LastImportTicks();
  // A period of 12 seconds makes 1200 ticks. The task looks about every 5 seconds, so the import
  // falls on the first look at or after that. Without an earlier import it is due at once.
  if (last && now - *last < static_cast<Ticks>(period) * kTicksPerSecond) return false;
  ImportPendingFiles();
  return true;
}

bool RunAutomaticImports() {
  // A shutdown requested elsewhere is also taken up here, whenever the task runs.
  ShutdownIfRequested();
  // Empty until the first run, which therefore checks the happy hours at once.
  static std::optional<Ticks> happy_hours_checked;
  const Ticks now = TickClock();
  const bool imported = ImportFilesWhenDue(now);
  if (happy_hours_checked && now - *happy_hours_checked <= kTicksBetweenHappyHourChecks) {
    return imported;
  }
  happy_hours_checked = now;
  // The update stands first in the condition, so that an import in the same run cannot skip it.
  return UpdateHappyHourState() || imported;
}

// 1. The command line, the settings file, the terminal and its country.
void ReadSettings(const CommandLine& command_line) {
  // The order matters: the terminal number must be known before its settings are applied and
  // before LockTerminal names its file, temp/terminal3.lock for terminal 3. The network and server
  // of the command line are set after the settings file is loaded, so they win over it.
  LoadProgramSettings();
  const std::optional<int> terminal = ReadTerminalNumber(command_line.terminal);
  if (!terminal) ShutdownProgram("POSTO environment variable not set\n");
  ApplyTerminalSettings(*terminal);
  if (command_line.network) {
    NetworkNumber = *command_line.network;
    ProgramSettings.SetInt("NET", NetworkNumber);
  }
  if (!command_line.server.empty()) ProgramSettings.SetString("SERVER", command_line.server);
  LockTerminal();
  ReadCountrySetting();
  LoadCompanyData();
}

// 2. The tasks of the base library, and the log.
void StartBaseTasks() {
  stop_signals = platform::CatchStopSignals();
  // Static, because both tasks must outlive this function.
  static SchedulerTask signals("Stop Signals", TakeStopSignals);
  signals.AttachSocket(stop_signals.number());
  static SchedulerTask imports("Automatic Imports", RunAutomaticImports, {},
                               kAutomaticImportsPeriodMs);
  LoadLogTargets();
  LogMessage(LogClass::kFlow, 1, "Terminal %d of network %d%s", POSTO, NetworkNumber,
             IsServerTerminal() ? ", the server" : "");
}

// 4. The texts of the languages, and the site's own.
void LoadResourceFiles() {
  LoadProgramDictionary();
  SelectMainLanguage();
}

}  // namespace

void StartTerminal(const CommandLine& command_line) {
  // Set before ReadSettings, which can already end the program.
  SetProgramEndHooks({.stop_services = StopServices});
  ReadSettings(command_line);
  const bool server = IsServerTerminal();
  StartBaseTasks();
  Step("Program start", OpenTerminalTables);
  Step("loading resource files", LoadResourceFiles);
  if (server) Step("starting counters", StartCounters);
  Step("graphical interface start", StartGraphics);
  Step("Loading files", LoadFiles);
  ShowLicenceAgreement();
  Step("init printers", InitPrinters);
  Step("initalizing card readers", InitCardReaders);
  Step("creating tables", CreateTables);
  Step("checking keyboard config", CheckKeyboardConfig);
  Step("parsing helpfile", ParseHelpFile);
  Step("init devices", InitDevices);
  StartRadio();
  if (server) Step("checking automatic startup", CheckAutomaticStartup);
  Step("showing buffered error messages", ShowBufferedErrorMessages);
  Step("creating sensors infrastructure", CreateSensorsInfrastructure);
  if (ProgramSettings.GetInt("SIMULATE") != 0) Step("init simulation", InitSimulation);
  Step("init external modules", InitExternalModules);
  if (server) Step("init external networks", InitExternalNetworks);
  Step("loading product images", LoadProductImages);
  ChooseMainLanguageIfUnset();
  if (ProgramSettings.GetInt("DisableHTTP") == 0) {
    Step("starting integrated http server", StartHttpServer);
  }
  Step("network terminals check", CheckNetworkTerminals);
  RunSetupWizardIfRequested();
  if (server) Step("request automatic daily products", RequestAutomaticDailyProducts);
  Step("generating explodedproductpart", GenerateExplodedProductParts);
  Step("initializing production planning", InitProductionPlanning);
  if (server) {
    Step("initializing offline loyalty processing", InitOfflineLoyalty);
    Step("initializing checker for automatic closing day", StartAutomaticDayClose);
  }
  Step("Startup complete");
  ApplyCountryDocumentRules();
  WaitForNetworkQueue();
}

void RunProgram(const CommandLine& command_line) {
  StartTerminal(command_line);
  // The benchmark replaces the main loop; both paths end in the shutdown below.
  if (ProgramSettings.GetInt("Benchmark") != 0) {
    RunBenchmarkWindow();
  } else {
    MainModeLoop();
  }
  ShutdownProgram();
}

// The order matters. The HTTP servers stop before the tables do, so that they no longer serve
// requests from them. StopTables comes before StopNetwork, which turns file writes to this
// machine. The graphics go last, since Step still sets the splash status until then.
void StopServices() {
  WaitForKeysReleased();
  StopServers();
  Step("starting shutdown");
  DiscardQueuedMessages();
  StopTables();
  StopRadio();
  Step("shuting down devices", StopDevices);
  Step("shuting down network", StopNetwork);
  Step("shuting down graphics", StopGraphics);
}
