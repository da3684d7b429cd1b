#include <gtest/gtest.h>

#include "backoffice/system/hardware_list.h"
#include "network/connected_map.h"
#include "network/message_types.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"

namespace {

using enum NetMessageType;

// Terminals 1 and 5: the list must not stop at the numbers up to the table's row count.
TEST(HardwareList, AsksEveryConnectedTerminalWhateverItsNumber) {
  NetworkSite server;
  static_cast<void>(gtrltpos.Erase({.mpos_codg = 2}));
  static_cast<void>(gtrltpos.Erase({.mpos_codg = 3}));
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 5, .mpos_tipo = TerminalRole::kSecondary}));
  ScriptedTerminal five(5);
  five.OnFrame([&](const NetFramePtr& frame) {
    if (frame->type() != TypeByte(kRequestHardware)) return;
    ByteWriter reply;
    reply.U32(TypeByte(kReplyHardware)).I32(5).ZeroEndedText("Till five\r\nDisk 1 GB\r\n");
    five.Send(frame->source(), reply.bytes());
  });
  five.Send(kToServer, Bytes{TypeByte(kAskServerTime)});
  ASSERT_TRUE(WaitFor([] { return IsTerminalConnected(5); }));

  const std::vector<std::string> lines = GetNetworkHardwareList();
  // The server tells of itself first, then each terminal after an empty line.
  ASSERT_GE(lines.size(), 5U);
  EXPECT_EQ(lines.front(), "Terminal 1 (Server)");
  EXPECT_EQ(std::vector(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"", "Till five", "Disk 1 GB", ""}));
}

}  // namespace
