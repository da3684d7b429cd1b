/*
 * Creates a site with the new-site script, makes it the current folder and adds a secondary
 * terminal for each given number; it throws if the script or a table write fails.
 */
#include "starter_site.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/paths.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"

void MakeStarterSite(const std::string& path, const std::vector<int>& terminals) {
  const std::string command = SourceFolder() + "/scripts/new-site " + path + " >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("new-site");
  std::filesystem::current_path(path);
  static_cast<void>(RegisterTableDictionary());
  for (const int terminal : terminals) {
    if (!gtrltpos.InsertOrUpdate({.mpos_codg = terminal, .mpos_tipo = TerminalRole::kSecondary})) {
      throw std::runtime_error("terminal table");
    }
  }
  // The journal is checkpointed only after the table itself has been saved.
  if (!gtrltpos.Save() || !CheckpointJournal()) throw std::runtime_error("terminal table");
}
