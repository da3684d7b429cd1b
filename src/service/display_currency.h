#pragma once

// The currency in which amounts are shown: the operator may switch between the national currency
// and the euro while EURACT allows it; otherwise the display goes back to the base currency.

// Switches (or brings back to the base currency), and redraws the tables and the open windows.
void ToggleDisplayCurrency();
