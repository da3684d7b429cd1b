#pragma once

// Outside programs that a site installs under "plugins", each folder with a definition file
// "config" that names it, says how to start it, where it is offered and who may use it. A
// definition may instead name one of the program's own windows, as internal(Name).

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/scheduler.h"
#include "platform/process.h"
#include "shop/plugin_runs.h"

class SMLnode;

// Called with a background plug-in's output once it has ended.
using PluginCallback = std::function<void(const std::string& output)>;

// One started program, its standard output collected as it comes.
class RunningPlugin {
 public:
  RunningPlugin(std::string command, std::string work_folder, std::vector<std::string> arguments);
  RunningPlugin(const RunningPlugin&) = delete;
  RunningPlugin& operator=(const RunningPlugin&) = delete;
  // Leaves the program running.
  ~RunningPlugin() = default;

  // False when it could not be started (logged); the plug-in then counts as finished.
  [[nodiscard]] bool Start();
  // True once the program has ended and its output is collected; never waits.
  bool HasExited();
  // Empty until the end is detected; at most 8192 bytes.
  const std::string& GetOutput() const { return output_; }

  PluginCallback callback;

 private:
  // Takes what the program wrote so far, keeping the first 8192 bytes.
  void CollectOutput();

  std::string command_;
  std::string work_folder_;
  std::vector<std::string> arguments_;
  std::string output_;
  std::string collected_;
  std::optional<platform::ChildProcess> process_;
  // Reads the output as it arrives, so that a program that writes much never waits for us.
  SchedulerTask reader_;
  bool finished_ = true;
};

// Finds the allowed definitions of the matching folders ("plugins\*" for all, or one folder) and
// runs the one, or lets the employee choose among several. The output when it waited, else empty.
// With `started` (and no wait), the started plug-in is handed over for the caller to poll. The
// argument is passed as one whole argument, never split or read by a shell: with
// `argument_only` it stands alone, else after the definition's parameters.
std::string RunPluginFolder(std::string_view folder, bool popup, bool wait,
                            std::string_view argument,
                            std::unique_ptr<RunningPlugin>* started = nullptr,
                            bool argument_only = false, PluginCallback callback = {});
// The same with several arguments, each passed whole as it stands.
std::string RunPluginFolderWith(std::string_view folder, bool popup, bool wait,
                                std::span<const std::string> arguments,
                                std::unique_ptr<RunningPlugin>* started = nullptr,
                                bool argument_only = false, PluginCallback callback = {});

// One entry for each folder with a definition allowed in the pop-up list (its first one).
void ListPluginMenuEntries(std::vector<PluginMenuEntry>& entries);

bool IsPluginDefinitionAllowed(const SMLnode& definition, bool popup);
std::string GetPluginDisplayName(const SMLnode& definition);
// True when the command names one of the program's own windows, which has then run.
bool RunInternalPlugin(std::string_view command);
// The definition's parameters split at blanks, quotes keeping blanks together.
std::vector<std::string> SplitPluginParameters(std::string_view parameters);
