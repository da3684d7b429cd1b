#pragma once

// The payment methods of the financial close: those that the close counts, under which it and the
// card terminals record the day's movements.

#include <optional>
#include <vector>

#include "tabledb/dictionary/cash.h"

// The method whose presence says that the payment methods carry the close's own choice (`forfc`).
inline constexpr int kFinancialCloseMarkerMethod = 100000;

// The methods counted in the financial close, in code order: those marked for it where the marker
// method exists, or else the older table of the close's methods, or, where that is empty too, those
// marked for it all the same. Rows of the older table come as whole rows of this layout.
std::vector<PaymentMethodRow> GetFinancialClosePayMethods();
std::optional<PaymentMethodRow> FindFinancialClosePayMethod(int code);
