/*
 * Runs one exchange after another between the program and an optimiser on the loopback, and checks
 * what was sent, what counts as a reply and what the planning does when none comes. A run starts
 * with OptimizeNow or through the planning task; the test clock then drives the scheduler until
 * the model has arrived, the reply is in, or the patience has run out. The host resolver is
 * replaced where a test needs a look-up to last. QueuedErrors empties the queue it reads, so a
 * second look in the same test shows only newer messages.
 */
#include "cash/planning/optimiser_link.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "cash/planning/planning_fixture.h"
#include "core/log.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using OptimiserLink = PlanningTest;

TEST_F(OptimiserLink, WithoutPlannedProductsTheOptimiserReadsTheEmptyModelToItsEnd) {
  OptimiserStandIn optimiser([](const std::string&) { return "This problem is infeasible\n"; });
  UseOptimiser(optimiser);

  ASSERT_EQ(OptimizeNow(Now(), kRealView), 0);
  ASSERT_TRUE(RunUntil(OptimiserReplied));

  // Two option lines come first, "NULL" among them, then the model, which without products is only
  // an empty objective.
  EXPECT_EQ(optimiser.received(), "-presolve\nNULL\nmax: ;\n");
  EXPECT_TRUE(optimiser.half_closed());
  EXPECT_EQ(OptimiserReply(), "This problem is infeasible\n");
  OptimisationRun run;
  // The parser gives no next position after the verdict, and the verdict itself reaches the
  // operator as a queued error.
  EXPECT_EQ(ParseOptimiserReplyLine(run, OptimiserReply(), 0), std::nullopt);
  EXPECT_THAT(QueuedErrors(), ElementsAre("infeasible problem"));
}

// A name server that answers only when the test lets it. Asked on the program's own thread, it
// answers nothing at once and remembers it, since there it would hold every terminal.
class SlowNameServer {
 public:
  // Must be built on the program's own thread, whose id it keeps for comparison. The resolver
  // holds its own share of the state, so a look-up thread that is still waking may outlive this
  // object.
  SlowNameServer() : state_(std::make_shared<State>()) {
    platform::SetHostResolver([state = state_, program = std::this_thread::get_id()](
                                  const std::string&) -> std::optional<platform::IpAddress> {
      // Tested before the lock is taken, so a call on the program's thread cannot wait here; the
      // test would otherwise hang instead of failing.
      if (std::this_thread::get_id() == program) {
        state->asked_on_program_thread = true;
        return std::nullopt;
      }
      std::unique_lock lock(state->mutex);
      // Only the outer optional is waited for. Once set it stays set, so later look-ups are
      // answered at once.
      state->changed.wait(lock, [&] { return state->answer.has_value(); });
      state->taken = true;
      state->changed.notify_all();
      return *state->answer;
    });
  }
  ~SlowNameServer() {
    // The resolver goes first, so that no new look-up begins to wait. Then emplace() gives a
    // look-up still waiting an "unknown name", without which its thread would never end.
    platform::SetHostResolver({});
    std::lock_guard lock(state_->mutex);
    if (!state_->answer) state_->answer.emplace();
    state_->changed.notify_all();
  }

  // Lets the look-up answer, and waits until it has taken the answer.
  void Answer(std::optional<platform::IpAddress> address) {
    std::unique_lock lock(state_->mutex);
    // The parameter is already an optional address, so even an empty one fills the outer optional
    // and wakes the look-up as "unknown name". Assigning a bare nullopt here would clear the outer
    // one and leave it waiting.
    state_->answer = address;
    state_->changed.notify_all();
    // Blocks until some look-up has taken the answer, so a look-up must be under way or about to
    // start on another thread.
    state_->changed.wait(lock, [&] { return state_->taken; });
  }
  bool asked_on_program_thread() const { return state_->asked_on_program_thread; }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::optional<platform::IpAddress>> answer;
    bool taken = false;
    // Atomic because it is written and read without the mutex.
    std::atomic<bool> asked_on_program_thread = false;
  };
  std::shared_ptr<State> state_;
};

TEST_F(OptimiserLink, AHostNameIsLookedUpBesideTheProgramWhichGoesOnSellingMeanwhile) {
  SlowNameServer names;
  OptimiserStandIn optimiser([](const std::string&) { return "p12_o0 1\n"; });
  UseOptimiser(optimiser);
  ASSERT_TRUE(SetConfigText(kOptimiserAddressKey, "optimiser.kitchen"));
  // Stands for the rest of the program: a task due every 1000 ms, so 30 s of the clock must run it
  // at least 30 times if the look-up holds nothing up.
  int runs = 0;
  const SchedulerTask other(
      "Other work", [&] { return ++runs > 0; }, {}, 1000);

  ASSERT_EQ(OptimizeNow(Now(), kRealView), 0);
  network.clock.RunForMs(30'000);
  // Has to stop the test: a look-up on the program's thread takes no answer, and Answer below
  // would wait for ever.
  ASSERT_FALSE(names.asked_on_program_thread());
  EXPECT_GE(runs, 30);
  EXPECT_EQ(optimiser.connections(), 0);
  EXPECT_FALSE(OptimiserReplied());

  names.Answer(platform::kLoopbackAddress);
  ASSERT_TRUE(RunUntil(OptimiserReplied));
  EXPECT_TRUE(optimiser.half_closed());
  EXPECT_EQ(OptimiserReply(), "p12_o0 1\n");
}

TEST_F(OptimiserLink, AnAddressThatResolvesToNothingOpensNoConnection) {
  // No address at all is told at once.
  ASSERT_TRUE(SetConfigText(kOptimiserAddressKey, ""));
  // With no name to look up, the failure is the return value itself; an unknown name, further
  // down, first starts a run and fails later.
  EXPECT_EQ(OptimizeNow(Now(), kRealView), -1);
  EXPECT_THAT(QueuedErrors(),
              ElementsAre("Invalid server name in production planning configuration"));

  // A name that the name server does not know is told when it says so, and the planning goes
  // back to waiting for its next pass.
  SlowNameServer names;
  OptimiserStandIn optimiser([](const std::string&) { return "p12_o0 1\n"; });
  UseOptimiser(optimiser);
  ASSERT_TRUE(SetConfigText(kOptimiserAddressKey, "no-such-host.invalid"));
  ASSERT_TRUE(SetPlanningKey(kPlanningActiveKey, "1"));
  StartProductionPlanning();
  ProdPlanBuzz();
  // The state already says sent while the look-up is still waiting, so a failed look-up has to
  // bring it back to idle.
  ASSERT_EQ(CurrentPlanningState(), PlanningState::kTheoreticalSent);
  ASSERT_FALSE(names.asked_on_program_thread());
  names.Answer(std::nullopt);
  ASSERT_TRUE(RunUntil([] { return CurrentPlanningState() == PlanningState::kIdle; }));
  EXPECT_THAT(QueuedErrors(),
              ElementsAre("Invalid server name in production planning configuration"));
  EXPECT_EQ(optimiser.connections(), 0);
  StopProductionPlanning();
}

TEST_F(OptimiserLink, AnOptimiserThatNeverEndsItsAnswerIsDroppedAndTheNextPassAsksAgain) {
  std::vector<std::string> log;
  AddLogTarget({.levels = {{LogClass::kNet, 1}},
                .write = [&](std::string_view line) { log.emplace_back(line); }});
  // What trickled in before the drop orders a soup now, and must not count.
  PlanSoup();
  for (const bool trickles : {false, true}) {
    SCOPED_TRACE(trickles ? "trickling" : "silent");
    log.clear();
    // From an empty day, the answer's first slot is the current one.
    for (const ProductionEventRow& row : prodevents.Rows()) ASSERT_TRUE(prodevents.Erase(row));
    OptimiserStandIn optimiser([](const std::string&) { return std::string(); });
    optimiser.Hold(true);
    if (trickles) optimiser.Trickle();
    ASSERT_TRUE(SetPlanningKey(kPlanningActiveKey, "1"));
    UseOptimiser(optimiser);
    StartProductionPlanning();
    ProdPlanBuzz();
    ASSERT_TRUE(RunUntil([&] { return optimiser.half_closed(); }));

    // Stops 5 s short of the patience, and the next step ends 5 s past it. In the trickling round
    // this also shows that arriving lines do not renew the patience.
    network.clock.RunForMs(kOptimiserPatienceMs - 5'000);
    EXPECT_EQ(optimiser.connections(), 1);
    EXPECT_EQ(CurrentPlanningState(), PlanningState::kTheoreticalSent);
    network.clock.RunForMs(10'000);
    // The theoretical run counted the dropped exchange as no answer; the real run asks anew.
    EXPECT_EQ(optimiser.connections(), 2);
    EXPECT_EQ(CurrentPlanningState(), PlanningState::kRealSent);
    EXPECT_THAT(log,
                testing::Contains(testing::HasSubstr(
                    "optimiser gave no whole answer within 120 s; the connection is dropped")));
    EXPECT_THAT(prodevents.RowsByFields(&ProductionEventRow::ev_type,
                                        ProductionEventType::kProductionOrder),
                IsEmpty());
    StopProductionPlanning();
  }
}

TEST_F(OptimiserLink, AStopWithALookUpOrAConnectionInFlightRunsNoPlanningAfterIt) {
  std::vector<std::string> log;
  AddLogTarget({.levels = {{LogClass::kNet, 1}},
                .write = [&](std::string_view line) { log.emplace_back(line); }});
  SlowNameServer names;
  OptimiserStandIn optimiser([](const std::string&) { return "p12_o0 1\n"; });
  optimiser.Hold(true);
  UseOptimiser(optimiser);
  ASSERT_TRUE(SetPlanningKey(kPlanningActiveKey, "1"));
  // Each address stops the planning at another stage: the name while its look-up waits, the number
  // once the model has arrived and is held.
  for (const char* address : {"optimiser.kitchen", "127.0.0.1"}) {
    SCOPED_TRACE(address);
    const bool named = address[0] == 'o';
    ASSERT_TRUE(SetConfigText(kOptimiserAddressKey, address));
    const int before = optimiser.connections();
    StartProductionPlanning();
    ProdPlanBuzz();
    if (!named) {
      ASSERT_TRUE(RunUntil([&] { return optimiser.half_closed(); }));
    }

    StopProductionPlanning();
    if (named) names.Answer(platform::kLoopbackAddress);
    network.clock.RunForMs(kOptimiserPatienceMs + 10'000);
    // Neither the name's address nor the end of the patience starts anything.
    EXPECT_EQ(optimiser.connections(), before + (named ? 0 : 1));
    // The stop leaves the state as it was; any later step of the planning would have changed it.
    EXPECT_EQ(CurrentPlanningState(), PlanningState::kTheoreticalSent);
    EXPECT_FALSE(OptimiserReplied());
    EXPECT_THAT(log, testing::Not(testing::Contains(testing::HasSubstr("dropped"))));
  }
}

TEST_F(OptimiserLink, APortThatIsNoPortGivesTheDefault) {
  // Above 65535, not a number, and negative; a missing key, below, is treated the same.
  for (const char* text : {"70000", "abc", "-1"}) {
    ASSERT_TRUE(SetConfigText(kOptimiserPortKey, text));
    EXPECT_EQ(OptimiserPort(), 31703) << text;
  }
  EXPECT_TRUE(EraseConfigKey(kOptimiserPortKey));
  EXPECT_EQ(OptimiserPort(), 31703);
  ASSERT_TRUE(SetConfigText(kOptimiserPortKey, "4000"));
  EXPECT_EQ(OptimiserPort(), 4000);
}

TEST_F(OptimiserLink, ARefusedConnectionCountsAsAnEmptyAnswer) {
  int port = 0;
  {
    // Borrows a free port from the system and closes it at the end of the block, so that the
    // connection is refused.
    OptimiserStandIn closed([](const std::string&) { return std::string(); });
    port = closed.port();
  }
  ASSERT_TRUE(SetConfigText(kOptimiserPortKey, std::to_string(port)));
  ASSERT_EQ(OptimizeNow(Now(), kRealView), 0);
  ASSERT_TRUE(RunUntil(OptimiserReplied));
  EXPECT_THAT(OptimiserReply(), IsEmpty());
}

TEST_F(OptimiserLink, AnAnswerWithoutEndIsCutOffAndRecommendsNothing) {
  OptimiserStandIn optimiser([](const std::string&) { return std::string(); });
  optimiser.Babble();
  UseOptimiser(optimiser);
  ASSERT_EQ(OptimizeNow(Now(), kRealView), 0);
  ASSERT_TRUE(RunUntil(OptimiserReplied));
  // What was read before the cut is thrown away whole, not parsed as a shortened answer.
  EXPECT_THAT(OptimiserReply(), IsEmpty());
  EXPECT_GT(optimiser.babbled(), std::size_t{1} << 20);
  EXPECT_TRUE(RunUntil([&] { return !optimiser.connected(); }));
}

TEST_F(OptimiserLink, ANewRunDropsTheConnectionInFlightWithoutCountingItsClose) {
  OptimiserStandIn optimiser([](const std::string&) { return "p12_o0 1\n"; });
  optimiser.Hold(true);
  UseOptimiser(optimiser);
  ASSERT_EQ(OptimizeNow(Now(), kTheoreticalView), 0);
  ASSERT_TRUE(RunUntil([&] { return optimiser.half_closed(); }));

  optimiser.Hold(false);
  ASSERT_EQ(OptimizeNow(Now(), kRealView), 0);
  // Dropping the first connection is no answer to the second run.
  EXPECT_FALSE(OptimiserReplied());
  ASSERT_TRUE(RunUntil(OptimiserReplied));
  EXPECT_EQ(optimiser.connections(), 2);
  EXPECT_EQ(OptimiserReply(), "p12_o0 1\n");
}

}  // namespace
