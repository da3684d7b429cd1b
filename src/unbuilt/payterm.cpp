// A site without a loyalty system counts nobody.

#include "payterm/loyalty_walk_in.h"

int LoyaltyWalkIn(Mesa&) { return -3; }

// A terminal without a loyalty module: loyalty has nothing to do.

#include "payterm/loyalty.h"

LoyaltyResult ProcessLoyaltyForTable(Mesa&, FechoMesa&, LoyaltyEvent, bool, bool) { return {}; }

// No mobile wallet: no bill offers it.
#include "payterm/mobile_wallet.h"

bool IsWalletPaymentEnabled() { return false; }
std::string FormatWalletReference(int, double) { return {}; }
std::string FormatWalletShortReference(int, double) { return {}; }
std::string GetWalletLabel() { return {}; }

// Without the wallet's payment operations no callback is taken.

#include "payterm/mobile_wallet.h"

int HandleWalletCallback(std::string_view) { return 0; }
