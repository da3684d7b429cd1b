// A site without employee messages or support content: there is nothing to mark or open.

#include "network/delivery.h"
#include "network/employee_messages.h"
#include "network/network_startup.h"
#include "screen/message_dialog.h"

void MarkEmployeeMessagesRead(int) {}
void OpenSupportContentWhenDue() {}

// Without the staff messages there is no table to watch.
void RegisterMessageTableCallback() {}

// Without home delivery there is nothing to distribute; without the open-tables report nothing is
// printed.
void DeliveryDistributeScreen(int) { ShowWarningDialog("Not available"); }
void PrintOpenTablesReport(int) {}
