#include <gtest/gtest.h>

#include "screen/card_read.h"
#include "screen/card_wedge.h"
#include "screen/keyboard.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

TEST(CardReaderSetup, AReadMarksTheFormatThatTookIt) {
  TestClock clock;
  SetEnabledCardFormats({});
  CardFilterEnabled = true;
  std::optional<std::vector<int>> chosen;
  Operator technician([&] { chosen = SelfConfigureCardReaders({}); });
  EXPECT_EQ(technician.Title(), "Card readers");
  // A scanner types "4711" and Enter in one burst.
  technician.Do([] {
    for (const KeyCode key : {5, 8, 2, 2, 28}) {
      QueueKeyNumber(key, true);
      QueueKeyNumber(key, false);
    }
    ProcessScanCodes();
  });
  technician.LetTimePass(clock, 100);
  EXPECT_TRUE(technician.Shows("Bar code: 4 characters"));
  EXPECT_FALSE(technician.Shows("4711"));
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(chosen, std::vector<int>{1});
  // The terminal's own setup is back.
  EXPECT_TRUE(EnabledCardFormats().empty());
  EXPECT_TRUE(CardFilterEnabled);
}

}  // namespace
