#include "shop/plugin_runs.h"

#include <utility>

namespace {

PluginRuns& Runs() {
  static PluginRuns runs;
  return runs;
}

}  // namespace

PluginRunsRegistration::PluginRunsRegistration(PluginRuns runs) { Runs() = std::move(runs); }

std::string RunPluginAndWait(std::string_view folder, const std::vector<std::string>& arguments) {
  return Runs().wait ? Runs().wait(folder, arguments) : std::string();
}

bool StartPluginInBackground(std::string_view folder, const std::vector<std::string>& arguments,
                             std::function<void(const std::string& output)> ended) {
  return Runs().start && Runs().start(folder, arguments, std::move(ended));
}

std::vector<PluginMenuEntry> PluginMenuEntries() {
  return Runs().menu ? Runs().menu() : std::vector<PluginMenuEntry>{};
}

void RunPluginFolderInPopup(std::string_view folder) {
  if (Runs().popup) Runs().popup(folder);
}
