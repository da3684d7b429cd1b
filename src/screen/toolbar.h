#pragma once

// The strip beside the windows, always there: the six modes, the drawer bar, the escape bar, the
// clock and the status indicators. A press sets ToolbarResult, which the waiting screens read.

#include <functional>

#include "screen/toolbar_result.h"

enum class StatusIndicator { kNetwork = 0, kRadio = 1, kHappyHour = 2 };
inline constexpr int kStatusIndicators = 3;
inline constexpr int kStatusStates = 6;

struct ToolbarHooks {
  // Whether the employee at the terminal may use the toolbar option (mode x 100).
  std::function<bool(int option)> may_use;
  // The drawer bar: the cash-drawer panel.
  std::function<void()> drawer;
};

// Docks it beside the windows, or below them on a turned screen.
void ShowToolbar(ToolbarHooks hooks = {});
void HideToolbar();
// Enables each mode as the employee's rights say.
void DrawToolbarButtons();

// State 0 is off; 1 to 5 are the indicator's other states.
void SetStatusIcon(StatusIndicator indicator, int state);
void CycleStatusIcon(StatusIndicator indicator);
int StatusIconState(StatusIndicator indicator);
