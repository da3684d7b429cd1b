/*
 * Keeps this process's bitmap of connected terminals and exchanges it over the network. The server
 * sends the whole map after it marks or unmarks a terminal; a client replaces its copy with the
 * map received and compares the two to find who has gone. Both paths end in ReportTerminalLost,
 * which may tell the operator, end the program and, on the server, release locks.
 */
#include "network/connected_map.h"

#include "core/error_queue.h"
#include "core/log.h"
#include "core/program_end.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/lock_server.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "screen/message_dialog.h"
#include "tabledb/dictionary/site.h"

namespace {

ConnectedTerminals& Map() {
  static ConnectedTerminals map;
  return map;
}

// std::bitset throws on a position past its end, so a terminal number is checked here before it is
// used as one.
bool InRange(int terminal) { return terminal >= 0 && terminal < kMaxTerminals; }

}  // namespace

bool IsTerminalConnected(int terminal) { return InRange(terminal) && Map().test(terminal); }

const ConnectedTerminals& ConnectedTerminalMap() { return Map(); }

void ResetConnectedMap(bool server) {
  Map().reset();
  if (server) Map().set(kServerTerminal);
}

Bytes EncodeConnectedMap(const ConnectedTerminals& map) {
  ByteWriter writer;
  writer.U8(TypeByte(NetMessageType::kNetworkMessage)).U8(kConnectedMapSubtype);
  for (std::size_t byte = 0; byte < kConnectedMapBytes; ++byte) {
    std::uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
      // Terminal 10 is bit 2 of map byte 1, so it adds 4 to the fourth byte of the body, behind
      // the type and the subtype.
      if (map.test(byte * 8 + bit)) bits |= static_cast<std::uint8_t>(1 << bit);
    }
    writer.U8(bits);
  }
  return writer.Take();
}

bool MarkTerminalConnected(int terminal) {
  if (!InRange(terminal) || terminal < 1 || Map().test(terminal)) return false;
  if (!gtrltpos.ExistsByKey(terminal)) return false;
  Map().set(terminal);
  BroadcastConnectedMap();
  return true;
}

void MarkTerminalDisconnected(int terminal) {
  // The bit is cleared before anything else happens, so a second call for the same terminal stops
  // here and the loss is reported once.
  if (!IsTerminalConnected(terminal)) return;
  Map().reset(terminal);
  BroadcastConnectedMap();
  ReportTerminalLost(terminal, true);
}

void BroadcastConnectedMap() {
  if (!IsServerTerminal()) return;
  NetSendMessage(kToAllButSource, EncodeConnectedMap(Map()));
}

void HandleConnectedMap(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(1);
  if (reader.U8() != kConnectedMapSubtype) return;
  ConnectedTerminals received;
  for (std::size_t byte = 0; byte < kConnectedMapBytes; ++byte) {
    const std::uint8_t bits = reader.U8();
    for (int bit = 0; bit < 8; ++bit) received.set(byte * 8 + bit, (bits >> bit) & 1);
  }
  // A body that ran short is dropped while the old copy is still whole; otherwise a cut map could
  // make connected terminals look lost.
  if (!reader.ok()) return;
  const ConnectedTerminals before = Map();
  Map() = received;
  for (int terminal = 2; terminal < kMaxTerminals; ++terminal) {
    if (before.test(terminal) && !received.test(terminal)) ReportTerminalLost(terminal, true);
  }
}

void ReportTerminalLost(int terminal, bool report) {
  if (!ShutdownWarned() && !IsProgramEnding()) {
    if (terminal == kServerTerminal && !IsServerTerminal()) {
      ShutdownProgram(TranslateText("Connection to server was lost."));
    }
    if (report) {
      const std::optional<TerminalRow> row = gtrltpos.FindByKey(terminal);
      // A terminal without a row counts as important: its loss is shown, but does not end the
      // program.
      const TerminalRole kind = row ? row->mpos_tipo : TerminalRole::kImportant;
      const std::string text = TranslateText("Connection with terminal %d lost.", terminal);
      if (kind == TerminalRole::kFundamental) {
        ShowErrorDialog(ErrorType::kNetwork, text);
        ShutdownProgram();
      } else if (kind == TerminalRole::kImportant) {
        QueueErrorDialog(ErrorType::kNetwork, text);
      }
    }
  }
  // Stands outside the test above, so a loss with `report` false still frees the locks.
  if (IsServerTerminal()) ReleaseLocksOfLostTerminal(terminal);
}
