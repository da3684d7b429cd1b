/*
 * Drives the family screen with a scripted Operator, which presses captions and types, and then
 * reads gtrlmfam to see what the screen stored. The fixture supplies one family, Drinks with code
 * 100, and one tax rate, and the tests add sub-families, a product or a scale as they need them.
 * Set-up goes before the Operator is built, because the screen starts there. Where the stored
 * result matters, Finished() is asserted before the table is read for it.
 */
#include "backoffice/catalogue/family_file_screen.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "service/request/scale_weight.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/shared_values.h"

namespace {

class FamilyFile : public SiteTest {
 protected:
  FamilyFile() {
    // With EXPRT1 at 0 the screen keeps OK disabled, so the tests that leave by OK rely on this
    // value being set before the screen opens.
    SetConfigInt("EXPRT1", 1);
    FamilyRow drinks{.code = 100, .name = "Drinks", .short_name = "Drinks"};
    drinks.price1 = 2.50;
    // Refers to the TIVA row with code "2" inserted below, so this family starts with a tax that
    // the screen can list.
    drinks.table_tax = 2;
    EXPECT_TRUE(gtrlmfam.Insert(drinks));
    EXPECT_TRUE(gtrltprm.Insert(
        {.param_type = "TIVA", .code = "2", .description = "Normal", .param_value = 23}));
  }
  // The caption must belong to a Lista that is on the screen now, as the result of the cast is
  // dereferenced at once.
  static Lista& List(const Operator& person, std::string_view caption) {
    return *dynamic_cast<Lista*>(person.Find(caption));
  }
};

TEST_F(FamilyFile, ANewSubFamilyStartsAsACopyOfItsFamily) {
  // The shared value names the family that New works under. With 100 the code box shows 1 and the
  // row is stored as 100 + 1 = 101.
  SetSharedInt("NEWFAMLIST", 100, Broadcast::kNo);
  Operator manager([] { FamilyFileScreen(); });
  manager.Press("New");
  EXPECT_EQ(manager.Title(), "New Family");
  EXPECT_TRUE(manager.Shows("1"));
  // A new family needs a short name first; OK is pressed only once "Beer" has been entered.
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Short Name").Type("Beer").PressKey(key::kEnter);
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Family File");
  EXPECT_EQ(List(manager, "Short Name").SelectedCode(), 101);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const auto beer = gtrlmfam.FindByKey(101);
  ASSERT_TRUE(beer);
  // Only the short name was typed, so the screen itself must have filled the name and the button
  // name from it.
  EXPECT_EQ(beer->name, "Beer");
  EXPECT_EQ(beer->button_name, "Beer");
  // The price and the tax were never entered for Beer; 2.50 and 2 are the values of Drinks.
  EXPECT_EQ(beer->price1, 2.50);
  EXPECT_EQ(beer->table_tax, 2);
}

TEST_F(FamilyFile, NewCodesAreTheFirstFreeAndCancelLeavesNothing) {
  // Together with family 100 of the fixture this takes 1, 2 and 3 among the main families, and 1
  // and 3 among the sub-families of Drinks.
  for (int code : {200, 300, 101, 103}) {
    ASSERT_TRUE(gtrlmfam.Insert({.code = code, .short_name = std::to_string(code)}));
  }
  // A value of 0 makes New start at the main families, where 100, 200 and 300 exist, so the box
  // must offer 4.
  SetSharedInt("NEWFAMLIST", 0, Broadcast::kNo);
  // Taken after the inserts and before the screen opens, so the comparison at the end covers the
  // whole table and not just the new code.
  const auto before = gtrlmfam.Rows();
  Operator manager([] { FamilyFileScreen(); });
  manager.Press("New");
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Code"))->GetInt(), 4);
  manager.Choose("Drinks");
  // Choosing a parent works the code out again: 101 and 103 are taken under Drinks, so the gap at
  // 2 is offered rather than 4.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Code"))->GetInt(), 2);
  manager.Press("Short Name").Type("Cider").PressKey(key::kEnter).Press("OK");
  // The new row is already in the table while the screen is open, which is why Cancel has to take
  // it out again.
  EXPECT_TRUE(gtrlmfam.ExistsByKey(102));
  manager.Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmfam.Rows(), before);
}

TEST_F(FamilyFile, AFamilyWithLiveSubFamiliesOrProductsIsNotDeleted) {
  ASSERT_TRUE(gtrlmfam.Insert({.code = 101, .short_name = "Beer"}));
  ProductRow lager;
  lager.code = 1;
  lager.family_code = 101;
  ASSERT_TRUE(gtrlmart.Insert(lager));
  Operator manager([] { FamilyFileScreen(); });
  EXPECT_FALSE(manager.Find("Delete")->enabled());  // Drinks still has Beer.
  // Delete can be pressed for Beer, which has no sub-families, but the live product in it makes
  // the screen refuse.
  manager.Choose("Beer").Press("Delete");
  EXPECT_TRUE(manager.Shows("You can not delete a family that has products."));
  manager.Press("OK");
  // The product is only flagged, not erased, so this also shows that the check passes over deleted
  // products.
  lager.deleted = true;
  manager.Do([&] { ASSERT_TRUE(gtrlmart.Update(lager)); });
  manager.Press("Delete").Press("OK");
  // The order matters: Drinks can go only after Beer, its one sub-family, has been flagged as
  // deleted.
  manager.Choose("Drinks").Press("Delete").Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // Deleting a family keeps its row and sets the flag, so both keys can still be found.
  EXPECT_TRUE(gtrlmfam.FindByKey(101)->deleted);
  EXPECT_TRUE(gtrlmfam.FindByKey(100)->deleted);
}

TEST_F(FamilyFile, InformationHasNoPriceAndUnlistedValuesAreKept) {
  FamilyRow drinks = gtrlmfam.FindByKey(100).value();
  drinks.direct_tax = 9;  // No such rate.
  ASSERT_TRUE(gtrlmfam.Update(drinks));
  Operator manager([] { FamilyFileScreen(); });
  // The list has no entry for rate 9 and therefore shows no selection. Storing that state as it
  // stands would lose the 9, which the check on direct_tax below guards against.
  EXPECT_EQ(List(manager, "Take-out Tax").SelectedCode(), kNoCommand);
  // Drinks has a price of 2.50 from the fixture, which is what makes the change to Information
  // fail; the type must then still be kNormal when the family is stored.
  manager.Press("Product Type").Choose("Information");
  EXPECT_TRUE(manager.Shows("Information articles must not have price."));
  manager.Press("OK");
  manager.Press("Name").Type("Drinks and more").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const FamilyRow stored = gtrlmfam.FindByKey(100).value();
  EXPECT_EQ(stored.product_type, ProductType::kNormal);
  EXPECT_EQ(stored.name, "Drinks and more");
  EXPECT_EQ(stored.direct_tax, 9);
  EXPECT_EQ(stored.table_tax, 2);
}

TEST_F(FamilyFile, WithoutTheExportFlagOnlyCancelLeaves) {
  // Replaces the 1 set by the fixture, and has to come before the screen is opened.
  SetConfigInt("EXPRT1", 0);
  Operator manager([] { FamilyFileScreen(); });
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
}

TEST_F(FamilyFile, TheScaleGivesTheTareAndTheWeightOfOnePiece) {
  // The scale buttons are live only with a scale driver present, so the count and the weight are
  // set before the screen opens.
  ScaleDriverCount = 1;
  SetScaleWeightQuantity(1.0);
  Operator manager([] { FamilyFileScreen(); });
  manager.Press("Advanced");
  // F3 takes the weight on the scale as it is, so 1.0 becomes net_weight.
  manager.PressKey(key::kF3);
  // F4 asks for a number of pieces and divides the weight by it: 1.0 / 4 = 0.25 for unit_weight.
  manager.PressKey(key::kF4).Type("4").PressKey(key::kEnter);
  manager.PressKey(key::kF4).PressKey(key::kEscape);  // No number: nothing changes.
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // These are globals, not part of the site, so they are put back by hand; the second screen below
  // also needs them at 0.
  ScaleDriverCount = 0;
  SetScaleWeightQuantity(0);
  const FamilyRow stored = gtrlmfam.FindByKey(100).value();
  EXPECT_EQ(stored.net_weight, 1.0);
  EXPECT_EQ(stored.unit_weight, 0.25);

  Operator without([] { FamilyFileScreen(); });
  int scale_buttons = 0;
  // The two buttons are looked up by command code among the widgets of the window that holds
  // "Short Name".
  for (Grob* widget : without.Find("Short Name")->window()->widgets()) {
    if (widget->code() == 161 || widget->code() == 177) {
      ++scale_buttons;
      EXPECT_FALSE(widget->enabled());
    }
  }
  // Without this count the loop would also pass if neither button were on the screen.
  EXPECT_EQ(scale_buttons, 2);
  without.Press("Cancel");
  ASSERT_TRUE(without.Finished());
}

}  // namespace
