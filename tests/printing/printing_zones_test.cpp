/*
 * Checks how the printers and settings of print zones are saved in one table and read back.
 * Printers are filed by zone and by a key made of area and origin, settings by their kind and a
 * zone or printer key. Each test starts with an open, empty table, writes through the save
 * functions and then reads the rows or asks the lookup functions.
 */
#include "printing/printing_zones.h"

#include <gmock/gmock.h>

#include "support/temporary_site.h"
#include "tabledb/edit_session.h"

namespace {

using testing::ElementsAre;

class PrintingZones : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gtrltzon.Open()); }

  static std::vector<ZonePrinterMark> Printers() { return {{1, false}, {2, false}, {3, false}}; }

  // Constructed before SetUp opens the table, and new for each test because googletest creates a
  // fixture object per test.
  TemporarySite site;
};

TEST_F(PrintingZones, MarkedPrintersAreStoredForTheZoneAreaAndOrigin) {
  std::vector<ZonePrinterMark> printers = Printers();
  printers[1].marked = true;
  ASSERT_TRUE(SaveZonePrinters(AreaOriginKey(1, 0), 3, printers));

  const std::vector<PrintingZoneRow> rows = gtrltzon.Rows();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].zimp_czon, 3);
  EXPECT_EQ(rows[0].zimp_cloc, 1);
  EXPECT_EQ(rows[0].zimp_cimp, 2);

  // Saving again replaces the zone's printers for that key only.
  ASSERT_TRUE(SaveZonePrinters(AreaOriginKey(1, 2), 3, printers));
  printers[0].marked = true;
  printers[1].marked = false;
  ASSERT_TRUE(SaveZonePrinters(AreaOriginKey(1, 0), 3, printers));
  EXPECT_THAT(ZonePrinters(1, 3), ElementsAre(1));
  EXPECT_THAT(ZonePrinters(2001, 3), ElementsAre(2));

  // Printer 3 starts marked without being stored, which proves that loading also clears marks
  // rather than just adding them.
  std::vector<ZonePrinterMark> loaded = {{1, false}, {2, true}, {3, true}};
  LoadZonePrinters(2001, 3, loaded);
  EXPECT_FALSE(loaded[0].marked);
  EXPECT_TRUE(loaded[1].marked);
  EXPECT_FALSE(loaded[2].marked);
}

TEST_F(PrintingZones, ADroppedEditLeavesTheZonesAsTheyWere) {
  std::vector<ZonePrinterMark> printers = Printers();
  printers[1].marked = true;
  {
    // The session ends with its scope without being saved, so both writes must be undone although
    // each reported success.
    EditSession edit(gtrltzon);
    ASSERT_TRUE(SaveZonePrinters(AreaOriginKey(1, 0), 3, printers));
    ASSERT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kGrouping, 3, 1)));
  }
  EXPECT_TRUE(gtrltzon.Rows().empty());
}

TEST_F(PrintingZones, MissingSettingsGiveTheirDefaults) {
  struct Case {
    ZoneSetting setting;
    int value;
  };
  // Asked of an empty table. The defaults differ by setting, so a missing row cannot simply be
  // read as 0.
  for (const Case& c : {Case{ZoneSetting::kGrouping, 3}, Case{ZoneSetting::kRequestType, 1},
                        Case{ZoneSetting::kSecondary, 0}, Case{ZoneSetting::kSecondaryType, 1},
                        Case{ZoneSetting::kAddOnType, 1}, Case{ZoneSetting::kSubtotalType, 1},
                        Case{ZoneSetting::kReceiptType, 1}, Case{ZoneSetting::kPrinterGrouping, 0},
                        Case{ZoneSetting::kPrinterRequestType, 0}}) {
    EXPECT_EQ(GetZoneSetting(c.setting, 3), c.value) << static_cast<int>(c.setting);
  }
}

TEST_F(PrintingZones, ASettingKeepsOneRowWithTheLastValue) {
  ASSERT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kGrouping, 3, 2)));
  ASSERT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kGrouping, 3, 2)));
  ASSERT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kGrouping, 3, 5)));
  ASSERT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kGrouping, 4, 1)));

  // The grouping setting is filed under -1 with its zone. Three writes for zone 3 leave one row,
  // and zone 4 keeps its own value.
  EXPECT_EQ(gtrltzon.RowsWithKey(-1, 3).size(), 1U);
  EXPECT_EQ(GetZoneSetting(ZoneSetting::kGrouping, 3), 5);
  EXPECT_EQ(GetZoneSetting(ZoneSetting::kGrouping, 4), 1);
}

TEST_F(PrintingZones, APrintersOwnSettingsAreSharedByAreasEqualModuloAHundred) {
  // The key is 2 * 10000 + (5 % 100) * 100 + 3 = 20503. Area 105 leaves the same remainder 5 and
  // so shares the key, whereas AreaOriginKey multiplies the origin by 1000.
  EXPECT_EQ(PrinterSettingKey(5, 2, 3), 20503);
  EXPECT_EQ(PrinterSettingKey(105, 2, 3), PrinterSettingKey(5, 2, 3));
  EXPECT_NE(PrinterSettingKey(5, 2, 4), PrinterSettingKey(5, 2, 3));
  EXPECT_EQ(AreaOriginKey(5, 2), 2005);

  // Written through area 105 and read through area 5, to show that the shared key reaches the
  // stored row.
  ASSERT_TRUE(
      PutZoneSetting(ZoneSettingRow(ZoneSetting::kPrinterGrouping, PrinterSettingKey(105, 2, 3),
                                    static_cast<int>(ZoneGrouping::kJoinAll))));
  EXPECT_EQ(GetZoneSetting(ZoneSetting::kPrinterGrouping, PrinterSettingKey(5, 2, 3)), 7);
}

}  // namespace
