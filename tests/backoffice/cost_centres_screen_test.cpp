#include "backoffice/catalogue/cost_centres_screen.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

class CostCentres : public SiteTest {
 protected:
  CostCentres() {
    EXPECT_TRUE(gtrltloc.Insert(AreaRow{.code = 1, .description = "Dining room"}));
    EXPECT_TRUE(gtrltloc.Insert(AreaRow{.code = 2, .description = "Terrace"}));
    for (const auto& [code, name] : {std::pair{"1", "Kitchen"}, {"3", "Bar"}}) {
      EXPECT_TRUE(gtrltprm.Insert({.param_type = "ZIMP", .code = code, .description = name}));
    }
    EXPECT_TRUE(gtrlmarm.Insert({.code = 1, .name = "Main"}));
  }
  static Lista& List(const Operator& person, std::string_view caption) {
    return *dynamic_cast<Lista*>(person.Find(caption));
  }
};

TEST_F(CostCentres, ANewLocationIsNamedAndAssignedToAnAreaAndZone) {
  SetConfigInt("EXPRT5", 1);
  Operator manager([] { CostCentresScreen(); });
  manager.Press("Edit");
  EXPECT_EQ(manager.Title(), "Storage File");
  manager.Choose("2");
  manager.Press("Name").Type("Cellar").PressKey(key::kEnter).Press("OK");
  EXPECT_EQ(manager.Title(), "Cost Centers Distibution");
  EXPECT_EQ(gtrlmarm.FindByKey(2)->name, "Cellar");
  manager.Choose("Bar");
  manager.Choose("Cellar");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltzar.FindByKey(1, 3)->warehouse_code, 2);
  // The pair that was only looked at keeps the location it showed.
  EXPECT_EQ(gtrltzar.FindByKey(1, 1)->warehouse_code, 1);
}

TEST_F(CostCentres, BlankNamesCreateNothingAndWithoutTheFlagOnlyCancelLeaves) {
  Operator manager([] { StorageFileScreen(); });
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Choose("5");
  manager.Press("Name").Type("   ").PressKey(key::kEnter);
  manager.Choose("1");
  manager.Press("Name").Type(" ").PressKey(key::kBackspace).PressKey(key::kEnter);
  manager.Do([&] {
    EXPECT_FALSE(gtrlmarm.ExistsByKey(5));
    EXPECT_EQ(gtrlmarm.FindByKey(1)->name, "");  // Kept, with an empty name.
  });
  manager.Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmarm.FindByKey(1)->name, "Main");
}

}  // namespace
