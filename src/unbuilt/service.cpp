// A terminal without the table service: its modes are not available, and no table is known.

#include "screen/message_dialog.h"
#include "service/request_screen.h"
#include "service/table_map_screen.h"
#include "service/table_quantities.h"

std::optional<double> QuantityOfProductOnTable(int, int) { return std::nullopt; }

void TableMapMode() { ShowWarningDialog("Not available"); }
void RequestsMode() { ShowWarningDialog("Not available"); }
