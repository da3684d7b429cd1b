#pragma once

// An area's invoice minimum, the key MINFAC kept per area: a sale that reaches it is printed as a
// receipt with the customer's fiscal data.

// True when the total is at least the area's minimum less 0.000001; without a minimum, 999999.
bool MinimumInvoiceReached(double total, int area);
