#include <gtest/gtest.h>

#include "core/file.h"
#include "core/file_store.h"
#include "network/connected_map.h"
#include "network/remote_files.h"
#include "network_site.h"
#include "scripted_terminal.h"

namespace {

TEST(RemoteFiles, TheServerKeepsItsSecretsAndItsFolder) {
  for (const std::string_view path : {"files/data/gtrltpos.000", "config\\device.cfg", "temp/x"}) {
    EXPECT_TRUE(IsServedPath(path)) << path;
  }
  for (const std::string_view path :
       {"gastrel.ini", "./GASTREL.INI", "config/signing-key.pem", "Config\\Signing-Key.PEM",
        "../other/gastrel.ini", "/etc/passwd", "files/../../x", ""}) {
    EXPECT_FALSE(IsServedPath(path)) << path;
  }
}

TEST(RemoteFiles, AScriptedTerminalReadsButCannotReachTheKey) {
  NetworkSite server;
  server.site.Write("config/signing-key.pem", "secret");
  server.site.Write("files/data/note.txt", "hello");
  ScriptedTerminal two(2);
  const auto ask = [&](std::uint8_t operation, std::string_view path) {
    ByteWriter request;
    request.U8(TypeByte(NetMessageType::kLurvexPacket)).U8(operation).U32(7).ZeroEndedText(path);
    if (operation == 8) request.I64(0).U32(100);
    two.Send(kToServer, request.bytes());
  };
  ask(8, "files/data/note.txt");
  ask(8, "config/signing-key.pem");
  ASSERT_TRUE(two.WaitForType(TypeByte(NetMessageType::kLurvexPacket), 2));
  const std::vector<NetFramePtr> replies = two.Received(TypeByte(NetMessageType::kLurvexPacket));
  EXPECT_EQ(replies[0]->body()[1], 101);
  EXPECT_EQ(AsText(replies[0]->body().subspan(6)), "hello");
  EXPECT_EQ(replies[1]->body()[1], 103);
  EXPECT_EQ(replies[1]->body().size(), 6u);
}

}  // namespace
