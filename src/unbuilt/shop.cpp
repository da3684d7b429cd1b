// Without the euro change-over the amounts stay in the currency they are shown in.
#include "shop/display_currency.h"

void ToggleDisplayCurrency() {}
