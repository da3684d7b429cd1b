// A site without employee messages or support content: there is nothing to mark or open.

#include "network/employee_messages.h"

void MarkEmployeeMessagesRead(int) {}
void OpenSupportContentWhenDue() {}
