#include "service/happy_hour/happy_hour_notice_screen.h"

#include <string>
#include <vector>

#include "core/translation.h"
#include "screen/display.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "service/happy_hour.h"
#include "service/happy_hour/happy_state.h"
#include "service/video_window.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kAreas = 100;
constexpr Ticks kShownTicks = 30 * kTicksPerSecond;
constexpr Colour kTitleColour = 180;
constexpr Colour kCaptionColour = 215;
constexpr Colour kChangeColour = 255;

// The names of the areas whose pair with the number is in `now` but not in `before`.
std::vector<std::string> AreasGained(int number, const HappyState& now, const HappyState& before) {
  std::vector<std::string> names;
  for (int area = 0; area < kAreas; ++area) {
    if (!now.Contains(area, number) || before.Contains(area, number)) continue;
    if (const auto row = gtrltloc.FindByKey(area)) names.push_back(row->description);
  }
  return names;
}

}  // namespace

void ShowHappyHourChangeWindow(int number, bool entered, const HappyState& previous) {
  // Over the ordinary screen saver the notice shows, and the staff see it; over the video window
  // nothing can show.
  if (IsVideoScreenSaverActive()) return;
  const HappyState& current = CurrentHappyState();
  const std::vector<std::string> areas =
      entered ? AreasGained(number, current, previous) : AreasGained(number, previous, current);
  if (areas.empty()) return;

  Window window({10, 10, 30, 25}, "Happy Hour");
  window.Add<Texto>(CellPoint{1, 1}, "Happy Hour",
                    TextoOptions{.font = FontSize::kHuge, .colour = kTitleColour});
  window.Add<Texto>(CellPoint{1, 7}, "The Areas:",
                    TextoOptions{.font = FontSize::kTwoRows, .colour = kCaptionColour});
  Lista& list = window.Add<Lista>(CellRect{1, 10, 28, 10});
  for (const std::string& area : areas) list.AddItem(area, 0);
  window.Add<Texto>(CellPoint{1, 21},
                    TranslateText(entered ? "entered HappyHour %d" : "left HappyHour %d", number),
                    TextoOptions{.font = FontSize::kTwoRows, .colour = kChangeColour});
  Beep();

  // The notice is modal over any screen; a toolbar mode pressed meanwhile is left for the screens
  // underneath, while the time-out and the escape bar end only the notice.
  const Ticks start = TickClock();
  while (!ExitRequested()) {
    const Ticks left = kShownTicks - (TickClock() - start);
    if (left <= 0) break;
    window.Run({.exitable = true, .timeout = left});
  }
  ClearEscape();
}
