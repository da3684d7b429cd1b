/*
 * Tests the forecast of product demand by minute of the day. Sales are archived on earlier days,
 * BuildPredictions turns them into curves for each product, and FindPrediction hands out the
 * result, which stays in shared storage until FreePredictions. The arrays are indexed by minutes
 * since midnight, and a single sale is spread over the minutes around it.
 */
#include "cash/planning/consumption_prediction.h"

#include "cash/planning/planning_fixture.h"

namespace {

using Prediction = PlanningTest;

TEST_F(Prediction, OneSaleOnTheOnlySampledDayIsSpreadOverAnHourAndThreeQuarters) {
  PlanSoup();
  const DayNumber sampled = GetLogicDate() - 7;
  ArchiveSale(sampled, kSoup, 10, "12:00");
  BuildPredictions(sampled, 1.0, kRealView);
  const ProductPrediction* soup = FindPrediction(kSoup);
  ASSERT_NE(soup, nullptr);
  const int noon = 12 * 60;
  // The mean is a quantity per minute, so 60 times the peak gives 13.3 an hour. The whole curve
  // still adds up to the 10 sold.
  EXPECT_NEAR(soup->mean[noon] * 60, 13.3, 0.05);
  EXPECT_EQ(*std::ranges::max_element(soup->mean), soup->mean[noon]);
  EXPECT_EQ(soup->mean[noon - 55], 0);  // 11:05
  EXPECT_GT(soup->mean[noon - 54], 0);  // 11:06
  EXPECT_GT(soup->mean[noon + 54], 0);  // 12:54
  EXPECT_EQ(soup->mean[noon + 55], 0);
  double sum = 0;
  for (const double value : soup->mean) sum += value;
  EXPECT_NEAR(sum, 10, 1e-9);
  // One sampled day: the spread is half the mean, averaged over an hour and doubled.
  double averaged = 0;
  for (int minute = noon - 30; minute <= noon + 30; ++minute) averaged += soup->mean[minute] * 0.5;
  EXPECT_NEAR(soup->deviation[noon], averaged / 61 * 2, 1e-9);
  // The predictions outlive the test unless they are freed, and soup must not be read after this.
  FreePredictions();
  EXPECT_EQ(FindPrediction(kSoup), nullptr);
}

TEST_F(Prediction, TheFourSameWeekdaysBeforeCountOnlyWhenTheyHaveDocuments) {
  PlanSoup();
  const DayNumber today = GetLogicDate();
  ArchiveSale(today - 7, kSoup, 4, "23:30");
  ArchiveSale(today - 14, kSoup, 8, "23:30");
  ArchiveSale(today - 3, kSoup, 100, "23:30");  // Another weekday.
  // With 0 instead of a sampled day, the same weekdays before today are used. Only two of the four
  // have sales, so the sum is divided by 2, not by 4.
  BuildPredictions(0, 1.0, kRealView);
  const ProductPrediction* soup = FindPrediction(kSoup);
  ASSERT_NE(soup, nullptr);
  double sum = 0;
  for (const double value : soup->history) sum += value;
  EXPECT_DOUBLE_EQ(sum, 6);  // (4 + 8) / 2
  // Late demand spreads across midnight.
  EXPECT_GT(soup->mean[10], 0);
  EXPECT_GT(soup->deviation[23 * 60 + 30], 0);
  FreePredictions();
}

TEST_F(Prediction, TodaysRequestsAreTakenOffWhatIsStillToCome) {
  PlanSoup();
  const DayNumber sampled = GetLogicDate() - 7;
  ArchiveSale(sampled, kSoup, 10, "12:00");
  const Seconds noon = DayNumberToSeconds(GetLogicDate()) + 12 * 3600;
  network.clock.SetNow(DayNumberToDate(GetLogicDate()), {13, 0, 0});
  // The 20 requested at noon exceed the 10 predicted, so the remaining demand there drops to 0 and
  // not below. The day_prediction curve keeps the full forecast.
  ASSERT_TRUE(prodevents.Insert({.id = 1,
                                 .ev_type = ProductionEventType::kRequest,
                                 .stamp = noon,
                                 .product = kSoup,
                                 .quantity = 20}));
  BuildPredictions(sampled, 1.0, kRealView);
  const ProductPrediction* soup = FindPrediction(kSoup);
  ASSERT_NE(soup, nullptr);
  EXPECT_EQ(soup->mean[12 * 60], 0);
  EXPECT_NEAR(soup->day_prediction[12 * 60] * 60, 13.3, 0.05);
  FreePredictions();
}

}  // namespace
