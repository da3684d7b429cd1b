#pragma once

// The back-office windows of the cash side: the cashier definitions with a few cashier-wide
// settings, and how the reports count sessions, commissions and cancellations.
void CashiersConfigScreen();
void ReportSetupDialog();
