/*
 * Tests the kitchen's screen of batches, where each box has the batch's expiry time as its caption
 * and what is left of it as its text. The tests record events on a fixed day, with the clock at
 * 10:30, open the screen through an Operator and then check the boxes or the events that typing
 * creates. Expiry is the stamp plus ten minutes of making and an hour of keeping, so a batch
 * stamped 10:00 appears under "11:10".
 */
#include "printing/production_manager_screen.h"

#include "cash/planning/planning_fixture.h"
#include "screen/widgets/text_box.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class ProductionManager : public PlanningTest {
 protected:
  ProductionManager() {
    // Ten minutes to make, an hour to keep.
    PlanSoup(3600, 600);
    // Points the optimiser setting at a port where nothing listens, so that no planning run can
    // answer during these tests. EXPECT is used because ASSERT cannot be used in a constructor.
    EXPECT_TRUE(SetConfigText(kOptimiserPortKey, std::to_string(ClosedPort())));
    network.clock.SetNow(DayNumberToDate(GetLogicDate()), {10, 30, 0});
  }

  // Seconds of a time on the logic date, the same day the clock is set to.
  static Seconds At(int hour, int minute) {
    return DayNumberToSeconds(GetLogicDate()) + hour * 3600 + minute * 60;
  }

  static void Record(int id, ProductionEventType type, Seconds stamp, int quantity) {
    ASSERT_TRUE(prodevents.Insert(
        {.id = id, .ev_type = type, .stamp = stamp, .product = kSoup, .quantity = quantity}));
  }

  static const TextBox* BoxUnder(const Operator& kitchen, std::string_view caption) {
    return dynamic_cast<const TextBox*>(kitchen.Find(caption));
  }
};

TEST_F(ProductionManager, ABatchShowsWhatIsLeftOfItUntilItExpiresAndZeroThrowsItAway) {
  Record(1, ProductionEventType::kProductionOrder, At(9, 30), 5);
  Record(2, ProductionEventType::kProductionOrder, At(10, 0), 3);
  Record(3, ProductionEventType::kRequest, At(10, 20), 6);
  Operator kitchen([] { ShowProductionManager(); });
  ASSERT_EQ(kitchen.Title(), "Production Manager");
  EXPECT_THAT(kitchen.Sees(), HasSubstr("Soup"));
  const TextBox* batch = BoxUnder(kitchen, "11:10");
  ASSERT_NE(batch, nullptr);
  // Requests use the oldest batch first: the 6 take all 5 of 9:30 and 1 of the 3 made at 10:00,
  // which leaves 2.
  EXPECT_EQ(batch->text(), "2");
  // This batch would keep until 10:40 and it is only 10:30, so its box is missing because it is
  // sold out, not because it has expired.
  EXPECT_EQ(kitchen.Find("10:40"), nullptr);  // The first batch is gone.

  kitchen.Press("11:10").Type("0").PressKey(key::kEnter);
  EXPECT_THAT(prodevents.RowsByFields(&ProductionEventRow::ev_type, ProductionEventType::kWaste),
              ElementsAre(Field(&ProductionEventRow::quantity, 2)));
  EXPECT_EQ(kitchen.Find("11:10"), nullptr);
  kitchen.PressKey(key::kEscape);
  EXPECT_TRUE(kitchen.Finished());
}

// The new box is captioned "-" until a quantity is typed. The batch counts as ready now, so its
// order is stamped ten minutes back, at 10:20.
TEST_F(ProductionManager, PlusStartsANewBatchOfTheTypedQuantity) {
  Operator kitchen([] { ShowProductionManager(); });
  kitchen.Press("+");
  ASSERT_NE(kitchen.Find("-"), nullptr);
  kitchen.Press("-").Type("4").PressKey(key::kEnter);
  EXPECT_THAT(
      prodevents.RowsByFields(&ProductionEventRow::ev_type, ProductionEventType::kProductionOrder),
      ElementsAre(testing::AllOf(Field(&ProductionEventRow::quantity, 4),
                                 Field(&ProductionEventRow::stamp, At(10, 20)))));
  // Made from 10:20, it keeps until 11:30.
  EXPECT_NE(BoxUnder(kitchen, "11:30"), nullptr);
  kitchen.PressKey(key::kEscape);
  EXPECT_TRUE(kitchen.Finished());
}

// Eight batches expire from 11:10 to 11:17. Two boxes at the start and three at the end stay, and
// the 8 - 5 = 3 between them, 11:12 to 11:14, shrink to "... 3 ...", which keeps the row at six
// places.
TEST_F(ProductionManager, MoreThanSixBoxesCollapseTheMiddleOfTheRow) {
  for (int batch = 0; batch < 8; ++batch) {
    Record(batch + 1, ProductionEventType::kProductionOrder, At(10, batch), 1);
  }
  Operator kitchen([] { ShowProductionManager(); });
  EXPECT_THAT(kitchen.Sees(), HasSubstr("... 3 ..."));
  // The first two and the last three batches show.
  EXPECT_NE(kitchen.Find("11:10"), nullptr);
  EXPECT_NE(kitchen.Find("11:11"), nullptr);
  EXPECT_EQ(kitchen.Find("11:12"), nullptr);
  EXPECT_EQ(kitchen.Find("11:14"), nullptr);
  EXPECT_NE(kitchen.Find("11:15"), nullptr);
  EXPECT_NE(kitchen.Find("11:17"), nullptr);
  kitchen.PressKey(key::kEscape);
}

}  // namespace
