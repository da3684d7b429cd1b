/*
 * Registers two small screens under typed names, then opens them by name with their arguments and
 * checks the results and side effects. The name carries the signature, which OpenScreen compares
 * with the one registered. A name without a registration brings up a message that the operator has
 * to close.
 */
#include "screen/screen_registry.h"

#include <gtest/gtest.h>

#include "support/operator.h"

namespace {

// A screen of the test: it counts the covers into the table's text and gives their double.
inline constexpr ScreenName<int(std::string& table, int covers)> kCoversScreen{"Test Covers"};
inline constexpr ScreenName<void(int covers)> kSilentScreen{"Test Silent"};
inline constexpr ScreenName<int(int covers)> kMissingScreen{"Test Missing"};

int CountCovers(std::string& table, int covers) {
  table += " for " + std::to_string(covers);
  return covers * 2;
}

// A screen without a result leaves its argument here for the test to see.
int silent_covers = 0;

// Built at namespace scope, the registrations are in place before a test opens a screen.
const ScreenRegistration kCovers{kCoversScreen, CountCovers};
const ScreenRegistration kSilent{kSilentScreen, [](int covers) { silent_covers = covers; }};

TEST(ScreenRegistry, OpensTheRegisteredScreenWithItsArgumentsAndGivesItsResult) {
  std::string table = "Table 5";
  EXPECT_EQ(OpenScreen(kCoversScreen, table, 3), std::optional<int>(6));
  EXPECT_EQ(table, "Table 5 for 3");
  EXPECT_TRUE(OpenScreen(kSilentScreen, 4));
  EXPECT_EQ(silent_covers, 4);
}

TEST(ScreenRegistryDeathTest, AScreenOpenedAsTakingSomethingElseIsAFaultOfTheBuild) {
  // The same name with another signature: the screen was registered as int(std::string&, int).
  constexpr ScreenName<void(int covers)> kAsSilent{kCoversScreen.name};
  EXPECT_DEATH(OpenScreen(kAsSilent, 2), "another signature");
}

TEST(ScreenRegistry, AScreenThatNobodyRegisteredIsNotAvailable) {
  // Starts with a value, so that the empty result must come from the call.
  std::optional<int> result = 1;
  Operator waiter([&] { result = OpenScreen(kMissingScreen, 2); });
  EXPECT_TRUE(waiter.Shows("Not available"));
  waiter.Press("OK");
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(result, std::nullopt);
}

}  // namespace
