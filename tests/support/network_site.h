#pragma once

// This process as the server of a site of its own, with terminals 1 to 3 in its terminal table, on
// a network number that the system found free.

#include "app/site_network.h"
#include "core/settings.h"
#include "support/free_net.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/site.h"

// Makes the site that is the working folder so.
inline void ServeOwnNetwork(TerminalRole kind = TerminalRole::kImportant) {
  POSTO = kServerTerminal;
  NetworkNumber = FreeNetNumber();
  for (const int terminal : {1, 2, 3}) {
    static_cast<void>(gtrltpos.InsertOrUpdate({.mpos_codg = terminal,
                                               .mpos_nome = "Till " + std::to_string(terminal),
                                               .mpos_tipo = kind}));
  }
  JoinTerminalNetwork();
}

class NetworkSite {
 public:
  explicit NetworkSite(TerminalRole kind = TerminalRole::kImportant) { ServeOwnNetwork(kind); }

  TemporarySite site;
  TestClock clock;
};
