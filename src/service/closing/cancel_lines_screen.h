#pragma once

// Two screens that pick some of a table's lines: "Cancelation" cancels them, with waste, a reason
// and the service charge taken off; the selective sub-total prints them and marks them printed.

struct Mesa;

void CancelLinesScreen(Mesa& table, int employee_code);
void SelectiveSubtotalScreen(Mesa& table, int employee_code);
