#pragma once

// "Partial Payment": paying part of an open table as a document of its own. The employee moves
// lines, or quantities of them, into the part; the rest stays on the table.

struct Mesa;

// 1 when the part was paid and sent, 0 otherwise. With `lock` the screen holds the table's lock
// itself; without, the caller holds it.
int PartialPaymentScreen(Mesa& table, int employee_code, bool lock);
