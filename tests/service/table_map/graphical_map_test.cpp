/*
 * Checks how a touch on a room's picture becomes a table, and how the points behind that are
 * taught and edited. The fixture loads one picture, an area showing it, and a point for each of
 * tables 5 and 6; tests add points or limits to these. Lookups are called directly with map
 * coordinates, while the screens run inside an `Operator` that touches, presses and types. Points
 * live in `gtrltpoints` under area and table, so the editing tests check their result there.
 */
#include "service/table_map/graphical_map.h"

#include <gmock/gmock.h>

#include "screen/picture_container.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "table_site.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kRoom = 1;
// The code under which the screens register the picture's widget, needed to find where it is
// drawn.
constexpr CommandCode kPicture = 2;

class GraphicalMap : public TableSite {
 protected:
  GraphicalMap() {
    Area(1, "1:10");
    gtrl_bitmap room(40, 30);
    room.Clear(Rgb::Hex(0xD9C3A5));
    // As the site's files/timages would hold it: a small BMP, read back.
    site.Write("files/timages/room.bmp",
               std::string(reinterpret_cast<const char*>(room.ToBmp().data()), room.BmpFileSize()));
    // The loaded pictures are shared by the program. They are cleared before loading, and again in
    // the destructor, so that tests do not see each other's.
    TableMapPictures().Clear();
    EXPECT_EQ(TableMapPictures().LoadFolder("files/timages"), 1);
    // `mapimg` refers to the picture by its file name without the extension.
    EXPECT_TRUE(gtrltmap.Insert({.maparea = kRoom, .areadesc = "Room", .mapimg = "room"}));
    // The two points lie near opposite corners, so that it is plain which of them is nearer to a
    // given touch.
    Point(5, 1000, 1000);
    Point(6, 8000, 8000);
  }
  ~GraphicalMap() override { TableMapPictures().Clear(); }

  static void Point(int table, int x, int y) {
    EXPECT_TRUE(
        gtrltpoints.Insert({.maparea = kRoom, .tablecodigo = table, .pointx = x, .pointy = y}));
  }
  // A touch at that part of the picture, in ten-thousandths.
  static void TouchPicture(Operator& person, int x, int y) {
    // Reads the widget's area at each touch, so it follows the current layout. The product is
    // taken before the division because these are integers: on a picture 400 pixels wide, 2000
    // gives 400 x 2000 / 10000 = 80. The fraction lost is why taught points are compared with a
    // tolerance.
    const PixelRect picture = WidgetWithCode(kPicture)->area();
    person.Touch(
        {picture.x + picture.width * x / kMapScale, picture.y + picture.height * y / kMapScale});
  }
};

TEST_F(GraphicalMap, TheNearestTaughtPointPicksItsTable) {
  Point(7, 3000, 5000);
  Point(7, 1000, 9000);
  // Table 5's point is about 1414 away, and the nearer one of table 7 about 3162.
  EXPECT_EQ(NearestTableOnMap(2000, 2000, kRoom), 5);
  // Single points are compared, not averages: table 7's point at 1000, 9000 is about 539 away.
  EXPECT_EQ(NearestTableOnMap(1200, 8500, kRoom), 7);
  EXPECT_EQ(NearestTableOnMap(7000, 7000, kRoom), 6);
  // An area without points gives a value of its own instead of a table.
  EXPECT_EQ(NearestTableOnMap(0, 0, 2), kNoTableOnMap);
  // Drawn at the average of its points.
  const auto places = AveragedTablePlaces(kRoom);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[2].table, 7);
  // (3000 + 1000) / 2 = 2000 across, and (5000 + 9000) / 2 = 7000 down.
  EXPECT_DOUBLE_EQ(places[2].x, 2000);
  EXPECT_DOUBLE_EQ(places[2].y, 7000);
  EXPECT_EQ(MapAreaOfTable(6), kRoom);
  EXPECT_EQ(MapAreaOfTable(9), 0);
}

TEST_F(GraphicalMap, ATableOutsideTheTerminalsRangeIsNotAllowed) {
  TerminalKey("LIMMES", "1:5");
  EXPECT_EQ(NearestTableOnMap(1000, 1000, kRoom), 5);
  // The nearest table is found first and then refused. The search does not go on to table 5, which
  // is allowed but farther away.
  EXPECT_EQ(NearestTableOnMap(8000, 8000, kRoom), kTableNotAllowed);
  // Unless the current employee opened it.
  Open(6, kWaiter);
  EXPECT_EQ(NearestTableOnMap(8000, 8000, kRoom), 6);
  EXPECT_FALSE(TableAllowedOnMap(nullptr, 99, 5));
}

TEST_F(GraphicalMap, AClickPicksTheTableAndRemembersItForTheEmployee) {
  TerminalKey("LIMMES", "1:5");
  // Starts at a value that is no table, so an assignment made by the screen can be seen.
  int picked = -1;
  Operator waiter([&] { picked = GraphicalTableSelection(); });
  EXPECT_EQ(waiter.Title(), "Graphical table selection");
  TouchPicture(waiter, 2000, 2000);  // No area shown yet: nothing is picked.
  EXPECT_FALSE(waiter.Finished());
  waiter.Press("Room");
  TouchPicture(waiter, 7900, 7900);  // Table 6 is beyond LIMMES: the screen stays.
  EXPECT_FALSE(waiter.Finished());
  TouchPicture(waiter, 2000, 2000);
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(picked, 5);
  // The choice is kept in a shared value, from which the next visit takes its starting area.
  EXPECT_EQ(GetSharedInt("UME000001"), 5);

  // The next visit shows the area of the remembered table at once.
  Operator again([&] { picked = GraphicalTableSelection(); });
  // The area button is not pressed this time, and the touch still picks a table.
  TouchPicture(again, 1000, 1000);
  EXPECT_TRUE(again.Finished());
  EXPECT_EQ(picked, 5);
}

TEST_F(GraphicalMap, TeachingKeepsTenPendingPointsAndApplyReplacesTheTablesPoints) {
  Operator trainer([] { LearnTablePoints(kRoom); });
  EXPECT_EQ(trainer.Title(), "Graphical table selection - learning");
  trainer.Choose("5");
  // Eleven clicks: the last replaces the first.
  for (int click = 0; click < 11; ++click) TouchPicture(trainer, 500 + 800 * click, 5000);
  trainer.Press("Apply");
  std::vector<int> xs;
  // The table had one point from the fixture. Finding ten rows and not eleven shows that Apply
  // removed it.
  for (const MapPointRow& point : gtrltpoints.RowsWithKey(kRoom, 5)) xs.push_back(point.pointx);
  ASSERT_EQ(xs.size(), 10u);
  // Clicks are 800 apart, so a tolerance of 300 still tells 8500 from the tenth click at 7700.
  EXPECT_NEAR(xs.back(), 8500, 300);  // The eleventh click, at 8500.
  EXPECT_GT(xs.front(), 1000);        // The first, at 500, is gone.
  trainer.Press("Delete Area");
  trainer.Press("OK");
  // Looked up by area alone: table 6's point must go too, though the teaching was for table 5.
  EXPECT_TRUE(gtrltpoints.RowsWithKey(kRoom).empty());
  trainer.PressKey(key::kEscape);
  EXPECT_TRUE(trainer.Finished());
}

TEST_F(GraphicalMap, EditAreasAddsAnAreaAndDeletingItTakesItsPoints) {
  Operator manager([] { EditTableMapAreas(); });
  EXPECT_EQ(manager.Title(), "Edit Areas");
  manager.Press("New");
  EXPECT_EQ(manager.Title(), "New area");
  // An area needs a name, so OK stays disabled until one has been entered.
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Name").Type("Terrace").PressKey(key::kEnter);
  manager.Press("OK");
  // The new area is the selected one after it is added, which is why Room must be chosen before it
  // can be deleted.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "Terrace");
  EXPECT_FALSE(manager.Find("Training")->enabled());  // It has no picture.
  manager.Choose("Room");
  EXPECT_TRUE(manager.Find("Training")->enabled());
  manager.Press("Delete").Press("OK");
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
  // Checked before the row at 0 is read. The remaining row must be the new area, with the points
  // of the deleted one gone.
  ASSERT_EQ(gtrltmap.size(), 1);
  EXPECT_EQ(gtrltmap.GetRowCopyAt(0).areadesc, "Terrace");
  EXPECT_TRUE(gtrltpoints.empty());
}

}  // namespace
