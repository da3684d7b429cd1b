#pragma once

// Shows the screen in the host window and feeds the window's keys, clicks and touches to the
// keyboard ring and the pointer queue.

#include <functional>

#include "screen/display.h"

// Builds the frame for `setup` and opens the window on it. False when there is no display: the
// program then runs without a window, and the frame is 1280 x 960 unless the mode says otherwise.
bool OpenHostScreen(const ScreenSetup& setup);
void CloseHostScreen();
bool HostScreenOpen();

// What closing the window does.
void SetHostCloseHandler(std::function<void()> handler);

// The host's clipboard, UTF-8; empty without a window.
void ClipboardCopyText(const std::string& utf8);
std::optional<std::string> ClipboardPasteText();
