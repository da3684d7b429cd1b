#include <gtest/gtest.h>

#include "screen/input.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

// A screen that takes a press and then waits for the finger to lift, as the touch calibration
// does, must let the person go on dragging and lift it.
TEST(InputRelease, TheWaitForTheReleaseLetsADragGoOnToItsEnd) {
  TestClock clock;
  int presses = 0;
  Operator person([&] {
    while (WaitUserEvent({InputKind::kPointer}).pointer.action != PointerEvent::Action::kPress) {
    }
    ++presses;
    WaitInputReleased();
  });
  person.Drag({100, 100}, {300, 200});
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(person.Finished());
}

}  // namespace
