#pragma once

// The "Payment Methods": names, symbols, groups and what each method may do.
void PaymentMethodsScreen();
