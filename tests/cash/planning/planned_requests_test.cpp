/*
 * Follows requests from the tables into planning events, the stock on the buffer table and the
 * kitchen's tickets. Order sends a request through a table as a waiter would; the tests then
 * compare Tickets, Events and Quantities, which must agree on whether the product was taken from
 * stock or sent to be cooked. The later tests hand batches straight to UpdatePrintEvent and
 * AddPrintEvents, also with a disk that fails, where nothing may be printed that was not stored.
 * Reading Tickets uses them up, so each call shows what was printed since the one before.
 */
#include "cash/planning/planned_requests.h"

#include "cash/planning/planning_fixture.h"
#include "core/log.h"
#include "printing/production_fixture.h"
#include "support/operator.h"
#include "support/test_disk.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

// A kitchen that makes soup ahead on table 900, its production-buffer table.
class PlannedRequests : public ProductionTest {
 protected:
  static constexpr int kPlannedSoup = 12;
  static constexpr int kBuffer = 900;

  PlannedRequests() {
    Dish(kPlannedSoup, "Soup", 3.00, 3, 1);
    EXPECT_TRUE(prodproduct.Insert({.code = kPlannedSoup, .expire = 3600}));
    EXPECT_TRUE(prodresource.Insert({.code = 1, .name = "ProductionTime"}));
    // The quantity is the production time in seconds; an order on the buffer table is dated back
    // by it.
    EXPECT_TRUE(prodresusage.Insert({.product = kPlannedSoup, .resource = 1, .quantity = 300}));
    FreshTable(kBuffer);
    EXPECT_TRUE(SetConfigText("PPBUFT", "900"));
    EXPECT_TRUE(SetConfigText("PPWORK", "1"));
    // Requests also ask for an optimisation. Here it finds nobody listening, so no recommendation
    // disturbs the events unless a test brings its own optimiser.
    EXPECT_TRUE(SetConfigText("PPNETP", std::to_string(ClosedPort())));
    WatchPlanningEvents();
  }

  // A failed assertion in here ends only this helper, not the test that called it.
  void Order(int table, std::initializer_list<std::pair<int, double>> products) {
    ListaDetalhe request = Request(products);
    ASSERT_EQ(FindMesa(table)->AddRequestRedirect(request, kWaiter, 0, 0, 1, true),
              RequestResult::kOk);
    Settle();
  }

  // The requests, orders, waste and cancellations of a view; each also asks for an optimisation,
  // whose recommendations are left out.
  static std::vector<ProductionEventRow> Events(bool theoretical) {
    std::vector<ProductionEventRow> found;
    for (const ProductionEventRow& event : prodevents) {
      // Relies on the order of the enumeration: the kinds wanted stand up to kOrderCancellation,
      // and recommendations after it.
      if (event.theoretical == theoretical &&
          event.ev_type <= ProductionEventType::kOrderCancellation) {
        found.push_back(event);
      }
    }
    return found;
  }
};

TEST_F(PlannedRequests, TheBufferTableShowsTheStockThatRequestsOfOtherTablesTakeFrom) {
  Order(kBuffer, {{kPlannedSoup, 10}});
  // Reading these now also clears them away, so that the check after the next order sees only what
  // table 5 caused.
  const auto buffer_tickets = Tickets(kKitchen);
  ASSERT_THAT(buffer_tickets, SizeIs(1));
  EXPECT_THAT(buffer_tickets[0], testing::Contains(HasSubstr("Table 900")));
  EXPECT_THAT(buffer_tickets[0], testing::Contains(Pad("  10 Soup")));

  Order(5, {{kPlannedSoup, 2}});
  EXPECT_THAT(Tickets(kKitchen), IsEmpty());
  const Seconds now = PlanningNow();
  // Soup put on the buffer table counts as an order begun one production time of 300 s earlier,
  // while table 5 merely adds a request.
  EXPECT_THAT(Events(false),
              ElementsAre(testing::AllOf(testing::Field(&ProductionEventRow::ev_type,
                                                        ProductionEventType::kProductionOrder),
                                         testing::Field(&ProductionEventRow::stamp, now - 1 - 300),
                                         testing::Field(&ProductionEventRow::quantity, 10)),
                          testing::AllOf(testing::Field(&ProductionEventRow::ev_type,
                                                        ProductionEventType::kRequest),
                                         testing::Field(&ProductionEventRow::quantity, 2))));
  // The theoretical view gets the request but not the order that was really made.
  EXPECT_THAT(Events(true),
              ElementsAre(testing::AllOf(
                  testing::Field(&ProductionEventRow::ev_type, ProductionEventType::kRequest),
                  testing::Field(&ProductionEventRow::quantity, 2))));
  // 10 made less the 2 that table 5 took.
  EXPECT_THAT(Quantities(*FindMesa(kBuffer)), ElementsAre(Pair(kPlannedSoup, 8)));
  // Table 5 keeps what it ordered.
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kPlannedSoup, 2)));
}

TEST_F(PlannedRequests, OtherLinesGoToTheKitchenAndAPlannedProductIsReportedAsOneRow) {
  // Two different products share the name "Soup". The ticket's single soup is kSoup; the planned
  // lines, 1 + 2, become one event of 3 and stay off the ticket, although the buffer table holds
  // no stock here.
  Order(5, {{kPlannedSoup, 1}, {kSoup, 1}, {kPlannedSoup, 2}});
  const auto tickets = Tickets(kKitchen);
  ASSERT_THAT(tickets, SizeIs(1));
  EXPECT_THAT(tickets[0], testing::Contains(Pad("   1 Soup")));
  EXPECT_THAT(Events(false), ElementsAre(testing::Field(&ProductionEventRow::quantity, 3)));
}

TEST_F(PlannedRequests, WhilePlanningIsOffRequestsGoToTheKitchenWhole) {
  ASSERT_TRUE(SetConfigText("PPWORK", "0"));
  Order(5, {{kPlannedSoup, 2}});
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));
  EXPECT_TRUE(prodevents.empty());
}

TEST_F(PlannedRequests, AComposedProductIsReportedAsItsPartsAndStillCooked) {
  Dish(40, "Menu", 5.00, 3, 1);
  // The menu gets a planning row but no resource of its own; only its part, the soup, uses
  // production time.
  ASSERT_TRUE(prodproduct.Insert({.code = 40}));
  ASSERT_TRUE(prodchain.Insert({.product = 40, .require = kPlannedSoup, .quantity = 2}));
  Order(5, {{40, 3}});
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));
  // 3 menus of 2 soups each are reported as 6 soups, and the menu itself does not appear.
  EXPECT_THAT(Events(false),
              ElementsAre(testing::AllOf(testing::Field(&ProductionEventRow::product, kPlannedSoup),
                                         testing::Field(&ProductionEventRow::quantity, 6))));
}

TEST_F(PlannedRequests, TheBufferShowsPlannedFamiliesAndProductsOnly) {
  ASSERT_TRUE(gtrlmfam.InsertOrUpdate({.code = 100, .name = "Kitchen"}));
  ASSERT_TRUE(gtrlmfam.InsertOrUpdate({.code = 101, .name = "Salads"}));
  ASSERT_TRUE(gtrlmfam.InsertOrUpdate({.code = 105, .name = "Soups"}));
  ProductRow soup = gtrlmart.RowOrEmpty(kPlannedSoup);
  soup.family_code = 105;
  Save(soup);
  ProductRow salad = Product(41, 2.00);
  salad.family_code = 101;
  Save(salad);
  // Family 100 is listed because the planned soup sits in 105 beneath it. Family 101 is left out
  // at both levels, since its salad is given no planning row.
  EXPECT_THAT(ProdPlanBufferFamilyList(kArea, 0, false), ElementsAre(100));
  EXPECT_THAT(ProdPlanBufferFamilyList(kArea, 100, true), ElementsAre(105));
  EXPECT_THAT(ProdPlanBufferProductList(kArea, 105), ElementsAre(kPlannedSoup));
  EXPECT_THAT(ProdPlanBufferProductList(kArea, 101), IsEmpty());
}

}  // namespace

namespace {

TEST_F(PlannedRequests, ABatchRaisedPrintsAsManyCopiesAsAskedAndZeroPrintsItsWasteOnce) {
  // An id of 0 means not stored yet. The stamp lies one production time back, so the batch is
  // ready now.
  ProductionEventRow batch{.id = 0,
                           .ev_type = ProductionEventType::kProductionOrder,
                           .stamp = PlanningNow() - 300,
                           .product = kPlannedSoup};
  // The call waits in its dialog for the number of copies, so it runs under an Operator who
  // answers it. The batch is captured by reference because its id and quantity are written back.
  Operator kitchen([&] { UpdatePrintEvent(batch, 5); });
  ASSERT_EQ(kitchen.Title(), "Number of copies");
  kitchen.Press("Copies").Type("2").PressKey(key::kEnter).Press("OK");
  ASSERT_TRUE(kitchen.Finished());
  const auto raised = Tickets(kKitchen);
  ASSERT_THAT(raised, SizeIs(2));
  EXPECT_THAT(raised[0], testing::Contains(Pad("   5 Soup")));
  EXPECT_EQ(batch.quantity, 5);
  ASSERT_NE(batch.id, 0);
  EXPECT_EQ(prodevents.RowOrEmpty(batch.id).quantity, 5);

  // Going from the stored 5 to 0 asks nothing, so no Operator is needed. It prints one ticket,
  // whatever number of copies was asked for before, and books the 5 as waste.
  UpdatePrintEvent(batch, 0);
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));
  EXPECT_THAT(prodevents.RowsByFields(&ProductionEventRow::ev_type, ProductionEventType::kWaste),
              ElementsAre(testing::Field(&ProductionEventRow::quantity, 5)));
}

}  // namespace

namespace {

TEST_F(PlannedRequests, ASilentOptimiserLeavesTheTablesSellingAndTheLogSaysSo) {
  std::vector<std::string> log;
  AddLogTarget({.levels = {{LogClass::kNet, 1}},
                .write = [&](std::string_view line) { log.emplace_back(line); }});
  OptimiserStandIn optimiser([](const std::string&) { return std::string(); });
  optimiser.Hold(true);
  ASSERT_TRUE(SetConfigText("PPNETP", std::to_string(optimiser.port())));
  StartProductionPlanning();
  Order(5, {{kPlannedSoup, 2}});
  // Long enough for the log to complain, yet short of the patience after which the connection is
  // dropped; hence still one connection and the same state.
  network.clock.RunForMs(70000);
  ASSERT_EQ(optimiser.connections(), 1);
  EXPECT_EQ(CurrentPlanningState(), PlanningState::kTheoreticalSent);
  Order(6, {{kSoup, 1}, {kPlannedSoup, 1}});
  EXPECT_THAT(Quantities(*FindMesa(6)), ElementsAre(Pair(kSoup, 1), Pair(kPlannedSoup, 1)));
  // Covers both orders: the ticket is for the unplanned soup of table 6, and neither planned soup
  // printed one.
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));
  EXPECT_THAT(log, testing::Contains(HasSubstr("optimiser has not answered")));
  StopProductionPlanning();
}

}  // namespace

namespace {

struct OnTestDisk {
  TestDisk disk;
};
// Bases are built from left to right, so the test disk is in place before PlannedRequests fills
// its tables, and goes only after them.
class PlannedRequestsOnAFailingDisk : public OnTestDisk, public PlannedRequests {};

TEST_F(PlannedRequestsOnAFailingDisk, ABatchThatIsNotStoredIsNotPrinted) {
  ProductionEventRow batch{.ev_type = ProductionEventType::kProductionOrder,
                           .stamp = PlanningNow() - 300,
                           .product = kPlannedSoup};
  disk.FailAfter(0);
  Operator kitchen([&] { UpdatePrintEvent(batch, 5); });
  // The number of dialogs on a failing disk is left open, but bounded, so that an endless series
  // fails the test instead of hanging it.
  for (int dialog = 0; dialog < 5 && !kitchen.Finished(); ++dialog) {
    // The tickets themselves would print.
    if (kitchen.Title() == "Number of copies") disk.Repair();
    kitchen.Press("OK");
  }
  ASSERT_TRUE(kitchen.Finished());
  disk.Repair();
  DiscardQueuedMessages();
  EXPECT_THAT(Tickets(kKitchen), IsEmpty());
  // The batch gets its old quantity back, so the caller does not go on with 5 that exist nowhere.
  EXPECT_EQ(batch.quantity, 0);
  EXPECT_TRUE(prodevents.empty());
}

TEST_F(PlannedRequestsOnAFailingDisk, AnOrderOnTheBufferThatIsNotStoredIsNotPrinted) {
  std::vector<ProductionEventRow> events = {{.ev_type = ProductionEventType::kProductionOrder,
                                             .stamp = PlanningNow() - 300,
                                             .product = kPlannedSoup,
                                             .quantity = 4}};
  // The disk fails during the whole call, which might alone keep tickets from appearing. The
  // control log shows whether printing was even tried.
  std::vector<std::string> printed;
  AddLogTarget({.levels = {{LogClass::kControl, 2}},
                .write = [&](std::string_view line) { printed.emplace_back(line); }});
  disk.FailAfter(0);
  AddPrintEvents(events, kRealView);
  disk.Repair();
  DiscardQueuedMessages();
  EXPECT_TRUE(prodevents.empty());
  // Not even sent to the printer.
  EXPECT_THAT(printed, IsEmpty());
}

}  // namespace
