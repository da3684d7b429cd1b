// A terminal without the back office.

#include "backoffice/files_menu.h"
#include "backoffice/system_menu.h"
#include "backoffice/touch_calibration_screen.h"
#include "screen/message_dialog.h"

void FilesMode() { ShowWarningDialog("Not available"); }
void SystemMode() { ShowWarningDialog("Not available"); }

void RunTouchCalibration() { ShowWarningDialog("Not available"); }
