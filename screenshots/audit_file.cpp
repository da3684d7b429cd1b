// The audit-file export.

#include "interfaces/saft.h"
#include "screenshot.h"

namespace {

// The export runs with no rows inserted beforehand, unlike the ticket campaigns below, which fill
// their tables first.
const Screenshot kSaftExport("saft-export", [] { RunSaftExport(); });

}  // namespace

#include <filesystem>
#include <fstream>

#include "interfaces/internal_plugins.h"
#include "interfaces/plugins_screen.h"
#include "tabledb/dictionary/campaigns.h"

namespace {

// Two toolbar plug-ins, so that the plug-in mode lets the employee choose.
const Screenshot kPluginChoice("plugin-choice", [] {
  // The folder's name is fixed, so a later run meets the same one: create_directories accepts
  // existing folders and ofstream truncates each config.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gastrel-plugins";
  for (const char* name : {"alpha", "beta"}) {
    std::filesystem::create_directories(folder / "plugins" / name);
    // The stream is a temporary, so each config is flushed and closed before the next statement.
    // Any name not starting with 'a' gets the title Beta.
    std::ofstream(folder / "plugins" / name / "config")
        << "<?xml version=\"1.0\"?><plugins><one><name><en>" << (name[0] == 'a' ? "Alpha" : "Beta")
        << "</en></name><execute><windows><command>run.sh</command></windows></execute>"
           "<access><normal>1</normal></access></one></plugins>";
  }
  // PluginsMode takes no path, so the folder must be current before the call.
  std::filesystem::current_path(folder);
  PluginsMode();
});

}  // namespace

namespace {

const Screenshot kTicketCampaigns("ticket-campaigns", [] {
  ticket.Insert({.code = 101, .count = 40, .cur_count = 12});
  ticket.Insert({.code = 102, .count = 15, .disabled = CampaignState::kCensored});
  // Text row 0 matches neither campaign inserted above, while row 101 belongs to the first;
  // campaign 102 has no text.
  tickettx.Insert({.code = 0, .line = 1, .text = "Campanhas de Outono: um cafe por cada refeicao."});
  tickettx.Insert({.code = 101, .line = 1, .text = "Na proxima visita, o cafe e oferta da casa!"});
  TicketCampaignsScreen();
});

}  // namespace
