// Without production planning there is nothing to configure; without document templates or the
// current date record there is no template to load and no record to refresh.

#include "printing/current_date_time.h"
#include "printing/print_templates.h"
#include "printing/production_selection_menu.h"
#include "screen/message_dialog.h"

void ShowProductionSelectionMenu() { ShowWarningDialog("Not available"); }
void LoadPrintTemplateFile() {}
void RefreshCurrentDateTime() {}
