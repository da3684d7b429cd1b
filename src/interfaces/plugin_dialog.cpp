/*
 * Shows a modal grid of numbered buttons to pick one plug-in, and keeps the windows' loop turning
 * while a started one runs.
 */
#include "interfaces/plugin_dialog.h"

#include <algorithm>

#include "core/clock.h"
#include "core/sml.h"
#include "core/translation.h"
#include "interfaces/plugins.h"
#include "screen/button_grid.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

constexpr int kMaxChoices = 32;
// Bounds each pass of the loop, so that `exited` is asked again even when no input comes.
constexpr Ticks kWaitPass = 100;

}  // namespace

int PluginChoiceDialog(const std::vector<SMLnode>& candidates) {
  const int count = std::min<int>(std::ssize(candidates), kMaxChoices);
  // Six candidates make 2 rows of 4 columns in a window of 45 by 15 cells; three make a single
  // row, 34 by 8.
  const int rows = (count + 3) / 4;
  const int columns = rows > 1 ? 4 : count;
  const int width = 11 * columns + 1;
  const int height = 7 * rows + 1;
  const CellRect area = WorkArea();
  Window window(
      {(area.width - (width + 2)) / 2, (area.height - (height + 2)) / 2 - 3, width, height},
      TranslateText("Plug-in"));
  const std::vector<CellRect> places = LayoutButtonGrid(count, width - 2, height - 2, 1, 1, 1);
  for (int index = 0; index < count; ++index) {
    // Codes start at 1, which leaves 0 for nothing chosen; the return takes the 1 off again.
    window.Add<Botao>(places[index], GetPluginDisplayName(candidates[index]), index + 1,
                      ButtonFace{.colour = 255});
  }
  CommandCode chosen = 0;
  while (chosen < 1 || chosen > count) {
    chosen = window.Run({.exitable = true});
    if (ExitRequested()) break;
  }
  ClearEscape();
  return chosen < 1 || chosen > count ? -1 : static_cast<int>(chosen) - 1;
}

void WaitForPluginDialog(const std::function<bool()>& exited) {
  while (!exited()) Window::RunLoop(nullptr, {.timeout = kWaitPass});
}
