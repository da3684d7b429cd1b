// A terminal without the back office.

#include "backoffice/files_menu.h"
#include "backoffice/system_menu.h"
#include "screen/message_dialog.h"

void FilesMode() { ShowWarningDialog("Not available"); }
void SystemMode() { ShowWarningDialog("Not available"); }
