/*
 * Follows the customer display that is a window on the terminal's own screen, from an order to the
 * window's closing. The fixture configures the display for terminal 1, starts the drivers and
 * selects it in the terminal's settings. A waiter then orders, and the test compares the window
 * with the texts the driver holds while the network's clock is moved on.
 */
#include "devices/displays/virtual_display.h"

#include <gmock/gmock.h>

#include "devices/customer_display_message.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/device_message.h"
#include "support/restaurant.h"
#include "tabledb/config_keys.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class VirtualDisplay : public Restaurant {
 protected:
  // The configuration must be on disk before it is loaded, and loaded before the drivers start.
  // EXPECT is used because ASSERT cannot return from a constructor.
  VirtualDisplay() {
    network.site.Write("files/data/gtrldrvs.win",
                       "[CONNECTIONS]\r\n\r\n[01020004]\r\nDEV_ID=0x01020004\r\nNAME=Client\r\n"
                       "POSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    InitDeviceDrivers();
    EXPECT_TRUE(SetTerminalConfigInt("DSPDEF", 4));
  }
  // Closes the drivers while the restaurant, which the base class owns, still exists.
  ~VirtualDisplay() override { CloseDeviceDrivers(); }
};

TEST_F(VirtualDisplay, AnItemOpensItsWindowWhichClosesByItselfThirtySecondsLater) {
  waiter.OpenTable(5).Press("Coffee");
  EXPECT_EQ(waiter.Title(), "Client");
  EXPECT_THAT(waiter.Sees(), HasSubstr("Coffee"));
  EXPECT_THAT(VirtualDisplayTexts().first, HasSubstr("Coffee"));
  EXPECT_THAT(VirtualDisplayTexts().first, testing::EndsWith("1.50"));
  // The text is padded to the full 20 columns, with the price at the right edge.
  EXPECT_EQ(VirtualDisplayTexts().first.size(), 20u);

  // A new item while it shows changes its lines, not how long it stays.
  waiter.hands().LetTimePass(network.clock, 20'000);
  waiter.hands().Do(
      [] { SendDeviceMessage(0x01020004, CustomerDisplayItem{.first_text = "Wine"}.ToBytes()); });
  EXPECT_EQ(waiter.Title(), "Client");
  EXPECT_THAT(waiter.Sees(), HasSubstr("Wine"));
  EXPECT_THAT(waiter.Sees(), Not(HasSubstr("Coffee")));
  // 20,000 + 10,100 ms is just past thirty seconds since the window opened. Had the wine restarted
  // the time, the window would have stayed for about 20 seconds more.
  waiter.hands().LetTimePass(network.clock, 10'100);
  EXPECT_NE(waiter.Title(), "Client");

  // The next item opens it again.
  waiter.Press("Coffee");
  EXPECT_EQ(waiter.Title(), "Client");
  // Escape closes the window early, without waiting for its time.
  waiter.hands().PressKey(key::kEscape);
  EXPECT_NE(waiter.Title(), "Client");
  waiter.Request();
}

}  // namespace
