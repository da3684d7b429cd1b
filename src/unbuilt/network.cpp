// A site without employee messages and support content: there is nothing to mark or open.

#include "network/employee_messages.h"

void MarkEmployeeMessagesRead(int) {}
void OpenSupportContentWhenDue() {}
