#pragma once

// The mobile wallet's settings: WALLETPT of the settings file, "entity;authorisation;payment
// code;label", read at first use and kept for the program's run.

#include <string>

struct WalletSettings {
  int entity = 0;             // Payments by wallet are on when it is above 0.
  std::string authorisation;  // The key of every confirmation, at most 255 characters.
  int payment_code = 0;       // The payment method of wallet payments.
  std::string label;          // Where a customer sends the short reference; at most 31.
};

// With fewer than three parts the wallet stays off, and the log says so.
const WalletSettings& GetWalletSettings();

// The payment method that wallet payments are recorded under; 0 when none is set.
int GetWalletPaymentMethodCode();
