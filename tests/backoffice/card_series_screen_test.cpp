#include "backoffice/site/card_series_screen.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

class CardSeries : public SiteTest {
 protected:
  static TextBox& Box(const Operator& person, std::string_view caption) {
    return *dynamic_cast<TextBox*>(person.Find(caption));
  }
};

TEST_F(CardSeries, RangesNeverOverlapAndNeverRunBackwards) {
  ASSERT_TRUE(cardseries.Insert({.id = 1, .description = "Bar", .start = 1, .end = 100}));
  ASSERT_TRUE(cardseries.Insert({.id = 2, .description = "Terrace", .start = 500, .end = 600}));
  Operator manager([] { CardSeriesScreen(); });
  manager.Choose("Terrace\t500\t600");
  manager.Press("From").Type("50").PressKey(key::kEnter);
  manager.Press("To").Type("150").PressKey(key::kEnter);
  manager.Do([] {
    const CardSeriesRow terrace = cardseries.FindByKey(2).value();
    EXPECT_EQ(terrace.start, 500);  // 50 to 150 overlaps the bar: put back.
    EXPECT_EQ(terrace.end, 600);
  });
  // The typed pair stays in view until it fits.
  EXPECT_EQ(Box(manager, "From").GetInt(), 50);
  EXPECT_EQ(Box(manager, "To").GetInt(), 150);
  EXPECT_TRUE(manager.Shows("Terrace\t500\t600"));
  manager.Press("From").Type("300").PressKey(key::kEnter);
  manager.Press("To").Type("200").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const CardSeriesRow terrace = cardseries.FindByKey(2).value();
  EXPECT_EQ(terrace.start, 300);
  EXPECT_EQ(terrace.end, 300);
}

TEST_F(CardSeries, ANewSeriesStartsEmptyAndDeferredGroupsAreNotOffered) {
  ASSERT_TRUE(
      gtrltprm.Insert({.param_type = "GDSC", .code = "1", .description = "Regulars", .text = "0"}));
  ASSERT_TRUE(
      gtrltprm.Insert({.param_type = "GDSC", .code = "2", .description = "Monthly", .text = "1"}));
  Operator manager([] { CardSeriesScreen(); });
  EXPECT_FALSE(manager.Shows("Monthly"));
  manager.PressKey(key::kInsert);
  EXPECT_EQ(Box(manager, "Description").text(), "New series");
  manager.Press("Discount group").Choose("Regulars");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const CardSeriesRow added = cardseries.FindByKey(1).value();
  EXPECT_EQ(added.start, 0);
  EXPECT_EQ(added.end, 0);
  EXPECT_EQ(added.discount_group, 1);
}

TEST_F(CardSeries, DeleteErasesTheSeriesAndCancelForgetsIt) {
  ASSERT_TRUE(cardseries.Insert({.id = 1, .description = "Bar", .start = 1, .end = 100}));
  Operator manager([] { CardSeriesScreen(); });
  manager.PressKey(key::kDelete);
  manager.Do([] { EXPECT_TRUE(cardseries.empty()); });
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(cardseries.ExistsByKey(1));
}

}  // namespace
