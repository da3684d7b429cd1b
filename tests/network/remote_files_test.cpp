/*
 * Checks which files of the site a terminal may read or change, first on the path rules themselves
 * and then over a real connection. The rules must give one answer for all spellings of a path,
 * since case, backslashes, doubled slashes and dot segments can name the same file. The second
 * test sends requests as terminal 2 and compares both the reply codes and what is left in the
 * site's folder.
 */
#include <gtest/gtest.h>

#include "core/file.h"
#include "core/file_store.h"
#include "network/connected_map.h"
#include "network/remote_files.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"

namespace {

TEST(RemoteFiles, TheServerKeepsItsSecretsAndItsFolderHoweverAPathIsSpelt) {
  // Served, and whether terminals may change them.
  const std::pair<std::string_view, bool> served[] = {{"files/data/gtrltpos.000", true},
                                                      {"Files\\Data\\GTRLMART.000", true},
                                                      {"temp/gtrl0005.000", true},
                                                      {"temp//x", true},
                                                      {"files/export/", true},
                                                      {"config/eula.txt", true},
                                                      {"config\\device.cfg", false},
                                                      {"config\\gtrlsc01.000", false},
                                                      {"config/./GTRLSC01.000", false},
                                                      {"log.ini", false},
                                                      {"temp/terminal1.lock", false},
                                                      {"www/index.html", false},
                                                      {"config/.gtrlsc00.799.3.new", true},
                                                      {".gastrel.ini.2.new", false}};
  for (const auto& [path, changed] : served) {
    // Being served and being changeable are separate answers: log.ini can be read but not changed.
    // Nor does the folder decide alone, as config/eula.txt may be changed and config/device.cfg
    // may not.
    EXPECT_TRUE(IsServedPath(path)) << path;
    EXPECT_EQ(MayTerminalsChange(path), changed) << path;
  }
  // Paths that lead out count too: files/../../x climbs two levels from one, and files/.. ends at
  // the site folder itself.
  for (const std::string_view path :
       {"gastrel.ini", "./GASTREL.INI", ".//gastrel.ini", "gastrel.ini/.", "config/signing-key.pem",
        "config//signing-key.pem", "config/./signing-key.pem", "Config\\Signing-Key.PEM",
        "config\\\\site-key", "temp/./transact.log", "TEMP\\TRANSACT.LOG", "../other/gastrel.ini",
        "/etc/passwd", "files/../../x", "files/..", ".", "./", ""}) {
    EXPECT_FALSE(IsServedPath(path)) << path;
    EXPECT_FALSE(MayTerminalsChange(path)) << path;
  }
}

TEST(RemoteFiles, AScriptedTerminalReadsButCannotReachTheKey) {
  NetworkSite server;
  server.site.Write("config/signing-key.pem", "secret");
  server.site.Write("files/data/note.txt", "hello");
  ScriptedTerminal two(2);
  const auto ask = [&](std::uint8_t operation, std::string_view path) {
    ByteWriter request;
    // The path follows six bytes: the type, the operation and a 32-bit number. Operation 8 takes
    // two more numbers after the path, while operation 4 ends with it.
    request.U8(TypeByte(NetMessageType::kLurvexPacket)).U8(operation).U32(7).ZeroEndedText(path);
    if (operation == 8) request.I64(0).U32(100);
    two.Send(kToServer, request.bytes());
  };
  ask(8, "files/data/note.txt");
  ask(8, "config/signing-key.pem");
  ASSERT_TRUE(two.WaitForType(TypeByte(NetMessageType::kLurvexPacket), 2));
  const std::vector<NetFramePtr> replies = two.Received(TypeByte(NetMessageType::kLurvexPacket));
  EXPECT_EQ(replies[0]->body()[1], 101);
  // The text starts after six bytes, and the refusal below is exactly six long, so nothing of the
  // key file comes with it.
  EXPECT_EQ(AsText(replies[0]->body().subspan(6)), "hello");
  EXPECT_EQ(replies[1]->body()[1], 103);
  EXPECT_EQ(replies[1]->body().size(), 6u);

  // Deleting: what terminals change goes, the settings and the configuration keys stay.
  server.site.Write("gastrel.ini", "[x]");
  // The files must exist before the requests, or the checks at the end could not tell a kept file
  // from one that was never there.
  server.site.Write("config/gtrlsc01.000", "keys");
  server.site.Write("temp/gtrl0005.000", "image");
  for (const std::string_view path :
       {".//gastrel.ini", "config\\gtrlsc01.000", "config//signing-key.pem", "temp/gtrl0005.000"}) {
    ask(4, path);
  }
  ASSERT_TRUE(two.WaitForType(TypeByte(NetMessageType::kLurvexPacket), 6));
  const std::vector<NetFramePtr> removed = two.Received(TypeByte(NetMessageType::kLurvexPacket));
  // Received returns the replies from the start, so the two reads hold places 0 and 1 and the four
  // deletions 2 to 5. Places 2 to 4 are the protected paths, 5 the image in temp.
  for (int at = 2; at < 5; ++at) EXPECT_EQ(removed[at]->body()[1], 103) << at;
  EXPECT_EQ(removed[5]->body()[1], 102);
  // The reply codes alone do not show what happened on disk, so the files are looked up as well.
  EXPECT_TRUE(server.site.Has("gastrel.ini"));
  EXPECT_TRUE(server.site.Has("config/gtrlsc01.000"));
  EXPECT_TRUE(server.site.Has("config/signing-key.pem"));
  EXPECT_FALSE(server.site.Has("temp/gtrl0005.000"));
}

}  // namespace
