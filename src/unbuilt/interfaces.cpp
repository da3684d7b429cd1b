#include "screen/message_dialog.h"

// Without the data-packet import a packet changes nothing.

#include "interfaces/xml_import_file.h"

int ImportDataPacket(SMLnode&) { return 0; }

// Without a kitchen system there are no files to hand it.

#include "interfaces/kitchen_system_files.h"

void ExportKitchenSystemFiles(DayNumber) {}

#include "shop/day_close_participants.h"

namespace {
const DayCloseParticipant kKitchenFiles{DayCloseStage::kTerminalsTold, "Kitchen system files",
                                        [](const DayClose& close) {
                                          ExportKitchenSystemFiles(close.day);
                                          return true;
                                        }};
}  // namespace

// A terminal without these windows.
#include "interfaces/internal_plugins.h"

void ShowErpExport() { ShowWarningDialog("Not available"); }
void ShowKitchenMinderExport() { ShowWarningDialog("Not available"); }
