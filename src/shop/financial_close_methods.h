#pragma once

// The payment methods of the financial close: those that the close counts, under which it and the
// card terminals record the day's movements.

#include <vector>

#include "tabledb/dictionary/cash.h"

// The methods counted in the financial close, in code order.
std::vector<PaymentMethodRow> GetFinancialClosePayMethods();
