// A terminal without plug-ins.

#include "interfaces/plugins_screen.h"
#include "screen/message_dialog.h"

void PluginsMode() { ShowWarningDialog("Not available"); }

// Without the data-packet import a packet changes nothing.

#include "interfaces/xml_import_file.h"

int ImportDataPacket(SMLnode&) { return 0; }

// Without a kitchen system there are no files to hand it.

#include "interfaces/kitchen_system_files.h"

void ExportKitchenSystemFiles(DayNumber) {}
