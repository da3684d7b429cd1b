#pragma once

// Payments by mobile wallet, which a consultation offers with its payment reference.

#include <string>

bool IsWalletPaymentEnabled();
// The payment references of a bill, in full and short.
std::string FormatWalletReference(int process, double amount);
std::string FormatWalletShortReference(int process, double amount);
// The label printed with the references; blank for none.
std::string GetWalletLabel();
