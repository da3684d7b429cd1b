#include "backoffice/catalogue/product_file_screen.h"

#include <gtest/gtest.h>

#include "screen/card_read.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/shared_values.h"
#include "tabledb/transaction.h"

namespace {

class ProductFile : public SiteTest {
 protected:
  ProductFile() {
    SetConfigInt("EXPRT2", 1);
    FamilyRow coffees{.code = 101, .name = "Coffees", .short_name = "Coffees"};
    coffees.table_tax = 2;
    coffees.direct_tax = 1;
    coffees.printing_zone = 3;
    EXPECT_TRUE(gtrlmfam.Insert({.code = 100, .short_name = "Hot"}));
    EXPECT_TRUE(gtrlmfam.Insert(coffees));
    for (const auto& [code, name] : {std::pair{"1", "Reduced"}, {"2", "Normal"}}) {
      EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = code, .description = name}));
    }
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TPRC", .code = "1", .description = "Table"}));
    EXPECT_TRUE(gtrlmfam.Save());
    EXPECT_TRUE(gtrltprm.Save());
  }
  static ProductRow AddProduct(int code, const char* name, int family = 101) {
    ProductRow product;
    product.code = product.order_code = code;
    product.short_name = product.name = name;
    product.family_code = family;
    product.forsale = true;
    EXPECT_TRUE(gtrlmart.Insert(product));
    return product;
  }
  static Lista& List(const Operator& person, std::string_view caption) {
    return *dynamic_cast<Lista*>(person.Find(caption));
  }
  // The family filter, which has no caption.
  static Lista& Filter(const Operator& person) {
    for (Grob* widget : person.Find("Short Name")->window()->widgets()) {
      if (widget->code() == 13) return *dynamic_cast<Lista*>(widget);
    }
    throw std::logic_error("no filter");
  }
  static TextBox& Box(const Operator& person, std::string_view caption) {
    return *dynamic_cast<TextBox*>(person.Find(caption));
  }
};

TEST_F(ProductFile, ANewProductTakesItsFamilysValuesAndIsStoredOnOk) {
  SetSharedInt("FamNovoArtigo", 101, Broadcast::kNo);
  Operator manager([] { ProductFileScreen(); });
  manager.Press("New");
  EXPECT_EQ(manager.Title(), "New Product");
  EXPECT_EQ(Box(manager, "Request Code").GetInt(), 1);
  manager.Press("Short Name").Type("Coffee").PressKey(key::kEnter).Press("OK");
  EXPECT_EQ(manager.Title(), "Product File");
  EXPECT_EQ(Box(manager, "Name").text(), "Coffee");
  manager.Press("Table").Type("0.80").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  ASSERT_TRUE(gtrlmart.Open());  // As the next start reads it.
  const auto coffee = gtrlmart.FindByFields(&ProductRow::short_name, std::string("Coffee"));
  ASSERT_TRUE(coffee);
  EXPECT_EQ(coffee->order_code, 1);
  EXPECT_EQ(coffee->price1, 0.80);
  EXPECT_EQ(coffee->table_tax, 2);
  EXPECT_EQ(coffee->direct_tax, 1);
  EXPECT_EQ(coffee->print_zone, 3);
  EXPECT_EQ(coffee->version, "A");
  EXPECT_TRUE(coffee->forsale);
  EXPECT_FALSE(coffee->forpurchase);
}

TEST_F(ProductFile, ARequestCodeOfAnotherProductDropsThePass) {
  AddProduct(1, "Espresso");
  AddProduct(2, "Latte");
  Operator manager([] { ProductFileScreen(); });
  manager.Choose("Latte");
  manager.Press("Name").Type("Big latte").PressKey(key::kEnter);
  manager.Press("Code").Type("1").PressKey(key::kEnter);
  manager.Choose("Espresso");
  EXPECT_TRUE(manager.Shows("Request code in use Product: Espresso"));
  manager.Press("OK");
  manager.Do([] {
    EXPECT_EQ(gtrlmart.FindByKey(2)->order_code, 2);
    EXPECT_EQ(gtrlmart.FindByKey(2)->name, "Latte");
  });
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
}

TEST_F(ProductFile, DeletingFreesTheCodesAndRecoveryNeedsALiveFamily) {
  ProductRow tea = AddProduct(5, "Tea");
  tea.bar_code = "560123";
  ASSERT_TRUE(gtrlmart.Update(tea));
  Operator manager([] { ProductFileScreen(); });
  manager.Press("Delete").Press("OK");
  manager.Do([] {
    const ProductRow deleted = gtrlmart.FindByKey(5).value();
    EXPECT_TRUE(deleted.deleted);
    EXPECT_EQ(deleted.order_code, 0);
    EXPECT_EQ(deleted.bar_code, "");
  });
  EXPECT_TRUE(List(manager, "Short Name").empty());  // GSFANU is off.
  manager.Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(gtrlmart.FindByKey(5)->deleted);

  SetConfigInt("GSFANU", 1);
  tea.deleted = true;
  tea.family_code = 199;  // Unknown.
  ASSERT_TRUE(gtrlmart.Update(tea));
  Operator again([] { ProductFileScreen(); });
  again.Press("Recover");
  EXPECT_TRUE(again.Shows("This product belongs to a deleted family."));
  again.Press("OK").Press("Cancel");
  ASSERT_TRUE(again.Finished());
  EXPECT_TRUE(gtrlmart.FindByKey(5)->deleted);
}

TEST_F(ProductFile, UnlistedValuesAreKeptAndWithholdingHasNoTax) {
  ProductRow levy = AddProduct(7, "Levy");
  levy.table_tax = 9;  // No such rate.
  levy.product_type = ProductType::kSeries;
  ASSERT_TRUE(gtrlmart.Update(levy));
  Operator manager([] { ProductFileScreen(); });
  EXPECT_EQ(List(manager, "Normal Tax").SelectedCode(), kNoCommand);
  EXPECT_EQ(List(manager, "Product Type").SelectedCode(), kNoCommand);
  std::vector<std::string> types;
  for (int i = 0; i < List(manager, "Product Type").size(); ++i) {
    types.push_back(List(manager, "Product Type").ItemAt(i)->text);
  }
  EXPECT_EQ(types, (std::vector<std::string>{"Normal", "Add-on", "Consumption", "Service Tax",
                                             "Withholding", "Information"}));
  manager.Press("Name").Type("Levy").PressKey(key::kEnter);
  manager.Do([] {
    const ProductRow stored = gtrlmart.FindByKey(7).value();
    EXPECT_EQ(stored.table_tax, 9);
    EXPECT_EQ(stored.product_type, ProductType::kSeries);
  });
  manager.Press("Product Type").Choose("Withholding");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ProductRow stored = gtrlmart.FindByKey(7).value();
  EXPECT_EQ(stored.product_type, ProductType::kWithholding);
  EXPECT_EQ(stored.table_tax, 0);
  EXPECT_EQ(stored.direct_tax, 0);
}

TEST_F(ProductFile, AFamilyChangeMovesTheFilterAndTheDialogRefusesDuplicates) {
  ASSERT_TRUE(gtrlmfam.Insert({.code = 102, .short_name = "Teas"}));
  AddProduct(1, "Espresso");
  Operator manager([] { ProductFileScreen(); });
  manager.Press("Family").Choose("Teas");
  EXPECT_EQ(Filter(manager).SelectedCode(), 102);
  EXPECT_EQ(List(manager, "Short Name").SelectedCode(), 1);
  manager.Press("New");
  manager.Press("Request Code").Type("1").PressKey(key::kEnter);
  manager.Press("Short Name").Type("Green").PressKey(key::kEnter);
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Cancel").Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmart.FindByKey(1)->family_code, 101);
}

TEST_F(ProductFile, ChangesOfAnotherTerminalToOtherFieldsAreKept) {
  AddProduct(1, "Espresso");
  ASSERT_TRUE(gtrlmart.Save());
  Operator manager([] { ProductFileScreen(); });
  manager.Press("Table").Type("0.90").PressKey(key::kEnter);
  manager.Refresh();  // Whatever refreshes keeps the typed price.
  EXPECT_EQ(Box(manager, "Table").GetNumber(), 0.90);
  manager.Do([] {
    // Meanwhile another terminal renames the product, and its change arrives here.
    const IndependentWork elsewhere;
    ProductRow renamed = gtrlmart.FindByKey(1).value();
    renamed.name = "Short coffee";
    ASSERT_TRUE(gtrlmart.Update(renamed));
    ASSERT_TRUE(gtrlmart.Save());
  });
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ProductRow stored = gtrlmart.FindByKey(1).value();
  EXPECT_EQ(stored.name, "Short coffee");
  EXPECT_EQ(stored.price1, 0.90);
}

TEST_F(ProductFile, BarCodesFindTheirProductOrBecomeTheShownProducts) {
  ProductRow tea = AddProduct(5, "Tea");
  tea.bar_code = "560123";
  ASSERT_TRUE(gtrlmart.Update(tea));
  AddProduct(6, "Coffee");
  Operator manager([] { ProductFileScreen(); });
  manager.Choose("Coffee");
  manager.Do([] { DeliverCardRead("560123", CardKind::kBarCode); }).Refresh();
  EXPECT_EQ(List(manager, "Short Name").SelectedCode(), 5);
  manager.Do([] { DeliverCardRead("999", CardKind::kBarCode); }).Refresh();
  manager.Press("Advanced");
  EXPECT_EQ(Box(manager, "Bar Code").text(), "999");
  manager.Choose("Coffee");
  EXPECT_EQ(gtrlmart.FindByKey(5)->bar_code, "999");
  manager.Press("Bar Code").Type("999").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Code already used"));
  manager.Press("OK");
  EXPECT_EQ(List(manager, "Short Name").SelectedCode(), 5);
  manager.Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmart.FindByKey(6)->bar_code, "");
}

}  // namespace
