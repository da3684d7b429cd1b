/*
 * Drives the window that assigns printers to a printing zone, by area and by origin, and checks
 * the choices through ZonePrinters and GetZoneSetting. The fixture provides one area, the zone
 * Kitchen with number 3 and two printers from a device file. The tests change a mark or the
 * grouping, leave by OK or Cancel, and also visit the origins window on the way.
 */
#include "backoffice/printing/printing_zone_config_screen.h"

#include <gmock/gmock.h>

#include "devices/device_config.h"
#include "printing/printing_zones.h"
#include "printing/request_origins.h"
#include "shop/param_table.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PrintingZoneWindow : public testing::Test {
 protected:
  void SetUp() override {
    // The tables are objects of different types, so the list names the common pointer type itself.
    for (tabela* table :
         std::initializer_list<tabela*>{&gtrltzon, &gtrltcdc, &gtrltprm, &gtrltloc, &gtrlsc01}) {
      ASSERT_TRUE(table->Open());
    }
    // The file has to be in place before LoadDeviceConfig reads it. The tests meet the kitchen
    // printer as number 2 and the bar printer as number 3.
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen printer\r\n"
               "\r\n[01010003]\r\nDEV_ID=0x01010001\r\nNAME=Bar printer\r\n");
    ASSERT_TRUE(LoadDeviceConfig());
    ASSERT_TRUE(gtrltloc.Insert(AreaRow{.code = 1, .description = "Dining room"}));
    ParamRow zone;
    zone.param_type = param::kPrintingZone;
    zone.code = ParamCode(param::kPrintingZone, 3);
    zone.description = "Kitchen";
    ASSERT_TRUE(gtrltprm.Insert(zone));
  }

  TemporarySite site;
};

TEST_F(PrintingZoneWindow, AMarkedPrinterIsStoredForTheZoneAreaAndOriginOnOk) {
  Operator manager([] { ShowPrintingZoneConfig(); });
  EXPECT_EQ(manager.Title(), "Printing zone");
  manager.Choose("Kitchen printer");
  manager.Press("Mark");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  // This test defines no origins, so the mark is kept for area 1 under kOthersOrigin.
  EXPECT_THAT(ZonePrinters(AreaOriginKey(1, kOthersOrigin), 3), ElementsAre(2));
  // Nobody touched the grouping; OK stores the zone with 3.
  EXPECT_EQ(GetZoneSetting(ZoneSetting::kGrouping, 3), 3);
}

TEST_F(PrintingZoneWindow, CancelStoresNothing) {
  Operator manager([] { ShowPrintingZoneConfig(); });
  manager.Choose("Kitchen printer");
  manager.Press("Mark");
  manager.Choose("Per Product");
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());

  // The fixture adds nothing to gtrltzon, so the whole table must still be empty, without the mark
  // and without the grouping.
  EXPECT_THAT(gtrltzon.Rows(), IsEmpty());
}

TEST_F(PrintingZoneWindow, TheChosenGroupingIsKeptForTheZone) {
  // Printer 3 is stored first, under origin 0, to see that a change of grouping alone does not
  // drop the printers of the zone.
  ASSERT_TRUE(SaveZonePrinters(AreaOriginKey(1, 0), 3, {{3, true}}));
  Operator manager([] { ShowPrintingZoneConfig(); });
  manager.Choose("Per Product");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  EXPECT_EQ(GetZoneSetting(ZoneSetting::kGrouping, 3), 2);
  EXPECT_THAT(ZonePrinters(AreaOriginKey(1, 0), 3), ElementsAre(3));
}

TEST_F(PrintingZoneWindow, APrinterMarkedBeforeTheOriginsWindowIsKept) {
  Operator manager([] { ShowPrintingZoneConfig(); });
  manager.Choose("Kitchen printer");
  manager.Press("Mark");
  // The mark exists only in the window at this point. Coming back from the origins must not read
  // the zone afresh, or printer 2 would be missing after OK.
  manager.Press("Create Origins");
  EXPECT_EQ(manager.Title(), "Origin Configuration");
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Printing zone");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  EXPECT_THAT(ZonePrinters(AreaOriginKey(1, kOthersOrigin), 3), ElementsAre(2));
}

TEST_F(PrintingZoneWindow, AZoneSecondaryByAnyNonZeroValueStaysSecondary) {
  // Production counts any value but 0 as secondary, and so does the window.
  ASSERT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kSecondary, 3, 2)));
  Operator manager([] { ShowPrintingZoneConfig(); });
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  // Only the difference from 0 counts, so the test does not demand that the 2 itself is kept.
  EXPECT_NE(GetZoneSetting(ZoneSetting::kSecondary, 3), 0);
}

}  // namespace
