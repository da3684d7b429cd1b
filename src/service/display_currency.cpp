/*
 * Chooses the currency in which amounts are shown, then has the tables and screen drawn again;
 * where switching is barred and the base currency already shows, it does nothing.
 */
#include "shop/display_currency.h"

#include "core/money.h"
#include "screen/display.h"
#include "screen/input.h"
#include "service/tables/mesa.h"

// Defined beside the tables, whose buttons it draws again.
void ToggleDisplayCurrency() {
  if (Money.may_switch_shown) {
    Money.shown = Money.shown == Currency::kNational ? Currency::kEuro : Currency::kNational;
  } else if (Money.shown == Money.base) {
    return;
  } else {
    Money.shown = Money.base;
  }
  RefreshAllTableButtons();
  InvalidateScreen();
  PostRefreshEvent();
}
