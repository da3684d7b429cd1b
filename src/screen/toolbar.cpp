/*
 * Builds the strip of mode buttons, drawer button, clock, status lights and "Back" along one edge
 * of the screen, and passes its presses on. At most one strip exists, held by TheToolbar;
 * ShowToolbar replaces it, docks its window and installs OnToolbarPress, and HideToolbar undocks
 * and destroys it. The strip owns its hooks and the states of its lights, which lets a change of
 * screen mode rebuild it without losing them. The status functions do nothing, or report 0, while
 * no strip is shown.
 */
#include "screen/toolbar.h"

#include <array>
#include <memory>

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "screen/display.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

constexpr int kModes = 6;
// A mode's right of use is asked for under its number times 100: 100 for the first button, 600 for
// the sixth.
constexpr int kOptionsPerMode = 100;
// The modes use the command codes 1 to 6, so this code and the next must stay outside that range.
constexpr CommandCode kDrawerBar = 50;
constexpr CommandCode kEscapeBar = 7;
constexpr int kThickness = 7;
constexpr int kClockCheckMs = 1000;

struct Mode {
  std::string_view caption;
  Icon icon;
};
// The order is significant: a button's position plus one is its command code, its ToolbarChoice
// and the base of its option number.
constexpr Mode kModeButtons[kModes] = {
    {"Tables", Icon::kTableMap}, {"Plug-ins", Icon::kPlugIns}, {"Requests", Icon::kRequest},
    {"Files", Icon::kFiles},     {"Cashier", Icon::kPayment},  {"System", Icon::kSetup},
};

// Off, then on, busy, warning, fault and attention.
constexpr Colour kStateColours[kStatusStates] = {
    colour::Cube(3, 3, 3), colour::Cube(0, 4, 1), colour::Cube(1, 2, 5),
    colour::Cube(5, 4, 0), colour::Cube(5, 0, 0), colour::Cube(4, 0, 4),
};

// The long side of the strip, laid out as if it stood upright.
CellRect Along(int offset, int length) {
  // A portrait screen has the strip along the bottom edge, any other along the right edge. The
  // offset runs along the strip in both cases.
  if (PortraitScreen()) return {offset, GridRows() - kThickness, length, kThickness};
  return {GridColumns() - kThickness, offset, kThickness, length};
}

struct Toolbar {
  explicit Toolbar(ToolbarHooks toolbar_hooks)
      : hooks(std::move(toolbar_hooks)),
        window(Along(0, PortraitScreen() ? GridColumns() : GridRows()), {}, WindowStyle::kBare) {
    const bool portrait = PortraitScreen();
    const auto place = [&](int offset, int length) {
      const CellRect area = Along(offset, length);
      // Along gives cells of the screen, but widgets are placed within the window, so the window's
      // own corner is subtracted.
      const CellRect strip = window.place();
      return CellRect{area.x - strip.x, area.y - strip.y, area.width, area.height};
    };
    // Seven buttons a step apart, then the clock, the status lights and "Back" at the end, on
    // either side: upright, the clock lies along the strip and takes a cell of the gap before it.
    const int step = 7;
    for (int i = 0; i < kModes; ++i) {
      // A length of one less than the step leaves a free cell between neighbours.
      modes[i] = std::make_unique<Botao>(window, place(i * step, step - 1), kModeButtons[i].caption,
                                         i + 1, ButtonFace{kModeButtons[i].icon});
      modes[i]->SetFont(FontSize::kSmall);
    }
    const int after_modes = kModes * step;
    drawer = std::make_unique<Botao>(window, place(after_modes, step - 1), "Drawer", kDrawerBar,
                                     ButtonFace{Icon::kDrawer});
    drawer->SetFont(FontSize::kSmall);
    const int end = portrait ? GridColumns() : GridRows();
    escape = std::make_unique<Botao>(window, place(end - step + 1, step - 1), "Back", kEscapeBar,
                                     ButtonFace{Icon::kLeft});
    escape->SetFont(FontSize::kSmall);
    // The modes and the drawer take seven steps of 7. Upright, the clock starts at 42 + 6 = 48 and
    // is 4 long; otherwise it starts at 49 and is 3 long. Both end at 52, where the status lights
    // begin.
    const int clock_offset = portrait ? after_modes + step - 1 : after_modes + step;
    const int clock_length = portrait ? 4 : 3;
    const CellRect clock_place = place(clock_offset, clock_length);
    clock = std::make_unique<Texto>(
        window, CellPoint{clock_place.x, clock_place.y}, "",
        TextoOptions{
            .font = FontSize::kNormal, .width = clock_place.width, .justify = Justify::kCentre});
    const CellRect status_place = place(clock_offset + clock_length, 2);
    // The lights stand side by side across the strip's thickness, two cells each, after a margin
    // of one cell. They start in the colour for state 0, which matches the zeroed states.
    for (int i = 0; i < kStatusIndicators; ++i) {
      const CellPoint corner = portrait ? CellPoint{status_place.x, status_place.y + 2 * i + 1}
                                        : CellPoint{status_place.x + 2 * i + 1, status_place.y};
      status[i] = std::make_unique<Texto>(window, corner, "\xfe",
                                          TextoOptions{.font = FontSize::kNormal,
                                                       .colour = kStateColours[0],
                                                       .width = 2,
                                                       .justify = Justify::kCentre});
    }
    // Fills the clock at once, so that it is not blank until the task first runs. The text widget
    // must exist by now.
    ShowTime();
    clock_task = SchedulerTask(
        "Toolbar Clock", [this] { return ShowTime(); }, {}, kClockCheckMs);
  }

  // Returns whether the text changed. The task looks every second, but the text is set only when
  // the minute differs.
  bool ShowTime() {
    const HmsTime now = GetNowSplit().time;
    const std::string text = Format("%02d:%02d", now.hour, now.minute);
    if (text == clock->GetText()) return false;
    clock->SetText(text);
    return true;
  }

  ToolbarHooks hooks;
  // Members are destroyed in reverse order, so the window, declared before the widgets built on
  // it, outlives them.
  Window window;
  std::array<std::unique_ptr<Botao>, kModes> modes;
  std::unique_ptr<Botao> drawer;
  std::unique_ptr<Botao> escape;
  std::unique_ptr<Texto> clock;
  std::array<std::unique_ptr<Texto>, kStatusIndicators> status;
  std::array<int, kStatusIndicators> states = {};
  // Declared last and so destroyed first: its function uses this object and the clock, which must
  // still exist until the task is gone.
  SchedulerTask clock_task;
};

std::unique_ptr<Toolbar>& TheToolbar() {
  // The holder itself is deliberately not destroyed, so it stays valid for code that runs during
  // program exit.
  static std::unique_ptr<Toolbar>& toolbar = *new std::unique_ptr<Toolbar>;
  return toolbar;
}

void OnToolbarPress(CommandCode code, bool) {
  if (code >= 1 && code <= kModes) return PressToolbarButton(static_cast<ToolbarChoice>(code));
  if (code == kEscapeBar) {
    // "Back" is reported as a toolbar choice first and then to the separate escape hook, if one is
    // set.
    PressToolbarButton(ToolbarChoice::kEscape);
    if (window_hooks.escape_bar) window_hooks.escape_bar();
    return;
  }
  if (code == kDrawerBar && TheToolbar() && TheToolbar()->hooks.drawer)
    TheToolbar()->hooks.drawer();
}

// A turned or resized screen has another grid: the strip is laid out again along its new edge,
// with the hooks and indicators that it had, so that the modes stay within reach.
class ToolbarFollowsScreen final : public ScreenObserver {
 public:
  void OnModeChanged() override {
    Toolbar* shown = TheToolbar().get();
    if (!shown) return;
    // Copied because ShowToolbar destroys the old strip and its states. The hooks survive because
    // ShowToolbar takes them by value, before it hides anything.
    const std::array<int, kStatusIndicators> states = shown->states;
    ShowToolbar(shown->hooks);
    for (int i = 0; i < kStatusIndicators; ++i) {
      SetStatusIcon(static_cast<StatusIndicator>(i), states[i]);
    }
  }
};

}  // namespace

void ShowToolbar(ToolbarHooks hooks) {
  // Created at the first call and kept from then on, so repeated calls do not add a second
  // follower.
  static ToolbarFollowsScreen& follower = *new ToolbarFollowsScreen;
  static_cast<void>(follower);
  // The old strip must be undocked and gone before the new one is stored and docked.
  HideToolbar();
  TheToolbar() = std::make_unique<Toolbar>(std::move(hooks));
  DockToolbar(&TheToolbar()->window);
  window_hooks.toolbar_press = OnToolbarPress;
  DrawToolbarButtons();
}

void HideToolbar() {
  if (!TheToolbar()) return;
  // Undocked first, so that no pointer to the window remains docked when the reset destroys it.
  DockToolbar(nullptr);
  TheToolbar().reset();
}

void DrawToolbarButtons() {
  Toolbar* toolbar = TheToolbar().get();
  if (!toolbar) return;
  for (int i = 0; i < kModes; ++i) {
    // Without a may_use hook every mode is enabled. The drawer and "Back" are not subject to this
    // check.
    toolbar->modes[i]->SetEnabled(!toolbar->hooks.may_use ||
                                  toolbar->hooks.may_use((i + 1) * kOptionsPerMode));
  }
}

void SetStatusIcon(StatusIndicator indicator, int state) {
  const int index = static_cast<int>(indicator);
  Toolbar* toolbar = TheToolbar().get();
  // An unknown light or state is ignored, which keeps both array accesses below within bounds.
  if (!toolbar || index < 0 || index >= kStatusIndicators || state < 0 || state >= kStatusStates)
    return;
  toolbar->states[index] = state;
  toolbar->status[index]->SetColour(kStateColours[state]);
}

void CycleStatusIcon(StatusIndicator indicator) {
  // The remainder wraps the last state round to 0, which is off.
  SetStatusIcon(indicator, (StatusIconState(indicator) + 1) % kStatusStates);
}

int StatusIconState(StatusIndicator indicator) {
  const int index = static_cast<int>(indicator);
  return TheToolbar() && index >= 0 && index < kStatusIndicators ? TheToolbar()->states[index] : 0;
}
