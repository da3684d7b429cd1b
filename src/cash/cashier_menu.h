#pragma once

// Mode 5: the cashier's menu.
void CashierMode();
