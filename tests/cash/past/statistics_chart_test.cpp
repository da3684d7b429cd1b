/*
 * Tests the day's statistics charts: how they are calculated, printed and shown in their window.
 * Clock events and document headers are written straight into the tables, DrawStatisticsChart
 * sorts them into time slots of the given number of minutes, and the tests compare the labelled
 * points and the legend. Printing takes finished chart data, so its tests build that by hand and
 * need no documents. The window test sets the shared period before the window opens.
 */
#include "cash/statistics_chart.h"

#include "cash/statistics_screen.h"
#include "past_documents_fixture.h"
#include "screen/widgets/lista.h"
#include "support/operator.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/shared_values.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

class StatisticsChart : public PastDocuments {
 protected:
  // The hour is what the personnel costs are worked out from; abs_number only has to differ
  // between the events of a test.
  static void Event(int abs_number, const char* hour, SessionOperationType type, int employee) {
    EXPECT_TRUE(session.Insert({.abs_number = abs_number,
                                .session_hour = hour,
                                .operation_type = type,
                                .employee_code = employee}));
  }
  // Writes a header alone, without lines or payments, as the charts tested here need no more. With
  // persons left at 0 the document still counts as one client.
  static void Document(int process, const char* hour, double total, int persons = 0,
                       int doc_type = 1) {
    EXPECT_TRUE(fdocheader.Insert({.process = process,
                                   .closing_hour = hour,
                                   .doc_type = doc_type,
                                   .total = total,
                                   .persons = persons}));
  }
  // Opens the records anew at each call, so rows added between two charts are seen. If no chart
  // comes back, the test fails here but goes on with an empty one.
  StatisticsChartData Chart(StatisticsKind kind, int minutes) const {
    const std::optional<StatisticsChartData> chart = DrawStatisticsChart(kind, minutes, *Today());
    EXPECT_TRUE(chart);
    return chart.value_or(StatisticsChartData{});
  }
  static std::vector<std::pair<std::string, double>> Points(const StatisticsChartData& chart) {
    std::vector<std::pair<std::string, double>> points;
    for (const ChartPoint& point : chart.points) points.emplace_back(point.label, point.value);
    return points;
  }
};

TEST_F(StatisticsChart, IncomeFallsIntoTheSlotOfItsClosingTime) {
  Event(1, "10:00", SessionOperationType::kClockIn, kWaiter);
  // A slot includes its first minute and excludes the next slot's: 10:14 falls into 10:00, while
  // 10:15 starts its own. The cancelled 99.00 at 10:16 counts nowhere, which leaves 30.00.
  Document(1, "10:14", 10.00);
  Document(2, "10:15", 20.00);
  Document(3, "10:16", 99.00);
  ASSERT_TRUE(fdocheader.Update(
      {.process = 3, .closing_hour = "10:16", .doc_type = 1, .total = 99.00, .canceled = true}));

  const StatisticsChartData chart = Chart(StatisticsKind::kIncome, 15);
  EXPECT_THAT(Points(chart), ElementsAre(Pair("10:00", 10.00), Pair("10:15", 20.00)));
  EXPECT_EQ(chart.legend, "Grand Total 30.00");
  EXPECT_DOUBLE_EQ(chart.total, 30.00);
}

TEST_F(StatisticsChart, ADayThatEndsAfterMidnightGetsItsLateSlots) {
  Event(1, "22:00", SessionOperationType::kClockIn, kWaiter);
  Document(1, "22:30", 5.00, 2);
  // The hour is smaller than that of the first document but belongs to the same business day, so
  // its slot comes after 23:00. Empty slots in between stay in the chart with 0.
  Document(2, "01:10", 7.00);  // Counts one client.
  const StatisticsChartData chart = Chart(StatisticsKind::kClients, 60);
  EXPECT_THAT(Points(chart),
              ElementsAre(Pair("22:00", 2), Pair("23:00", 0), Pair("00:00", 0), Pair("01:00", 1)));
  EXPECT_EQ(chart.legend, "# Clients 3");
}

// The cost after the last clock event was never written, so a lone shift cost nothing.
TEST_F(StatisticsChart, PersonnelCostsRunWhileSomeoneIsClockedIn) {
  // The rate is found through the employee's category: code "3" here matches category 3 below. It
  // is a price per hour, so 45 minutes cost 12.00 x 0.75 = 9.00.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "NACS", .code = "3", .param_value = 12.00}));
  ASSERT_TRUE(gtrlmemp.Update({.code = kWaiter,
                               .name = "Ana Lopes",
                               .internal_name = "Ana",
                               .category = 3,
                               .table_group = "1:50"}));
  Event(1, "10:00", SessionOperationType::kClockIn, kWaiter);
  Event(2, "10:45", SessionOperationType::kClockOut, kWaiter);
  EXPECT_THAT(Points(Chart(StatisticsKind::kPersonnelCosts, 60)), ElementsAre(Pair("10:00", 9.00)));
  // The same 9.00 is split by the time worked in each slot: 30 minutes make 6.00, and the 15
  // minutes up to 10:45 make 3.00.
  EXPECT_THAT(Points(Chart(StatisticsKind::kPersonnelCosts, 30)),
              ElementsAre(Pair("10:00", 6.00), Pair("10:30", 3.00)));

  Document(1, "10:10", 3.00);
  // At 10:00 costs of 6.00 over 3.00 would be 200, and at 10:30 there is no income to divide by;
  // both points read 100. The legend is not capped: 9.00 over 3.00 gives 300.0%.
  const StatisticsChartData share = Chart(StatisticsKind::kCostsOverIncome, 30);
  EXPECT_THAT(Points(share), ElementsAre(Pair("10:00", 100), Pair("10:30", 100)))
      << "costs above the income, and costs without income, are capped";
  EXPECT_EQ(share.legend, "Total Costs / Grand Total 300.0%");
}

TEST_F(StatisticsChart, WithoutIncomeTheSharesReadDashes) {
  Event(1, "10:00", SessionOperationType::kClockIn, kWaiter);
  // With no income and no clients there is nothing to divide by, so the legends show dashes
  // instead of a number.
  EXPECT_EQ(Chart(StatisticsKind::kCostsOverIncome, 60).legend, "Total Costs / Grand Total ---");
  EXPECT_EQ(Chart(StatisticsKind::kIncomePerClient, 60).legend, "Grand Total / # Clients ---");
  // Records without any day loaded give no chart at all, unlike a day that merely has no income.
  EXPECT_FALSE(DrawStatisticsChart(StatisticsKind::kIncome, 60, DailyRecords{}));
}

TEST_F(StatisticsChart, ThePrintoutScalesTheBarsToTheLargestAndDrawsNoNegativeOnes) {
  const StatisticsChartData chart{.points = {{.label = "10:00", .value = 10},
                                             {.label = "11:00", .value = 5},
                                             {.label = "12:00", .value = -4}},
                                  .legend = "Grand Total 11.00"};
  PrintStatisticsChart(chart, StatisticsKind::kIncome, GetLogicDate());
  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  // The largest value, 10, gets the full 20 marks, so 5 gets 10 marks and -4 gets none.
  EXPECT_THAT(jobs[0], testing::Contains("10:00         10.00 ####################"));
  EXPECT_THAT(jobs[0], testing::Contains("11:00          5.00 ##########"));
  EXPECT_THAT(jobs[0], testing::Contains("12:00         -4.00 "));

  // A day of credit notes alone has nothing to draw.
  PrintStatisticsChart(
      {.points = {{.label = "10:00", .value = -2}, {.label = "11:00", .value = -4}},
       .legend = "Grand Total -6.00"},
      StatisticsKind::kIncome, GetLogicDate());
  // The largest value is now -2. Scaling by it would turn -4 into a factor of 2 and draw a bar
  // longer than the full width, so both rows must stay without marks. Printed returns the earlier
  // job too, hence index 1.
  const auto again = Printed();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_THAT(again[1], testing::Contains("10:00         -2.00 "));
  EXPECT_THAT(again[1], testing::Contains("11:00         -4.00 "));
}

// The window opens in the period last chosen, whatever the colours.
TEST_F(StatisticsChart, TheWindowOpensInThePeriodLastChosen) {
  Event(1, "10:00", SessionOperationType::kClockIn, kWaiter);
  Document(1, "10:14", 10.00);
  // The shared value is a position in the period list, not a number of minutes: 2 selects the
  // entry "15 min".
  SetSharedInt("CHARTPERIOD", 2, Broadcast::kNo);
  const std::unique_ptr<DailyRecords> records = Today();
  Operator cashier([&] { ShowStatisticsChart(*records, GetLogicDate()); });
  ASSERT_EQ(cashier.Title(), "Statistics");
  const auto* period = dynamic_cast<const Lista*>(cashier.Find("Period"));
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->selected_index(), 2) << "15 min";
  // Leaving with Escape must close the window and keep the stored period as it was.
  cashier.PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
  EXPECT_EQ(GetSharedInt("CHARTPERIOD"), 2);
}

}  // namespace
