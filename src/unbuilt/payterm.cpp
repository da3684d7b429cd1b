// No mobile wallet: no bill offers it.
#include "payterm/mobile_wallet.h"

bool IsWalletPaymentEnabled() { return false; }
std::string FormatWalletReference(int, double) { return {}; }
std::string FormatWalletShortReference(int, double) { return {}; }
std::string GetWalletLabel() { return {}; }

// Without the wallet's payment operations no callback is taken.

#include "payterm/mobile_wallet.h"

int HandleWalletCallback(std::string_view) { return 0; }
