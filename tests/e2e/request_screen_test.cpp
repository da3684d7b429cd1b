// A waiter's first order on a new site, taken on the real program in its window: the table from the
// number grid, the products by their request codes, and the Request button. The kitchen and the
// bar get their tickets, and a second terminal that shows the table map gets the table.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "core/text.h"
#include "network/terminal_network.h"
#include "screen/geometry.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/rfb_viewer.h"
#include "support/temporary_site.h"

namespace {

using testing::HasSubstr;

constexpr int kWaiter = 2;
// A point of the button of table 5 on the table map of a frame of 960 x 720, beside its caption.
constexpr PixelPoint kTableFiveOnTheMap = {515, 48};

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
  int brightness() const { return red + green + blue; }
};

// The remote screen of a terminal, as a viewer keeps it up to date.
class RemoteScreen {
 public:
  RemoteScreen(int port, const std::string& password) : viewer_(port) {
    logged_in_ = viewer_.LogIn(password);
  }
  bool logged_in() const { return logged_in_; }

  // The colour of the point as the screen shows it now.
  Rgb At(PixelPoint point) {
    const RfbPixelFormat& format = viewer_.format;
    const std::size_t size = format.bytes_per_pixel();
    screen_.resize(static_cast<std::size_t>(viewer_.width) * viewer_.height * size);
    viewer_.Send(RfbUpdateRequest(false, 0, 0, viewer_.width, viewer_.height));
    viewer_.ReadUpdate(screen_, static_cast<int>(size));
    const std::size_t at = (static_cast<std::size_t>(point.y) * viewer_.width + point.x) * size;
    std::uint32_t value = 0;
    for (std::size_t byte = 0; byte < size; ++byte) {
      const std::size_t shift = format.big_endian ? (size - 1 - byte) * 8 : byte * 8;
      value |= static_cast<std::uint32_t>(screen_[at + byte]) << shift;
    }
    return {static_cast<int>((value >> format.red_shift) & format.red_max),
            static_cast<int>((value >> format.green_shift) & format.green_max),
            static_cast<int>((value >> format.blue_shift) & format.blue_max)};
  }

 private:
  RfbViewer viewer_;
  Bytes screen_;
  bool logged_in_ = false;
};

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
  ClockIn(site, kWaiter);
  // The printed tickets, and the tables that other terminals store, on the console too.
  LogOnConsole(folder, "CONTROL=2\nNET=1\n");
  const std::string net = FreeNetText();

  Station waiter, colleague;
  ASSERT_TRUE(waiter.has_display() && colleague.has_display());
  RunningProgram& server = waiter.Start(site, {"1", net});
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  const int remote_screen = kNetBasePort + FreeNetNumber();
  RunningProgram& second = colleague.Start(site, {"2", net, "127.0.0.1"}, remote_screen);
  ASSERT_TRUE(second.WaitForLine("Startup complete")) << second.output();
  ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();
  ASSERT_TRUE(colleague.EnterTableMap(kWaiter)) << second.output();
  RemoteScreen map(remote_screen, SettingOf(folder.Read("site/gastrel.ini"), "VNCPassword"));
  ASSERT_TRUE(map.logged_in());
  const Rgb free_table = map.At(kTableFiveOnTheMap);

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

  ASSERT_TRUE(second.WaitForLine("table 5 as stored on the server: 3 lines, 36.70"))
      << second.output();
  // Its button on the second terminal's map turns to the colour of an open table, a dark one
  // that its white total stands out on.
  Rgb open_table = map.At(kTableFiveOnTheMap);
  for (int look = 0; look < 100 && open_table == free_table; ++look) {
    open_table = map.At(kTableFiveOnTheMap);
  }
  EXPECT_NE(open_table, free_table);
  EXPECT_LT(open_table.red + open_table.green + open_table.blue,
            free_table.red + free_table.green + free_table.blue);
}

}  // namespace
