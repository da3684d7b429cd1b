#pragma once

// The windows of the plug-ins: the choice among several, and the wait for one that runs, during
// which the windows stay live.

#include <functional>
#include <vector>

class SMLnode;

// A button a plug-in, at most 32; the index of the one chosen, -1 when the window was left.
int PluginChoiceDialog(const std::vector<SMLnode>& candidates);
// Runs the windows' loop until `exited` says that the plug-in has ended.
void WaitForPluginDialog(const std::function<bool()>& exited);
