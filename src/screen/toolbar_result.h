#pragma once

#include "core/clock.h"

// Where the operator asked to go. The first six are the modes of the main loop.
enum class ToolbarChoice {
  kNone = 0,
  kTableMap = 1,
  kPlugins = 2,
  kRequests = 3,
  kFiles = 4,
  kCashier = 5,
  kSystem = 6,
  kEscape = 7,  // Back: the escape bar, a close button, a touch outside, or inactivity.
  kEndProgram = 8,
};

// The one exit request that all screens share, which is also the main loop's next mode. While it
// is set, an exitable Window::Run returns at once, so the screens unwind until one clears it.
inline ToolbarChoice ToolbarResult = ToolbarChoice::kNone;

inline bool ExitRequested() { return ToolbarResult != ToolbarChoice::kNone; }
inline void ClearExitRequest() { ToolbarResult = ToolbarChoice::kNone; }

// Ends "back" at this screen; a request for another mode goes on to the screens below.
inline void ClearEscape() {
  if (ToolbarResult == ToolbarChoice::kEscape) ClearExitRequest();
}

// True when an exit request ends the window that asks: a request to go back ends at it, any other
// goes on to the screens below.
inline bool ExitRequestEnds() {
  if (!ExitRequested()) return false;
  ClearEscape();
  return true;
}

// Sets the result and wakes the window that is waiting. Tasks force an exit with it.
void PressToolbarButton(ToolbarChoice choice);

// An exitable window that gets no input for this long is left with kEscape; 0 is never.
inline Ticks InactivityTimeout = 0;

// Goes back to the login, unless a mode or the end was chosen meanwhile.
inline void RequestEscape() {
  if (!ExitRequested()) ToolbarResult = ToolbarChoice::kEscape;
}
