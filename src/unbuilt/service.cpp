// A terminal without the table service: its modes are not available.

#include "screen/message_dialog.h"
#include "service/request_screen.h"
#include "service/table_map_screen.h"

void TableMapMode() { ShowWarningDialog("Not available"); }
void RequestsMode() { ShowWarningDialog("Not available"); }
