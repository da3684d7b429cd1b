#include "interfaces/handhelds/load_simulation.h"

#include <filesystem>

#include "service/handhelds/handheld_fixture.h"
#include "service/handhelds/radio_send_queue.h"
#include "support/operator.h"
#include "support/paths.h"

namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Not;

class LoadSimulation : public HandheldTest {
 protected:
  static constexpr int kSimulatedEmployee = 1;

  LoadSimulation() {
    EXPECT_TRUE(
        gtrlmemp.Insert({.code = kSimulatedEmployee, .name = "Load", .table_group = "1:50"}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kSimulatedEmployee, .caixa = kCashier, .numero = 1}));
  }
  ~LoadSimulation() override { SetLoadSimulationActive(false); }

  static std::vector<int> OpenTables() {
    std::vector<int> open;
    ForEachMesa([&](Mesa& table) {
      if (table.is_open()) open.push_back(table.number());
    });
    return open;
  }
};

TEST_F(LoadSimulation, TheScriptOrdersOnItsTablesOnlyAndEndsWithSimulationOver) {
  std::filesystem::copy_file(SourceFolder() + "/tests/interfaces/handhelds/simulate.ini",
                             site.path() / "simulate.ini");
  StartLoadSimulation();
  ASSERT_EQ(SimulationEntries().size(), 1u) << "only this terminal's section";
  EXPECT_TRUE(IsLoadSimulationActive());

  network.clock.RunForMs(900);
  EXPECT_THAT(OpenTables(), ElementsAre()) << "nothing before the start delay";
  network.clock.RunForMs(19'000);
  const std::vector<int> open = OpenTables();
  EXPECT_THAT(open, Not(ElementsAre()));
  EXPECT_THAT(open, Each(testing::AllOf(testing::Ge(1), testing::Le(3))));
  EXPECT_THAT(QueuedTexts(), Not(Contains("Simulation over.")));

  network.clock.RunForMs(1'200);
  EXPECT_THAT(QueuedTexts(), Contains("Simulation over."));
  EXPECT_TRUE(SimulationEntries().empty());
  double ordered = 0;
  for (const int number : open) ordered += FindMesa(number)->total();
  network.clock.RunForMs(5'000);
  double later = 0;
  for (const int number : OpenTables()) later += FindMesa(number)->total();
  EXPECT_DOUBLE_EQ(later, ordered) << "no order after the end";
}

TEST_F(LoadSimulation, AnEntryThatCouldNeverRunIsShownAndLeftOut) {
  site.Write("simulate.ini",
             "0\n10\n[1]\n"
             "P\n200:210\n101\n5\n10\n"  // No such table.
             "P\n1:3\n101\n0\n10\n"      // A count of 0.
             "S\n1:3\n101\n500\n1\n"     // A mean interval of 0 ticks.
             "P\n1:3\n1x\n5\n10\n"       // No products, and a set that does not read.
             "P\n1:3,x\n101\n5\n10\n"    // Kept with the tables read before the error.
             "S\n4\n1\n1\n10\n");
  Operator nobody([] { StartLoadSimulation(); });
  for (int shown = 0; shown < 6; ++shown) {
    ASSERT_TRUE(nobody.Shows("Simulation Parameters")) << shown;
    nobody.Press("OK");
  }
  EXPECT_TRUE(nobody.Finished());
  const std::vector<SimPar>& entries = SimulationEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].letter, 'P');
  EXPECT_TRUE(entries[0].tables.Contains(3));
  EXPECT_TRUE(entries[0].products.Contains(101)) << "read although the tables did not";
  EXPECT_EQ(entries[1].letter, 'S');
}

TEST_F(LoadSimulation, WithoutAScriptNothingRuns) {
  site.Write("simulate.ini", "");
  StartLoadSimulation();
  EXPECT_FALSE(IsLoadSimulationActive());
  EXPECT_TRUE(SimulationEntries().empty());
}

}  // namespace
