/*
 * Drives the area configuration window as a manager would and then reads the area rows, the table
 * names and the configuration keys it stored. Each test starts with one area, Hall, holding tables
 * 1 to 20, so any other area code chosen on the screen is still free. Most tests end with OK and
 * look at the tables only once the window has finished. One calls the function that fills the
 * names list directly, to check how a name is built for each table.
 */
#include "backoffice/site/area_configuration_screen.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "shop/area_options.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

// Hall is stored as a pub so that a later change of type has a flag to remove.
class AreaConfiguration : public SiteTest {
 protected:
  AreaConfiguration() {
    EXPECT_TRUE(gtrltloc.Insert(AreaRow{
        .code = 1, .description = "Hall", .tables = "1:20", .mloc_aut2 = AreaOption2::kPub}));
  }
};

TEST_F(AreaConfiguration, AnAreaIsCreatedByNamingItAndCannotTakeAnotherAreasTables) {
  Operator manager([] { AreaConfigurationScreen(); });
  manager.Choose("2");
  manager.Press("Name").Type("Terrace").PressKey(key::kEnter);
  // The range 15:30 shares tables 15 to 20 with Hall, and the message names the first of them.
  manager.Press("Tables").Type("15:30").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Table 15 is in use by area Hall."));
  EXPECT_EQ(manager.Title(), "Database");
  manager.Press("OK");
  // This range overlaps Hall as well, yet the answer is a format error: a group starting at table
  // 0 is refused before anyone else's tables are considered.
  manager.Press("Tables").PressKey(key::kBackspace).Type("0:30").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Invalid table group"));
  EXPECT_EQ(manager.Title(), "Format Error");
  manager.Press("OK");
  // Table 21 is the first one after Hall's range, so the two areas touch without sharing a table.
  manager.Press("Tables").Type("21:30").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const AreaRow terrace = *gtrltloc.FindByKey(2);
  EXPECT_EQ(terrace.description, "Terrace");
  EXPECT_EQ(terrace.tables, "21:30");
  EXPECT_EQ(gtrltloc.FindByKey(1)->tables, "1:20");
}

TEST_F(AreaConfiguration, AnUnnamedAreaStoresOnlyItsKeys) {
  Operator manager([] { AreaConfigurationScreen(); });
  manager.Choose("7");
  manager.Press("Table limit").Type("250.5").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // Without a name no area row is created, but the settings kept as configuration keys are written
  // under the area's code. MINFAC and TXSERV were not touched and still get their values.
  EXPECT_FALSE(gtrltloc.ExistsByKey(7));
  EXPECT_EQ(FindConfigText("LOCLIM", 7), "250.5");
  EXPECT_EQ(FindConfigText("MINFAC", 7), "999999");
  EXPECT_EQ(FindConfigText("TXSERV", 7), "0");
}

TEST_F(AreaConfiguration, TheOptionWordsAreRebuiltFromTheScreen) {
  Operator manager([] { AreaConfigurationScreen(); });
  // No area is chosen first, so the changes go to Hall, the one area on file.
  manager.Press("Type").Choose("Normal");
  manager.Choose("Indicate number of people").PressKey(key::kSpace, ' ');
  manager.Choose("Use loyalty system").PressKey(key::kSpace, ' ');
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const AreaRow hall = *gtrltloc.FindByKey(1);
  EXPECT_FALSE(hall.mloc_aut2.Has(AreaOption2::kPub));
  EXPECT_NE(GetAreaOptionFlag(AreaOptionCodeOf(AreaOption::kPeopleCount), hall), 0);
  EXPECT_EQ(GetAreaOptionValue(1, AreaSetting::kUseLoyaltySystem, 0), 1);
}

TEST_F(AreaConfiguration, TablesShowTheirOwnNameOrTheAreasPattern) {
  // The row with key -1 holds the pattern for area 1, and \nm in it is replaced by the table
  // number less the offset. Table 11 gives 11 - 10 = 1, so "Room 1 %". Table 10 gives 0, which is
  // shown as nothing and leaves two spaces. The percent sign is ordinary text.
  EXPECT_TRUE(gtrltali.Insert({.local = -1, .offset = 10, .nome = "Room \\nm %"}));
  EXPECT_TRUE(gtrltali.Insert({.local = 12, .nome = "Suite"}));
  Lista list;
  FillAreaTableNamesList(list, "10:12", 1);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.ItemAt(0)->text, "10\tRoom  %");
  EXPECT_EQ(list.ItemAt(1)->text, "11\tRoom 1 %");
  EXPECT_EQ(list.ItemAt(2)->text, "12\tSuite");
  // The row code packs the table number above the low four bits: 16 * 11 + 15 = 191 for table 11.
  EXPECT_EQ(list.ItemAt(1)->code, 16 * 11 + 15);
}

TEST_F(AreaConfiguration, TheNamesWindowStoresIndividualAndGenericNames) {
  Operator manager([] { AreaConfigurationScreen(); });
  manager.Press("Table Names");
  EXPECT_EQ(manager.Title(), "Names");
  // A table without any name is listed under its own number, hence the 3 on both sides of the tab.
  manager.Choose("3\t3");
  manager.Press("Individual Name").Type("Window").PressKey(key::kEnter);
  manager.Press("Generic Name").Type("T\\nm").PressKey(key::kEnter);
  // The pattern has no offset here, so table 4 becomes T4 at once, while the window is still open.
  EXPECT_TRUE(manager.Shows("4\tT4"));
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Area Configuration");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltali.FindByKey(3)->nome, "Window");
  EXPECT_EQ(gtrltali.FindByKey(-1)->nome, "T\\nm");
}

}  // namespace
