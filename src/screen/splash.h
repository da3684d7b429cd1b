#pragma once

// The window that the start-up shows while it works: the product's name and the step under way.

#include <string_view>

void ShowSplash();
// Shows the text at once: the start-up waits for nothing while it works.
void SetSplashStatus(std::string_view text);
void HideSplash();

// Escape on the splash asks the start-up to give up the search for the server.
bool SplashAbortRequested();
