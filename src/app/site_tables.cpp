// The steps of the start-up and the shutdown that open, load and keep the site's tables.

#include "app/site_configuration.h"
#include "app/site_network.h"
#include "app/startup_steps.h"
#include "backoffice/site/euro_changeover.h"
#include "core/log.h"
#include "core/program_end.h"
#include "core/settings.h"
#include "core/translation.h"
#include "interfaces/data_packet_import.h"
#include "service/tables/mesa.h"
#include "shop/startup_defaults.h"
#include "shop/terminal_keys.h"
#include "tabledb/association_ranking.h"
#include "tabledb/data_conversions.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/query/stored_queries.h"
#include "tabledb/shared_values.h"

namespace {

// The server writes its own row; any other terminal must have been set up on the server.
void CheckTerminalRow() {
  if (gtrltpos.ExistsByKey(POSTO)) return;
  if (!IsServerTerminal()) FatalError("Invalid POSTO value.");
  TerminalRow row{.mpos_codg = POSTO};
  row.mpos_nome = TranslateText("Terminal %d", POSTO).substr(0, 18);
  if (!gtrltpos.Insert(row) || !gtrltpos.Save()) {
    LogMessage(LogClass::kFlow, 1, "The row of terminal %d could not be written", POSTO);
  }
}

}  // namespace

void OpenTerminalTables() {
  // On the server this first brings the files up to date with the journal.
  if (IsServerTerminal()) LogMessage(LogClass::kFlow, 1, "recovering lost transactions");
  // Tables read from files that the journal could not bring up to date would be served and
  // written over as they stand, and what the server had acknowledged would be lost. It ends
  // instead, and is started again once there is room.
  if (IsServerTerminal() && !RecoverJournal()) {
    FatalError(
        TranslateText("The stored changes could not be applied: the disk is full or failing."));
  }
  // A terminal with a folder of its own (LURVEX) finds its row in the server's files.
  const bool remote = !IsServerTerminal() && ProgramSettings.GetInt("LURVEX") != 0;
  if (!RegisterTableDictionary()) LogMessage(LogClass::kFlow, 1, "A table could not be read whole");
  if (!remote) CheckTerminalRow();
  JoinTerminalNetwork();
  if (remote) UseRemoteFiles();
  // What the server stored before it took this terminal in is in its files; what it stores from
  // now on comes as messages, which wait in the queue until the tables are read.
  if (!IsServerTerminal() && !OpenDictionaryTables()) {
    LogMessage(LogClass::kFlow, 1, "A table could not be read whole");
  }
  if (remote) CheckTerminalRow();
  LoadSiteConfiguration();
  WatchStartupDefaults();
  WatchTerminalKeyMap();
  // A reservation that begins or ends changes the buttons of its tables.
  gtrlrsv.SetChangeCallback(RefreshAllTableButtons);
}

void LoadFiles() {
  // A client goes on once the server has done its imports.
  if (!IsServerTerminal()) WaitForImports();
  // Every terminal starts from what the server kept; the server alone writes it back.
  if (!LoadSharedValues()) LogMessage(LogClass::kFlow, 1, "The shared values were damaged");
  if (!LoadAssociationRanking()) LogMessage(LogClass::kFlow, 1, "The product ranking was damaged");
  if (!LoadStoredQueries()) LogMessage(LogClass::kFlow, 1, "The stored queries were damaged");
  if (!IsServerTerminal()) return;
  // The packets that came while the server was down, and the conversions after them.
  ImportPendingFiles();
  static_cast<void>(ApplyEuroChangeoverIfDue());
  FinishServerImports();
}

void StopTables() {
  if (!IsServerTerminal()) return;
  if (!SaveSharedValues()) LogMessage(LogClass::kFlow, 1, "The shared values could not be saved");
  if (!SaveAssociationRanking()) {
    LogMessage(LogClass::kFlow, 1, "The product ranking could not be saved");
  }
  if (!CheckpointJournal()) LogMessage(LogClass::kFlow, 1, "The journal could not be emptied");
}
