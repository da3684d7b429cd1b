#include "interfaces/http_server.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/clock.h"
#include "core/encoding.h"
#include "core/log.h"
#include "core/login_throttle.h"
#include "core/settings.h"
#include "support/http_test_client.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kLogin = "Basic " + Base64Encode("u:p");

class HttpServer : public testing::Test {
 protected:
  HttpServer() {
    UseHttpTestLogin();
    site.Write("www/index.html", "<html>hello</html>");
    site.Write("www/a.b/c.txt", "plain");
  }
  ~HttpServer() override {
    HttpServerStop();
    for (const char* key : {"HTTP_port", "HTTP_username", "HTTP_password"}) {
      ProgramSettings.Remove(key);
    }
  }

  HttpTestResponse Ask(const std::string& request, bool head = false) {
    HttpTestClient client(HttpServerPort());
    EXPECT_TRUE(client.Send(request));
    return client.Read(head);
  }

  TemporarySite site;
};

TEST_F(HttpServer, ServesFilesOnlyWithTheWholeLogin) {
  HttpServerStart();
  ASSERT_TRUE(HttpServerRunning());

  const HttpTestResponse served = Ask(HttpTestClient::Request("GET", "/", kLogin));
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.Field("Content-Type"), "text/html");
  EXPECT_EQ(served.body, "<html>hello</html>");

  // The padding that base64 adds is no part of the comparison.
  EXPECT_EQ(Ask(HttpTestClient::Request("GET", "/", kLogin + "=")).status, 200);
  for (const std::string& wrong :
       {std::string(), "Basic " + Base64Encode("u:pp"), kLogin + "x", std::string("Basic ")}) {
    const HttpTestResponse refused = Ask(HttpTestClient::Request("GET", "/", wrong));
    EXPECT_EQ(refused.status, 401) << wrong;
    EXPECT_EQ(refused.Field("WWW-Authenticate"), "Basic realm=\"Gastrel\"");
    EXPECT_THAT(refused.body, Not(HasSubstr("hello")));
  }
}

TEST_F(HttpServer, WithoutAPasswordNothingIsServed) {
  ProgramSettings.SetString("HTTP_password", "");
  HttpServerStart();
  EXPECT_EQ(Ask(HttpTestClient::Request("GET", "/", "Basic " + Base64Encode("u:"))).status, 401);
}

TEST_F(HttpServer, KeepsTheConnectionOnlyWhenAsked) {
  HttpServerStart();
  HttpTestClient client(HttpServerPort());
  // Two requests in one segment, both answered in order; the second does not keep it.
  ASSERT_TRUE(client.Send(
      HttpTestClient::Request("GET", "/a.b/c.txt", kLogin, "Connection: keep-alive\r\n") +
      HttpTestClient::Request("GET", "/index.html", kLogin)));
  const HttpTestResponse first = client.Read();
  EXPECT_EQ(first.body, "plain");
  EXPECT_EQ(first.Field("Connection"), "Keep-Alive");
  // The last one says that the connection ends with it.
  const HttpTestResponse last = client.Read();
  EXPECT_EQ(last.body, "<html>hello</html>");
  EXPECT_EQ(last.Field("Connection"), "close");
  EXPECT_TRUE(client.ClosedByServer());
}

TEST_F(HttpServer, AnswersWhileADialogWaits) {
  HttpServerStart();
  // Only urgent tasks run, as while a dialog is open on the terminal; the request is served once.
  HttpTestClient client(HttpServerPort(), Urgency::kUrgentOnly);
  ASSERT_TRUE(client.Send(HttpTestClient::Request("GET", "/index.html", kLogin)));
  EXPECT_EQ(client.Read().body, "<html>hello</html>");
  EXPECT_TRUE(client.ClosedByServer());
}

TEST_F(HttpServer, TypesComeFromTheFileNameAndHeadSendsNoBody) {
  HttpServerStart();
  // The folder's point does not count: the type is that of "c.txt".
  EXPECT_EQ(Ask(HttpTestClient::Request("GET", "/a.b/c.txt", kLogin)).Field("Content-Type"),
            "text/ascii");
  HttpTestClient client(HttpServerPort());
  ASSERT_TRUE(client.Send(HttpTestClient::Request("HEAD", "/index.html", kLogin)));
  const HttpTestResponse head = client.Read(true);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Field("Content-Length"), "18");
  EXPECT_TRUE(client.ClosedByServer());

  // An error answers a HEAD without its page too, so that the next answer on the connection is
  // read as it was sent.
  HttpTestClient kept(HttpServerPort());
  ASSERT_TRUE(kept.Send(
      HttpTestClient::Request("HEAD", "/missing.html", kLogin, "Connection: keep-alive\r\n") +
      HttpTestClient::Request("GET", "/index.html", kLogin)));
  EXPECT_EQ(kept.Read(true).status, 404);
  const HttpTestResponse next = kept.Read();
  EXPECT_EQ(next.status, 200);
  EXPECT_EQ(next.body, "<html>hello</html>");
}

TEST_F(HttpServer, RefusesPathsThatLeaveTheRoot) {
  HttpServerStart();
  site.Write("secret.txt", "do not show");
  for (const char* uri :
       {"/../secret.txt", "/a.b/../../secret.txt", "/..\\secret.txt", "/c:/secret.txt"}) {
    const HttpTestResponse refused = Ask(HttpTestClient::Request("GET", uri, kLogin));
    EXPECT_EQ(refused.status, 403) << uri;
    EXPECT_THAT(refused.body, Not(HasSubstr("do not show")));
  }
  EXPECT_EQ(Ask(HttpTestClient::Request("GET", "/missing.html", kLogin)).status, 404);
}

TEST_F(HttpServer, FollowsNoSymbolicLinkOutOfTheRoot) {
  HttpServerStart();
  site.Write("private/secret.txt", "do not show");
  const std::filesystem::path root = site.path() / "www";
  std::filesystem::create_directory_symlink(site.path() / "private", root / "out");
  std::filesystem::create_symlink(site.path() / "private/secret.txt", root / "secret.txt");
  std::filesystem::create_symlink(site.path() / "private/made.txt", root / "dangling.txt");
  std::filesystem::create_symlink(root / "index.html", root / "home.html");
  for (const auto& [method, uri] : {std::pair{"GET", "/out/secret.txt"},
                                    {"GET", "/secret.txt"},
                                    {"PUT", "/out/new.txt"},
                                    {"PUT", "/dangling.txt"},
                                    {"DELETE", "/out/secret.txt"},
                                    {"DELETE", "/secret.txt"}}) {
    const HttpTestResponse refused = Ask(HttpTestClient::Request(method, uri, kLogin, {}, "x"));
    EXPECT_EQ(refused.status, 403) << method << " " << uri;
    EXPECT_THAT(refused.body, Not(HasSubstr("do not show")));
  }
  EXPECT_EQ(site.Read("private/secret.txt"), "do not show");
  EXPECT_FALSE(site.Has("private/new.txt"));
  EXPECT_FALSE(site.Has("private/made.txt"));
  // A link that stays under the root is served.
  EXPECT_EQ(Ask(HttpTestClient::Request("GET", "/home.html", kLogin)).body, "<html>hello</html>");
}

TEST_F(HttpServer, PutsAndDeletesFiles) {
  HttpServerStart();
  EXPECT_EQ(Ask(HttpTestClient::Request("PUT", "/new.txt", kLogin, {}, "written")).status, 200);
  EXPECT_EQ(site.Read("www/new.txt"), "written");
  EXPECT_EQ(Ask(HttpTestClient::Request("DELETE", "/new.txt", kLogin)).status, 200);
  EXPECT_FALSE(site.Has("www/new.txt"));
  // No folder of that name: the file cannot be made.
  EXPECT_EQ(Ask(HttpTestClient::Request("PUT", "/none/x.txt", kLogin, {}, "x")).status, 400);
  EXPECT_EQ(Ask(HttpTestClient::Request("POST", "/index.html", kLogin)).status, 411);
}

TEST_F(HttpServer, RefusesMalformedHeadsAndLengths) {
  HttpServerStart();
  const std::string login = "Authorization: " + kLogin + "\r\n";
  struct Case {
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nContent-Length: -5\r\n" + login + "\r\n", 400},
      {"PUT /x HTTP/1.1\r\nContent-Length: 99999999999\r\n" + login + "\r\n", 400},
      {"PUT /x HTTP/1.1\r\nContent-Length: 12abc\r\n" + login + "\r\n", 400},
      // Not "the last one wins": which of two lengths holds is for nobody to guess.
      {"PUT /x HTTP/1.1\r\nContent-Length: 1\r\n" + login + "Content-Length: 5\r\n\r\nabcde", 400},
      // Nor between a length and chunks, which would be read as the next request.
      {"PUT /x HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n" + login +
           "\r\n0\r\n\r\nGET / HTTP/1.1\r\n\r\n",
       400},
      {"PUT /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + login + "\r\n5\r\nabcde\r\n0\r\n\r\n",
       400},
      // Without the login the length is not even looked at.
      {"PUT /x HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 401},
      {"GET / HTTP/1.1\r\nNo colon here\r\n\r\n", 405},
      {"FETCH / HTTP/1.1\r\n\r\n", 405},
      {"GET / HTTP/2.0\r\n\r\n", 505},
      // Headers that never end are cut at the head's size.
      {"GET / HTTP/1.1\r\n" + std::string(9000, 'x'), 431},
  };
  for (const Case& c : cases) {
    HttpTestClient client(HttpServerPort());
    client.Send(c.request);
    const HttpTestResponse refused = client.Read();
    EXPECT_EQ(refused.status, c.status) << c.request.substr(0, 40);
    EXPECT_EQ(refused.Field("Connection"), "close") << c.request.substr(0, 40);
    EXPECT_TRUE(client.ClosedByServer());
  }
  // A head just inside the limit is taken.
  const std::string start = "GET / HTTP/1.1\r\nAuthorization: " + kLogin + "\r\nX: ";
  const std::string filler(kHttpHeadBufferSize - 1 - start.size() - 4, 'y');
  EXPECT_EQ(Ask(start + filler + "\r\n\r\n").status, 200);
}

TEST_F(HttpServer, DropsClientsThatVanishOrStall) {
  TestClock clock;
  HttpServerStart();
  {
    HttpTestClient vanishing(HttpServerPort());
    vanishing.Send(HttpTestClient::Request("GET", "/index.html", kLogin));
  }
  HttpTestClient stalling(HttpServerPort());
  stalling.Send("GET / HTTP/1.1\r\nX: ");
  clock.RunForMs(1000);
  EXPECT_EQ(HttpClientCount(), 1);
  clock.RunForMs(61'000);
  EXPECT_EQ(HttpClientCount(), 0);
  EXPECT_TRUE(stalling.ClosedByServer());

  // A byte every 30 s does not keep a connection that never completes a request.
  HttpTestClient trickling(HttpServerPort());
  for (const char byte : std::string("GET / HTTP/1.1\r\nX-Slow: ")) {
    if (!trickling.Send(std::string(1, byte))) break;
    clock.RunForMs(30'000);
  }
  EXPECT_EQ(HttpClientCount(), 0);
  EXPECT_TRUE(trickling.ClosedByServer());
}

TEST_F(HttpServer, ReadsNoBodyBeforeItsLoginAndBoundsWhatConnectionsHold) {
  TestClock clock;
  HttpServerStart();
  // Refused at the head: the body announced is never waited for.
  HttpTestClient stranger(HttpServerPort());
  stranger.Send("PUT /big HTTP/1.1\r\nContent-Length: 62914560\r\n\r\n");
  EXPECT_EQ(stranger.Read().status, 401);
  EXPECT_TRUE(stranger.ClosedByServer());

  // Bodies announced together count at once against what all connections may hold.
  const std::string head =
      HttpTestClient::Request("PUT", "/big.txt", kLogin, "Content-Length: 62914560\r\n");
  HttpTestClient first(HttpServerPort());
  HttpTestClient second(HttpServerPort());
  HttpTestClient third(HttpServerPort());
  ASSERT_TRUE(first.Send(head) && second.Send(head) && third.Send(head));
  EXPECT_EQ(third.Read().status, 503);
  EXPECT_TRUE(third.ClosedByServer());
  EXPECT_EQ(HttpClientCount(), 2);
}

TEST_F(HttpServer, HalfOpenConnectionsMakeRoomForAClientThatAsksAtOnce) {
  TestClock clock;
  HttpServerStart();
  // A stranger fills every place with half a head, and opens a new one for each that goes.
  const auto half_open = [&] {
    auto stranger = std::make_unique<HttpTestClient>(HttpServerPort());
    stranger->Send("GET / HTTP/1.1\r\nX-Slow: ");
    clock.RunForMs(10);
    return stranger;
  };
  std::vector<std::unique_ptr<HttpTestClient>> strangers;
  for (int index = 0; index < kHttpLimits.connections; ++index) strangers.push_back(half_open());
  EXPECT_EQ(HttpClientCount(), kHttpLimits.connections);
  for (int round = 0; round < 3 * kHttpLimits.connections; ++round) {
    const std::int64_t asked = MillisecondClock();
    ASSERT_EQ(Ask(HttpTestClient::Request("GET", "/index.html", kLogin)).status, 200) << round;
    EXPECT_LT(MillisecondClock() - asked, 1000);
    // The one that went longest without a whole request made room, and comes back.
    auto oldest = std::ranges::find_if(
        strangers, [](const auto& stranger) { return stranger->EndedByServer(); });
    ASSERT_NE(oldest, strangers.end()) << round;
    EXPECT_EQ(oldest - strangers.begin(), round % kHttpLimits.connections);
    *oldest = half_open();
    EXPECT_EQ(HttpClientCount(), kHttpLimits.connections);
  }
}

TEST_F(HttpServer, DropsAClientThatAsksWithoutReadingTheAnswers) {
  TestClock clock;
  site.Write("www/large.txt", std::string(16 << 20, 'x'));
  HttpServerStart();
  platform::Socket reader =
      platform::Socket::Connect({platform::kLoopbackAddress, HttpServerPort()});
  ASSERT_TRUE(reader.AwaitConnection(10'000));
  std::string requests;
  for (int index = 0; index < 12; ++index) {
    requests += HttpTestClient::Request("GET", "/large.txt", kLogin, "Connection: keep-alive\r\n");
  }
  ASSERT_EQ(reader.Send(AsBytes(requests)).count, requests.size());
  clock.RunForMs(1000);
  EXPECT_EQ(HttpClientCount(), 0);
}

TEST_F(HttpServer, AGuessersAnswersWaitLongerAndLonger) {
  TestClock clock;
  HttpServerStart();
  const std::string wrong = HttpTestClient::Request("GET", "/", "Basic " + Base64Encode("u:x"));
  std::vector<std::int64_t> waits;
  for (int guess = 0; guess < 6; ++guess) {
    const std::int64_t asked = MillisecondClock();
    EXPECT_EQ(Ask(wrong).status, 401);
    waits.push_back(MillisecondClock() - asked);
  }
  EXPECT_LT(waits[2], LoginThrottle::kFirstDelayMs) << "a few wrong passwords are answered at once";
  EXPECT_GE(waits[3], LoginThrottle::kFirstDelayMs);
  EXPECT_GE(waits[5], 4 * LoginThrottle::kFirstDelayMs);
  // Many connections at once go no faster: their answers come one after another.
  HttpTestClient one(HttpServerPort()), two(HttpServerPort());
  const std::int64_t asked = MillisecondClock();
  ASSERT_TRUE(one.Send(wrong) && two.Send(wrong));
  EXPECT_EQ(one.Read().status, 401);
  EXPECT_EQ(two.Read().status, 401);
  EXPECT_GE(MillisecondClock() - asked,
            8 * LoginThrottle::kFirstDelayMs + 16 * LoginThrottle::kFirstDelayMs);
  // The right password waits its turn too, as its answer would tell, and forgets the address.
  HttpTestClient right(HttpServerPort());
  ASSERT_TRUE(right.Send(HttpTestClient::Request("GET", "/", kLogin)));
  clock.RunForMs(LoginThrottle::kLongestDelayMs + 1000);
  EXPECT_EQ(right.Read().status, 200);
  const std::int64_t again = MillisecondClock();
  EXPECT_EQ(Ask(wrong).status, 401);
  EXPECT_LT(MillisecondClock() - again, LoginThrottle::kFirstDelayMs);
}

TEST_F(HttpServer, LogsTheLoginOnlyAsStars) {
  // The target stays for the rest of the run, so it writes into a text that does too.
  static std::string logged;
  AddLogTarget(
      {.levels = {{LogClass::kHttp, 4}}, .write = [](std::string_view line) { logged += line; }});
  HttpServerStart();
  Ask(HttpTestClient::Request("GET", "/", kLogin));
  EXPECT_THAT(logged, HasSubstr("request received: GET, uri '/'"));
  EXPECT_THAT(logged, Not(HasSubstr(Base64Encode("u:p").substr(0, 4))));
  EXPECT_THAT(logged, HasSubstr("Authorization: ****"));
}

TEST_F(HttpServer, AnswersAQueryOverXmlRpc) {
  ASSERT_TRUE(gtrlmart.InsertOrUpdate({.code = 1, .name = "Coffee", .short_name = "Coffee"}));
  HttpServerStart();
  const std::string call =
      "<?xml version=\"1.0\"?><methodCall><methodName>Query</methodName><params><param><value>"
      "<array><data><value><string>Select(product,code,name)</string></value></data></array>"
      "</value></param></params></methodCall>";
  const HttpTestResponse answer = Ask(HttpTestClient::Request("POST", "/RPC3", kLogin, {}, call));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.Field("Content-Type"), "text/xml");
  std::string compact;
  for (const char c : answer.body) {
    if (c != ' ' && c != '\n' && c != '\r') compact += c;
  }
  EXPECT_THAT(compact, HasSubstr("<params><param><value><array><data><value><array><data>"
                                 "<value><array><data><value><string>code</string></value>"
                                 "<value><string>name</string></value></data></array></value>"
                                 "<value><array><data><value><string>integer</string></value>"
                                 "<value><string>string</string></value></data></array></value>"
                                 "<value><array><data><value><i4>1</i4></value>"
                                 "<value><string>Coffee</string></value>"));
  // Without a body the call is no call.
  EXPECT_EQ(Ask(HttpTestClient::Request("GET", "/RPC2", kLogin)).status, 400);
}

}  // namespace
