// A terminal without plug-ins.

#include "interfaces/plugins_screen.h"
#include "screen/message_dialog.h"

void PluginsMode() { ShowWarningDialog("Not available"); }
