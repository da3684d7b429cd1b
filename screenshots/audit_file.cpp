// The audit-file export.

#include "interfaces/saft.h"
#include "screenshot.h"

namespace {

const Screenshot kSaftExport("saft-export", [] { RunSaftExport(); });

}  // namespace

#include <filesystem>
#include <fstream>

#include "interfaces/plugins_screen.h"

namespace {

// Two toolbar plug-ins, so that the plug-in mode lets the employee choose.
const Screenshot kPluginChoice("plugin-choice", [] {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gastrel-plugins";
  for (const char* name : {"alpha", "beta"}) {
    std::filesystem::create_directories(folder / "plugins" / name);
    std::ofstream(folder / "plugins" / name / "config")
        << "<?xml version=\"1.0\"?><plugins><one><name><en>" << (name[0] == 'a' ? "Alpha" : "Beta")
        << "</en></name><execute><windows><command>run.sh</command></windows></execute>"
           "<access><normal>1</normal></access></one></plugins>";
  }
  std::filesystem::current_path(folder);
  PluginsMode();
});

}  // namespace
