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

// A plug-in offered in the pop-up menus: the first allowed definition of its folder.
struct PluginMenuEntry {
  std::string name;  // At most 63 characters.
  int glyph = 0;
  std::string folder;  // At most 127 characters.
};

struct PluginRuns {
  // Runs the folder's plug-in and waits for it: its output, empty when none ran.
  std::function<std::string(std::string_view folder, const std::vector<std::string>& arguments)>
      wait;
  // Starts it in the background, and calls `ended` with its output once it has ended. False when
  // none was started; `ended` is then never called.
  std::function<bool(std::string_view folder, const std::vector<std::string>& arguments,
                     std::function<void(const std::string& output)> ended)>
      start;
  // The folders offered in the pop-up menus, in the order of their names.
  std::function<std::vector<PluginMenuEntry>()> menu;
  // Runs the folder as the pop-up menu does, letting the employee choose among its definitions.
  std::function<void(std::string_view folder)> popup;
};

class PluginRunsRegistration {
 public:
  explicit PluginRunsRegistration(PluginRuns runs);
};

// Without a registration no plug-in runs: empty, and false; no entries, and nothing runs.
std::string RunPluginAndWait(std::string_view folder, const std::vector<std::string>& arguments);
[[nodiscard]] bool StartPluginInBackground(std::string_view folder,
                                           const std::vector<std::string>& arguments,
                                           std::function<void(const std::string& output)> ended);
std::vector<PluginMenuEntry> PluginMenuEntries();
void RunPluginFolderInPopup(std::string_view folder);
