// A site without a loyalty system counts nobody.

#include "payterm/loyalty_walk_in.h"

int LoyaltyWalkIn(Mesa&) { return -3; }

// A terminal without a payment terminal or loyalty module: an electronic payment
// is refused, and loyalty has nothing to do.

#include "payterm/electronic_payment.h"
#include "payterm/loyalty.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/cash.h"

bool PayElectronicLines(FechoMesa& record, const Mesa&) {
  for (const PaymentLine& line : record.payments) {
    const auto method = paymentmethod.FindByKey(line.method);
    if (method && method->autopay) return false;
  }
  return true;
}

// Nor does any payment terminal refund by itself.
int AutoRefundOnPaymentTerminals(std::string_view, std::string_view, double) { return 1; }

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
