/*
 * Runs a full-screen saver and hooks it to the terminal's idle time. StartScreenSaver picks the
 * video saver when one is set and chosen, else RunOrdinary, which waits for input while a
 * scheduler task moves the name and the time. The running flag also turns away a second start.
 */
#include "screen/screen_saver.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

constexpr int kMoveEveryMs = 10000;
constexpr Colour kNight = colour::kBlack;
constexpr Colour kDim = colour::Cube(2, 2, 3);
constexpr int kTextWidth = 20;
constexpr int kTextHeight = 8;

std::function<bool()> video_chosen;
std::function<void()> video_saver;
bool running = false;
bool video_running = false;

// Somewhere new each time, in a cycle that reaches every corner.
CellPoint NextPlace(int step) {
  // At least 1, as a remainder by 0 is undefined. On a grid of 80 by 60 the corner stays within 60
  // columns and 52 rows: step 1 gives (17, 11), step 5 gives (25, 3).
  const int columns = std::max(1, GridColumns() - kTextWidth);
  const int rows = std::max(1, GridRows() - kTextHeight);
  return {(step * 17) % columns, (step * 11) % rows};
}

void RunOrdinary() {
  Window window({0, 0, GridColumns(), GridRows()}, {}, WindowStyle::kBare);
  window.SetBackground(kNight);
  int step = 1;
  Texto name(window, NextPlace(step), "Gastrel",
             {.font = FontSize::kThreeRows,
              .colour = kDim,
              .width = kTextWidth,
              .justify = Justify::kCentre});
  Texto time(window, {0, 0}, "",
             {.font = FontSize::kNormal,
              .colour = kDim,
              .width = kTextWidth,
              .justify = Justify::kCentre});
  const auto place = [&] {
    const CellPoint corner = NextPlace(step++);
    name.SetGeometry({corner.x, corner.y, kTextWidth, 4});
    time.SetGeometry({corner.x, corner.y + 4, kTextWidth, 3});
    const HmsTime now = GetNowSplit().time;
    time.SetText(Format("%02d:%02d", now.hour, now.minute));
    return true;
  };
  // Sets the time before the window shows. The step is still 1, so the name stays where it was
  // built.
  place();
  // Declared after the widgets that place captures by reference, so it is destroyed before them.
  const SchedulerTask mover("Screen Saver Process", place, {}, kMoveEveryMs);
  window.show();
  const UserEvent woken = WaitUserEvent();
  // What woke the terminal does nothing else.
  if (woken.kind == InputKind::kKey) GetKey();
  if (woken.kind == InputKind::kPointer) WaitInputReleased();
}

}  // namespace

void InstallScreenSaver(std::function<int()> idle_minutes, std::function<bool()> use_video) {
  video_chosen = std::move(use_video);
  // The delay is handed over in seconds: 3 minutes give 180, and a missing function gives 0.
  SetScreenSaverHook(
      [minutes = std::move(idle_minutes)] { return minutes ? minutes() * kSecondsPerMinute : 0; },
      StartScreenSaver);
}

void SetVideoScreenSaver(std::function<void()> run) { video_saver = std::move(run); }

void StartScreenSaver() {
  if (running) return;
  running = true;
  if (video_saver && video_chosen && video_chosen()) {
    video_running = true;
    video_saver();
    video_running = false;
  } else {
    RunOrdinary();
  }
  running = false;
}

bool ScreenSaverRunning() { return running; }

bool VideoScreenSaverRunning() { return video_running; }
