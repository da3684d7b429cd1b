/*
 * Drives the tax rate, address zone and till exclusion screens. Rates, exemption reasons and zones
 * are rows of gtrltprm told apart by param_type and code, so a rate and its reason share a code
 * under TIVA and MIVA. Those screens store on OK, while the exclusions are config keys written as
 * they are inserted or deleted, with no OK to wait for.
 */
#include "backoffice/params/tax_rates_screen.h"

#include <gtest/gtest.h>

#include "backoffice/params/address_zones_screen.h"
#include "backoffice/site/cash_options_screens.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/params.h"

namespace {

using TaxRates = SiteTest;

TEST_F(TaxRates, ARateAndItsExemptionReasonAreStoredTogether) {
  Operator manager([] { TaxRatesScreen(); });
  manager.Choose("4");
  manager.Press("Name").Type("Exempt").PressKey(key::kEnter);
  manager.Press("Value").Type("0").PressKey(key::kEnter);
  manager.Press("Reason Code").Type("M07").PressKey(key::kEnter);
  manager.Press("Reason Description").Type("Article 9").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // value() throws when the row is missing, which GoogleTest reports as a failure of this test.
  const ParamRow rate = gtrltprm.FindByKey("TIVA", "4").value();
  EXPECT_EQ(rate.description, "Exempt");
  EXPECT_EQ(rate.param_value, 0);
  const ParamRow reason = gtrltprm.FindByKey("MIVA", "4").value();
  EXPECT_EQ(reason.text, "M07");
  EXPECT_EQ(reason.description, "Article 9");

  // Once both reason fields are blank, the stored reason is left alone.
  Operator again([] { TaxRatesScreen(); });
  again.Choose("4");
  // The space replaces the old text and the backspace removes the space, which leaves the box
  // blank before Enter accepts it.
  again.Press("Reason Description").Type(" ").PressKey(key::kBackspace).PressKey(key::kEnter);
  again.Press("Reason Code").Type(" ").PressKey(key::kBackspace).PressKey(key::kEnter);
  again.Press("OK");
  ASSERT_TRUE(again.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("MIVA", "4")->text, "M07");
}

TEST_F(TaxRates, ARateTypedOverADeletedCodeComesBack) {
  // A deleted rate stays in the table with its flag set, so its key is still taken.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "TIVA",
                               .code = "3",
                               .description = "Old",
                               .param_value = 13,
                               .deleted = true}));
  Operator manager([] { TaxRatesScreen(); });
  manager.Choose("3");
  // The old name is not offered again: to the user the code looks unused.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "");
  manager.Press("Name").Type("Intermediate").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ParamRow rate = gtrltprm.FindByKey("TIVA", "3").value();
  EXPECT_EQ(rate.description, "Intermediate");
  // The row found under the key has to lose its flag, or the new rate would stay hidden.
  EXPECT_FALSE(rate.deleted);
}

TEST_F(TaxRates, ZonesKeepThePlainCodeTheyWereStoredUnderAndNameTheirNetwork) {
  // Stored without padding, whereas the screen gives a new zone a code three characters wide, as "
  // 13" below.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "ZONA", .code = "12", .description = "Harbour"}));
  ASSERT_TRUE(gtrltwan.Insert({.codigo = 7, .nome = "North store"}));
  Operator manager([] { AddressZonesScreen(); });
  manager.Choose("12");
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "Harbour");
  manager.Press("Associate Remote Network").Choose("North store");
  manager.Choose("13");
  manager.Press("Name").Type("Old town").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("ZONA", "12")->param_value, 7);
  // Saving the zone under a padded code would leave two rows for one zone.
  EXPECT_FALSE(gtrltprm.ExistsByKey("ZONA", " 12"));
  const ParamRow added = gtrltprm.FindByKey("ZONA", " 13").value();
  EXPECT_EQ(added.description, "Old town");
  // The network chosen for zone 12 must not carry over to the next zone; 0 means none.
  EXPECT_EQ(added.param_value, 0);
}

TEST_F(TaxRates, TillDocumentExclusionsAreKeysOfTheirPair) {
  SetConfigInt("EXCLVC", 1);
  Operator manager([] { TillDocumentExclusionsScreen(); });
  EXPECT_TRUE(
      dynamic_cast<CheckBox*>(manager.Find("Do not print client verification ticket"))->checked());
  manager.Press("From").Choose("Till");
  manager.Press("To").Choose("Purse");
  manager.PressKey(key::kInsert);
  // The second Insert repeats the pair and must add nothing; the list is later expected to hold
  // just two.
  manager.PressKey(key::kInsert);
  // The key is there while the screen is still open. Its digits are the codes of the pair, Till 0
  // and Purse 1, and its presence is the exclusion, whatever the value.
  manager.Do([] { EXPECT_EQ(FindConfigInt("EXCL01"), 0); });
  EXPECT_TRUE(manager.Shows("Till -> Purse"));
  manager.Press("To").Choose("Sales");
  manager.PressKey(key::kInsert);
  manager.Do([] {
    Lista list;
    // EXCLVC begins like the pair keys but has no digits, so the list must pass over it.
    TillExclusionsList(list);
    ASSERT_EQ(list.size(), 2);  // EXCLVC is not one.
  });
  manager.Choose("Till -> Purse").PressKey(key::kDelete);
  manager.Press("Do not print client verification ticket");
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
  // Deleting the pair removes the key, while EXCL04 below exists with the value 0. The two are
  // told apart by presence.
  EXPECT_FALSE(FindConfigInt("EXCL01"));
  EXPECT_EQ(FindConfigInt("EXCL04"), 0);
  // Clearing the box writes 0 rather than removing the key.
  EXPECT_EQ(FindConfigInt("EXCLVC"), 0);
}

}  // namespace
