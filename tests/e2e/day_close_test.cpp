// The day close on a real server with a second terminal: the automatic close counts down on the
// server's screen, and once it is confirmed there every terminal ends with code 1, the day
// archived under its date and the business date moved to today.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "core/clock.h"
#include "core/format.h"
#include "shop/business_day.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/rfb_viewer.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/journal.h"

namespace {

constexpr int kFirstVncPort = 5900;
constexpr std::uint32_t kReturnKeysym = 0xff0d;

// A port for the server's remote screen that nothing listens on.
int FreeVncPort() {
  for (int port = kFirstVncPort + 40; port < kFirstVncPort + 200; ++port) {
    if (platform::Socket::Listen({platform::kAnyAddress, port})) return port;
  }
  return 0;
}

class DayCloseSite : public testing::Test {
 protected:
  DayCloseSite() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    password_ = SettingOf(folder_.Read("site/gastrel.ini"), "VNCPassword");
    InSite([this] {
      EXPECT_TRUE(RegisterTableDictionary());
      // The day open is yesterday's, and its close was due at one second past midnight.
      yesterday_ = GetNowSplit().day - 1;
      gtrldata.Clear();
      EXPECT_TRUE(gtrldata.Insert({.data = yesterday_}));
      EXPECT_TRUE(gtrldata.SaveWholeFile());
      EXPECT_TRUE(SetConfigInt("CXAUTO", 1));
      EXPECT_TRUE(SetConfigText("CXTIME", "0:00:01"));
      EXPECT_TRUE(SetConfigInt("CXFOR", 1));
      // Yesterday's till was opened and took a payment; nothing opens by itself on the new start,
      // so no window waits for an answer about the dates.
      EXPECT_TRUE(SetConfigInt("GCXAUT", 1, 1));
      for (const int employee : {1, 2, 3}) EXPECT_TRUE(SetConfigInt("EMPAUT", 1, employee));
      EXPECT_TRUE(session.Insert({.abs_number = 1,
                                  .cashier_code = 1,
                                  .shift_number = 1,
                                  .operation_type = SessionOperationType::kCashierOpened,
                                  .employee_code = 1}));
      EXPECT_TRUE(cashier.Insert({.doc_type = 117,
                                  .doc_number = 1,
                                  .abs_number = 2,
                                  .pay_method = 1,
                                  .cashier_value = 4.5,
                                  .description = "Sale"}));
      EXPECT_TRUE(session.Save() && cashier.Save());
      EXPECT_TRUE(CheckpointJournal());
    });
  }

  template <typename Work>
  void InSite(Work work) {
    InFolder(site_path(), work);
  }
  std::string site_path() const { return folder_.path() / "site"; }
  std::vector<std::string> Arguments(int terminal) const {
    return {std::to_string(terminal), net_, "127.0.0.1"};
  }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
  std::string password_;
  DayNumber yesterday_ = 0;
};

TEST_F(DayCloseSite, TheConfirmedAutomaticCloseEndsEveryTerminalWithCodeOne) {
  if (GetNowSplit().time.hour == 0 && GetNowSplit().time.minute == 0) {
    GTEST_SKIP() << "the close time has not passed in the first minute of the day";
  }
  ASSERT_FALSE(password_.empty());
  const int vnc_port = FreeVncPort();
  ASSERT_NE(vnc_port, 0);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("VNCServer", std::to_string(vnc_port).c_str(), 1);
  RunningProgram server(site_path(), Arguments(1));
  ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();
  unsetenv("VNCServer");
  RunningProgram other(site_path(), Arguments(2));
  ASSERT_TRUE(other.WaitForLine("Startup complete")) << other.output();
  // The countdown may have begun before the other terminal joined, so only the server's screen
  // is looked at here.
  ASSERT_TRUE(server.WaitForLine("The day closes automatically in 120 seconds")) << server.output();
  RfbViewer viewer(vnc_port);
  ASSERT_TRUE(viewer.LogIn(password_));
  viewer.Send(RfbKeyEvent(kReturnKeysym, true));
  viewer.Send(RfbKeyEvent(kReturnKeysym, false));

  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
  EXPECT_EQ(other.WaitForExit(), 1) << other.output();
  const std::string day = Format("%s0.002", DateToYymmdd(yesterday_));
  for (const char letter : {'x', 's'}) {
    EXPECT_TRUE(std::filesystem::exists(site_path() + "/files/export/" + letter + day))
        << letter << day;
  }
  InSite([&] {
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(gtrldata.Open());
    EXPECT_EQ(GetLogicDate(), yesterday_ + 1);
  });
}

}  // namespace
