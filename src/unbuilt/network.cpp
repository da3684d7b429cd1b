// A site without employee messages, support content or the network test: there is nothing to
// mark or open.

#include "network/employee_messages.h"
#include "network/ping_test_window.h"
#include "screen/message_dialog.h"

void MarkEmployeeMessagesRead(int) {}
void OpenSupportContentWhenDue() {}

void PingTestWindow() { ShowWarningDialog("Not available"); }
