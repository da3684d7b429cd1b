#include "cash/planning/optimiser_link.h"

#include "cash/planning/planning_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using OptimiserLink = PlanningTest;

TEST_F(OptimiserLink, WithoutPlannedProductsTheOptimiserReadsTheEmptyModelToItsEnd) {
  OptimiserStandIn optimiser([](const std::string&) { return "This problem is infeasible\n"; });
  UseOptimiser(optimiser);

  ASSERT_EQ(OptimizeNow(Now(), kRealView), 0);
  ASSERT_TRUE(RunUntil(OptimiserReplied));

  EXPECT_EQ(optimiser.received(), "-presolve\nNULL\nmax: ;\n");
  EXPECT_TRUE(optimiser.half_closed());
  EXPECT_EQ(OptimiserReply(), "This problem is infeasible\n");
  OptimisationRun run;
  EXPECT_EQ(ParseOptimiserReplyLine(run, OptimiserReply(), 0), std::nullopt);
  EXPECT_THAT(QueuedErrors(), ElementsAre("infeasible problem"));
}

TEST_F(OptimiserLink, AnAddressThatResolvesToNothingOpensNoConnection) {
  ASSERT_TRUE(SetConfigText(kOptimiserAddressKey, "no-such-host.invalid"));
  EXPECT_EQ(OptimizeNow(Now(), kRealView), -1);
  EXPECT_THAT(QueuedErrors(),
              ElementsAre("Invalid server name in production planning configuration"));
}

TEST_F(OptimiserLink, APortThatIsNoPortGivesTheDefault) {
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
