#include "backoffice/catalogue/promotions_screen.h"

#include <gtest/gtest.h>

#include "core/error_queue.h"

#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kMenus = 203;
constexpr int kMenu = 500;
constexpr CommandCode kAdd = 4;
constexpr CommandCode kRemove = 5;

class PromotionsWindow : public SiteTest {
 protected:
  PromotionsWindow() {
    EXPECT_TRUE(gtrlmfam.Insert(FamilyRow{.code = kMenus, .name = "Menus", .short_name = "Menus"}));
    AddProduct(10, "Soup", 0);
    AddProduct(11, "Cod", 0);
    AddProduct(kMenu, "Lunch menu", kMenus);
  }

  static void AddProduct(int code, const char* name, int family) {
    ProductRow product;
    product.code = product.order_code = code;
    product.short_name = name;
    product.family_code = family;
    product.forsale = true;
    EXPECT_TRUE(gtrlmart.Insert(product));
  }

  static Lista& List(const Operator& person, std::string_view caption) {
    return *dynamic_cast<Lista*>(person.Find(caption));
  }

  // Touches the button of that code: the arrows have no caption.
  static void TouchCode(Operator& person, CommandCode code) {
    for (Grob* widget : person.Find("Seleccion")->window()->widgets()) {
      if (widget->code() == code) {
        person.Touch(widget->area().centre());
        return;
      }
    }
    ADD_FAILURE() << "No widget answers " << code;
  }
};

TEST_F(PromotionsWindow, AProductAddedToAPositionGetsItsExtraPriceOnOk) {
  Operator manager([] { PromotionsScreen(); });
  EXPECT_EQ(manager.Title(), "Promotions");
  EXPECT_EQ(List(manager, "Promotion Products").SelectedCode(), kMenu);
  EXPECT_EQ(List(manager, "Product Order").size(), 99);
  manager.Do([&] { List(manager, "Products").SelectCode(10); });
  TouchCode(manager, kAdd);
  EXPECT_EQ(List(manager, "Seleccion").SelectedCode(), 10);
  manager.Press("Extra Price").Type("0.50").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const auto row = gtrlprom.FindByKey(kMenu, 1, 10);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->cost, 0.50);
  EXPECT_EQ(gtrlprom.size(), 1);
  EXPECT_EQ(GetSharedInt("PromoFamilia"), kMenus);
}

TEST_F(PromotionsWindow, APriceChangeKeepsTheHappyHourCodesAndCancelDropsEverything) {
  const PromotionRow soup{kMenu, 1, 10, 1.00, 4, 0};
  const PromotionRow cod{kMenu, 1, 11, 2.00, 0, 3};
  ASSERT_TRUE(gtrlprom.Insert(soup));
  ASSERT_TRUE(gtrlprom.Insert(cod));
  SetSharedInt("PromoFamilia", kMenus, Broadcast::kNo);

  Operator manager([] { PromotionsScreen(); });
  EXPECT_EQ(List(manager, "Seleccion").size(), 2);
  manager.Do([&] { List(manager, "Seleccion").SelectCode(10); });
  manager.Press("Extra Price").Type("0.75").PressKey(key::kEnter);
  manager.Do([&] {
    const auto changed = gtrlprom.FindByKey(kMenu, 1, 10);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->cost, 0.75);
    EXPECT_EQ(changed->hh_active_code, 4);
  });
  // Adding a product that the position holds already starts its row again.
  manager.Do([&] { List(manager, "Products").SelectCode(11); });
  TouchCode(manager, kAdd);
  manager.Do([&] {
    EXPECT_EQ(gtrlprom.FindByKey(kMenu, 1, 11), (PromotionRow{kMenu, 1, 11, 0, 0, 0}));
  });
  manager.Do([&] { List(manager, "Seleccion").SelectCode(10); });
  TouchCode(manager, kRemove);
  EXPECT_EQ(List(manager, "Seleccion").size(), 1);

  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());  // Without a question.
  EXPECT_EQ(gtrlprom.Rows(), (std::vector<PromotionRow>{soup, cod}));
  EXPECT_EQ(GetSharedInt("PromoFamilia"), kMenus);
}

TEST_F(PromotionsWindow, AFamilyOrMenuChosenShowsItsRowsAtOnce) {
  ASSERT_TRUE(gtrlmfam.Insert(FamilyRow{.code = 204, .name = "Set menus", .short_name = "Set"}));
  AddProduct(600, "Dinner menu", 204);
  AddProduct(601, "Tasting menu", 204);
  ASSERT_TRUE(gtrlprom.Insert({.menu_code = 601, .product_pos = 1, .product_code = 11}));
  Operator manager([] { PromotionsScreen(); });
  manager.Press("Promotion Family").Choose("Set");
  EXPECT_EQ(List(manager, "Promotion Products").size(), 2);
  EXPECT_TRUE(List(manager, "Seleccion").empty());
  manager.Choose("Tasting menu");
  EXPECT_EQ(List(manager, "Seleccion").size(), 1);
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
}

TEST_F(PromotionsWindow, WithoutAMenuOrASelectedRowNothingIsWritten) {
  ProductRow menu = gtrlmart.FindByKey(kMenu).value();
  menu.forsale = false;  // The family has no menu for sale.
  ASSERT_TRUE(gtrlmart.Update(menu));
  Operator manager([] { PromotionsScreen(); });
  EXPECT_TRUE(List(manager, "Promotion Products").empty());
  TouchCode(manager, kAdd);
  TouchCode(manager, kRemove);
  manager.Press("Extra Price").Type("1").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlprom.empty());
}

TEST_F(PromotionsWindow, ExclusiveProductsAreMarkedAndWrittenOnOk) {
  const ExclusionRow soup{0, ExclusionKind::kExclusiveProduct, 10, ExcludedEntity::kProduct};
  const ExclusionRow elsewhere{3, ExclusionKind::kExclusiveProduct, 11, ExcludedEntity::kProduct};
  ASSERT_TRUE(gtrlexcl.Insert(soup));
  ASSERT_TRUE(gtrlexcl.Insert(elsewhere));
  Operator manager([] { ExclusiveProductsDialog(); });
  EXPECT_EQ(manager.Title(), "Exclusive Products");
  Lista& products = *dynamic_cast<Lista*>(manager.Find("Soup")->window()->widgets().front());
  EXPECT_TRUE(products.IsMarkedByCode(10));
  EXPECT_TRUE(products.IsMarkedByCode(11));
  manager.Do([&] {
    products.SetMarkedByCode(10, false);
    products.SetMarkedByCode(kMenu, true);
  });
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(gtrlexcl.FindByKeyRow(soup));
  EXPECT_TRUE(gtrlexcl.FindByKeyRow(elsewhere));
  EXPECT_TRUE(
      gtrlexcl.ExistsByKey(0, ExclusionKind::kExclusiveProduct, kMenu, ExcludedEntity::kProduct));
  EXPECT_EQ(gtrlexcl.size(), 3);
}

// The disk comes first: the site's files are opened on it.
struct OnTestDisk {
  TestDisk disk;
};
class PromotionsOnDisk : public OnTestDisk, public PromotionsWindow {};

TEST_F(PromotionsOnDisk, ExclusivesThatTheDiskRefusesKeepTheDialogAndTheirMarks) {
  Operator manager([] { ExclusiveProductsDialog(); });
  Lista& products = *dynamic_cast<Lista*>(manager.Find("Soup")->window()->widgets().front());
  manager.Do([&] { products.SetMarkedByCode(10, true); });
  disk.FailAfter(0);
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Exclusive Products");
  EXPECT_TRUE(products.IsMarkedByCode(10));
  ASSERT_TRUE(TakeQueuedMessage().has_value());
  disk.Repair();
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(
      gtrlexcl.ExistsByKey(0, ExclusionKind::kExclusiveProduct, 10, ExcludedEntity::kProduct));
}

}  // namespace
