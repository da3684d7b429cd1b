/*
 * Writes a plug-in's folder into a test site: an XML config that names run.sh as its command, and
 * the script itself.
 */
#include "support/script_plugin.h"

#include <filesystem>

void AddScriptPlugin(const TemporaryFolder& site, const std::string& folder,
                     std::string_view script, std::string_view parameters) {
  site.Write("plugins/" + folder + "/config",
             "<?xml version=\"1.0\"?><plugins><one><name><en>" + folder +
                 "</en></name><properties><popup>1</popup><toolbar>1</toolbar></properties>"
                 "<execute><windows><command>run.sh</command><parameters>" +
                 std::string(parameters) +
                 "</parameters></windows></execute><access><normal>1</normal></access></one>"
                 "</plugins>");
  site.Write("plugins/" + folder + "/run.sh", "#!/bin/sh\n" + std::string(script));
  // The plug-in is started by its file name, so the script needs the execute permission besides
  // its shebang line.
  std::filesystem::permissions(site.path() / "plugins" / folder / "run.sh",
                               std::filesystem::perms::owner_all);
}
