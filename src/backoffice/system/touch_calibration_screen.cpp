/*
 * Collects a press at each of three targets drawn in turn and writes the resulting calibration
 * into this terminal's row. ReadTargets owns the window and the input loop, and the calibration
 * rules then work on its readings. TouchCalibrationScreen leaves the commit to its caller, while
 * RunTouchCalibration puts an edit session around it.
 */
#include "backoffice/system/touch_calibration_screen.h"

#include "backoffice/system/touch_calibration.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/theme.h"
#include "screen/touch_mapping.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "screen/window_stack.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

constexpr int kPauseAfterPressMs = 200;

// Four arrows pointing in at the target, so that the finger lands on its centre.
void DrawTarget(gtrl_bitmap& bitmap, PixelPoint centre) {
  const Ink ink(CurrentTheme().Accent());
  // The lower bounds keep the arrows visible with small cells. A cell width of 8 gives size 16,
  // gap 4 and half 5, so an arrow's tip is 4 pixels from the centre and its base 20.
  const int size = std::max(8, CellWidth() * 2);
  const int gap = std::max(3, size / 4);
  const int half = size / 3;
  bitmap.FillEllipse(centre, 2, 2, ink);
  bitmap.DrawEllipse(centre, gap * 2, gap * 2, ink);
  // Left, right, up and down, each with its point towards the centre.
  bitmap.FillTriangle({centre.x - gap, centre.y}, {centre.x - gap - size, centre.y - half},
                      {centre.x - gap - size, centre.y + half}, ink);
  bitmap.FillTriangle({centre.x + gap, centre.y}, {centre.x + gap + size, centre.y - half},
                      {centre.x + gap + size, centre.y + half}, ink);
  bitmap.FillTriangle({centre.x, centre.y - gap}, {centre.x - half, centre.y - gap - size},
                      {centre.x + half, centre.y - gap - size}, ink);
  bitmap.FillTriangle({centre.x, centre.y + gap}, {centre.x - half, centre.y + gap + size},
                      {centre.x + half, centre.y + gap + size}, ink);
}

// The panel's readings at the three targets; nothing after Escape.
std::optional<CalibrationPoints> ReadTargets(const CalibrationPoints& targets) {
  const CellRect work = WorkArea();
  Window window({0, 0, work.width - 2, work.height - 4}, "Calibration");
  // The draw handler holds this by reference, so raising it is enough for the next repaint to show
  // the next target.
  int current = 0;
  Texto& prompt =
      window.Add<Texto>(CellPoint{2, 12}, "Please, press the targets to calibrate (ESC to abort)",
                        TextoOptions{.font = FontSize::kNormal});
  prompt.SetWrap(work.width - 6, 4, Justify::kCentre);
  window.Add<PaintBox>(CellRect{0, 0, work.width - 2, work.height - 4},
                       PaintBoxHandlers{.draw = [&](gtrl_bitmap& bitmap, PixelRect) {
                         DrawTarget(bitmap, targets[current]);
                       }});
  window.show();

  // Lives until the function returns, so it spans all three presses and also ends on the Escape
  // path.
  RawTouchScope raw_touches;
  CalibrationPoints readings{};
  while (current < 3) {
    // Repeated on each pass, as the target may have moved on since the last one.
    window.Invalidate();
    const UserEvent event = WaitUserEvent({InputKind::kPointer, InputKind::kKey});
    if (event.kind == InputKind::kKey) {
      // Other keys are read and dropped, and the same target stays up.
      if (GetKey().code == key::kEscape) return std::nullopt;
    } else if (event.kind == InputKind::kPointer &&
               event.pointer.action == PointerEvent::Action::kPress) {
      Beep();
      // The finger must lift before the next target is awaited, or one long press could count
      // twice. The point comes from the press event, so sliding before the release does not alter
      // the reading.
      WaitInputReleased();
      readings[current++] = event.pointer.point;
      DelayMs(kPauseAfterPressMs);
    }
  }
  return readings;
}

}  // namespace

void TouchCalibrationScreen() {
  const CalibrationPoints targets = TouchCalibrationTargets();
  const std::optional<CalibrationPoints> readings = ReadTargets(targets);
  if (!readings) return;
  // Looked up only after the third press; without a row for this terminal the readings are
  // dropped.
  std::optional<TerminalRow> row = gtrltpos.FindByKey(POSTO);
  if (!row) return;
  // The row still holds the old calibration, which an axis that cannot be fitted keeps.
  ApplyTouchCalibration(*row, *readings, targets);
  (void)gtrltpos.Update(*row);
}

void RunTouchCalibration() {
  // Inside a screen that edits the terminal table this joins its session, which stores the
  // calibration with that screen's OK.
  EditSession edit(gtrltpos);
  // The commit below follows an Escape too; this screen has then changed nothing in the session.
  TouchCalibrationScreen();
  (void)edit.Commit();
}
