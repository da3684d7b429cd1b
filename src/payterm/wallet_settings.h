#pragma once

// The mobile wallet's settings (WALLETPT: entity;authorisation;payment code;label).

// The payment method that wallet payments are recorded under; 0 when none is set.
int GetWalletPaymentMethodCode();
