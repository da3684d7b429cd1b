#pragma once

// The windows on the screen, and where the layers above plug into their loop.

#include <functional>
#include <string_view>
#include <vector>

#include "screen/grob.h"

struct WindowHooks {
  // Sees every key before the window does, already taken from the queue if it answers with an
  // action: the drawer key, the maintenance keys.
  std::function<std::function<void()>(KeyEvent)> global_key;
  // A press in the toolbar, and whether the window that waits may be left.
  std::function<void(CommandCode, bool exitable)> toolbar_press;
  // A press in an active window other than the one that is running.
  std::function<void(Window&, CommandCode)> other_window_result;
  // The escape bar was pressed, and ToolbarResult is set: whoever clears it keeps the screens.
  std::function<void()> escape_bar;
  // Paints over the plain desktop, under the toolbar and the windows.
  std::function<void(gtrl_bitmap&)> paint_desktop;
};
inline WindowHooks window_hooks;

// The toolbar is a bare window that lies under all others and is never dimmed. Null removes it.
void DockToolbar(Window* toolbar);
Window* DockedToolbar();
// The grid without the toolbar's strip: 73 x 60 cells, or 60 x 73 on a turned screen.
CellRect WorkArea();

// From the bottom to the top.
std::vector<Window*> ShownWindows();
// The shown windows that take input, from the top down.
std::vector<Window*> ActiveWindows();

// Paints the desktop, the toolbar and the windows inside `dirty`.
// A line over everything in the screen's top left corner, such as a replayed day's clock; empty
// shows none.
void SetScreenCornerText(std::string_view text);
void PaintScreen(gtrl_bitmap& bitmap, PixelRect dirty);

// For Window.
void PushWindow(Window& window, bool deactivate_previous);
void PopWindow(Window& window);
bool IsOnScreen(const Window* window);
void ForgetPointerCapture(const Window& window);
