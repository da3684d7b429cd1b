/*
 * Checks that ToggleDisplayCurrency flips the global Money between base and euro when switching is
 * allowed, and otherwise only ever leads back to the base.
 */
#include "shop/display_currency.h"

#include <gtest/gtest.h>

#include "core/money.h"

namespace {

TEST(DisplayCurrency, SwitchesOnlyWhereAllowedAndElseReturnsToTheBase) {
  Money.base = Currency::kNational;
  Money.shown = Currency::kNational;
  Money.may_switch_shown = true;
  ToggleDisplayCurrency();
  EXPECT_EQ(Money.shown, Currency::kEuro);
  ToggleDisplayCurrency();
  EXPECT_EQ(Money.shown, Currency::kNational);

  Money.may_switch_shown = false;
  ToggleDisplayCurrency();
  EXPECT_EQ(Money.shown, Currency::kNational);
  // Euro left showing after the permission is withdrawn must still find its way back.
  Money.shown = Currency::kEuro;
  ToggleDisplayCurrency();
  EXPECT_EQ(Money.shown, Currency::kNational);
}

}  // namespace
