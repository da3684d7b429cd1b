// Outside clients on the terminal's HTTP server: Python's own XML-RPC client orders on tables of
// the real program, the orders outlive a kill, and hostile connections do not stop the selling.

#include <gmock/gmock.h>
#include <signal.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "core/encoding.h"
#include "core/format.h"
#include "core/text.h"
#include "platform/socket.h"
#include "station.h"
#include "support/free_net.h"
#include "support/http_test_client.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"

namespace {

// The ZIPPWD key's text in the configuration keys of a site.
std::string ZipPasswordOf(const std::string& keys) {
  // A matching line holds the key in columns 6 to 11 and its value in the 20 columns from 12,
  // padded with blanks that StrTrim removes. The length test comes first because substr throws
  // when its start lies past the end of a short line.
  for (const std::string& line : SplitLines(keys)) {
    if (line.size() > 32 && line.substr(6, 6) == "ZIPPWD") return StrTrim(line.substr(12, 20));
  }
  return {};
}

// Each test gets its own fixture, so its site, password and port are fresh. The members are
// initialised before the constructor body runs, which already needs folder_ and port_.
class HttpSite : public testing::Test {
 protected:
  HttpSite() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    // EXPECT rather than ASSERT: a fatal assertion returns from its function, which a constructor
    // does not allow.
    EXPECT_EQ(std::system(command.c_str()), 0);
    password_ = SettingOf(folder_.Read("site/gastrel.ini"), "HTTP_password");
    // The printed tickets on the console too.
    std::string log = folder_.Read("site/log.ini");
    // "[console]" is 9 characters and its line break the tenth, so the setting lands at the start
    // of the section's first line.
    log.insert(log.find("[console]") + 10, "CONTROL=2\n");
    folder_.Write("site/log.ini", log);
    // Set before a test starts the program, since a child process takes its environment at its
    // start.
    setenv("HTTP_port", std::to_string(port_).c_str(), 1);
    setenv("DisableHTTP", "0", 1);
  }
  ~HttpSite() override {
    // The environment belongs to the whole test process and would otherwise carry over into later
    // tests.
    unsetenv("HTTP_port");
    unsetenv("DisableHTTP");
  }

  // Returns the raw status of std::system: 0 only when the script ran and exited with 0.
  int Client(const std::string& step) const {
    const std::string command = Format("python3 %s/tests/e2e/http/order_client.py %d %s %s",
                                       SourceFolder(), port_, password_, step);
    return std::system(command.c_str());
  }

  std::string site_path() const { return folder_.path() / "site"; }

  TemporaryFolder folder_;
  // Kept in the fixture so that a restarted program gets the same argument as the killed one.
  std::string net_ = FreeNetText();
  int port_ = FreeTcpPort();
  std::string password_;
};

TEST_F(HttpSite, PythonOrdersOnTablesAndTheOrdersOutliveAKill) {
  // An empty password would vanish from the shell command, and the script would take the step for
  // the password.
  ASSERT_FALSE(password_.empty());
  {
    RunningProgram program(site_path(), {"1", net_});
    ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
    EXPECT_EQ(Client("order"), 0) << program.output();
    // The kitchen gets the ticket of the order on table 5.
    ASSERT_TRUE(program.WaitForLine("printer name:Kitchen,")) << program.output();
    ASSERT_TRUE(program.WaitForLine("PRINT_END")) << program.output();
    const std::string& output = program.output();
    // The search for the end starts at the kitchen's ticket, so a PRINT_END of an earlier ticket
    // cannot cut the text short.
    const std::size_t ticket = output.find("printer name:Kitchen,");
    EXPECT_THAT(output.substr(ticket, output.find("PRINT_END", ticket) - ticket),
                testing::HasSubstr("Green broth with chorizo"));
    // SIGKILL cannot be caught, so no shutdown code runs: what "check" finds was stored before the
    // kill. The wait then keeps the two runs from overlapping on one site and port.
    program.Signal(SIGKILL);
    program.WaitForExit();
  }
  RunningProgram again(site_path(), {"1", net_});
  ASSERT_TRUE(again.WaitForLine("Startup complete")) << again.output();
  EXPECT_EQ(Client("check"), 0) << again.output();
}

TEST_F(HttpSite, TheTillSellsWhileHostileClientsAreConnected) {
  {
    RunningProgram program(site_path(), {"1", net_});
    ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
    EXPECT_EQ(Client("hostile"), 0) << program.output();
    program.Signal(SIGKILL);
    program.WaitForExit();
  }
  RunningProgram again(site_path(), {"1", net_});
  ASSERT_TRUE(again.WaitForLine("Startup complete")) << again.output();
  EXPECT_EQ(Client("check-hostile"), 0) << again.output();
}

TEST_F(HttpSite, BodiesWithoutTheLoginTakeNoMemory) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "The sanitizers' shadow memory is not the terminal's: measured without them";
#endif
  // 65536 KB leaves room for about one body of 60 MiB, while holding all ten would take 600 MiB.
  constexpr long kMostGrowthKb = 64 * 1024;
  // 60 << 20 is 62914560, the Content-Length announced below.
  const std::string body(60 << 20, 'x');
  RunningProgram program(site_path(), {"1", net_});
  ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
  const long before = program.ResidentKilobytes();
  // Ten strangers at once, each announcing and sending 60 MiB.
  std::vector<platform::Socket> strangers;
  for (int index = 0; index < 10; ++index) {
    strangers.push_back(platform::Socket::Connect({platform::kLoopbackAddress, port_}));
    ASSERT_TRUE(strangers.back().AwaitConnection(10'000));
    strangers.back().SetBlocking(true);
    const std::string head = "PUT /big.txt HTTP/1.1\r\nContent-Length: 62914560\r\n\r\n";
    ASSERT_EQ(strangers.back().Send(AsBytes(head)).count, head.size());
  }
  // A mebibyte to each in turn, so that all ten bodies would be held at once.
  constexpr std::size_t kPiece = 1 << 20;
  std::vector<std::size_t> sent(strangers.size(), 0);
  // Rounds repeat until one finds every stranger done. A connection that the program breaks off
  // counts as fully sent, so refusing the body early is no failure.
  for (bool sending = true; sending;) {
    sending = false;
    for (std::size_t index = 0; index < strangers.size(); ++index) {
      if (sent[index] >= body.size()) continue;
      const platform::Transfer transfer =
          strangers[index].Send(AsBytes(body).subspan(sent[index], kPiece));
      sent[index] =
          transfer.broken() || transfer.count == 0 ? body.size() : sent[index] + transfer.count;
      sending = true;
    }
  }
  // The peak, not the present size, also catches memory that was taken and given back meanwhile.
  const long peak = program.PeakResidentKilobytes();
  EXPECT_LT(peak - before, kMostGrowthKb) << before << " KB, then at most " << peak << " KB";
  // The next real request is answered.
  HttpTestClient client(port_);
  ASSERT_TRUE(client.Send(HttpTestClient::Request(
      "GET", "/index.html", "Basic " + Base64Encode("gastrel:" + password_))));
  // Either status will do, as the page need not exist; a refused login (401) would fail.
  EXPECT_THAT(client.Read().status, testing::AnyOf(200, 404)) << program.output();
}

TEST_F(HttpSite, TheAuditFileFormWorksInABrowser) {
  RunningProgram program(site_path(), {"1", net_});
  ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
  const std::string downloads = (folder_.path() / "downloads").string();
  std::filesystem::create_directories(downloads);
  const int result = std::system(Format("python3 %s/tests/e2e/http/audit_form.py %d %s %s",
                                        SourceFolder(), port_, password_, downloads)
                                     .c_str());
  // The status holds the exit code in its upper byte, so it must be unpacked before the comparison
  // with 77.
  if (WEXITSTATUS(result) == 77) GTEST_SKIP() << "Chromium cannot start on this machine";
  ASSERT_EQ(result, 0) << program.output();
  // The site's own download password opens the audit file.
  const std::string zip_password = ZipPasswordOf(folder_.Read("site/config/gtrlsc01.000"));
  ASSERT_EQ(zip_password.size(), 12u);
  const std::string test = Format("7z t -p%s %s/generate.zip >/dev/null", zip_password, downloads);
  EXPECT_EQ(std::system(test.c_str()), 0);
  // Without this check, an archive with no encryption would pass the test above with any password.
  const std::string wrong = Format("7z t -pwrong %s/generate.zip >/dev/null 2>&1", downloads);
  EXPECT_NE(std::system(wrong.c_str()), 0);
}

}  // namespace
