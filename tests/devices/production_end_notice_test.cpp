/*
 * Sends a request to a production screen and checks what the printer named in NOTIFYPRODPRINTER
 * prints when the request is bumped and then recalled. The devices and the area's row are in place
 * before the drivers start, and the request must reach the screen before it can be bumped.
 */
#include <gmock/gmock.h>

#include "printing/production_fixture.h"
#include "service/production/request_screen.h"

namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

class ProductionEndNotice : public ProductionTest {};

TEST_F(ProductionEndNotice, ABumpAndARecallPrintTheRequestsLinesOnTheNotifiedPrinter) {
  Devices({{kKitchen, kGenericPrinterType}, {kScreen, kRequestScreenType}});
  gtrltzon.Insert({3, kArea, kScreen});
  InitDeviceDrivers();
  const auto screen =
      std::static_pointer_cast<Device01010004>(FindRunningDevice(PrinterInstance(kScreen)));
  ASSERT_TRUE(screen);
  RequestScreenDefaults(screen->settings);
  screen->settings.SetInt("NOTIFYPRODPRINTER", kKitchen);

  Mesa& table = *FindMesa(7);
  ListaDetalhe request = Request({{kSoup, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  ASSERT_THAT(screen->requests(), SizeIs(1));
  // Takes away what the kitchen has printed so far, so the next call returns the bump's ticket
  // alone.
  Tickets(kKitchen);

  screen->BumpSelected();
  const auto bumped = Tickets(kKitchen);
  ASSERT_THAT(bumped, SizeIs(1));
  EXPECT_EQ(bumped[0][0], Format("REQUEST %d", table.opening.process));
  EXPECT_THAT(bumped[0], Contains(Pad("   2 Soup")));

  // The recall also puts the request back on the screen, ready for the second bump below.
  screen->RecallLastBumped();
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));

  // Without marking the end of production, a bump prints nothing.
  screen->settings.SetInt("MARKPROD", 0);
  screen->BumpSelected();
  EXPECT_THAT(Tickets(kKitchen), IsEmpty());
}

}  // namespace
