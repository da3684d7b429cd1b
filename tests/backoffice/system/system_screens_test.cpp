/*
 * Drives the printer redirection, clock and error message screens through an Operator who presses,
 * types and touches, then checks what reached the device config or the config keys. The redirect
 * targets and the system information text are checked by direct calls. Printers come from a
 * gtrldrvs.win written into the test site, which LoadDeviceConfig has to read before a screen
 * opens.
 */
#include <gtest/gtest.h>

#include "backoffice/system/printer_redirection.h"
#include "backoffice/system/system_info_text.h"
#include "backoffice/system/system_screen.h"
#include "core/clock.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/driver_info.h"
#include "printing/print_job_send.h"
#include "screen/widgets.h"
#include "shop/employee_identification.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

class SystemScreens : public SiteTest {
 protected:
  // Applied for each test, so one that follows the switch to terminal 3 still starts as terminal
  // 1.
  SystemScreens() { ApplyTerminalSettings(1); }

  // The section number, not DEV_ID, tells the printers apart: all three share one DEV_ID. A failed
  // ASSERT here leaves this helper, not the test that called it.
  void ThreePrinters() {
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n"
               "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Counter\r\nPOSTO=1\r\n\r\n"
               "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nPOSTO=1\r\n\r\n"
               "[01010003]\r\nDEV_ID=0x01010001\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n");
    ASSERT_TRUE(LoadDeviceConfig());
  }
  static int Status(int printer, std::string_view key) {
    // Printer 2 becomes 0x01010002, the section [01010002]. An unknown printer gives -1, which
    // cannot be mistaken for state 0.
    const DriverInfo* info = FindDeviceInfo(0x01010000 | printer);
    return info ? info->GetInt(key) : -1;
  }
};

// Both lists name the printers, so the row is touched in the list of that caption.
void ChooseIn(Operator& person, std::string_view caption, std::string_view row) {
  // Stays at -1 when no row matches, which the check after the lookup turns into a failure. The
  // ASSERT inside the lambda ends just the lambda, so that later check is also what stops the
  // touch.
  PixelPoint point{-1, -1};
  person.Do([&] {
    auto* list = dynamic_cast<Lista*>(person.Find(caption));
    ASSERT_NE(list, nullptr) << caption;
    for (int index = 0; index < list->size(); ++index) {
      if (list->RowText(*list->ItemAt(index)) == row) point = list->RowArea(index).centre();
    }
  });
  ASSERT_NE(point.x, -1) << row;
  person.Touch(point);
}

TEST(PrinterRedirection, NeverOffersAPrinterThatAlreadySendsItsWorkHere) {
  const std::map<int, PrinterStatus> chain = {
      {1, {PrinterState::kRedirect, 2}}, {2, {PrinterState::kRedirect, 3}}, {3, {}}, {4, {}}};
  // 1 sends to 2 and 2 to 3, so both end at 3 and would close a circle; 4 is left. Nothing sends
  // to 1, so it may choose each of the others, its present target 2 included.
  EXPECT_EQ(RedirectTargets(3, chain), (std::vector<int>{4}));
  EXPECT_EQ(RedirectTargets(1, chain), (std::vector<int>{2, 3, 4}));
  // Two terminals editing at once can leave a loop that the edited printer is not part of.
  const std::map<int, PrinterStatus> loop = {
      {1, {PrinterState::kRedirect, 2}}, {2, {PrinterState::kRedirect, 1}}, {3, {}}};
  // Following 1 leads to 2 and back to 1 without meeting 3, so the search has to end by itself and
  // both stay on offer.
  EXPECT_EQ(RedirectTargets(3, loop), (std::vector<int>{1, 2}));
}

TEST_F(SystemScreens, RedirectingPrinterOneToTwoStoresItsStateOnOk) {
  ThreePrinters();
  Operator manager([] { PrinterRedirectionScreen(); });
  ASSERT_EQ(manager.Title(), "Printer Redirection");
  ChooseIn(manager, "Printers", "Counter");
  ChooseIn(manager, "Redirect", "Kitchen");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // The redirect is kept as STATUS 3 with the target's number in REDIREC.
  EXPECT_EQ(Status(1, "STATUS"), 3);
  EXPECT_EQ(Status(1, "REDIREC"), 2);
  EXPECT_EQ(ResolvePrinterRedirection(1), 2);
}

TEST_F(SystemScreens, RedirectionListsPrintersInTheirOrderAndReprintsOnlyForTheRight) {
  // The sections run 3, 2, 1, so that neither number nor name order could put Kitchen before
  // Counter as the file does.
  site.Write("files/data/gtrldrvs.win",
             "[CONNECTIONS]\r\n\r\n"
             "[01010003]\r\nDEV_ID=0x01010001\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n"
             "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nPOSTO=1\r\n\r\n"
             "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Counter\r\nPOSTO=1\r\n\r\n");
  ASSERT_TRUE(LoadDeviceConfig());
  ASSERT_TRUE(gtrlmemp.Insert({.code = 7, .internal_name = "Rui", .category = 2}));
  // Employee 7 is in category 2, and this row denies that group access 602, which leaves "Print
  // latest" disabled.
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 602, .allow = 0}));
  SetSessionEmployee(7, false);

  Operator waiter([] { PrinterRedirectionScreen(); });
  EXPECT_EQ(waiter.Rows("Redirect"), (std::vector<std::string>{"Kitchen", "Counter", "None"}));
  EXPECT_FALSE(waiter.Find("Print latest")->enabled());
  waiter.Press("Cancel");
  ASSERT_TRUE(waiter.Finished());

  SetSessionEmployee(0, false);
  Operator manager([] { PrinterRedirectionScreen(); });
  EXPECT_TRUE(manager.Find("Print latest")->enabled());
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
}

TEST_F(SystemScreens, CancelledRedirectionsLeaveEveryPrinterAsItWas) {
  ThreePrinters();
  Operator manager([] { PrinterRedirectionScreen(); });
  ChooseIn(manager, "Printers", "Counter");
  ChooseIn(manager, "Redirect", "Kitchen");
  manager.Press("Hold");
  ChooseIn(manager, "Printers", "Bar");
  manager.Press("Ignore");
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  for (const int printer : {1, 2, 3}) EXPECT_EQ(Status(printer, "STATUS"), 0) << printer;
}

TEST_F(SystemScreens, AClockThatCannotBeTheTimeIsRefused) {
  Operator manager([] { SetClockScreen(); });
  manager.Press("Hours(24)").Type("99").PressKey(key::kEnter);
  manager.Press("OK");
  EXPECT_TRUE(manager.Shows("Invalid date or time."));
  // This OK answers the message; the one before it submitted the hour 99.
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Set Clock") << "the window stays open for a correction";
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Finished());
}

TEST_F(SystemScreens, ErrorMessagesStoreTheFirstPrinterWhenTheKeysNameNone) {
  ThreePrinters();
  // No printer has number 77, so the screen has to fall back to the first in its list.
  ASSERT_TRUE(SetConfigInt("ERRIMM", 77));
  Operator manager([] { ErrorMessagesScreen(); });
  manager.Press("Session").Press("OK");
  ASSERT_TRUE(manager.Finished());
  // Sorted by name, Bar comes first.
  EXPECT_EQ(GetConfigInt("ERRIMM"), 3);
  EXPECT_EQ(GetConfigInt("ERRIMS"), 3);
  EXPECT_EQ(GetConfigInt("ERRCHM"), 0);
  EXPECT_EQ(GetConfigInt("ERRCHS"), 1);
}

TEST_F(SystemScreens, TheSystemInformationNamesTheTerminalAndItsDisks) {
  std::vector<std::string> lines = BuildSystemInfoText();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Terminal 1 (Server)");
  EXPECT_NE(std::ranges::find(lines, "  Drives:"), lines.end());
  // The text follows the terminal settings in force at each call, and terminal 3 has no "(Server)"
  // after its number.
  ApplyTerminalSettings(3);
  EXPECT_EQ(BuildSystemInfoText().front(), "Terminal 3");
}

}  // namespace
