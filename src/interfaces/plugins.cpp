/*
 * Runs the programs that plug-in folders define. A run reads the folders' definitions, keeps those
 * allowed here and now, lets the employee choose if several remain, and then opens an internal
 * window or starts a child process. The process is waited for with the windows live, handed to the
 * caller, or put on the background list, which a scheduler task polls to deliver the output to its
 * callback. A flag shared by the runs turns away a second one while the first is still choosing,
 * starting or waiting. A plug-in must be started before it is polled, and its output is there once
 * HasExited has answered true.
 */
#include "interfaces/plugins.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "core/code_page.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/sensors/sensor_screens.h"
#include "interfaces/internal_plugins.h"
#include "interfaces/plugin_dialog.h"
#include "interfaces/saft.h"
#include "payterm/link/payment_terminal_menu.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/window_stack.h"
#include "shop/employee_identification.h"
#include "shop/plugin_runs.h"
#include "shop/startup_defaults.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::size_t kMaxOutput = 8192;
// A background plug-in's callback can thus come some two seconds after its program ended.
constexpr int kCollectorPeriodMs = 2000;
constexpr int kUnknownEmployeeError = 124;

// Set while RunPluginFolderWith works. Its dialog and its wait keep the windows live, so another
// run could be asked for from inside them; that one returns empty at once.
bool run_in_progress = false;
using PluginList = std::vector<std::unique_ptr<RunningPlugin>>;
// Owns the started plug-ins that no caller polls, until CollectBackgroundPlugins finds them ended.
PluginList background_plugins;

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The characters pass as unsigned char because std::tolower is undefined for negative values,
  // which accented letters can be in a plain char.
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool IsNamed(std::string_view command, std::string_view name) {
  return LowerCase(command) == LowerCase(name);
}

// A definition's path, backslashes and all, as this system's path.
std::string LocalPath(std::string_view path) {
  std::string local(path);
  std::ranges::replace(local, '\\', '/');
  return local;
}

// Runs only while the background list has entries: the first one added creates it, and the
// collector removes it when the list is empty.
SchedulerTask background_collector;

// Polls each background plug-in once and calls back for those that ended. Answers whether there
// were any.
bool CollectBackgroundPlugins() {
  PluginList ended;
  for (auto plugin = background_plugins.begin(); plugin != background_plugins.end();) {
    if ((*plugin)->HasExited()) {
      ended.push_back(std::move(*plugin));
      // Erasing gives the next position, so the loop steps forward itself only when nothing was
      // taken out.
      plugin = background_plugins.erase(plugin);
    } else {
      ++plugin;
    }
  }
  // Off the list first: a callback may wait, or start another plug-in in the background.
  for (const std::unique_ptr<RunningPlugin>& plugin : ended) {
    if (plugin->callback) plugin->callback(plugin->GetOutput());
  }
  // Asked after the callbacks, so that a plug-in one of them added keeps the task going.
  if (background_plugins.empty()) background_collector.Remove();
  return !ended.empty();
}

void AddBackgroundPlugin(std::unique_ptr<RunningPlugin> plugin) {
  if (background_plugins.empty()) {
    background_collector = SchedulerTask("Background plugin colector", CollectBackgroundPlugins, {},
                                         kCollectorPeriodMs);
  }
  background_plugins.push_back(std::move(plugin));
}

// Puts the caller's arguments after the definition's own. Parameters of -a "b c" with a given x
// make the three arguments -a, b c and x; with `argument_only` x stands alone.
std::unique_ptr<RunningPlugin> MakePlugin(const SMLnode& execute,
                                          std::span<const std::string> given, bool argument_only) {
  const std::string command = execute.GetText("windows.command");
  const std::string parameters = execute.GetText("windows.parameters");
  std::vector<std::string> arguments;
  if (!argument_only) arguments = SplitPluginParameters(parameters);
  arguments.insert(arguments.end(), given.begin(), given.end());
  std::string folder = execute.GetText("windows.workdir");
  // The path is not from the definition file's author: RunPluginFolderWith adds it, so a
  // definition without a working folder runs in its own plug-in folder.
  if (StrIsBlank(folder)) folder = execute.GetText("path");
  return std::make_unique<RunningPlugin>(command, folder, std::move(arguments));
}

// The plug-in is owned here for the whole wait; a failed start gives the same empty text as a
// program that wrote nothing.
std::string WaitForPlugin(std::unique_ptr<RunningPlugin> plugin) {
  if (!plugin->Start()) return {};
  WaitForPluginDialog([&] { return plugin->HasExited(); });
  return plugin->GetOutput();
}

// Ends in one of four ways: an internal window has run, the output was waited for, the plug-in is
// handed over through `started`, or it goes to the background list.
std::string RunPluginDefinition(const SMLnode& execute, bool wait,
                                std::span<const std::string> arguments,
                                std::unique_ptr<RunningPlugin>* started, bool argument_only,
                                const PluginCallback& callback) {
  if (RunInternalPlugin(execute.GetText("windows.command"))) return {};
  std::unique_ptr<RunningPlugin> plugin = MakePlugin(execute, arguments, argument_only);
  if (wait) return WaitForPlugin(std::move(plugin));
  if (!plugin->Start()) {
    if (started) started->reset();
    return {};
  }
  if (started) {
    *started = std::move(plugin);
  } else {
    // The callback serves background runs only. A waiting caller gets the output returned, and one
    // that takes the plug-in over sets its own callback.
    plugin->callback = callback;
    AddBackgroundPlugin(std::move(plugin));
  }
  return {};
}

std::string ChoosePluginDefinition(const std::vector<SMLnode>& candidates, bool wait,
                                   std::span<const std::string> arguments,
                                   std::unique_ptr<RunningPlugin>* started, bool argument_only,
                                   const PluginCallback& callback) {
  const int chosen = PluginChoiceDialog(candidates);
  if (chosen < 0) return {};
  // The execute part is sure to be there, as IsPluginDefinitionAllowed refuses definitions without
  // one.
  return RunPluginDefinition(*candidates[chosen].FindChild("execute"), wait, arguments, started,
                             argument_only, callback);
}

// The rooms below run their plug-ins (loyalty, the wallet's verification) through these, never
// through a pop-up choice.
const PluginRunsRegistration kRegistration{{
    .wait =
        [](std::string_view folder, const std::vector<std::string>& arguments) {
          return RunPluginFolderWith(folder, false, true, arguments);
        },
    .start =
        [](std::string_view folder, const std::vector<std::string>& arguments,
           std::function<void(const std::string&)> ended) {
          // Takes the plug-in over first, to learn whether it started, and only then gives it its
          // callback and puts it on the background list. Null means that no program was started,
          // and `ended` is then not called.
          std::unique_ptr<RunningPlugin> started;
          RunPluginFolderWith(folder, false, false, arguments, &started);
          if (!started) return false;
          started->callback = std::move(ended);
          AddBackgroundPlugin(std::move(started));
          return true;
        },
    .menu =
        [] {
          std::vector<PluginMenuEntry> entries;
          ListPluginMenuEntries(entries);
          return entries;
        },
    .popup = [](std::string_view folder) { RunPluginFolder(folder, true, false, ""); },
}};

}  // namespace

// A quote switches quoting on or off and is itself dropped, also inside a word: a"b c"d is one
// argument, ab cd. There is no way to write a quote as such, and an unclosed one runs to the end
// of the text.
std::vector<std::string> SplitPluginParameters(std::string_view parameters) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  // Tells an argument that is empty from none at all: "" gives an empty argument, while several
  // blanks in a row give nothing.
  bool any = false;
  for (const char character : parameters) {
    if (character == '"') {
      quoted = !quoted;
      any = true;
    } else if (character == ' ' && !quoted) {
      if (any) arguments.push_back(std::move(current));
      // A string that was moved from holds an unspecified value, so it is emptied before it is
      // used again.
      current.clear();
      any = false;
    } else {
      current += character;
      any = true;
    }
  }
  if (any) arguments.push_back(std::move(current));
  return arguments;
}

RunningPlugin::RunningPlugin(std::string command, std::string work_folder,
                             std::vector<std::string> arguments)
    : command_(std::move(command)),
      work_folder_(std::move(work_folder)),
      arguments_(std::move(arguments)) {}

bool RunningPlugin::Start() {
  // Set first, so that a failed start leaves a plug-in that counts as ended with empty output, and
  // no poll waits for it.
  finished_ = true;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(LocalPath(work_folder_), error);
  // The program goes by its full path, as the child starts in another working folder. A command
  // that is itself an absolute path replaces the folder when joined.
  std::vector<std::string> arguments = {(folder / LocalPath(command_)).string()};
  arguments.insert(arguments.end(), arguments_.begin(), arguments_.end());
  process_ = platform::ChildProcess::Start(
      arguments, {.working_folder = folder.string(), .capture_output = true, .drop_errors = true});
  if (!process_) {
    LogMessage(LogClass::kDebug, 3, "plugin: CreateProcess failed");
    return false;
  }
  // The task holds `this`, so the object must stay where it is while the reader lives; it cannot
  // be copied or moved and is passed about by unique_ptr.
  reader_ = SchedulerTask(
      "Plugin output",
      [this] {
        CollectOutput();
        return false;
      },
      TaskFlag::kUrgent);
  reader_.AttachSocket(process_->output().number());
  finished_ = false;
  return true;
}

void RunningPlugin::CollectOutput() {
  if (!process_ || !process_->output()) return;
  const platform::Waiting waiting = platform::ReadWaiting(process_->output());
  // With 8000 bytes kept and 500 new ones, the first 192 are added. Beyond the limit the output is
  // still read but thrown away, so the program does not block on a full pipe.
  collected_ += waiting.bytes.substr(0, kMaxOutput - std::min(kMaxOutput, collected_.size()));
  // The output's end comes with the program's, or before it.
  if (waiting.ended) reader_.AttachSocket(platform::kNoDescriptor);
}

bool RunningPlugin::HasExited() {
  if (finished_) return true;
  CollectOutput();
  if (!process_->ExitCode()) return false;
  // Read once more, for what the program wrote between the read above and its end.
  CollectOutput();
  finished_ = true;
  reader_.Remove();
  // From here on GetOutput has the text; until then it stays empty, even if part of the output has
  // come.
  output_ = std::move(collected_);
  LogMessage(LogClass::kDebug, 4, "plugin exited. output: \"%s\"", output_);
  return true;
}

// Each test can only refuse: the place it is offered, the parts needed to run it, the terminal,
// the mode, then the employee. Missing access settings count as a refusal. Callers rely on the
// execute part being there after a true answer.
bool IsPluginDefinitionAllowed(const SMLnode& definition, bool popup) {
  const bool has_properties = definition.Find("properties") != nullptr;
  const int offered_popup = definition.GetInt("properties.popup", 0);
  // A definition without properties is offered on the toolbar but not in the pop-up; one with
  // properties is offered only where they say so.
  const int offered_toolbar = definition.GetInt("properties.toolbar", has_properties ? 0 : 1);
  if (popup ? offered_popup == 0 : offered_toolbar == 0) return false;
  const SMLnode* execute = definition.FindChild("execute");
  if (!execute || !execute->FindChild("windows")) return false;
  // Definitions marked for the server are refused at the other terminals.
  if (!IsServerTerminal() && execute->GetInt("server", 0) != 0) return false;
  const SMLnode* access = definition.FindChild("access");
  if (!access) return false;
  const bool maintenance = StartupDefaults.maintenance_open;
  if (access->GetInt(maintenance ? "maintenance" : "normal", 0) == 0) return false;
  const int employee = CurrentEmployee();
  // With nobody identified there is no category to exclude, so the settings above decide alone.
  if (employee <= 0) return true;
  const auto row = gtrlmemp.FindByKey(employee);
  if (!row) {
    // This check can open a dialog, and does so for each definition that gets this far with an
    // employee not in the table.
    ShowErrorDialog(ErrorType{kUnknownEmployeeError}, TranslateText("Unknown employee"));
    return false;
  }
  // An employee of category 3 is refused when exclude.n3 is anything but 0.
  return access->GetInt(Format("exclude.n%d", row->category), 0) == 0;
}

// Tries the name in the program's language, then the English one, then the first listed, and last
// the folder's own name.
std::string GetPluginDisplayName(const SMLnode& definition) {
  std::string name;
  const SMLnode* names = definition.FindChild("name");
  // The translation of "en" serves as the key of the current language.
  if (const SMLnode* own = names ? names->FindChild(TranslateText("en")) : nullptr) {
    name = own->Text();
  } else if (const SMLnode* english = names ? names->FindChild("en") : nullptr) {
    name = english->Text();
  } else if (const SMLnode* first = names ? names->Child(0) : nullptr) {
    name = first->Text();
  } else {
    const std::string path = definition.GetText("execute.path");
    // plugins\wbrowser gives wbrowser. Without a separator the search gives npos, which wraps to 0
    // when 1 is added, and the whole path is kept.
    name = path.substr(path.find_last_of("\\/") + 1);
  }
  // Definition files are written in ISO 8859-15.
  return Latin9TextToOwn(name.substr(0, 127));
}

// The answer tells RunPluginDefinition whether to go on and start a process. Names are compared
// without regard to case.
bool RunInternalPlugin(std::string_view command) {
  struct Terminal {
    std::string_view name;
    std::uint32_t type;
  };
  static constexpr std::array<Terminal, 6> kTerminals = {{{"internal(Netpay)", 0x0b010000},
                                                          {"internal(Ingenico)", 0x0b030000},
                                                          {"internal(IngeLink)", 0x0b080000},
                                                          {"internal(Ingenico_HSBC)", 0x0b070000},
                                                          {"internal(Unicre)", 0x0b090000},
                                                          {"internal(Petrotec)", 0x0b100000}}};
  if (IsNamed(command, "internal(Primavera)")) {
    ShowErpExport();
  } else if (IsNamed(command, "internal(KitchenMinder)")) {
    // When the setting is 0 nothing opens, yet the command still counts as handled and is not
    // started as a program.
    if (ProgramSettings.GetInt("KitchenMinder") != 0) ShowKitchenMinderExport();
  } else if (IsNamed(command, "internal(Ticket)")) {
    TicketCampaignsScreen();
  } else if (IsNamed(command, "internal(Saft)")) {
    // The first 15 characters are compared, so whatever follows internal(Sensor is accepted.
    RunSaftExport();
  } else if (IsNamed(command.substr(0, 15), "internal(Sensor")) {
    ShowAreasMonitoring();
  } else if (const auto terminal = std::ranges::find_if(
                 kTerminals, [&](const Terminal& known) { return IsNamed(command, known.name); });
             terminal != kTerminals.end()) {
    ShowPaymentTerminalMenu(terminal->type);
  } else {
    return false;
  }
  return true;
}

std::string RunPluginFolder(std::string_view folder, bool popup, bool wait,
                            std::string_view argument, std::unique_ptr<RunningPlugin>* started,
                            bool argument_only, PluginCallback callback) {
  std::vector<std::string> arguments;
  // An empty argument means none, so the program is not given an empty one.
  if (!argument.empty()) arguments.emplace_back(argument);
  return RunPluginFolderWith(folder, popup, wait, arguments, started, argument_only,
                             std::move(callback));
}

std::string RunPluginFolderWith(std::string_view folder, bool popup, bool wait,
                                std::span<const std::string> arguments,
                                std::unique_ptr<RunningPlugin>* started, bool argument_only,
                                PluginCallback callback) {
  if (run_in_progress) return {};
  run_in_progress = true;
  // Holds copies, because the loaded definitions go away at the end of each folder's pass.
  std::vector<SMLnode> candidates;
  for (const std::string& path :
       NetListDirectory(folder, Flags<EntryKind>{EntryKind::kFiles, EntryKind::kFolders})) {
    SMLnode definitions;
    if (!definitions.LoadFile(Format("%s\\config", path), SmlErrors::kReport)) continue;
    for (const SMLnode& definition : definitions) {
      if (!definition.is_element() || !IsPluginDefinitionAllowed(definition, popup)) continue;
      SMLnode& copy = candidates.emplace_back(definition);
      // The folder's path travels with the definition: MakePlugin falls back on it as the working
      // folder and GetPluginDisplayName as the name.
      copy.FindChild("execute")->AddText("path", path);
      // The pop-up takes one definition from a folder, the first allowed; otherwise all the
      // allowed ones become candidates.
      if (popup) break;
    }
  }
  std::string result;
  // A single candidate runs without a question; none gives an empty result.
  if (candidates.size() == 1) {
    result = RunPluginDefinition(*candidates.front().FindChild("execute"), wait, arguments, started,
                                 argument_only, callback);
  } else if (candidates.size() > 1) {
    result = ChoosePluginDefinition(candidates, wait, arguments, started, argument_only, callback);
  }
  // Any new return added after the flag is set must clear it too, or later runs would all be
  // turned away.
  run_in_progress = false;
  return result;
}

// Uses the same test and the same first-allowed rule as a pop-up run, so that an entry's folder,
// given back to RunPluginFolder, leads to the definition listed here.
void ListPluginMenuEntries(std::vector<PluginMenuEntry>& entries) {
  for (const std::string& path :
       NetListDirectory("plugins\\*", Flags<EntryKind>{EntryKind::kFiles, EntryKind::kFolders})) {
    SMLnode definitions;
    if (!definitions.LoadFile(Format("%s\\config", path), SmlErrors::kReport)) continue;
    for (SMLnode& definition : definitions) {
      if (!definition.is_element() || !IsPluginDefinitionAllowed(definition, true)) continue;
      // Needed before the name is asked for, which may have to come from the path.
      definition.FindChild("execute")->AddText("path", path);
      entries.push_back({.name = GetPluginDisplayName(definition).substr(0, 63),
                         .glyph = definition.GetInt("properties.glyph", 0),
                         .folder = path.substr(0, 127)});
      break;
    }
  }
}
