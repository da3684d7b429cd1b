#include "shop/day_close_participants.h"

#include <gtest/gtest.h>

#include "support/temporary_site.h"

namespace {

// What the participants of the test saw while the test listens, as "name mode day".
std::vector<std::string> seen;
bool listening = false;

DayCloseStep Record(std::string name, bool go_on) {
  return [name, go_on](const DayClose& close) {
    if (!listening) return true;
    seen.push_back(name + " " + std::to_string(static_cast<int>(close.mode)) + " " +
                   std::to_string(close.day));
    return go_on;
  };
}

// Registered out of the order of their names, which is the order they run in.
const DayCloseParticipant kThird{DayCloseStage::kTerminalsTold, "Test 3", Record("third", false)};
const DayCloseParticipant kFirst{DayCloseStage::kTerminalsTold, "Test 1", Record("first", true)};
const DayCloseParticipant kFourth{DayCloseStage::kTerminalsTold, "Test 4", Record("fourth", true)};
const DayCloseParticipant kSecond{DayCloseStage::kTerminalsTold, "Test 2", Record("second", true)};
const DayCloseParticipant kSales{DayCloseStage::kSalesStored, "Test sales", Record("sales", true)};

TEST(DayCloseParticipants, AStageRunsItsOwnInTheOrderOfTheirNamesUntilOneStops) {
  TemporarySite site;
  listening = true;
  EXPECT_FALSE(RunDayCloseStage(DayCloseStage::kTerminalsTold,
                                {.mode = CloseMode::kAutomatic, .day = 9000}));
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1 9000", "second 1 9000", "third 1 9000"}));
  seen.clear();
  EXPECT_TRUE(
      RunDayCloseStage(DayCloseStage::kSalesStored, {.mode = CloseMode::kForced, .day = 7}));
  EXPECT_EQ(seen, (std::vector<std::string>{"sales 2 7"}));
  listening = false;
}

}  // namespace
