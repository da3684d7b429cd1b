// Without production planning there is nothing to configure.

#include "printing/production_manager_screen.h"
#include "printing/production_selection_menu.h"
#include "screen/message_dialog.h"

void ShowProductionSelectionMenu() { ShowWarningDialog("Not available"); }
void ProductionManagerScreen() { ShowWarningDialog("Not available"); }
