#pragma once

// The back-office windows of the cash side's options that the "Cashiers" window opens.
void TillDocumentExclusionsScreen();
// One item for each exclusion of a till document, "Till -> Purse", of the working view.
class Lista;
void TillExclusionsList(Lista& list);
void AutomaticReportsConfigScreen();
// The cashiers, then the employees not deleted, marked when they open at start.
void FillAutoOpenList(Lista& list);
void CashierOptionsConfigScreen();
