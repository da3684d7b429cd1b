/*
 * Hands the fixed plug-in folder pattern to RunPluginFolder, nothing more.
 */
#include "interfaces/plugins.h"
#include "interfaces/plugins_screen.h"

void PluginsMode() { RunPluginFolder("plugins\\*", false, false, ""); }
