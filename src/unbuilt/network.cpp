// A site without employee messages or support content: there is nothing to mark or open.

#include "network/employee_messages.h"
#include "network/network_startup.h"

void MarkEmployeeMessagesRead(int) {}
void OpenSupportContentWhenDue() {}

// Without the staff messages there is no table to watch.
void RegisterMessageTableCallback() {}
