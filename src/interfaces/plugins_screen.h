#pragma once

// Mode 2: the plug-ins that this terminal runs.
void PluginsMode();
