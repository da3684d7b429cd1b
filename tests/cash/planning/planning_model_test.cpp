/*
 * Checks the linear model written for the optimiser and the reading of its answer.
 * BuildPlanningModel cuts the time around now into slots, writes an objective and rows whose
 * variables carry product and slot numbers, and leaves the slots in ModelSlots.
 * ParseOptimiserReplyLine turns slot numbers back into times with those same slots, so a model
 * must have been built before an answer is read. The remaining tests cover which products enter
 * the model at all and how chains of parts are followed.
 */
#include "cash/planning/planning_model.h"

#include "cash/planning/planning_fixture.h"
#include "core/clock.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

using PlanningModel = PlanningTest;

// Also replaces what ModelSlots gives, which the tests read afterwards to find the slot numbers in
// the rows.
std::vector<std::string> Model(Seconds now, int view) {
  std::vector<std::string> lines;
  BuildPlanningModel(lines, now, view);
  return lines;
}

TEST_F(PlanningModel, SlotsAre45SecondsNearNowAndGrowBy15PercentOfTheirDistance) {
  const Seconds now = Now();
  const TimeSlots empty = BuildTimeSlots(now, kRealView);
  // With no events there is no past to cover, so the current slot is the first.
  EXPECT_EQ(empty.current, 0);
  EXPECT_EQ(empty.t[0], now);
  EXPECT_EQ(empty.t[1], now + 45);
  EXPECT_EQ(empty.t[2], now + 90);
  // Beyond 600 s the horizon ends with the first boundary past it.
  EXPECT_LE(empty.t[empty.count() - 1], now + 600);
  EXPECT_GT(empty.t[empty.count()], now + 600);

  ASSERT_TRUE(prodevents.Insert({.id = 1, .theoretical = true, .stamp = now - 1000}));
  const TimeSlots reaching = BuildTimeSlots(now, kTheoreticalView);
  // The past begins with the slot that holds the oldest event of the view, and goes no further
  // back.
  EXPECT_LE(reaching.t[0], now - 1000);
  EXPECT_GT(reaching.t[1], now - 1000);
  EXPECT_EQ(reaching.t[reaching.current], now);
  EXPECT_EQ(reaching.t[reaching.current - 1], now - 45);
  // Events of the other view only: the past reaches back to the start of time.
  const TimeSlots all = BuildTimeSlots(now, kRealView);
  EXPECT_LE(all.t[0], 0);
  // So few slots reach that far only because they widen with distance; 117 slots of 45 s would
  // cover just 5265 s.
  EXPECT_NEAR(all.current, 117, 10);
  // A time before the first boundary is counted in slot 0, and one at the last boundary, below,
  // gives count(), one past the last slot.
  EXPECT_EQ(all.SlotOf(all.t[0] - 5), 0);
  EXPECT_EQ(all.SlotOf(now + 44), all.current);
  // Rounds up: one second into the current slot already belongs to the next boundary.
  EXPECT_EQ(all.FirstSlotAtOrAfter(now + 1), all.current + 1);
  EXPECT_EQ(all.FirstSlotAtOrAfter(all.t[all.count()]), all.count());
}

TEST_F(PlanningModel, AFreshProductGetsItsRowsFromTheCurrentSlotOn) {
  PlanSoup(0);
  const Seconds now = Now();
  const std::vector<std::string> lines = Model(now, kRealView);
  const TimeSlots& slots = ModelSlots();
  ASSERT_EQ(slots.current, 0);
  // 0.00375 is 45 s * 0.01 / 60 * 0.5, the same rate per minute as in the horizon terms below, and
  // 0.01875 is five times that.
  EXPECT_THAT(lines[0],
              testing::StartsWith("max:  - 0.01875 pa12_w0 - 0.01875 pb12_w0 - 0.00375 pa12_t0"
                                  " - 0.00375 pb12_t0 - 0.01875 pa12_w1 - 0.01875 pb12_w1"));
  // Throwing a unit away now saves its stock cost to the end of the horizon.
  const double horizon = static_cast<double>(slots.t[slots.count()] - now);
  // The amount shrinks with the time left, and the pa12 term carries half. With a horizon of 660
  // s, for instance, the two would be 0.11000 and 0.05125.
  EXPECT_THAT(lines[0],
              testing::HasSubstr(Format(" + 0.00001 p12_o0 - %0.5f p12_x0 - %0.5f pa12_x1",
                                        horizon * 0.01 / 60, (horizon - 45) * 0.01 / 60 * 0.5)));
  EXPECT_THAT(lines[0], testing::EndsWith(";"));
  // The soup is planned here without a production time, so order and product share a slot number.
  EXPECT_THAT(lines, Contains(" + p12_o0 - p12_p0 = 0;"));
  EXPECT_THAT(lines, Contains(" + p12_p0 - p12_x0 - pa12_t0 - pa12_c0 = 0;"));
  // From slot 1 on a row also takes in pa12_t of the slot before; slot 0 has none because there is
  // no past.
  EXPECT_THAT(lines, Contains("pa12_t0 + p12_p1 - pa12_x1 - pa12_t1 - pa12_c1 = 0;"));
  EXPECT_THAT(lines, Contains("p12_x0 + pa12_c0 - pa12_z0 = 0;"));
  EXPECT_THAT(lines, Contains("pa12_x1 + pa12_c1 - pa12_z1 + pa12_z0 = 0;"));
  // A shelf life of 0: the stock of a slot leaves within it.
  EXPECT_THAT(lines, Contains("pa12_t1 - pa12_z1 + pa12_z1 <= 0;"));
  EXPECT_THAT(lines, Contains(" + pb12_s0 - pb12_d0 + pb12_w0 = 0;"));
  EXPECT_THAT(lines, Contains(" + pa12_s2 - pa12_d2 + pa12_w2 - pa12_w1 = 0;"));
  EXPECT_THAT(lines, Contains("pa12_d0 = 0.000;"));
  EXPECT_THAT(lines, Contains("pb12_c2 - pb12_s2 = 0;"));
}

TEST_F(PlanningModel, PastSlotsCarryTheirTotalsAfterCancellationsWereMovedBack) {
  PlanSoup(0);
  const Seconds now = Now();
  // The slots before now begin 45, 90 and 135 s back, so the request and the order at 100 s fall
  // into one slot and the cancellation at 50 s into the next.
  ASSERT_TRUE(prodevents.Insert({.id = 1,
                                 .ev_type = ProductionEventType::kRequest,
                                 .stamp = now - 100,
                                 .product = kSoup,
                                 .quantity = 5}));
  ASSERT_TRUE(prodevents.Insert({.id = 2,
                                 .ev_type = ProductionEventType::kRequestCancellation,
                                 .stamp = now - 50,
                                 .product = kSoup,
                                 .quantity = 2}));
  ASSERT_TRUE(prodevents.Insert({.id = 3,
                                 .ev_type = ProductionEventType::kProductionOrder,
                                 .stamp = now - 100,
                                 .product = kSoup,
                                 .quantity = 4}));
  // A model of an hour before leaves slots that would put these events elsewhere.
  static_cast<void>(Model(now - 3600, kRealView));

  const std::vector<std::string> lines = Model(now, kRealView);
  const TimeSlots& slots = ModelSlots();
  const int requested = slots.SlotOf(now - 100);
  const int cancelled = slots.SlotOf(now - 50);
  ASSERT_NE(requested, cancelled);
  // 5 requested less 2 cancelled, booked where the request was; the slot of the cancellation
  // itself is left with 0.
  EXPECT_THAT(lines, Contains(Format("p12_d%d = 3;", requested)));
  EXPECT_THAT(lines, Contains(Format("p12_d%d = 0;", cancelled)));
  EXPECT_THAT(lines, Contains(Format("p12_o%d = 4;", requested)));
  EXPECT_THAT(lines, Contains(Format(" + p12_b%d - p12_b%d + p12_t%d - p12_t%d + p12_p%d"
                                     " - p12_c%d - p12_x%d = 0;",
                                     cancelled, cancelled - 1, cancelled - 1, cancelled, cancelled,
                                     cancelled, cancelled)));
  const int c = slots.current;
  // The current row joins the two halves: it takes up the p12 totals of the last past slot and
  // goes on with the pa12 names. The row after it does so for pb12.
  EXPECT_THAT(lines, Contains(Format("p12_t%d - p12_b%d + p12_p%d - p12_x%d - pa12_t%d - pa12_c%d"
                                     " = 0;",
                                     c - 1, c - 1, c, c, c, c)));
  EXPECT_THAT(lines,
              Contains(Format("p12_x%d + pb12_c%d - pb12_z%d + p12_z%d = 0;", c, c, c, c - 1)));
}

TEST_F(PlanningModel, AChainThatLeadsBackToItselfEnds) {
  PlanSoup(3600);
  ProductRow base = Product(20, 1.00);
  base.forsale = false;
  Save(base);
  ASSERT_TRUE(prodproduct.Insert({.code = 20, .waste_cost = 1.5}));
  ASSERT_TRUE(prodproduct.Insert({.code = 21, .waste_cost = 0.5}));
  // 20 is made of 21, which is made of 20.
  ASSERT_TRUE(prodchain.Insert({.product = 20, .require = 21, .quantity = 2}));
  ASSERT_TRUE(prodchain.Insert({.product = 21, .require = 20, .quantity = 3}));
  EXPECT_FALSE(HasCustomerDemand(20));
  // 1.5 of its own and 2 * 0.5 for product 21, which makes 2.5; the way back from 21 to 20 must
  // neither be counted again nor followed for ever.
  EXPECT_DOUBLE_EQ(FullWasteCost(20), 1.5 + 2 * 0.5);
  EXPECT_TRUE(HasCustomerDemand(kSoup));
}

TEST_F(PlanningModel, ProductsOfOthersAndThoseWithoutResourcesAreNotPlanned) {
  PlanSoup(3600, 300);
  ASSERT_TRUE(prodproduct.Insert({.code = 30}));  // No resource.
  ASSERT_TRUE(prodproduct.Insert({.code = 31}));
  ASSERT_TRUE(prodresusage.Insert({.product = 31, .resource = kTime, .quantity = 60}));
  // Product 31 has a resource but is made from the soup, and this alone keeps it out of the plan.
  ASSERT_TRUE(prodchain.Insert({.product = 31, .require = kSoup, .quantity = 2}));
  ASSERT_TRUE(prodproduct.Insert({.code = 32, .deleted = true}));
  ASSERT_TRUE(prodresusage.Insert({.product = 32, .resource = kTime, .quantity = 60}));
  EXPECT_THAT(PlannedProducts(), ElementsAre(kSoup));
  EXPECT_EQ(GetProductionTime(kSoup), 300);
}

TEST_F(PlanningModel, AnswersGiveOrdersOfWholeUnitsAndTheCurrentSlotsWaste) {
  PlanSoup(3600);
  static_cast<void>(Model(Now(), kTheoreticalView));
  const TimeSlots& slots = ModelSlots();
  // New events are numbered on from event_counter, so the first one gets 11.
  OptimisationRun run{.view = kTheoreticalView, .now = 5000, .event_counter = 10};
  // Each line tries one case: less than a whole unit, a variable of another kind or of a later
  // slot, a slot beyond the last, and a product number too long for an int. The verdict ends the
  // reading, so the 8 after it is ignored, whereas "Dual value" does not.
  const std::string reply =
      "\nValue of objective function: 0\n"
      "p12_o0   0.9999\n"
      "p12_o1   1.0\n"
      "p12_o2   2.5\n"
      "pa12_x3  7\n"
      "p12_x0   1.4\n"
      "p12_x1   3\n"
      "p12_t0   9\n"
      "p12_o99  4\n"
      "p99999999999_o1 5\n"
      "Dual value\n"
      "This problem is unbounded\n"
      "p12_o1   8\n";
  std::optional<std::size_t> position = 0;
  while (position) position = ParseOptimiserReplyLine(run, reply, *position);

  ASSERT_EQ(run.orders.size(), 2u);
  // An order is stamped with the start of its slot and counted in thousandths, so 1.0 becomes 1000
  // and 2.5 becomes 2500.
  EXPECT_EQ(run.orders[0].stamp, slots.t[1]);
  EXPECT_EQ(run.orders[0].quantity, 1000);
  EXPECT_EQ(run.orders[1].id, 1);
  EXPECT_EQ(run.orders[1].quantity, 2500);
  ASSERT_EQ(run.new_events.size(), 1u);
  // Waste is taken from the current slot only and in whole units, 1.4 giving 1. It carries the
  // run's own time and view rather than a slot's boundary.
  EXPECT_EQ(run.new_events[0], (ProductionEventRow{.id = 11,
                                                   .theoretical = true,
                                                   .ev_type = ProductionEventType::kWaste,
                                                   .stamp = 5000,
                                                   .product = kSoup,
                                                   .quantity = 1,
                                                   .engine = true}));
  EXPECT_THAT(QueuedErrors(), ElementsAre("unbounded problem"));
}

}  // namespace
