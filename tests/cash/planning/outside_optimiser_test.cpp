// The model of a day solved by the optimiser that sites run, Debian's lp_solve, behind a small
// wrapper that takes the header lines as its options, as the optimisation server does.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cash/planning/planning_fixture.h"
#include "core/settings.h"

namespace {

using testing::ElementsAre;
using testing::Field;

std::string SolveWithLpSolve(const std::string& request) {
  std::string options;
  std::size_t position = 0;
  for (int header = 0; header < 2; ++header) {
    const std::size_t end = request.find('\n', position);
    if (end == std::string::npos) return {};
    const std::string option = request.substr(position, end - position);
    // "NULL" holds the place of an option that is not given.
    if (option != "NULL") options += " " + option;
    position = end + 1;
  }
  const std::filesystem::path model = std::filesystem::current_path() / "model.lp";
  std::ofstream(model) << request.substr(position);
  const std::string command = "lp_solve" + options + " < " + model.string();
  std::string reply;
  if (FILE* solver = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, solver)) {
      reply.append(buffer, count);
    }
    ::pclose(solver);
  }
  return reply;
}

using OutsideOptimiser = PlanningTest;

TEST_F(OutsideOptimiser, RecommendsTheSoupThatLastWeeksLunchWillAskFor) {
  if (std::system("command -v lp_solve > /dev/null") != 0) GTEST_SKIP() << "no lp_solve here";
  // Soup takes half an hour to make and keeps for an hour; it is made 6 or 12 at a time.
  PlanSoup(3600, 1800);
  ASSERT_TRUE(prodgroup.Insert({.product = kSoup, .quantity = 6}));
  ASSERT_TRUE(prodgroup.Insert({.product = kSoup, .quantity = 12}));
  const DayNumber today = DateToDayNumber({2026, 3, 14});
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = today}));
  // Last Saturday sold 12 soups at half past twelve; it is noon now.
  ArchiveSale(today - 7, kSoup, 12, "12:30");
  ASSERT_TRUE(SetConfigText(kDemandMultiplierKey, "1.0"));
  network.clock.SetNow(DayNumberToDate(today), {12, 0, 0});
  std::string reply;
  OptimiserStandIn optimiser([&](const std::string& model) {
    reply = SolveWithLpSolve(model);
    return reply;
  });
  RunOneCycle(optimiser);
  // All of it must start now to be ready by half past twelve: one batch of 12.
  EXPECT_THAT(
      prodevents.RowsByFields(&ProductionEventRow::ev_type, ProductionEventType::kRecommendation),
      ElementsAre(Field(&ProductionEventRow::quantity, 12)))
      << reply;
  StopProductionPlanning();
}

}  // namespace
