#pragma once

// The window in which clients pay their account debts at a cashier.
void AccountPaymentDialog();
