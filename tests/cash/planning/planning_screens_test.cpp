/*
 * Drives the planning screens as a manager would and checks what each action leaves in the tables,
 * the configuration texts, the chart and the printed paper. An Operator is given the function that
 * opens a screen, and its Press, Choose, Type and PressKey calls act on the window that is open at
 * that moment, so their order matters. Rows and settings that a screen has to show are put in
 * place before its Operator is created. Stored values are read after the screen has finished,
 * while totals and chart points are read from live widgets and so before Escape closes the report.
 */
#include "cash/planning/planning_screens.h"

#include "cash/planning/planning_fixture.h"
#include "cash/planning/production_report.h"
#include "cash/reports/report_columns.h"
#include "core/dictionary.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/production_selection_menu.h"
#include "screen/widgets/chart.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/text_box.h"
#include "support/cash_site.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;

// Gives the planning fixture two named products, kSoup and 13. Tests pick them by the captions
// "Soup" and "Bread"; name and short_name hold the same text, so a caption is found whichever of
// the two a screen shows.
class PlanningScreens : public PlanningTest {
 protected:
  PlanningScreens() {
    ProductRow soup = Product(kSoup, 3.00);
    soup.name = soup.short_name = "Soup";
    Save(soup);
    ProductRow bread = Product(13, 1.00);
    bread.name = bread.short_name = "Bread";
    Save(bread);
  }
};

// The production time is not part of the product row. It ends up as a usage of 300 on resource 1,
// and the resource row "ProductionTime" comes into being on the way, since the test inserts none
// itself.
TEST_F(PlanningScreens, ANewProductWithItsShelfLifeAndProductionTimeIsStoredOnOk) {
  Operator manager([] { ShowPlannedProductEditor(); });
  ASSERT_EQ(manager.Title(), "Production Planning");
  manager.Press("New");
  ASSERT_EQ(manager.Title(), "New Product");
  manager.Choose("Soup").Press("New");
  manager.Press("Expiration time").Type("3600").PressKey(key::kEnter);
  manager.Press("Production Time").Type("300").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  // Only the shelf life was typed; the minimum order of 1 is what a new product is stored with
  // when nobody touches it.
  EXPECT_THAT(prodproduct.Rows(),
              ElementsAre(PlannedProductRow{.code = kSoup, .expire = 3600, .min_order = 1}));
  EXPECT_THAT(prodresource.Rows(),
              ElementsAre(ProductionResourceRow{.code = 1, .name = "ProductionTime"}));
  EXPECT_THAT(prodresusage.Rows(),
              ElementsAre(ResourceUsageRow{.product = kSoup, .resource = 1, .quantity = 300}));
}

// Switches to Bread and back to Soup without typing anything. If the values on screen were written
// to the newly chosen product, 100 and 200 would run into each other, so both rows are checked
// after OK.
TEST_F(PlanningScreens, ChoosingAnotherProductKeepsItsOwnValues) {
  ASSERT_TRUE(prodproduct.Insert({.code = kSoup, .expire = 100}));
  ASSERT_TRUE(prodproduct.Insert({.code = 13, .expire = 200}));
  Operator manager([] { ShowPlannedProductEditor(); });
  manager.Choose("Bread");
  manager.Choose("Soup");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(prodproduct.RowOrEmpty(kSoup).expire, 100);
  EXPECT_EQ(prodproduct.RowOrEmpty(13).expire, 200);
}

// Enters a product and a production time, the same kind of input that fills all three tables on
// OK. Cancel has to leave no trace, and that includes the resource row, which would otherwise
// remain without any usage.
TEST_F(PlanningScreens, CancelLeavesTheTablesAsTheyWere) {
  Operator manager([] { ShowPlannedProductEditor(); });
  manager.Press("New").Choose("Soup").Press("New");
  manager.Press("Production Time").Type("300").PressKey(key::kEnter);
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(prodproduct.empty());
  EXPECT_TRUE(prodresusage.empty());
  EXPECT_TRUE(prodresource.empty());
}

// Of the resources that are not space, the first one, 4, takes the whole time: its 60 becomes 300.
// Resource 6 is also a time resource but drops from 90 to 0, so the time is not counted twice.
// Resource 2 has the lowest code, yet it is marked as space and is passed over; its 5 goes to 0 as
// well. The usage rows stay in the table with quantity 0 instead of being deleted.
TEST_F(PlanningScreens, TheProductionTimeIsTheTimeResourcesAndOtherUsesGoToZero) {
  ASSERT_TRUE(prodproduct.Insert({.code = kSoup}));
  ASSERT_TRUE(prodresource.Insert({.code = 4, .name = "Oven"}));
  ASSERT_TRUE(prodresource.Insert({.code = 2, .name = "Shelf", .space = true}));
  ASSERT_TRUE(prodresusage.Insert({.product = kSoup, .resource = 2, .quantity = 5}));
  ASSERT_TRUE(prodresusage.Insert({.product = kSoup, .resource = 4, .quantity = 60}));
  ASSERT_TRUE(prodresource.Insert({.code = 6, .name = "Grill"}));
  ASSERT_TRUE(prodresusage.Insert({.product = kSoup, .resource = 6, .quantity = 90}));
  SetProductionTime(kSoup, 300);
  EXPECT_THAT(prodresusage.Rows(),
              ElementsAre(ResourceUsageRow{.product = kSoup, .resource = 2, .quantity = 0},
                          ResourceUsageRow{.product = kSoup, .resource = 4, .quantity = 300},
                          ResourceUsageRow{.product = kSoup, .resource = 6, .quantity = 0}));
  EXPECT_EQ(GetProductionTime(kSoup), 300);
}

TEST_F(PlanningScreens, TheSettingsAreStoredAsTyped) {
  ASSERT_TRUE(gtrlmemp.Insert({.code = 7, .name = "Rui"}));
  Operator manager([] { ShowPlanningSettings(); });
  ASSERT_EQ(manager.Title(), "Production");
  manager.Press("Wait cost per minute").Type("0.2").PressKey(key::kEnter);
  manager.Press("Buffer table").Type("900").PressKey(key::kEnter);
  manager.Choose("Rui").Choose("Rui");
  manager.Press("Network port").Type("4000").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetConfigText("PPWCPP"), "0.2");
  // This text and PPNETA below are not typed in the test; they must still be readable after OK
  // beside the values that were.
  EXPECT_EQ(GetConfigText("PPSCPP"), "0.01");
  EXPECT_EQ(GetConfigText("PPBUFT"), "900");
  // The employee is picked by name but stored by code, so renaming Rui would not break the
  // setting.
  EXPECT_EQ(GetConfigText("PPEMPL"), "7");
  EXPECT_EQ(GetConfigText("PPNETA"), "127.0.0.1");
  EXPECT_EQ(GetConfigText("PPNETP"), "4000");
  // The getter has to turn the stored text "900" back into the number.
  EXPECT_EQ(GetProductionBufferTable(), 900);
}

// One sale of 10 at 12:00 on the sampled day is the whole history, so every value above zero on
// the curve comes from it.
TEST_F(PlanningScreens, ThePredictionGraphShowsLastWeeksLunchAndStoresTheChosenDay) {
  PlanSoup();
  const DayNumber sampled = DateToDayNumber({2013, 12, 10});
  ArchiveSale(sampled, kSoup, 10, "12:00");
  // The day is configured before the screen opens, so the graph starts from the day with the sale.
  ASSERT_TRUE(SetConfigText(kPredictionDaysKey, std::to_string(sampled)));
  Operator manager([] { ShowPredictionGraph(); });
  ASSERT_EQ(manager.Title(), "Product prediction graph");
  // The chart is found through its caption. The cast gives null both when nothing is found and
  // when the widget is of another type, so the assertion has to come before the first use.
  const auto* chart = dynamic_cast<const Chart*>(manager.Find("Consumption prediction"));
  ASSERT_NE(chart, nullptr);
  const std::vector<ChartPoint>& points = chart->series()[0]->points();
  ASSERT_EQ(points.size(), 1440u);
  // There is one point per minute for 24 hours, starting at 06:00: 12:00 is point (12 - 6) * 60 =
  // 360. Hours below 6 would give a negative index; the early morning lies at the end of the
  // series, with 01:00 reached as hour 25.
  const auto at = [&](int hour, int minute) { return points[(hour - 6) * 60 + minute]; };
  EXPECT_EQ(at(12, 0).label, "12:00");
  EXPECT_NEAR(at(12, 0).value, 13.3, 0.05);
  // The sale is spread evenly to both sides of noon. At 54 minutes away, 11:06 and 12:54, the
  // curve is still above zero; at 55 minutes, 11:05 and 12:55, it has reached zero.
  EXPECT_EQ(at(11, 5).value, 0);
  EXPECT_GT(at(11, 6).value, 0);
  EXPECT_GT(at(12, 54).value, 0);
  EXPECT_EQ(at(12, 55).value, 0);
  manager.Press("Production planning active").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetConfigText("PPDAYS"), std::to_string(sampled));
  // The multiplier was not changed and is stored as a text with six decimals, so a comparison with
  // "1" would fail.
  EXPECT_EQ(GetConfigText("PPMULF"), "1.000000");
  EXPECT_TRUE(IsProductionPlanningActive());
}

// The block ends the first Operator before the second one opens the same screen. After Cancel the
// key must not exist at all, which is different from the "0" that OK stores for Last.
TEST_F(PlanningScreens, LastStoresNoDayAndCancelChangesNothing) {
  PlanSoup();
  {
    Operator manager([] { ShowPredictionGraph(); });
    manager.Press("Last").Press("Cancel");
    ASSERT_TRUE(manager.Finished());
    EXPECT_FALSE(FindConfigText("PPDAYS"));
  }
  Operator manager([] { ShowPredictionGraph(); });
  // Choose Day is pressed first, so Last has to undo a choice of day and not merely confirm the
  // state the screen opened in.
  manager.Press("Choose Day").Press("Last").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetConfigText("PPDAYS"), "0");
  // The box for active planning was never pressed, so OK must not switch planning on as a side
  // effect.
  EXPECT_FALSE(IsProductionPlanningActive());
}

// Each screen opened from the menu returns to it when closed, the report by Escape and the graph
// by Cancel. Only the Escape pressed on the menu itself ends the whole run.
TEST_F(PlanningScreens, TheMenuOpensTheScreensThatTheEmployeeMayUse) {
  Operator manager([] { ShowProductionSelectionMenu(); });
  ASSERT_EQ(manager.Title(), "Production Selection");
  manager.Press("Reports");
  EXPECT_EQ(manager.Title(), "Production Reporting");
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Production Selection");
  manager.Press("Tune");
  EXPECT_EQ(manager.Title(), "Product prediction graph");
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Production Selection");
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

}  // namespace

namespace {

TEST_F(PlanningScreens, TheReportShowsTheDaysTotals) {
  // A shelf life of 3600 seconds decides the totals: the batch of 10:00 is past it when the
  // request comes at 11:30, and the batch of 11:00 is not.
  PlanSoup(3600);
  const Seconds today = DayNumberToSeconds(GetLogicDate());
  ASSERT_TRUE(prodevents.Insert({.id = 1,
                                 .ev_type = ProductionEventType::kProductionOrder,
                                 .stamp = today + 10 * 3600,
                                 .product = kSoup,
                                 .quantity = 5}));
  ASSERT_TRUE(prodevents.Insert({.id = 2,
                                 .ev_type = ProductionEventType::kProductionOrder,
                                 .stamp = today + 11 * 3600,
                                 .product = kSoup,
                                 .quantity = 5}));
  ASSERT_TRUE(prodevents.Insert({.id = 3,
                                 .ev_type = ProductionEventType::kRequest,
                                 .stamp = today + 11 * 3600 + 1800,
                                 .product = kSoup,
                                 .quantity = 7}));
  Operator manager([] { ShowProductionReporting(); });
  ASSERT_EQ(manager.Title(), "Production Reporting");
  // Reads a total from the box under its caption. A missing caption or a widget of another type
  // gives "none", so the check fails with a readable text instead of dereferencing null.
  const auto total = [&](std::string_view caption) {
    const auto* field = dynamic_cast<const TextBox*>(manager.Find(caption));
    return field ? field->text() : std::string("none");
  };
  EXPECT_EQ(total("Total Requests"), "7");
  // The request for 7 uses the oldest soups first: the 5 of the 10:00 batch, already expired, and
  // then 2 of the 11:00 batch. Those 5 count as waste that was sold.
  EXPECT_EQ(total("Total Waste Sold"), "5");
  // Expired soups that were sold are not waste, and no waste event was recorded.
  EXPECT_EQ(total("Total Waste"), "0");
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

}  // namespace

namespace {

TEST_F(PlanningScreens, PrintPutsWhatTheReportShowsOnTheSystemPrinter) {
  ConfigureTwoPrinters(site);
  // Makes printer 2 the system printer, which is why the jobs are later read from the spool of
  // printer 2.
  ASSERT_TRUE(SetTerminalConfigInt("IMPSIS", 2));
  PlanSoup(3600);
  const Seconds today = DayNumberToSeconds(GetLogicDate());
  int id = 0;
  // The times are seconds after midnight, and the events get the ids 1 to 4 in this order. One
  // soup is thrown away at 11:10, so the stock runs 5, 10, 9 and, after the request for 7, 2.
  for (const auto& [type, at, quantity] :
       {std::tuple{ProductionEventType::kProductionOrder, 10 * 3600, 5},
        std::tuple{ProductionEventType::kProductionOrder, 11 * 3600, 5},
        std::tuple{ProductionEventType::kWaste, 11 * 3600 + 600, 1},
        std::tuple{ProductionEventType::kRequest, 11 * 3600 + 1800, 7}}) {
    ASSERT_TRUE(prodevents.Insert({.id = ++id,
                                   .ev_type = type,
                                   .stamp = today + at,
                                   .product = kSoup,
                                   .quantity = quantity}));
  }
  Operator manager([] { ShowProductionReporting(); });
  // Unticking Waste Sold has to come before Print, because the paper follows the boxes as they
  // stand at that moment.
  manager.Choose("24 Hour").Choose("24 Hour").Press("Waste Sold").Press("Print");
  const auto* chart = dynamic_cast<const Chart*>(manager.Find("10:00"));
  ASSERT_NE(chart, nullptr);
  // Returns the value of the first point with this label in the series. The result for a missing
  // label, -1e9, lies far from any quantity here, so a missing point cannot pass for a real 0.
  const auto shown = [&](int series, std::string_view label) {
    for (const ChartPoint& point : chart->series()[series]->points()) {
      if (point.label == label) return point.value;
    }
    return -1e9;
  };
  const auto total = [&](std::string_view caption) {
    const auto* field = dynamic_cast<const TextBox*>(manager.Find(caption));
    return field ? field->text() : std::string("none");
  };

  const std::vector<std::vector<std::string>> jobs = SpooledJobs(site, 2);
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string>& paper = jobs[0];
  const auto line = [](std::string_view label, std::string_view value) {
    return ColumnLine(label, value);
  };
  EXPECT_THAT(paper, testing::Contains(line("Production product", "Soup")));
  // The day is compared with what the screen shows, so the test depends neither on the date it
  // runs on nor on how a date is written.
  EXPECT_THAT(paper, testing::Contains(line("Day", total("Day"))));
  EXPECT_THAT(paper, testing::Contains(line("Period", "24 Hour")));
  EXPECT_THAT(paper, testing::Contains(line("Data filter", "Real")));
  // The rows read as the chart's points: the stock where it changes, every event, and the demand
  // at the marked times; the curve whose box was unticked is left out. The stock curve ends at the
  // last event, at 11:30, where 2 soups are left: no stock of 0 is printed there.
  const auto rows_from = std::find(std::ranges::find(paper, line("Data filter", "Real")),
                                   paper.end(), std::string(40, '-'));
  ASSERT_NE(rows_from, paper.end());
  const auto rows_to = std::find(rows_from + 1, paper.end(), std::string(40, '-'));
  // Takes only the lines between the two rules of 40 dashes that follow the filter line, so
  // headings and totals stay out of the exact comparison below.
  const std::vector<std::string> rows(rows_from + 1, rows_to);
  // Builds the expected line from the chart's own point. Stock and events are printed as whole
  // numbers, the demand, series 7, with one decimal.
  const auto row = [&](std::string_view label, std::string_view caption, int series) {
    return line(Format("%s %s", label, caption),
                Format(series >= 7 ? "%.1f" : "%.0f", shown(series, label)));
  };
  EXPECT_THAT(
      rows,
      ElementsAre(row("10:00", "Stock", 0), row("10:00", "Order", 3), row("11:00", "Stock", 0),
                  row("11:00", "Order", 3), row("11:00", "Demand per hour", 7),
                  row("11:10", "Stock", 0), row("11:10", "Waste", 4), row("11:30", "Request", 2),
                  row("11:30", "Demand per hour", 7), row("12:00", "Demand per hour", 7)));
  // The rows above are compared with the chart and would agree with it even if both were wrong, so
  // two of them are also checked against fixed numbers. Requests are drawn downwards, hence the
  // -7.
  EXPECT_EQ(rows[1], line("10:00 Order", "5"));
  EXPECT_EQ(rows[7], line("11:30 Request", "-7"));
  // One soup of the 10:00 batch was thrown away at 11:10, so 5 - 1 = 4 expired soups were left to
  // be sold at 11:30.
  EXPECT_EQ(shown(1, "11:30"), 4);  // On the chart, but its box is not ticked.
  for (const char* caption :
       {"Total wait time (prod*min)", "Total Waste", "Total Requests", "Total Waste Sold"}) {
    EXPECT_THAT(paper, testing::Contains(line(caption, total(caption)))) << caption;
  }
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

// A Portuguese site's papers read in Portuguese, whatever language the screen is in.
TEST_F(PlanningScreens, APortugueseSitePrintsTheReportInPortuguese) {
  ConfigureTwoPrinters(site);
  ASSERT_TRUE(SetTerminalConfigInt("IMPSIS", 2));
  PlanSoup(3600);
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Production product", "Produto");
  dictionary.Add("pt-PT", "Total Requests", "Total de pedidos");
  SetProgramDictionary(dictionary);
  // The country and the dictionary are shared by the whole program. Both are put back before the
  // paper is checked, because a failed ASSERT leaves the test at once and would pass the
  // Portuguese setup on to later tests.
  const std::string country = ProgramSettings.GetString("Country");
  ProgramSettings.SetString("Country", "PT");

  Operator manager([] { ShowProductionReporting(); });
  manager.Press("Print").PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
  ProgramSettings.SetString("Country", country);
  SetProgramDictionary({});

  const std::vector<std::vector<std::string>> jobs = SpooledJobs(site, 2);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], testing::Contains(ColumnLine("Produto", "Soup")));
  // No events were recorded, so the total is 0; only its caption is translated. "Soup" has no
  // entry in the dictionary and prints unchanged.
  EXPECT_THAT(jobs[0], testing::Contains(ColumnLine("Total de pedidos", "0")));
}

}  // namespace
