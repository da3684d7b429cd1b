#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/log.h"
#include "object_server_fixture.h"
#include "platform/socket.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kGetVersion =
    "<msg><data><object>0</object><method>GetVersion</method></data></msg>\x03";

// What the server answers GetVersion sent from another address of this machine's loopback, which
// counts as another machine: empty when it closes the connection without a word.
std::string AnswerToGetVersionFrom(const char* from, int port) {
  const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{.sin_family = AF_INET};
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in remote{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  std::string answer;
  if (bind(descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      connect(descriptor, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 &&
      send(descriptor, kGetVersion.data(), kGetVersion.size(), 0) ==
          static_cast<ssize_t>(kGetVersion.size())) {
    bool ended = false;
    WaitUntil(
        [&] {
          char buffer[512];
          const ssize_t got = recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
          if (got > 0) answer.append(buffer, static_cast<std::size_t>(got));
          ended = got == 0 || (got < 0 && errno != EAGAIN) || answer.ends_with('\x03');
          return ended;
        },
        20'000, Urgency::kAllTasks, "an answer from another address");
  }
  close(descriptor);
  return answer;
}

int QueuedInvalidMessages() {
  int count = 0;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    if (message->text == "Invalid Message") ++count;
  }
  return count;
}

TEST_F(ObjectServerTest, AnswersGetVersionInTheTextFraming) {
  ASSERT_TRUE(WServerRunning());
  EXPECT_EQ(WServerPort(), port);
  WServerTestClient client(port);
  ASSERT_TRUE(client.Send(kGetVersion));
  const SMLnode reply = client.Read();
  EXPECT_EQ(reply.name(), "msg");
  EXPECT_EQ(ReplyStatus(reply), 0);
  EXPECT_EQ(ReplyResult(reply), "324");
  // "status" comes first in every reply but a tree's.
  ASSERT_NE(reply.Find("data"), nullptr);
  EXPECT_TRUE(reply.Find("data")->Child(0)->IsNamed("status"));
  EXPECT_EQ(reply.FindChild("header"), nullptr);
  EXPECT_EQ(reply.FindChild("command"), nullptr);
}

TEST_F(ObjectServerTest, ServesOtherMachinesOnlyWhenTheyAreAllowed) {
  // Without the setting only this machine's own applications are served.
  EXPECT_EQ(AnswerToGetVersionFrom("127.0.0.2", port), "");
  WServerStop();
  ProgramSettings.SetString("WSERVERALLOW", "10.0.0.9, 127.0.0.2");
  WServerStart();
  EXPECT_THAT(AnswerToGetVersionFrom("127.0.0.2", port), HasSubstr("324"));
  EXPECT_EQ(AnswerToGetVersionFrom("127.0.0.3", port), "");
  ProgramSettings.Remove("WSERVERALLOW");
}

TEST_F(ObjectServerTest, EchoesTheHeaderAndCommandThatTheRequestHas) {
  WServerTestClient client(port);
  const struct {
    std::string_view request;
    std::string to;
    std::string id;
  } cases[] = {
      {"<msg><header><from>till app</from></header><command><name>x</name><id>42</id></command>"
       "<data><object>0</object><method>GetVersion</method></data></msg>\x03",
       "till app", "42"},
      {"<msg><header/><command/><data><object>0</object><method>GetVersion</method></data></msg>"
       "\x03",
       "anonymous", "id"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(client.Send(c.request));
    const SMLnode reply = client.Read();
    EXPECT_EQ(reply.GetText("header.from"), "wserver");
    EXPECT_EQ(reply.GetText("header.to"), c.to);
    EXPECT_EQ(reply.GetText("command.name"), "smlpc");
    EXPECT_EQ(reply.GetInt("command.reply"), 1);
    EXPECT_EQ(reply.GetText("command.id"), c.id);
    EXPECT_EQ(ReplyResult(reply), "324");
  }
}

TEST_F(ObjectServerTest, HandlesMessagesInOrderHoweverTheyArriveAndAVoidOneGetsNoReply) {
  WServerTestClient client(port);
  const std::string both =
      "<msg><data><object>0</object><method>CreateObject</method><void>1</void>"
      "<pars><a>Button</a><b>0</b></pars></data></msg>\x03"
      "<msg><data><object>77</object><method>GetCode</method><void>1</void></data></msg>\x03"
      "<msg><data><object>0</object><method>CreateObject</method>"
      "<pars><a>Button</a><b>0</b></pars></data></msg>\x03";
  // Three bytes alone are not a message yet.
  ASSERT_TRUE(client.Send(both.substr(0, 3)));
  ASSERT_TRUE(client.Send(both.substr(3)));
  // The void call made resource 1 and the void failure said nothing.
  EXPECT_EQ(ReplyResult(client.Read()), "2");
  ASSERT_TRUE(client.Send(kGetVersion));
  EXPECT_EQ(ReplyResult(client.Read()), "324");
}

TEST_F(ObjectServerTest, AnswersTheFailuresOfDispatch) {
  WServerTestClient client(port);
  const struct {
    std::string_view request;
    std::string_view failure;
  } cases[] = {
      {"<msg><data><method>GetVersion</method></data></msg>\x03",
       "Resource not found (invalid ID)"},
      {"<msg><data><object>3</object><method>GetVersion</method></data></msg>\x03",
       "Resource not found (invalid ID)"},
      {"<msg><data><object>0</object><method>getversion</method></data></msg>\x03",
       "Object doesn't support method"},
      {"<msg><data><object>0</object></data></msg>\x03", "Object doesn't support method"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(client.Send(c.request));
    const SMLnode reply = client.Read();
    EXPECT_EQ(ReplyStatus(reply), -1) << c.request;
    EXPECT_EQ(ReplyResult(reply), c.failure) << c.request;
  }
}

TEST_F(ObjectServerTest, SpeaksBinaryFramesAndFindsAFrameBehindGarbage) {
  WServerTestClient client(port, /*binary=*/true);
  SMLnode request("msg");
  request.AddElement("data").AddInt("object", 0);
  request.Find("data")->AddText("method", "GetVersion");
  ASSERT_TRUE(client.Send("garbage" + WServerTestClient::Framed(request, true)));
  const SMLnode reply = client.Read();
  EXPECT_EQ(ReplyStatus(reply), 0);
  EXPECT_EQ(ReplyResult(reply), "324");
}

TEST_F(ObjectServerTest, StaysInTextModeWhenTheMagicComesLate) {
  WServerTestClient client(port);
  ASSERT_TRUE(client.Send(kGetVersion));
  EXPECT_EQ(ReplyResult(client.Read()), "324");
  ByteWriter magic;
  magic.U32(kWServerConnectionMagic).Zeros(28);
  // The magic is now the start of a text message, which does not parse.
  ASSERT_TRUE(client.Send(std::string(AsText(magic.bytes())) + "\x03" + std::string(kGetVersion)));
  EXPECT_EQ(ReplyResult(client.Read()), "324");
}

// A stream of messages that do not parse costs the operator one dialog, and the connection stays.
TEST_F(ObjectServerTest, ShowsOneInvalidMessageDialogAConnection) {
  WServerTestClient first(port);
  ASSERT_TRUE(first.Send("<msg><data>\x03<msg>\x03<<<\x03"));
  ASSERT_TRUE(first.Send(kGetVersion));
  EXPECT_EQ(ReplyResult(first.Read()), "324");
  EXPECT_EQ(QueuedInvalidMessages(), 1);
  // The operator has closed that one; the same client's next does not bring it back.
  ASSERT_TRUE(first.Send("<again\x03"));
  ASSERT_TRUE(first.Send(kGetVersion));
  EXPECT_EQ(ReplyResult(first.Read()), "324");
  EXPECT_EQ(QueuedInvalidMessages(), 0);

  WServerTestClient second(port);
  ASSERT_TRUE(second.Send("<oops\x03"));
  ASSERT_TRUE(second.Send(kGetVersion));
  EXPECT_EQ(ReplyResult(second.Read()), "324");
  EXPECT_EQ(QueuedInvalidMessages(), 1);
}

TEST_F(ObjectServerTest, ClosesAConnectionThatAnnouncesAnOversizedFrame) {
  WServerTestClient client(port, /*binary=*/true);
  ByteWriter head;
  head.U32(kWServerFrameMagic).U32(static_cast<std::uint32_t>(kWServerLargestMessage + 1));
  ASSERT_TRUE(client.Send(AsText(head.bytes())));
  EXPECT_TRUE(client.ClosedByServer());
  EXPECT_EQ(WServerClientCount(), 0);
}

TEST_F(ObjectServerTest, ClosesATextMessageThatNeverEnds) {
  WServerTestClient client(port);
  const std::string chunk(1 << 20, 'a');
  for (std::size_t sent = 0; sent <= kWServerLargestMessage; sent += chunk.size()) {
    if (!client.Send(chunk)) break;
  }
  EXPECT_TRUE(client.ClosedByServer());
}

TEST_F(ObjectServerTest, NeverLogsInjectedCardData) {
  static std::string logged;
  AddLogTarget({.levels = {{LogClass::kWServer, 4}, {LogClass::kFlow, 4}},
                .write = [](std::string_view line) { logged += line; }});
  WServerTestClient text(port);
  WServerTestClient binary(port, /*binary=*/true);
  for (const std::string_view method : {"InjectCardData", "InjectEmployeeCard"}) {
    for (WServerTestClient* client : {&text, &binary}) {
      EXPECT_EQ(ReplyStatus(client->Call(0, method, {"4111111111111111", "4"})), 0);
    }
  }
  EXPECT_THAT(logged, HasSubstr("InjectCardData"));
  EXPECT_THAT(logged, HasSubstr("message received"));
  EXPECT_THAT(logged, Not(HasSubstr("41111111")));
  EXPECT_THAT(logged, Not(HasSubstr("34 31 31 31 31 31")));
}

TEST_F(ObjectServerTest, LogsWhatAPeerRepeatsOnceAMinute) {
  static std::vector<std::string> logged;
  AddLogTarget({.levels = {{LogClass::kWServer, 1}},
                .write = [](std::string_view line) { logged.emplace_back(line); }});
  const auto count = [](std::string_view part) {
    return std::ranges::count_if(
        logged, [&](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  for (int round = 0; round < 30; ++round) {
    WServerTestClient client(port);
    ASSERT_TRUE(client.Send("<msg><data>\x03"));
    ASSERT_TRUE(client.Send("<msg><data>\x03"));
    ASSERT_EQ(ReplyStatus(client.Call(0, "GetVersion")), 0);
  }
  ASSERT_TRUE(ConnectionsAre(0));
  // An earlier test may have had this minute's line of a kind already.
  EXPECT_LE(count("Client connect"), 1);
  EXPECT_LE(count("Client disconnect"), 1);
  EXPECT_LE(count("Invalid Message"), 1);
}

TEST_F(ObjectServerTest, DoesNotStartWhenDisabled) {
  WServerStop();
  ProgramSettings.SetString("DisableAPI", "1");
  WServerStart();
  EXPECT_FALSE(WServerRunning());
  ProgramSettings.Remove("DisableAPI");
}

}  // namespace
