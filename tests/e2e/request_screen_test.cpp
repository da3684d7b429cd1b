// A waiter's first order on a new site, taken on the real program in its window: the table from the
// number grid, the products by their request codes, and the Request button. The kitchen and the
// bar get their tickets, and a second terminal that shows the table map gets the table.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"

namespace {

using testing::HasSubstr;

constexpr int kWaiter = 2;

// The waiter clocks in on the site before it starts.
void ClockIn(const std::string& site) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(site);
  ASSERT_TRUE(gtrlses.Open());
  ASSERT_TRUE(gtrlses.InsertOrUpdate({.codigo = kWaiter, .numero = 1}));
  ASSERT_TRUE(gtrlses.SaveWholeFile());
  std::filesystem::current_path(previous);
}

// The printed tickets, and the tables that other terminals store, on the console too.
void ShowTicketsAndStoredTables(const TemporaryFolder& folder) {
  std::string log = folder.Read("site/log.ini");
  log.insert(log.find("[console]") + 10, "CONTROL=2\nNET=1\n");
  folder.Write("site/log.ini", log);
}

// The text of the ticket printed on that printer; empty when there is none.
std::string Ticket(const std::string& output, const std::string& printer) {
  const std::size_t start = output.find("printer name:" + printer + ",");
  if (start == std::string::npos) return {};
  return output.substr(start, output.find("PRINT_END", start) - start);
}

TEST(RequestScreen, AnOrderReachesTheKitchenTheBarAndASecondTerminal) {
  if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  ASSERT_EQ(std::system((SourceFolder() + "/scripts/new-site " + site + " >/dev/null").c_str()), 0);
  ClockIn(site);
  ShowTicketsAndStoredTables(folder);
  const std::string net = FreeNetText();

  Station waiter, colleague;
  ASSERT_TRUE(waiter.has_display() && colleague.has_display());
  RunningProgram& server = waiter.Start(site, {"1", net});
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram& second = colleague.Start(site, {"2", net, "127.0.0.1"});
  ASSERT_TRUE(second.WaitForLine("Startup complete")) << second.output();
  ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();
  ASSERT_TRUE(colleague.EnterTableMap(kWaiter)) << second.output();

  // A steak, the sea bass with chips under it, and a cola.
  ASSERT_TRUE(waiter.EnterRequests(kWaiter)) << server.output();
  ASSERT_TRUE(waiter.Order(5, {"212", "201", "503", "404"}));
  ASSERT_TRUE(waiter.Request(5)) << server.output();
  ASSERT_TRUE(server.WaitForLine("request on table 5: 3 lines, 36.70")) << server.output();

  ASSERT_TRUE(server.WaitForLine("printer name:Bar,")) << server.output();
  ASSERT_TRUE(server.WaitForLine("PRINT_END")) << server.output();
  const std::string kitchen = Ticket(server.output(), "Kitchen");
  const std::string bar = Ticket(server.output(), "Bar");
  EXPECT_THAT(kitchen, HasSubstr("Beef steak"));
  EXPECT_THAT(kitchen, HasSubstr("Grilled sea bass"));
  EXPECT_THAT(kitchen, HasSubstr("Side of chips"));
  EXPECT_THAT(bar, HasSubstr("Cola"));
  EXPECT_THAT(bar, testing::Not(HasSubstr("Beef steak")));

  EXPECT_TRUE(second.WaitForLine("table 5 as stored on the server: 3 lines, 36.70"))
      << second.output();
}

}  // namespace
