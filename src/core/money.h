#pragma once

#include <string>

// The zero test of quantities, prices and amounts.
inline bool IsNonZeroAmount(double amount) { return amount < -1e-6 || amount > 1e-6; }

// Halves go away from zero, as they read in decimal: 1.005 gives 1.01.
double RoundMoneyAmount(double amount);
double RoundToDecimals(double value, int decimals);
double RoundToWhole(double value);
double RoundToMultiple(double value, double step);
int RoundToInt(double value);

// In the format of the currency that is shown.
std::string FormatMoney(double amount);
