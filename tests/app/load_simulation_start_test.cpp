// A terminal started with SIMULATE on plays the hand-held of its site's simulate.ini from the
// start-up on, and tells when the simulation is over.

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

#include "app/main_mode_loop.h"
#include "app/run_program.h"
#include "screen/toolbar_result.h"
#include "service/tables/mesa.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/program_exit.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::AllOf;
using testing::Each;
using testing::Ge;
using testing::IsEmpty;
using testing::Le;
using testing::Not;

constexpr int kSimulatedEmployee = 1;

std::vector<int> OpenTables() {
  std::vector<int> open;
  ForEachMesa([&](Mesa& table) {
    if (table.is_open()) open.push_back(table.number());
  });
  return open;
}

// The tasks run as the time passes, a tenth of a second at a time.
void LetTimePass(Operator& screens, TestClock& clock, int milliseconds) {
  for (int passed = 0; passed < milliseconds; passed += 100) screens.LetTimePass(clock, 100);
}

TEST(LoadSimulationAtStartUp, TheTerminalOrdersOnTheScriptsTablesAndEndsWithSimulationOver) {
  TemporaryFolder folder;
  const std::filesystem::path site = MakeStarterSite(folder);
  ASSERT_FALSE(site.empty());
  folder.Append("site/gastrel.ini", "SIMULATE=1\r\n");
  // After a second, for twenty: ten orders every ten seconds of any product, on tables 1 to 3.
  folder.Write("site/simulate.ini", "1\n20\n[1]\nP\n1:3\n1:99999\n10\n10\n");
  const std::filesystem::path previous_folder = std::filesystem::current_path();
  std::filesystem::current_path(site);
  TestClock clock;
  clock.SetNow({2026, 12, 29}, {12, 30, 0});

  {
    Operator screens([] {
      static_cast<void>(ExitCodeOf([] {
        StartTerminal({.terminal = 1, .network = FreeNetNumber()});
        MainModeLoop();
      }));
    });
    // Before the start delay is over: every product is for sale with a request code, which the
    // hand-held types, and the script's employee clocks in.
    screens.Do([] {
      for (ProductRow product : gtrlmart.Rows()) {
        product.order_code = product.code;
        product.forsale = true;
        EXPECT_TRUE(gtrlmart.Update(product));
      }
      EXPECT_TRUE(gtrlses.InsertOrUpdate({.codigo = kSimulatedEmployee, .numero = 1}));
    });
    EXPECT_THAT(OpenTables(), IsEmpty());

    LetTimePass(screens, clock, 19'000);
    const std::vector<int> open = OpenTables();
    EXPECT_THAT(open, Not(IsEmpty()));
    EXPECT_THAT(open, Each(AllOf(Ge(1), Le(3))));
    EXPECT_FALSE(screens.Shows("Simulation over.")) << screens.Sees();

    LetTimePass(screens, clock, 2'000);
    EXPECT_TRUE(screens.Shows("Simulation over.")) << screens.Sees();
    screens.Press("OK");
    screens.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
    EXPECT_TRUE(screens.Finished());
  }
  std::filesystem::current_path(previous_folder);
}

}  // namespace
