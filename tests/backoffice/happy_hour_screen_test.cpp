/*
 * Drives the happy hour screen and checks the two tables behind it. Time windows are gtrlhapy rows
 * found by happy hour, area and weekday; product counts are gtrltaut rows whose first key is the
 * happy hour's number made negative. Both change while the screen is open, and Cancel has to put
 * them back. The last test makes the disk fail at OK to see that the screen stays open with its
 * changes.
 */
#include "backoffice/catalogue/happy_hour_screen.h"

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/error_queue.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

class HappyHours : public SiteTest {
 protected:
  HappyHours() {
    EXPECT_TRUE(gtrltloc.Insert(AreaRow{.code = 1, .description = "Bar"}));
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // braces after it then follow that type.
    for (const auto& [code, name] : {std::pair{"1", "Table"}, {"2", "Happy"}}) {
      EXPECT_TRUE(gtrltprm.Insert({.param_type = "TPRC", .code = code, .description = name}));
    }
    AddProductOfType(10, "Beer", ProductType::kNormal);
    AddProductOfType(11, "Note", ProductType::kInformation);
    AddProductOfType(12, "Gift box", ProductType::kSeries);
  }
  static constexpr CommandCode kAdd = 1, kRemove = 2, kAddAll = 10, kMark = 14;
};

TEST_F(HappyHours, AWindowIsStoredForTheMarkedDayWithItsPriceLevelAndProducts) {
  Operator manager([] { HappyHourScreen(); });
  manager.Choose("3");
  manager.Choose(WeekdayName(5, NameLength::kShort));
  // This entry is made before the day is marked, so it must not create a window; the time is typed
  // again after the mark.
  manager.Press("Since").Type("17:00:00").PressKey(key::kEnter);
  manager.Do([] { EXPECT_TRUE(gtrlhapy.empty()); });  // Not marked: nothing stored.
  manager.PressCode(kMark);
  manager.Press("Since").Type("17:00:00").PressKey(key::kEnter);
  manager.Press("Until").Type("19:00:00").PressKey(key::kEnter);
  manager.Press("Price").Choose("Happy");
  manager.Choose("Beer");
  manager.PressCode(kAdd);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const HappyHourRow friday = gtrlhapy.FindByKey(3, 1, 5).value();
  // Times are kept in seconds since midnight: 17 * 3600 = 61200, and 19 * 3600 = 68400 for the
  // end.
  EXPECT_EQ(friday.starttime, 61200);
  EXPECT_EQ(friday.endtime, 68400);
  // The window stores the code of the chosen price level, and "Happy" is TPRC code 2.
  EXPECT_EQ(friday.price, 2);
  // Happy hour 3 keeps its products under -3, and one press of the add button gives a count of 1.
  EXPECT_EQ(gtrltaut.FindByKey(-3, 10)->qnt, 1);
}

TEST_F(HappyHours, CountsGrowAndShrinkAndUnmarkingErasesTheWindow) {
  ASSERT_TRUE(gtrlhapy.Insert({.code = 1, .local = 1, .dow = 2, .starttime = 10, .price = 1}));
  Operator manager([] { HappyHourScreen(); });
  EXPECT_FALSE(manager.Shows("Note"));  // Information is not offered; a series product is.
  EXPECT_TRUE(manager.Shows("Gift box"));
  manager.Choose("Beer");
  manager.PressCode(kAdd);
  // A second press on the same product raises its count instead of adding a row.
  manager.PressCode(kAdd);
  manager.Do([] { EXPECT_EQ(gtrltaut.FindByKey(-1, 10)->qnt, 2); });
  manager.PressCode(kRemove);
  manager.Do([] { EXPECT_EQ(gtrltaut.FindByKey(-1, 10)->qnt, 1); });
  manager.PressCode(kRemove);
  // Taking the last one away erases the row; a count of 0 is not kept.
  manager.Do([] { EXPECT_FALSE(gtrltaut.ExistsByKey(-1, 10)); });
  manager.PressCode(kAddAll);  // Normal and add-on products only.
  manager.Do([] {
    EXPECT_TRUE(gtrltaut.ExistsByKey(-1, 10));
    EXPECT_FALSE(gtrltaut.ExistsByKey(-1, 12));
  });
  manager.Choose(WeekdayName(2, NameLength::kShort));
  // The mark is a toggle, and as weekday 2 already has a window this press removes it.
  manager.PressCode(kMark);
  manager.Do([] { EXPECT_FALSE(gtrlhapy.ExistsByKey(1, 1, 2)); });
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlhapy.ExistsByKey(1, 1, 2));
  // The rows added by kAddAll are undone too, not just the erased window.
  EXPECT_TRUE(gtrltaut.empty());
}

// The disk comes first: the site's files are opened on it.
struct OnTestDisk {
  TestDisk disk;
};
// Bases are built in the order written and destroyed in reverse, so the disk is there before the
// site opens its files and is still there when the site goes.
class HappyHoursOnDisk : public OnTestDisk, public HappyHours {};

TEST_F(HappyHoursOnDisk, AnOkThatTheDiskRefusesKeepsTheScreenAndItsChanges) {
  Operator manager([] { HappyHourScreen(); });
  manager.Choose("Beer");
  manager.PressCode(kAdd);
  // Set only now, so that the fixture and the opening of the screen can still write; the failure
  // first meets the OK below.
  disk.FailAfter(0);
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Happy Hour");
  std::vector<std::string> told;
  while (const auto message = TakeQueuedMessage()) told.push_back(message->text);
  EXPECT_EQ(told, std::vector<std::string>{
                      "The changes could not be stored: the disk is full or failing."});
  disk.Repair();
  // Nothing is entered again before this OK, so the count of 1 can only come from the change the
  // screen kept.
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltaut.FindByKey(-1, 10)->qnt, 1);
}

}  // namespace
