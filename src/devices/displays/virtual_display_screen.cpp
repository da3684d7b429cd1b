// The window of the virtual customer displays.

#include "devices/displays/virtual_display_screen.h"

#include "core/clock.h"
#include "devices/displays/virtual_display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

struct OpenWindow {
  std::uint32_t owner = 0;
  Texto* first = nullptr;
  Texto* second = nullptr;
};
std::optional<OpenWindow> open_window;

}  // namespace

std::optional<std::uint32_t> VirtualDisplayOwner() {
  if (!open_window) return std::nullopt;
  return open_window->owner;
}

void UpdateVirtualDisplayWindow(std::string_view line1, std::string_view line2) {
  if (!open_window) return;
  open_window->first->SetText(line1);
  open_window->second->SetText(line2);
}

void RunVirtualDisplayWindow(std::uint32_t instance, std::string_view title) {
  if (open_window) return;
  Window window({4, 5, 55, 13}, title);
  // The lines as the display shows them, one cell a character, so that amounts line up at the
  // right end.
  Relevo first_frame(window, {1, 1, 53, 5});
  Relevo second_frame(window, {1, 7, 53, 5});
  Texto first(window, {2, 2}, "", {.font = FontSize::kFixed, .width = 50});
  Texto second(window, {2, 8}, "", {.font = FontSize::kFixed, .width = 50});
  const VirtualDisplayLines& lines = VirtualDisplayTexts();
  first.SetText(lines.first);
  second.SetText(lines.second);
  open_window = OpenWindow{instance, &first, &second};
  ClearExitRequest();
  const Ticks opened = TickClock();
  // Items that come while it shows change its lines, never how long it stays.
  while (!ExitRequested()) {
    const Ticks left = opened + Device01020004::kShownFor - TickClock();
    if (left <= 0) break;
    window.Run({.exitable = true, .timeout = left});
  }
  window.hide();
  if (ToolbarResult == ToolbarChoice::kEscape) ClearExitRequest();
  open_window.reset();
}
