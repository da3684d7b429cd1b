#pragma once

// The currency in which amounts are shown, which the operator may switch between the national
// currency and the euro where the site allows it (EURACT 0). Where it does not, the switch only
// brings the amounts back to the base currency. The open tables are drawn again.
void ToggleDisplayCurrency();
