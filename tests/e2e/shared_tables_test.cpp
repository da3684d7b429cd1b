// Several real terminals on loopback ordering at the same moment: worked by waiters at windows of
// their own, every terminal ends with the same tables and a server killed outright keeps every
// request that it accepted; worked by outside clients and by the load simulator, one after another
// on one table, every order that was answered or ticketed is on its table once.

#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "core/file.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "service/tables/mesa.h"
#include "shared_site.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "terminal_processes.h"

namespace {

constexpr int kWaiter = 2;

class SharedTables : public testing::Test {
 protected:
  void SetUp() override {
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
  if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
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
  if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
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

// What a command printed, and whether it ended with 0.
struct CommandRun {
  bool ok = false;
  std::string output;
};
CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  for (char buffer[256]; pipe && fgets(buffer, sizeof buffer, pipe);) run.output += buffer;
  run.ok = pipe != nullptr && pclose(pipe) == 0;
  return run;
}

// The units of a product on the table.
double UnitsOf(const Mesa& table, int product) {
  double units = 0;
  for (const LinhaDetalhe& line : table.lines.lines) {
    if (line.product_code == product) units += line.qnt;
  }
  return units;
}

TEST_F(SharedTables, OutsideClientsOfThreeTerminalsOrderingOnOneTableStoreEveryAnsweredOrderOnce) {
  constexpr int kTable = 21;
  constexpr int kProduct = 1;
  const int orders = Setting("SHARED_TABLE_ORDERS", 25);
  // Each terminal serves outside clients on a port of its own.
  const std::vector<int> ports = {FreeTcpPort(), FreeTcpPort(), FreeTcpPort()};
  std::string settings = "DisableHTTP=0\n";
  for (std::size_t at = 0; at < ports.size(); ++at) {
    settings += Format("[Terminal%d]\nHTTP_port=%d\n", at + 1, ports[at]);
  }
  folder_.Append("site/gastrel.ini", settings);
  const std::string password = SettingOf(folder_.Read("site/gastrel.ini"), "HTTP_password");
  ASSERT_FALSE(password.empty());

  std::unique_ptr<RunningProgram> server = StartServer();
  ASSERT_TRUE(server->WaitForLine("Startup complete")) << server->output();
  RunningProgram second(site(), Client(2));
  RunningProgram third(site(), Client(3));
  ASSERT_TRUE(second.WaitForLine("Startup complete")) << second.output();
  ASSERT_TRUE(third.WaitForLine("Startup complete")) << third.output();

  // One client on the server, two on the second terminal, one on the third, all at once.
  const CommandRun run = RunCommand(
      Format("python3 %s/tests/e2e/http/shared_table_client.py %s %d %d %d %d %d %d",
             SourceFolder(), password, kTable, orders, ports[0], ports[1], ports[1], ports[2]));
  EXPECT_TRUE(run.ok) << run.output;
  std::cout << run.output;
  int answered = -1;
  ASSERT_EQ(std::sscanf(run.output.c_str(), "answered %d", &answered), 1) << run.output;

  for (RunningProgram* terminal : {&third, &second, server.get()}) {
    terminal->Signal(SIGTERM);
    EXPECT_EQ(terminal->WaitForExit(), 1) << terminal->output();
  }
  EXPECT_EQ(UnitsOf(StoredTable(kTable), kProduct), answered) << run.output;
}

// Units a table, from the request tickets that the printers wrote.
std::map<int, double> TicketedUnits(const std::vector<std::string>& tickets) {
  std::map<int, double> units;
  for (const std::string& file : tickets) {
    int table = 0;
    bool in_lines = false;
    for (const std::string& line : SplitLines(file)) {
      int number = 0;
      double quantity = 0;
      if (std::sscanf(line.c_str(), "Mesa %d", &number) == 1) {
        table = number;
      } else if (line.starts_with("-----")) {
        in_lines = !in_lines;
      } else if (in_lines && std::sscanf(line.c_str(), "%lf ", &quantity) == 1) {
        units[table] += quantity;
      }
    }
  }
  return units;
}

// The load simulator of terminal 2, against the server in a process of its own: the entries order
// at random on the tables, each one after another, and every unit that a request ticket shows is
// on its table once. A longer run by hand, as the tickets of a shift:
//   SIMULATION_SECONDS=180 build/release/tests/e2e_tests --gtest_filter='SharedTables.TheLoad*'
TEST_F(SharedTables, TheLoadSimulatorOfATerminalPutsEveryTicketedUnitOnItsTable) {
  struct Case {
    int entries;
    std::string tables;
  };
  const int seconds = Setting("SIMULATION_SECONDS", 8);
  std::vector<Case> cases = {{2, "21"}, {5, "1:20"}};
  if (const char* entries = std::getenv("SIMULATION_ENTRIES")) {
    const char* tables = std::getenv("SIMULATION_TABLES");
    cases = {{std::atoi(entries), tables != nullptr ? tables : "21"}};
  }
  for (const Case& one : cases) {
    SCOPED_TRACE(Format("%d entries on tables %s", one.entries, one.tables));
    TemporaryFolder folder;
    const std::string site = folder.path() / "site";
    ASSERT_EQ(std::system((SourceFolder() + "/scripts/new-site " + site + " >/dev/null").c_str()),
              0);
    // After a second, each entry orders on the tables five times a second.
    std::string script = Format("1\n%d\n[2]\n", seconds);
    for (int entry = 0; entry < one.entries; ++entry) {
      script += Format("P\n%s\n1:50\n50\n10\n", one.tables);
    }
    folder.Write("site/simulate.ini", script);
    folder.Append("site/gastrel.ini", "[Terminal2]\nSIMULATE=1\n");
    // The tickets that the simulator sends, on its console: it is never quiet for long.
    LogOnConsole(folder, "CONTROL=2\n");

    unsetenv("DISPLAY");
    RunningProgram server(site, {"1", net_});
    ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();
    RunningProgram simulator(site, Client(2));
    ASSERT_TRUE(simulator.WaitForLine("Simulation over.")) << simulator.output();
    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.WaitForExit(), 1) << simulator.output();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitForExit(), 1) << server.output();

    const std::map<int, double> ticketed = TicketedUnits(
        {folder.Read("site/printers/kitchen.txt"), folder.Read("site/printers/bar.txt")});
    ASSERT_FALSE(ticketed.empty());
    std::map<int, double> stored;
    InFolder(site, [&] {
      ASSERT_TRUE(RegisterTableDictionary());
      for (const auto& [number, units] : ticketed) {
        for (const LinhaDetalhe& line : ::StoredTable(number).lines.lines) {
          stored[number] += line.qnt;
        }
      }
    });
    EXPECT_EQ(stored, ticketed);
    double units = 0;
    for (const auto& [number, on_tickets] : ticketed) units += on_tickets;
    std::cout << Format("%d entries on tables %s for %d s: %g units ticketed on %d tables\n",
                        one.entries, one.tables, seconds, units, ticketed.size());
  }
}

}  // namespace
