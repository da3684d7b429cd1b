#pragma once

// Payments by mobile wallet, which a consultation offers with its payment reference.

#include <string>
#include <string_view>

bool IsWalletPaymentEnabled();
// The payment references of a bill, in full and short.
std::string FormatWalletReference(int process, double amount);
std::string FormatWalletShortReference(int process, double amount);
// The label printed with the references; blank for none.
std::string GetWalletLabel();
// A notification of the wallet service: 0 for an empty body or a refused payment, else 1 (also
// for an event that it ignores).
int HandleWalletCallback(std::string_view body);
