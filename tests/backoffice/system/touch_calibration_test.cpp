/*
 * Checks touch calibration twice: through the screen, where an Operator touches three targets and
 * the row of terminal 1 is read back, and through ApplyTouchCalibration with raw points given by
 * hand. Scales are stored in units of 1/500, so 500 leaves a reading as it is and 1000 doubles it.
 * A calibration run inside an open edit session goes to that session's working copy.
 */
#include <gtest/gtest.h>

#include "backoffice/system/touch_calibration.h"
#include "backoffice/system/touch_calibration_screen.h"
#include "core/settings.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

class TouchCalibration : public SiteTest {
 protected:
  TouchCalibration() {
    ApplyTerminalSettings(1);
    // Uneven values that no fit in these tests produces, so an overwritten field is noticed.
    // mpos_clbm is left at 0, meaning not yet calibrated.
    EXPECT_TRUE(gtrltpos.Insert({.mpos_codg = 1,
                                 .mpos_nome = "Bar",
                                 .mpos_scxa = 321,
                                 .mpos_scxb = 7,
                                 .mpos_scya = 654,
                                 .mpos_scyb = 8}));
  }
  TerminalRow Stored() const { return gtrltpos.RowOrEmpty(1); }
};

PixelPoint Half(PixelPoint point) { return {point.x / 2, point.y / 2}; }

TEST_F(TouchCalibration, ReadingsAtHalfTheTargetsDoubleBothAxes) {
  const CalibrationPoints targets = TouchCalibrationTargets();
  for (const PixelPoint& target : targets) {
    // Half() divides whole numbers: an odd target such as 49 would be touched at 24, and the
    // fitted scale would no longer be exactly 2.
    ASSERT_EQ(target.x % 2, 0);
    ASSERT_EQ(target.y % 2, 0);
  }
  Operator technician([] { RunTouchCalibration(); });
  EXPECT_TRUE(technician.Shows("Please, press the targets to calibrate (ESC to abort)"));
  technician.Touch(Half(targets[0])).Touch(Half(targets[1])).Touch(Half(targets[2]));
  ASSERT_TRUE(technician.Finished());
  const TerminalRow row = Stored();
  EXPECT_EQ(row.mpos_clbm, 1);
  // A target at 200 is touched at 100, so the scale is 2, stored as 2 * 500, and nothing is left
  // for the offset.
  EXPECT_EQ(row.mpos_scxa, 1000);
  EXPECT_EQ(row.mpos_scxb, 0);
  EXPECT_EQ(row.mpos_scya, 1000);
  EXPECT_EQ(row.mpos_scyb, 0);
}

TEST_F(TouchCalibration, EscapeAtTheSecondTargetChangesNothing) {
  const CalibrationPoints targets = TouchCalibrationTargets();
  Operator technician([] { RunTouchCalibration(); });
  // One reading has been taken by now, and it must not reach the row.
  technician.Touch(targets[0]).PressKey(key::kEscape);
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(Stored().mpos_scxa, 321);
  EXPECT_EQ(Stored().mpos_clbm, 0);
}

TEST_F(TouchCalibration, InsideAnotherEditTheCalibrationWaitsForItsOk) {
  const CalibrationPoints targets = TouchCalibrationTargets();
  {
    // Declared before the Operator, so it outlives the calibration. It ends with the block without
    // being accepted, which drops the working copy; the stored row is therefore read after the
    // block.
    EditSession hardware_screen(gtrltpos);
    Operator technician([] { RunTouchCalibration(); });
    technician.Touch(targets[0]).Touch(targets[1]).Touch(targets[2]);
    ASSERT_TRUE(technician.Finished());
    EXPECT_EQ(gtrltpos.RowOrEmpty(1).mpos_scxa, 500) << "the working copy has it";
    // The screen's Cancel drops it with its other changes.
  }
  EXPECT_EQ(Stored().mpos_scxa, 321);
}

TEST(TouchCalibrationRules, SwappedFlatAndSteepPanels) {
  // The first two points differ in x alone, by 488, and the last two in y alone, by 352, so each
  // axis has its own pair.
  const CalibrationPoints targets{{{48, 64}, {536, 64}, {536, 416}}};
  struct Case {
    const char* what;
    CalibrationPoints raw;
    TerminalRow expected;
  };
  // These values return in the "one point" case, where there is nothing to fit. A slope that does
  // not fit resets its axis to 500 and 0 instead.
  const TerminalRow before{.mpos_scxa = 321, .mpos_scxb = 7, .mpos_scya = 654, .mpos_scyb = 8};
  const Case cases[] = {
      {"as the targets",
       targets,
       {.mpos_clbm = 1, .mpos_scxa = 500, .mpos_scxb = 0, .mpos_scya = 500, .mpos_scyb = 0}},
      // Raw y grows to the right: the axes are swapped first.
      {"turned panel",
       {{{64, 48}, {64, 536}, {416, 536}}},
       {.mpos_clbm = 2, .mpos_scxa = 500, .mpos_scxb = 0, .mpos_scya = 500, .mpos_scyb = 0}},
      // Three presses at one point: no axis can be fitted.
      {"one point",
       {{{100, 100}, {100, 100}, {100, 100}}},
       {.mpos_clbm = 1, .mpos_scxa = 321, .mpos_scxb = 7, .mpos_scya = 654, .mpos_scyb = 8}},
      // A raw range of 10 units for 488 pixels needs a slope that does not fit.
      {"tiny range",
       {{{100, 0}, {110, 0}, {110, 1000}}},
       {.mpos_clbm = 1, .mpos_scxa = 500, .mpos_scxb = 0, .mpos_scya = 176, .mpos_scyb = 64}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, as the calibration may leave fields as they were.
    TerminalRow row = before;
    ApplyTouchCalibration(row, c.raw, targets);
    EXPECT_EQ(row.mpos_clbm, c.expected.mpos_clbm) << c.what;
    EXPECT_EQ(row.mpos_scxa, c.expected.mpos_scxa) << c.what;
    EXPECT_EQ(row.mpos_scxb, c.expected.mpos_scxb) << c.what;
    // In "tiny range" raw y runs from 0 to 1000 over 352 pixels: 0.352 * 500 is 176, and raw 0
    // lies at pixel 64, the offset. Raw x would need 488 / 10 * 500 = 24400, so that axis falls
    // back.
    EXPECT_EQ(row.mpos_scya, c.expected.mpos_scya) << c.what;
    EXPECT_EQ(row.mpos_scyb, c.expected.mpos_scyb) << c.what;
  }
}

}  // namespace
