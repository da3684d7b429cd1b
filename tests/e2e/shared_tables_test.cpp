// Several real terminals on loopback, each worked by a waiter at a window of its own, ordering at
// the same moment: every terminal ends with the same tables, and a server killed outright keeps
// every request that it accepted.

#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "core/file.h"
#include "core/money.h"
#include "service/tables/mesa.h"
#include "shared_site.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"

namespace {

constexpr int kWaiter = 2;

class SharedTables : public testing::Test {
 protected:
  void SetUp() override {
    if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
    const std::string command = SourceFolder() + "/scripts/new-site " + site() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The tables that other terminals store, on the console.
    LogOnConsole(folder_, "NET=1\n");
    ClockIn(site(), kWaiter);
  }

  std::string site() const { return folder_.path() / "site"; }
  void InSite(const std::function<void()>& action) const {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(site());
    action();
    std::filesystem::current_path(previous);
  }
  // The program of the server, without a window.
  std::unique_ptr<RunningProgram> StartServer() const {
    unsetenv("DISPLAY");
    return std::make_unique<RunningProgram>(site(), std::vector<std::string>{"1", net_});
  }
  std::vector<std::string> Client(int terminal) const {
    return {std::to_string(terminal), net_, "127.0.0.1"};
  }
  // The table as its stored image has it.
  Mesa StoredTable(int number) const {
    Mesa table;
    InSite([&] {
      ASSERT_TRUE(RegisterTableDictionary());
      table = ::StoredTable(number);
    });
    return table;
  }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
};

// Runs the orders on their stations at once; whether every one was taken.
bool OrderAtOnce(const std::vector<std::function<bool()>>& orders) {
  std::vector<char> done(orders.size(), false);
  std::vector<std::thread> waiters;
  for (std::size_t at = 0; at < orders.size(); ++at) {
    waiters.emplace_back([&, at] { done[at] = orders[at](); });
  }
  for (std::thread& waiter : waiters) waiter.join();
  return std::ranges::all_of(done, [](char one) { return one != 0; });
}

TEST_F(SharedTables, TwoTerminalsOrderingOnOneTableLoseNothingWhenTheServerIsKilled) {
  std::unique_ptr<RunningProgram> server = StartServer();
  ASSERT_TRUE(server->WaitForLine("Loading files")) << server->output();
  Station two, three;
  RunningProgram& second = two.Start(site(), Client(2));
  RunningProgram& third = three.Start(site(), Client(3));
  ASSERT_TRUE(second.WaitForLine("Startup complete")) << second.output();
  ASSERT_TRUE(third.WaitForLine("Startup complete")) << third.output();
  ASSERT_TRUE(two.EnterRequests(kWaiter)) << second.output();
  ASSERT_TRUE(three.EnterRequests(kWaiter)) << third.output();

  // A steak and a cola on one, the sea bass with chips under it on the other.
  ASSERT_TRUE(OrderAtOnce({[&] {
                             return two.Order(5, {"212", "404"}) && two.Request(5);
                           },
                           [&] {
                             return three.Order(5, {"201", "503"}) && three.Request(5);
                           }}))
      << second.output() << third.output();
  // Both requests reached both terminals before the server goes.
  for (RunningProgram* terminal : {&second, &third}) {
    ASSERT_TRUE(terminal->WaitForLine("table 5 as stored on the server: 3 lines, 36.70"))
        << terminal->output();
  }
  server->Signal(SIGKILL);
  server->WaitForExit();
  EXPECT_EQ(second.WaitForExit(), 5) << second.output();
  EXPECT_EQ(third.WaitForExit(), 5) << third.output();

  server = StartServer();
  ASSERT_TRUE(server->WaitForLine("Startup complete")) << server->output();
  server->Signal(SIGTERM);
  EXPECT_EQ(server->WaitForExit(), 1) << server->output();
  const Mesa table = StoredTable(5);
  EXPECT_TRUE(table.is_open());
  EXPECT_EQ(table.lines.size(), 3);
  EXPECT_DOUBLE_EQ(table.total(), 36.70);
}

// The last lines and total that the terminal's output gives for the table as the server stored it.
std::string TotalSeen(const std::string& output, int table) {
  const std::string mark = Format("table %d as stored on the server: ", table);
  const std::size_t at = output.rfind(mark);
  if (at == std::string::npos) return {};
  return output.substr(at + mark.size(), output.find('\n', at) - at - mark.size());
}

TEST_F(SharedTables, ThreeTerminalsOrderingAtOnceEndWithTheSameTables) {
  // Without printers: a Screen Printer comes up over the request screen of its terminal with
  // every ticket, also with those of the others' requests.
  folder_.Write("site/files/data/gtrldrvs.win", "[CONNECTIONS]\n");
  Station one, two, three;
  RunningProgram& server = one.Start(site(), {"1", net_});
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram& second = two.Start(site(), Client(2));
  // The third works on the server's files through the network, from a folder with only its
  // settings, the site key and its log.
  const std::string far = folder_.path() / "far";
  folder_.Write("far/gastrel.ini", "LURVEX=1\n");
  folder_.Write("far/config/site-key", folder_.Read("site/config/site-key"));
  folder_.Write("far/log.ini", folder_.Read("site/log.ini"));
  std::filesystem::create_directories(far + "/log");
  RunningProgram& third = three.Start(far, Client(3));
  std::vector<RunningProgram*> terminals = {&server, &second, &third};
  for (RunningProgram* terminal : terminals) {
    ASSERT_TRUE(terminal->WaitForLine("Startup complete")) << terminal->output();
  }
  ASSERT_TRUE(one.EnterRequests(kWaiter)) << server.output();
  ASSERT_TRUE(two.EnterRequests(kWaiter)) << second.output();
  ASSERT_TRUE(three.EnterRequests(kWaiter)) << third.output();

  // A steak on table 5, a cola on 6, the sea bass with chips under it on 7.
  ASSERT_TRUE(OrderAtOnce({[&] { return one.Order(5, {"212"}) && one.Request(5); },
                           [&] { return two.Order(6, {"404"}) && two.Request(6); },
                           [&] {
                             return three.Order(7, {"201", "503"}) && three.Request(7);
                           }}))
      << server.output() << second.output() << third.output();

  // Every table reaches the two terminals that did not take its order; then they all stop, the
  // server last, and each has the tables of the other two as the server stored them.
  const auto author = [](int table) { return static_cast<std::size_t>(table - 5); };
  for (int table = 5; table <= 7; ++table) {
    for (std::size_t at = 0; at < terminals.size(); ++at) {
      if (at == author(table)) continue;
      EXPECT_TRUE(terminals[at]->WaitForLine(Format("table %d as stored on the server", table)))
          << terminals[at]->output();
    }
  }
  for (RunningProgram* terminal : {&third, &second, &server}) {
    terminal->Signal(SIGTERM);
    EXPECT_EQ(terminal->WaitForExit(), 1) << terminal->output();
  }
  std::set<int> processes;
  for (int table = 5; table <= 7; ++table) {
    const Mesa stored = StoredTable(table);
    EXPECT_TRUE(stored.is_open());
    processes.insert(stored.opening.process);
    const std::string expected =
        Format("%d lines, %s ", stored.lines.size(), FormatMoney(stored.total()));
    for (std::size_t at = 0; at < terminals.size(); ++at) {
      if (at == author(table)) continue;
      EXPECT_THAT(TotalSeen(terminals[at]->output(), table), testing::StartsWith(expected))
          << terminals[at]->output();
    }
  }
  // Each table was opened under a process number of its own.
  EXPECT_EQ(processes.size(), 3u);
}

}  // namespace
