#pragma once

// The screens of the rooms above that the cash side opens, by name (`screen/screen_registry.h`).
// Each is registered in its own screen's file.

#include "screen/screen_registry.h"

// The back-office windows of the cash side's options that the "Cashiers" window opens
// (`backoffice/site/cash_options_screens.h`).
inline constexpr ScreenName<void()> kTillDocumentExclusionsScreen{"Till Document Exclusions"};
inline constexpr ScreenName<void()> kAutomaticReportsScreen{"Automatic Reports"};
inline constexpr ScreenName<void()> kCashierOptionsScreen{"Cashier Options"};
