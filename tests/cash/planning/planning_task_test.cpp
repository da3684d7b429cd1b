/*
 * Tests the planning task from the model that goes to the optimiser to the events that come out of
 * the answer. An OptimiserStandIn takes the place of the solver: it receives the model as text,
 * replies with whatever its function returns, and counts its connections, which shows how many
 * runs were started. Other tests skip the network and hand ready orders to
 * BuildDiscreteProdOrders. Results are read from the global prodevents table. The last tests add a
 * scripted terminal 2 that talks to the server through messages, to check who plans and how event
 * ids are shared out.
 */
#include "cash/planning/planning_task.h"

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "cash/planning/planned_requests.h"
#include "cash/planning/planning_fixture.h"
#include "core/file.h"
#include "network/connected_map.h"
#include "network/counter_messages.h"
#include "support/rival_terminal.h"
#include "support/scripted_terminal.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using testing::UnorderedElementsAre;

using PlanningTask = PlanningTest;

// Orders `units` of product 12 in the current slot of whatever model comes.
std::string OrderNow(const std::string& model, double units) {
  std::smatch found;
  if (!std::regex_search(model, found, std::regex(R"( \+ 0\.00001 p12_o(\d+))"))) return {};
  return Format(
      "\nValue of objective function: 0\n\nActual values of the variables:\n"
      "p12_o%s %g\n",
      found[1].str(), units);
}

// Copies the matching events in table order, so a test can ignore the other kinds of event that a
// run records.
std::vector<ProductionEventRow> EventsOfTypes(std::initializer_list<ProductionEventType> types) {
  std::vector<ProductionEventRow> found;
  for (const ProductionEventRow& event : prodevents) {
    if (std::ranges::find(types, event.ev_type) != types.end()) found.push_back(event);
  }
  return found;
}

// One cycle makes two runs from the same answer of 2.4 units. The theoretical run records a
// production order, as if the kitchen had followed the plan; the real run only recommends. Both
// must offer a quantity that can be made: with batches of 3 and 6, 2.4 becomes 3.
TEST_F(PlanningTask, OneCycleRecordsTheTheoreticalOrderAndTheRealRecommendationInBatches) {
  PlanSoup(3600);
  ASSERT_TRUE(prodgroup.Insert({.product = kSoup, .quantity = 3}));
  ASSERT_TRUE(prodgroup.Insert({.product = kSoup, .quantity = 6}));
  OptimiserStandIn optimiser([](const std::string& model) { return OrderNow(model, 2.4); });
  RunOneCycle(optimiser);

  EXPECT_THAT(
      EventsOfTypes({ProductionEventType::kProductionOrder, ProductionEventType::kRecommendation}),
      UnorderedElementsAre(
          testing::AllOf(Field(&ProductionEventRow::theoretical, true),
                         Field(&ProductionEventRow::ev_type, ProductionEventType::kProductionOrder),
                         Field(&ProductionEventRow::quantity, 3)),
          testing::AllOf(Field(&ProductionEventRow::theoretical, false),
                         Field(&ProductionEventRow::ev_type, ProductionEventType::kRecommendation),
                         Field(&ProductionEventRow::quantity, 3))));
  StopProductionPlanning();
}

// The task is started and also prodded by hand, and then the clock runs 70 seconds, past a full
// minute. With the active setting never switched on, not even a connection may be made.
TEST_F(PlanningTask, NothingRunsWhilePlanningIsOff) {
  PlanSoup(3600);
  OptimiserStandIn optimiser([](const std::string& model) { return OrderNow(model, 2.4); });
  UseOptimiser(optimiser);
  StartProductionPlanning();
  ProdPlanBuzz();
  network.clock.RunForMs(70000);
  EXPECT_EQ(optimiser.connections(), 0);
  EXPECT_EQ(CurrentPlanningState(), PlanningState::kIdle);
  StopProductionPlanning();
}

// The empty reply holds no order, so the theoretical run records nothing and the real run records
// a recommendation of 0. The second cycle comes to the same result and must not add another row;
// ElementsAre with one matcher fails on a duplicate.
TEST_F(PlanningTask, ARealRunWithoutAnOrderRecommendsNothingOnceAndThenLeavesItAlone) {
  PlanSoup(3600);
  OptimiserStandIn optimiser([](const std::string&) { return std::string(); });
  RunOneCycle(optimiser);
  RunOneCycle(optimiser);
  EXPECT_THAT(
      EventsOfTypes({ProductionEventType::kProductionOrder, ProductionEventType::kRecommendation}),
      ElementsAre(
          testing::AllOf(Field(&ProductionEventRow::ev_type, ProductionEventType::kRecommendation),
                         Field(&ProductionEventRow::quantity, 0))));
  StopProductionPlanning();
}

// The batch sizes on offer, the whole units the optimiser asks for and the quantity expected. An
// empty list of batches means that any quantity can be made.
struct BatchCase {
  std::vector<int> batches;
  int units;
  int chosen;
};

TEST_F(PlanningTask, TheNearestBatchIsChosenAndGoingShortCountsThreeTimes) {
  PlanSoup(3600);
  std::vector<std::string> lines;
  // The text in lines is not looked at. The call is made for the time slots, which ModelSlots()
  // gives afterwards and from which the order takes its stamp.
  BuildPlanningModel(lines, Now(), kRealView);
  const Seconds start = ModelSlots().t[ModelSlots().current];
  // With batches of 4 and 10, an order for 7 lies 3 from both. Going 3 short weighs 9 and making 3
  // too many weighs 3, so 10 wins. For 9 units it is 15 against 1. Without batches the 2 units
  // stay as they are.
  for (const BatchCase& test : std::vector<BatchCase>{
           {{4, 10}, 7, 10}, {{4, 10}, 9, 10}, {{3, 6}, 2, 3}, {{}, 2, 2}, {{5}, 5, 5}}) {
    prodgroup.Clear();
    for (const int batch : test.batches) {
      ASSERT_TRUE(prodgroup.Insert({.product = kSoup, .quantity = batch}));
    }
    // A fresh run for each case keeps new_events free of the previous result. Quantities of orders
    // are in thousandths of a unit, those of the resulting events in whole units, hence the factor
    // of 1000.
    OptimisationRun run{.view = kTheoreticalView, .now = start};
    run.orders.push_back({.stamp = start, .product = kSoup, .quantity = test.units * 1000});
    BuildDiscreteProdOrders(kSoup, run);
    ASSERT_EQ(run.new_events.size(), 1u);
    EXPECT_EQ(run.new_events[0].quantity, test.chosen) << test.units;
  }
}

// Half of the shelf life of 3600 seconds is 1800, so the later orders at 500 and 1000 seconds all
// fall inside the window.
TEST_F(PlanningTask, LaterOrdersWithinHalfTheShelfLifeRaiseTheOrderOfNow) {
  PlanSoup(3600);
  std::vector<std::string> lines;
  BuildPlanningModel(lines, Now(), kRealView);
  const TimeSlots& slots = ModelSlots();
  const Seconds start = slots.t[slots.current];
  OptimisationRun run{.view = kRealView, .now = start};
  run.orders = {{.stamp = start, .product = kSoup, .quantity = 2400},
                {.stamp = start + 500, .product = kSoup, .quantity = 1000},
                {.stamp = start + 1000, .product = kSoup, .quantity = 2000}};
  BuildDiscreteProdOrders(kSoup, run);
  ASSERT_EQ(run.new_events.size(), 1u);
  // The later orders come to 1000 + 2000 = 3000 against 2400 now, a ratio of 1.25. The order comes
  // out at 2 whole units, far from the 5.4 that adding everything would give.
  EXPECT_EQ(run.new_events[0].quantity, 2);
  EXPECT_EQ(run.new_events[0].ev_type, ProductionEventType::kRecommendation);

  // Assigning a new run also empties new_events, so the event read below belongs to the second
  // calculation. Here the later 4000 is four times the 1000 of now, and 1 + 4 = 5.
  run = {.view = kRealView, .now = start};
  run.orders = {{.stamp = start, .product = kSoup, .quantity = 1000},
                {.stamp = start + 1000, .product = kSoup, .quantity = 4000}};
  BuildDiscreteProdOrders(kSoup, run);
  EXPECT_EQ(run.new_events.at(0).quantity, 5);  // r = 4 > 1.5: all of A.
}

// The same request is stored twice, once for the theoretical view and once for the real one, and
// the result may count it only once.
TEST_F(PlanningTask, TheReplayedDaysResultCountsEachRequestOnce) {
  PlanSoup(3600);
  ProgramSettings.SetString("ProdPlanSimulation", "2013-12-18");
  StartProductionPlanning();
  const Seconds noon = DayNumberToSeconds(DateToDayNumber({2013, 12, 18})) + 12 * 3600;
  // Empties the table after planning has started, so that the file is made from the five rows
  // below and from nothing that the start recorded.
  prodevents.Clear();
  ASSERT_TRUE(prodevents.Insert({.id = 1,
                                 .theoretical = true,
                                 .ev_type = ProductionEventType::kRequest,
                                 .stamp = noon,
                                 .product = kSoup,
                                 .quantity = 2}));
  ASSERT_TRUE(prodevents.Insert({.id = 2,
                                 .ev_type = ProductionEventType::kRequest,
                                 .stamp = noon,
                                 .product = kSoup,
                                 .quantity = 2}));
  ASSERT_TRUE(prodevents.Insert({.id = 3,
                                 .theoretical = true,
                                 .ev_type = ProductionEventType::kProductionOrder,
                                 .stamp = noon + 600,
                                 .product = kSoup,
                                 .quantity = 2}));
  ASSERT_TRUE(prodevents.Insert({.id = 4,
                                 .ev_type = ProductionEventType::kRecommendation,
                                 .stamp = noon,
                                 .product = kSoup,
                                 .quantity = 3}));
  ASSERT_TRUE(prodevents.Insert({.id = 5,
                                 .ev_type = ProductionEventType::kDemandSnapshot,
                                 .stamp = noon,
                                 .product = kSoup,
                                 .quantity = 500,
                                 .engine = true}));
  WriteSimulationResults();
  ProgramSettings.Remove("ProdPlanSimulation");
  StopProductionPlanning();
  // Times are hours with decimals: 12:10 is 12.17. The second column rises from 0 to 2 at noon and
  // falls back to 0 with the order of 2 at 12:10; with both copies of the request it would reach
  // 4. Neither the recommendation of 3 nor the snapshot of 500 shows up in the file.
  EXPECT_EQ(ReadWholeFile("output_12_2013-12-18_30_2000.txt"),
            "12.00, 0, 2, 0\n12.00, 2, 2, 0\n12.17, 2, 0, 0\n12.17, 0, 0, 0\n"
            "12.17, 0, 0, 0\n");
}

}  // namespace

namespace {

TEST_F(PlanningTask, AChangeOnAnotherTerminalAsksTheServerAndStartsNoPlanningThere) {
  PlanSoup(3600);
  OptimiserStandIn optimiser([](const std::string& model) { return OrderNow(model, 1); });
  UseOptimiser(optimiser);
  ASSERT_TRUE(SetConfigText(kPlanningActiveKey, "1"));
  // POSTO tells the program which terminal it is, so the same process first acts as terminal 2 and
  // then as the server again. Planning is active and an optimiser is available in both halves; the
  // terminal number alone makes the difference.
  POSTO = 2;
  OptimiseRealRunNow();
  network.clock.RunForMs(100);
  EXPECT_EQ(CurrentPlanningState(), PlanningState::kIdle);
  EXPECT_EQ(optimiser.connections(), 0);
  POSTO = kServerTerminal;
  // On the server the change optimises the real run at once.
  OptimiseRealRunNow();
  // A single connection means that only the real run was started, without the theoretical one.
  ASSERT_TRUE(RunUntil([&] { return optimiser.connections() == 1; }));
}

}  // namespace

namespace {

TEST_F(PlanningTask, TheServerOptimisesWhenAnotherTerminalAsksWithoutDetails) {
  PlanSoup(3600);
  OptimiserStandIn optimiser([](const std::string& model) { return OrderNow(model, 1); });
  ASSERT_TRUE(SetPlanningKey(kPlanningActiveKey, "1"));
  UseOptimiser(optimiser);
  StartProductionPlanning();
  ASSERT_TRUE(gtrltpos.InsertOrUpdate({.mpos_codg = 2, .mpos_nome = "Till 2"}));
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  // A first message makes the server count terminal 2 as connected. The test waits for that before
  // it sends the planning message, so the request comes from a terminal the server knows.
  two.Send(kToServer, Bytes{TypeByte(NetMessageType::kAskServerTime)});
  ASSERT_TRUE(WaitFor([] { return IsTerminalConnected(2); }));

  two.Send(kToServer, PlanDataMessage(0, 1, nullptr));
  // Both runs, at once and not a minute later.
  ASSERT_TRUE(WaitFor([&] {
    // Two connections stand for the theoretical and the real run. Waiting for the idle state as
    // well makes sure that the events of both are recorded before the table is read.
    return optimiser.connections() == 2 && CurrentPlanningState() == PlanningState::kIdle;
  }));
  // The message carried no details, so it may set off the calculation but must not leave a request
  // or a waste event behind.
  EXPECT_THAT(EventsOfTypes({ProductionEventType::kRequest, ProductionEventType::kWaste}),
              testing::IsEmpty());
  StopProductionPlanning();
}

}  // namespace

namespace {

// A Production Manager on terminal 2 records a batch while the server records an event, each
// taking the id of its event at the same moment: the two events have two ids, and both are stored,
// whichever way the server records its own.
TEST_F(PlanningTask, EventsRecordedOnTwoTerminalsAtOnceTakeTwoIdsAndAreBothStored) {
  PlanSoup(3600);
  ASSERT_TRUE(prodevents.Insert({.id = 5,
                                 .ev_type = ProductionEventType::kRequest,
                                 .stamp = PlanningNow(),
                                 .product = kSoup,
                                 .quantity = 1}));
  ASSERT_TRUE(gtrltpos.InsertOrUpdate({.mpos_codg = 2, .mpos_nome = "Till 2"}));
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  two.Send(kToServer, Bytes{TypeByte(NetMessageType::kAskServerTime)});
  ASSERT_TRUE(WaitFor([] { return IsTerminalConnected(2); }));
  // Three ways in which the server records an event of its own. The functions return nothing, as
  // ASSERT_TRUE requires, and a failure inside one leaves only that function.
  const std::vector<std::pair<std::string, std::function<void()>>> servers_events{
      {"waste", [] { ASSERT_TRUE(InsertWasteEvent(kSoup, 2, kRealView)); }},
      {"the optimiser's waste",
       [] {
         std::vector<ProductionEventRow> events{{.ev_type = ProductionEventType::kWaste,
                                                 .stamp = PlanningNow(),
                                                 .product = kSoup,
                                                 .quantity = 2}};
         AddPrintEvents(events, kRealView);
       }},
      {"a new order",
       [] {
         ProductionEventRow order{.ev_type = ProductionEventType::kProductionOrder,
                                  .stamp = PlanningNow(),
                                  .product = kSoup};
         UpdatePrintEvent(order, 2);
       }},
  };
  for (std::size_t i = 0; i < servers_events.size(); ++i) {
    const auto& [what, record] = servers_events[i];
    const int before = prodevents.size();
    // The terminal takes its id before the server records, but its row arrives afterwards. A
    // server that simply took the highest stored id plus one would pick the same number, because
    // the terminal's event is not in the table yet. The minimum stays 5 in later rounds although
    // higher ids are stored by then, so the counter itself has to move on.
    two.Send(kToServer,
             EncodeCounterV2Request({.increment = 1, .minimum = 5, .name = prodevents.name()}));
    // Received replies pile up over the rounds: round i waits for i + 1 of them and reads the one
    // at index i.
    ASSERT_TRUE(two.WaitForType(TypeByte(NetMessageType::kSerialNumberReply), i + 1));
    const int their_id = DecodeSerialNumberReply(
                             two.Received(TypeByte(NetMessageType::kSerialNumberReply))[i]->body())
                             ->value;

    record();
    const ProductionEventRow theirs{.id = their_id,
                                    .ev_type = ProductionEventType::kProductionOrder,
                                    .stamp = PlanningNow(),
                                    .product = kSoup,
                                    .quantity = 3};
    two.Send(kToServer, TransactionMessage({PutRows(prodevents, {theirs})}));
    ASSERT_TRUE(WaitFor([&] {
      const std::optional<ProductionEventRow> stored = prodevents.FindByKey(their_id);
      // The quantity of 3 marks the terminal's row, as the server's events have 2. The queue must
      // be empty too, so that no message is still under way when the rows are counted.
      return stored && stored->quantity == 3 && QueuedNetMessageCount() == 0;
    })) << what;
    // Had both events received the same id, one would have taken the other's place and the table
    // would have grown by 1 only.
    EXPECT_EQ(prodevents.size(), before + 2) << what;
  }
  // The waste events of the first two rounds both survive with their own quantity; the third round
  // recorded an order.
  EXPECT_THAT(EventsOfTypes({ProductionEventType::kWaste}),
              ElementsAre(Field(&ProductionEventRow::quantity, 2),
                          Field(&ProductionEventRow::quantity, 2)));
}

}  // namespace
