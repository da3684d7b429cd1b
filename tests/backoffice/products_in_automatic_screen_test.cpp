#include "backoffice/catalogue/products_in_automatic_screen.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

class ProductsInAutomatic : public SiteTest {
 protected:
  ProductsInAutomatic() {
    EXPECT_TRUE(gtrltloc.Insert(AreaRow{.code = 1, .description = "Bar"}));
    EXPECT_TRUE(gtrltloc.Insert(AreaRow{.code = 2, .description = "Terrace"}));
    AddProductOfType(10, "Bread", ProductType::kNormal);
    AddProductOfType(11, "Olives", ProductType::kAddOn);
    AddProductOfType(20, "No onion", ProductType::kInformation);
  }
  static constexpr CommandCode kAdd = 1, kRemove = 2, kClear = 3;
};

TEST_F(ProductsInAutomatic, AddingCountsUpAndRemovingCountsDown) {
  ASSERT_TRUE(gtrltaut.Insert({.code = 101, .product_code = 10, .qnt = 1}));
  Operator manager([] { ProductsInAutomaticScreen(); });
  EXPECT_FALSE(manager.Shows("Olives"));  // An area does not add add-ons.
  manager.Choose("Terrace");              // Of "Open", the first group.
  manager.Choose("Bread");
  manager.PressCode(kAdd);
  manager.PressCode(kAdd);
  manager.PressCode(kAdd);
  manager.Do([] { EXPECT_EQ(gtrltaut.FindByKey(2, 10)->qnt, 3); });
  manager.PressCode(kRemove);
  manager.Do([] { EXPECT_EQ(gtrltaut.FindByKey(2, 10)->qnt, 2); });
  manager.PressCode(kClear);
  manager.Do([] {
    EXPECT_FALSE(gtrltaut.ExistsByKey(2));
    EXPECT_TRUE(gtrltaut.ExistsByKey(101, 10));  // Another key is left alone.
  });
  manager.PressCode(kAdd);
  manager.PressCode(kAdd);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltaut.FindByKey(2, 10)->qnt, 2);
}

TEST_F(ProductsInAutomatic, AMacroWithoutProductsLosesItsRow) {
  ASSERT_TRUE(gtrltprm.Insert(
      {.param_type = "MACR", .code = "1", .description = "20", .param_value = 20, .text = "1"}));
  Operator manager([] { MacrosScreen(); });
  manager.Choose("  2");
  manager.Press("Indentify Product").Choose("No onion");
  manager.Choose("  1");
  manager.Do([] { EXPECT_EQ(gtrltprm.FindByKey("MACR", "2")->description, "20"); });
  EXPECT_TRUE(dynamic_cast<CheckBox*>(manager.Find("Only products from the same zone"))->checked());
  manager.Press("Indentify Product").Choose("(none)");
  manager.Press("Use Product").Choose("(none)");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(gtrltprm.ExistsByKey("MACR", "1"));
  EXPECT_EQ(gtrltprm.FindByKey("MACR", "2")->param_value, 0);
}

}  // namespace
