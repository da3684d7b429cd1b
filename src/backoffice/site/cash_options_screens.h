#pragma once

// The back-office windows of the cash side's options that the "Cashiers" window opens.
void TillDocumentExclusionsScreen();
void AutomaticReportsConfigScreen();
void CashierOptionsConfigScreen();
