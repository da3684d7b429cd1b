// The windows of the terminal network, on a site of three terminals of which only the server runs.

#include "network/ping_test_screen.h"
#include "network/wait_for_terminals_screen.h"
#include "screenshot.h"
#include "tabledb/dictionary/site.h"

namespace {

void ThreeTerminals() {
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter"}));
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 2, .mpos_nome = "Bar"}));
  static_cast<void>(gtrltpos.Insert(
      {.mpos_codg = 3, .mpos_nome = "Terrace", .mpos_tipo = TerminalRole::kImportant}));
}

const Screenshot kNetwork("network", [] {
  ThreeTerminals();
  WaitForTerminalsWindow();
});

const Screenshot kPingTest("ping_test", [] {
  ThreeTerminals();
  PingTestWindow();
});

}  // namespace
