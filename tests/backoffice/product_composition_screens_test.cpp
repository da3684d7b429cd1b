/*
 * Drives the product composition and product unit screens and checks the rows of productpart, unit
 * and explodedproductpart. Parts are entered as an operator would and then flattened, which
 * resolves a part that has parts of its own down to the products at the bottom. The screens are
 * left by the toolbar's escape button, pressed from inside Do, and what was entered stays stored.
 */
#include "backoffice/catalogue/product_composition_screen.h"

#include <gtest/gtest.h>

#include "backoffice/catalogue/compositions.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// These are the product codes, counted up from 1; the fixture gives each its short name, which the
// tests then choose by.
enum : int { kSandwich = 1, kBread, kFilling, kHam, kButter };

class ProductCompositions : public SiteTest {
 protected:
  ProductCompositions() {
    for (const auto& [code, name] : {std::pair{kSandwich, "Sandwich"},
                                     {kBread, "Bread"},
                                     {kFilling, "Filling"},
                                     {kHam, "Ham"},
                                     {kButter, "Butter"}}) {
      ProductRow product;
      product.code = code;
      product.short_name = name;
      product.forpurchase = true;
      EXPECT_TRUE(gtrlmart.Insert(product));
    }
  }
  // Opens the composition of one product and enters each part with its quantity. New is pressed
  // twice for a part: first to begin it, then to add it to the list.
  static void Compose(int product,
                      std::initializer_list<std::pair<const char*, const char*>> parts) {
    Operator manager(
        [product] { ProductCompositionScreens(gtrlmart, productpart, unit, product); });
    for (const auto& [part, quantity] : parts) {
      manager.Press("New").Choose(part).Press("Quantity").Type(quantity).PressKey(key::kEnter);
      manager.Press("New");
    }
    manager.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
    ASSERT_TRUE(manager.Finished());
  }
};

TEST_F(ProductCompositions, ASandwichIsFlattenedIntoItsBaseProducts) {
  Compose(kFilling, {{"Ham", "0.05"}, {"Butter", "0.01"}});
  Compose(kSandwich, {{"Bread", "2"}, {"Filling", "1"}});
  // The compositions entered above are only in productpart form; the flattened rows are read after
  // this rebuild.
  RebuildFlattenedCompositions();
  EXPECT_EQ(explodedproductpart.FindByKey(kSandwich, kBread)->qnt, 2);
  // Ham reaches the sandwich through one Filling, so its quantity is 1 * 0.05; Bread is a direct
  // part and keeps its 2.
  EXPECT_EQ(explodedproductpart.FindByKey(kSandwich, kHam)->qnt, 0.05);
  EXPECT_EQ(explodedproductpart.FindByKey(kSandwich, kButter)->qnt, 0.01);

  Operator manager([] { ProductCompositionScreens(gtrlmart, productpart, unit, kFilling); });
  // Sandwich already contains Filling, so making it a part of Filling would close a circle. The
  // second New is where that is refused.
  manager.Press("New").Choose("Sandwich").Press("New");
  EXPECT_TRUE(manager.Shows("Product depends on itself."));
  manager.Press("OK");
  manager.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  ASSERT_TRUE(manager.Finished());
  // Still just Ham and Butter: the refused part has left no row.
  EXPECT_EQ(productpart.RowsWithKey(kFilling).size(), 2u);
}

TEST_F(ProductCompositions, AChosenUnitStaysChosenAndIsStoredWithThePart) {
  ASSERT_TRUE(
      unit.Insert({.code = 1, .product_code = kBread, .name = "Loaf", .conversion_unit = 12}));
  ASSERT_TRUE(
      unit.Insert({.code = 2, .product_code = kBread, .name = "Slice", .conversion_unit = 1}));
  Operator manager([] { ProductCompositionScreens(gtrlmart, productpart, unit, kSandwich); });
  // Slice is the second unit of Bread, so a list that fell back to its first entry would show up
  // as code 1.
  manager.Press("New").Choose("Bread").Choose("Slice");
  EXPECT_EQ(dynamic_cast<Lista*>(manager.Find("Unit"))->SelectedCode(), 2);
  manager.Press("New");
  // No quantity was typed, and the part is listed with 1.
  EXPECT_TRUE(manager.Shows("Bread\tSlice\t1"));
  manager.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(productpart.FindByKey(kSandwich, kBread)->unit_code, 2);
}

TEST_F(ProductCompositions, AProductHasOneSaleUnitEvenAfterARecovery) {
  // Loaf is deleted but still carries its sale mark, so recovering it as it is would give Bread
  // two sale units.
  ASSERT_TRUE(
      unit.Insert({.code = 1, .product_code = kBread, .name = "Loaf", .sale = 1, .deleted = true}));
  ASSERT_TRUE(unit.Insert({.code = 2, .product_code = kBread, .name = "Slice", .sale = 1}));
  Operator manager([] { ProductUnitsScreen(gtrlmart, productpart, unit, kBread); });
  manager.Press("New");
  EXPECT_TRUE(manager.Shows("New Unit"));
  EXPECT_FALSE(manager.Find("Sale")->enabled());  // Slice is the sale unit.
  manager.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  ASSERT_TRUE(manager.Finished());
  const auto added = unit.FindByFields(&UnitRow::name, std::string("New Unit"));
  ASSERT_TRUE(added);
  // A new unit starts with a conversion of 1 and marked for purchase.
  EXPECT_EQ(added->conversion_unit, 1);
  EXPECT_EQ(added->purchase, 1);

  SetConfigInt("GSFANU", 1);  // Deleted units show, to be recovered.
  Operator again([] { ProductUnitsScreen(gtrlmart, productpart, unit, kBread); });
  again.Choose("Loaf").Press("Recover").Press("OK");
  again.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  ASSERT_TRUE(again.Finished());
  EXPECT_FALSE(unit.FindByKey(1)->deleted);
  // Loaf comes back without its sale mark, because Slice holds it now and must keep it.
  EXPECT_EQ(unit.FindByKey(1)->sale, 0);
  EXPECT_EQ(unit.FindByKey(2)->sale, 1);
}

}  // namespace
