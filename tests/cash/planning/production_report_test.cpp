/*
 * Feeds stamped kitchen events to ComputeProductionReport and checks the totals, the minute curves
 * and the labelled points that come back. The path is the same in the report tests: plan the soup,
 * insert the events, open the day's records, compute, then read. The last test skips the tables
 * and calls ConsumeFromBatches directly, with its batch list and pending count carried from call
 * to call.
 */
#include "cash/planning/production_report.h"

#include "cash/daily_records.h"
#include "cash/planning/planning_fixture.h"

namespace {

using testing::ElementsAre;

class ProductionReportTest : public PlanningTest {
 protected:
  // Without customer demand there is no prediction, and the curves are the events' alone.
  static void PlanSoupForTheKitchen() {
    PlanSoup(3600);
    // The row is read back after PlanSoup has written it, so the plan stays as it is and just
    // forsale changes.
    ProductRow soup = gtrlmart.RowOrEmpty(kSoup);
    soup.forsale = false;
    Save(soup);
  }
};

// The stamp is in absolute seconds: the logic day's start plus the time, so 10:00 adds 36000.
ProductionEventRow Event(ProductionEventType type, int hour, int minute, int quantity,
                         int product = 12) {
  // One counter serves every call in the run, so no two events made here share an id.
  static int id = 0;
  return {.id = ++id,
          .ev_type = type,
          .stamp = DayNumberToSeconds(GetLogicDate()) + hour * 3600 + minute * 60,
          .product = product,
          .quantity = quantity};
}

TEST_F(ProductionReportTest, UnitsSoldAfterTheirBatchExpiredAreWasteSold) {
  PlanSoup(3600);
  for (const ProductionEventRow& event : {Event(ProductionEventType::kProductionOrder, 10, 0, 5),
                                          Event(ProductionEventType::kProductionOrder, 11, 0, 5),
                                          Event(ProductionEventType::kRequest, 11, 30, 7)}) {
    ASSERT_TRUE(prodevents.Insert(event));
  }
  DailyRecords today;
  today.Open(GetLogicDate());
  const ProductionReport report = ComputeProductionReport(today, kSoup, 3, kRealView);
  // With 3600 seconds of life the 10:00 batch expires at 11:00. The 7 units asked at 11:30 take
  // its 5 first, which makes waste_sold 5, and then 2 from the 11:00 batch. What was sold late
  // does not count in waste as well.
  EXPECT_EQ(report.requests, 7);
  EXPECT_EQ(report.waste_sold, 5);
  EXPECT_EQ(report.waste, 0);
  // The stock: 5 from 10:00, 10 from 11:00, 3 from 11:30.
  EXPECT_EQ(report.minutes[0][(10 - 6) * 60 + 30], 5);
  // Minutes count from 06:00, so 11:15 is minute 315. The 5 expired units are still in stock here,
  // until the request takes them.
  EXPECT_EQ(report.minutes[0][(11 - 6) * 60 + 15], 10);
  EXPECT_EQ(report.points.front().label, "10:00");
  // The demand curve spreads the request over the 54 minutes after it.
  EXPECT_EQ(report.points.back().label, "12:24");
}

TEST_F(ProductionReportTest, RecommendationsAndOtherRequestsMoveNoStock) {
  PlanSoupForTheKitchen();
  for (const ProductionEventRow& event : {Event(ProductionEventType::kProductionOrder, 10, 0, 5),
                                          Event(ProductionEventType::kRecommendation, 10, 10, 4),
                                          Event(ProductionEventType::kOtherRequest, 10, 20, 2),
                                          Event(ProductionEventType::kRequest, 10, 30, 5),
                                          Event(ProductionEventType::kRequest, 11, 0, 1)}) {
    ASSERT_TRUE(prodevents.Insert(event));
  }
  DailyRecords today;
  today.Open(GetLogicDate());
  const ProductionReport report = ComputeProductionReport(today, kSoup, 3, kRealView);
  // 10:25 lies after both the recommendation and the other request, so a stock of 5 shows that
  // neither took units.
  EXPECT_EQ(report.minutes[0][(10 - 6) * 60 + 25], 5);
  EXPECT_EQ(report.minutes[0][(10 - 6) * 60 + 45], 0);
  // Nobody waited until the request of 11:00, and it waits to the end of the events.
  EXPECT_DOUBLE_EQ(report.wait, 0);
  // The recommendation of 4 at 10:10 appears in row 8 as a negative number.
  EXPECT_EQ(report.minutes[8][(10 - 6) * 60 + 10], -4);
}

TEST_F(ProductionReportTest, TheNightShowsOnlyWhatLiesAfterSixInTheEvening) {
  PlanSoupForTheKitchen();
  ASSERT_TRUE(prodevents.Insert(Event(ProductionEventType::kRequest, 12, 0, 1)));
  ASSERT_TRUE(prodevents.Insert(Event(ProductionEventType::kRequest, 19, 0, 1)));
  // This stamp has the same day number as the other two, so it is the lowest of the three, yet the
  // night view puts it last.
  ASSERT_TRUE(prodevents.Insert(Event(ProductionEventType::kRequest, 5, 30, 1)));
  DailyRecords today;
  today.Open(GetLogicDate());
  const ProductionReport night = ComputeProductionReport(today, kSoup, 2, kRealView);
  EXPECT_EQ(night.points.front().label, "18:01");
  EXPECT_EQ(night.points.back().label, "05:30");
  const ProductionReport day = ComputeProductionReport(today, kSoup, 1, kRealView);
  EXPECT_EQ(day.points.front().label, "12:00");
  EXPECT_EQ(day.points.back().label, "18:00");
  // The total is not cut to the view: all three requests count, though two lie outside the day's
  // points.
  EXPECT_EQ(day.requests, 3);
}

TEST_F(ProductionReportTest, ACancellationGivesBackWhatTheNewestBatchUsed) {
  std::vector<ReportBatch> batches;
  int pending = 0;
  const auto event = [](ProductionEventType type, int quantity) {
    return ProductionEventRow{.ev_type = type, .stamp = 1000, .product = 12, .quantity = quantity};
  };
  EXPECT_EQ(
      ConsumeFromBatches(event(ProductionEventType::kProductionOrder, 6), batches, 3600, pending),
      0);
  EXPECT_EQ(ConsumeFromBatches(event(ProductionEventType::kRequest, 7), batches, 3600, pending), 0);
  EXPECT_EQ(batches[0].used, 6);
  // The batch covers 6 of the 7 units, and the missing one is kept as pending.
  EXPECT_EQ(pending, 1);
  static_cast<void>(ConsumeFromBatches(event(ProductionEventType::kRequestCancellation, 3), batches,
                                       3600, pending));
  // Of the 3 cancelled units, 1 clears the pending count and the other 2 go back to the batch: 6 -
  // 2 = 4.
  EXPECT_EQ(batches[0].used, 4);
  EXPECT_EQ(pending, 0);
  std::vector<ReportBatch> none;
  pending = 1;
  static_cast<void>(
      ConsumeFromBatches(event(ProductionEventType::kRequestCancellation, 3), none, 3600, pending));
  // With no batch to give back to, the whole quantity comes off pending: 1 - 3 = -2.
  EXPECT_EQ(pending, -2);
}

}  // namespace
