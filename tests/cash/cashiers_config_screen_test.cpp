/*
 * Works the cashier settings window: it edits cashiers by code together with some configuration
 * keys, and writes them when OK is pressed. Cancel drops the lot, including a cashier that was
 * only typed in.
 */
#include "cash/cashiers_config_screen.h"

#include <gtest/gtest.h>

#include "screen/grob.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

class CashiersConfig : public CashSite {};

TEST_F(CashiersConfig, OkStoresTheCashierAndTheKeysAsTexts) {
  Operator manager([] { CashiersConfigScreen(); });
  EXPECT_EQ(manager.Title(), "Cashiers");
  EXPECT_TRUE(manager.Shows("EURO conversion factor\n200.482\n")) << manager.Sees();
  EXPECT_TRUE(manager.Shows("Main"));
  // Choosing a code loads its row into the fields. Going on to code 3 keeps the new name of
  // cashier 2, and OK stores both, while code 4, never chosen, gets no row.
  manager.Press("Code").Choose("2");
  EXPECT_TRUE(manager.Shows("Name\nBar\n"));
  manager.Press("Name").Type("Bar Norte").PressKey(key::kEnter);
  manager.Press("Code").Choose("3");
  manager.Press("Name").Type("Esplanada").PressKey(key::kEnter);
  manager.Press("1").Type("0.5").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlcaix.FindByKey(2)->dscr, "Bar Norte");
  EXPECT_EQ(gtrlcaix.FindByKey(2)->single_user, 1);  // Kept.
  ASSERT_TRUE(gtrlcaix.ExistsByKey(3));
  EXPECT_EQ(gtrlcaix.FindByKey(3)->dscr, "Esplanada");
  EXPECT_FALSE(gtrlcaix.ExistsByKey(4));
  EXPECT_EQ(FindConfigText("FCEURO"), "200.482");
  // The factor is held as text, so reading the same key as a number finds 0.
  EXPECT_EQ(FindConfigInt("FCEURO"), 0);
  EXPECT_EQ(FindConfigText("TROCO1"), "0.500");
  EXPECT_EQ(FindConfigText("TROCO2"), "0.000");
  EXPECT_EQ(FindConfigText("MOFIVA"), "999999999.00");
}

TEST_F(CashiersConfig, CancelStoresNothing) {
  // Counted before the window opens, to show that Cancel adds no configuration key either.
  const int keys = gtrlsc01.size();
  Operator manager([] { CashiersConfigScreen(); });
  manager.Press("Code").Choose("5");
  manager.Press("Name").Type("Terrace").PressKey(key::kEnter);
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(gtrlcaix.ExistsByKey(5));
  EXPECT_EQ(gtrlsc01.size(), keys);
}

}  // namespace
