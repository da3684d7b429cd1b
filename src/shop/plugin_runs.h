#pragma once

// Plug-ins, the outside programs under "plugins", are run by the interfaces room; the rooms below
// it reach them through what that room registers here once, in its own file:
//
//   const PluginRunsRegistration kRegistration{{.wait = ..., .start = ...}};
//
// The arguments follow the definition's own parameters, each one whole: no shell reads them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PluginRuns {
  // Runs the folder's plug-in and waits for it: its output, empty when none ran.
  std::function<std::string(std::string_view folder, const std::vector<std::string>& arguments)>
      wait;
  // Starts it in the background, and calls `ended` with its output once it has ended. False when
  // none was started; `ended` is then never called.
  std::function<bool(std::string_view folder, const std::vector<std::string>& arguments,
                     std::function<void(const std::string& output)> ended)>
      start;
};

class PluginRunsRegistration {
 public:
  explicit PluginRunsRegistration(PluginRuns runs);
};

// Without a registration no plug-in runs: empty, and false.
std::string RunPluginAndWait(std::string_view folder, const std::vector<std::string>& arguments);
[[nodiscard]] bool StartPluginInBackground(std::string_view folder,
                                           const std::vector<std::string>& arguments,
                                           std::function<void(const std::string& output)> ended);
