#include <gtest/gtest.h>

#include "backoffice/catalogue/family_list_screen.h"
#include "core/settings.h"
#include "screen/widgets/lista.h"
#include "shop/bar_codes.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/edit_session.h"

namespace {

using ProductUtilities = SiteTest;
using BarCodes = SiteTest;
using Exclusions = SiteTest;

ProductRow Product(int code, int order_code, int family = 101) {
  ProductRow product;
  product.code = code;
  product.order_code = order_code;
  product.family_code = family;
  product.short_name = "Product";
  product.forsale = true;
  return product;
}

void Add(const ProductRow& product) { ASSERT_TRUE(gtrlmart.InsertOrUpdate(product)); }

TEST_F(ProductUtilities, PriceOfALevelClampsTheIndexAndReadsTheSavedRow) {
  ProductRow soup = Product(1, 0);
  soup.price1 = 2.5;
  soup.price5 = 4;
  Add(soup);
  EXPECT_EQ(GetProductPrice(1, -1), 2.5);
  EXPECT_EQ(GetProductPrice(1, 9), 4);
  EXPECT_EQ(GetProductPrice(77, 0), 0);

  EditSession edit(gtrlmart);
  soup.price1 = 9;
  Add(soup);
  EXPECT_EQ(GetProductPrice(1, 0), 2.5);
}

TEST_F(ProductUtilities, RequestCodeFindsTheFirstProductForSaleAndFollowsChanges) {
  ProductRow deleted = Product(1, 12);
  deleted.deleted = true;
  ProductRow not_for_sale = Product(2, 12);
  not_for_sale.forsale = false;
  Add(deleted);
  Add(not_for_sale);
  EXPECT_EQ(FindSaleProductByRequestCode(12), 0);
  Add(Product(5, 12));
  Add(Product(3, 12));
  EXPECT_EQ(FindSaleProductByRequestCode(12), 3);
  ProductRow moved = Product(3, 14);
  Add(moved);
  EXPECT_EQ(FindSaleProductByRequestCode(12), 5);
  EXPECT_EQ(FindSaleProductByRequestCode(14), 3);
}

TEST_F(ProductUtilities, NextRequestCodeFollowsTheFamilyOrJumpsPastTheHighest) {
  EXPECT_EQ(NextRequestCode(201), 1);
  Add(Product(1, 13, 201));
  EXPECT_EQ(NextRequestCode(201), 14);
  Add(Product(2, 14, 301));
  Add(Product(3, 123, 301));
  EXPECT_EQ(NextRequestCode(201), 151);
  Add(Product(4, 130, 301));
  EXPECT_EQ(NextRequestCode(201), 161);
}

TEST_F(ProductUtilities, ButtonNamesSplitAndJoinAroundThePicture) {
  EXPECT_EQ(SplitButtonName("Soup\\of the day@soup").caption, "Soup\\of the day");
  EXPECT_EQ(SplitButtonName("Soup\\of the day@soup").picture, "soup");
  EXPECT_EQ(SplitButtonName("Bread").picture, "");

  std::string caption = "Bread of the day, with butter";
  EXPECT_EQ(JoinButtonName(caption, "bread"), "Bread of the day, with@bread");
  EXPECT_EQ(caption, "Bread of the day, with");
  std::string alone = "Bread";
  EXPECT_EQ(JoinButtonName(alone, ""), "Bread");
}

TEST_F(ProductUtilities, BarCodePatternsNeedTheirHashesAndLength) {
  EXPECT_TRUE(MatchBarCodePattern("5##", "512"));
  EXPECT_FALSE(MatchBarCodePattern("5##", "5123"));
  EXPECT_FALSE(MatchBarCodePattern("5##", "612"));
  EXPECT_FALSE(MatchBarCodePattern("512", "512"));
}

TEST_F(ProductUtilities, QuantitiesWithFixedDigitsAndUnits) {
  ProgramSettings.SetString("FixedDigits", "2");
  ProductRow kilos = Product(1, 0);
  kilos.accounting_type = 1;
  kilos.unit = "KG";
  EXPECT_EQ(FormatProductQuantity(3, kilos), "3.00KG");
  EXPECT_EQ(FormatProductQuantity(0.255, kilos), "0.26KG");
  EXPECT_EQ(FormatProductQuantity(3, Product(2, 0)), "3");
  EXPECT_EQ(FormatProductQuantity(0.5, Product(2, 0)), "0.5");
}

TEST_F(ProductUtilities, QuantitiesWithoutFixedDigitsAndInEighths) {
  EXPECT_EQ(FormatQuantity(3, true, "KG"), "3KG");
  EXPECT_EQ(FormatQuantity(0.25, false, "KG"), "0.25");
  ASSERT_TRUE(SetConfigInt("SHFRAC", 1));
  const struct {
    double quantity;
    const char* text;
  } cases[] = {{0.5, "1/2"}, {0.75, "3/4"},  {0.125, "1/8"}, {1.5, "3/2"},
               {2.5, "5/2"}, {-0.5, "-1/2"}, {0.3, "0.3"},   {2, "2"}};
  for (const auto& c : cases) EXPECT_EQ(FormatQuantity(c.quantity, false, ""), c.text);
  EXPECT_EQ(FormatQuantity(0.25, true, "KG"), "1/4KG");
}

TEST_F(BarCodes, OwnCodeThenFurtherCodeThenSeriesPatternsAndScaleLabels) {
  ProductRow water = Product(1, 0);
  water.bar_code = "5601234";
  Add(water);
  ProductRow beer = Product(2, 0);
  Add(beer);
  ASSERT_TRUE(productbarcode.Insert({1, 2, "5601234", 6}));
  ASSERT_TRUE(productbarcode.Insert({2, 2, "5609999", 6}));
  ProductRow voucher = Product(3, 0);
  voucher.product_type = ProductType::kSeries;
  voucher.bar_code = "77";
  Add(voucher);
  ProductRow ticket = Product(4, 0);
  ticket.bar_code = "9##";
  Add(ticket);
  ProductRow ham = Product(5, 0);
  ham.bar_code = "12345";
  Add(ham);

  const BarCodeMatch own = FindProductByBarCode("5601234", true);
  EXPECT_EQ(own.product_code, 1);
  EXPECT_EQ(own.quantity, 0);
  const BarCodeMatch six = FindProductByBarCode("5609999", true);
  EXPECT_EQ(six.product_code, 2);
  EXPECT_EQ(six.quantity, 6);
  const BarCodeMatch series = FindProductByBarCode("770042", true);
  EXPECT_EQ(series.product_code, 3);
  EXPECT_EQ(series.number, 42);
  EXPECT_EQ(FindProductByBarCode("770042", false).product_code, 0);
  EXPECT_EQ(FindProductByBarCode("912", true).number, 912);
  const BarCodeMatch label = FindProductByBarCode("2012345012509", false);
  EXPECT_EQ(label.product_code, 5);
  EXPECT_DOUBLE_EQ(label.quantity, 1.25);
  ham.radio_conversion = 0.01;
  Add(ham);
  EXPECT_DOUBLE_EQ(FindProductByBarCode("2012345012509", false).quantity, 12.5);
  EXPECT_EQ(FindProductByBarCode("2099999012509", false).product_code, 0);
  EXPECT_EQ(FindProductByBarCode("  ", true).product_code, 0);
}

TEST_F(BarCodes, AFurtherCodeSellsOnlyWhatItsProductsOwnCodeWould) {
  ProductRow old = Product(1, 0);
  old.deleted = true;
  Add(old);
  ProductRow kept = Product(2, 0);
  kept.forsale = false;
  Add(kept);
  ASSERT_TRUE(productbarcode.Insert({1, 1, "111", 1}));
  ASSERT_TRUE(productbarcode.Insert({2, 2, "222", 1}));
  ASSERT_TRUE(productbarcode.Insert({3, 9, "333", 1}));
  ProductRow label = Product(3, 0);
  label.bar_code = "222";
  label.forsale = false;
  Add(label);

  EXPECT_EQ(FindProductByBarCode("111", true, BarCodeLookup::kAllProducts).product_code, 0);
  EXPECT_EQ(FindProductByBarCode("222", true).product_code, 0);
  EXPECT_EQ(FindProductByBarCode("222", true, BarCodeLookup::kAllProducts).product_code, 3);
  EXPECT_EQ(FindProductByBarCode("333", true).product_code, 0);
}

TEST_F(Exclusions, AreaTerminalAndFamilyExclusions) {
  ASSERT_TRUE(gtrlexcl.Insert({2, ExclusionKind::kArea, 10, ExcludedEntity::kProduct}));
  ASSERT_TRUE(gtrlexcl.Insert({5, ExclusionKind::kTerminal, 11, ExcludedEntity::kProduct}));
  ASSERT_TRUE(gtrlexcl.Insert({3, ExclusionKind::kArea, 300, ExcludedEntity::kFamily}));
  ASSERT_TRUE(gtrlexcl.Insert({4, ExclusionKind::kArea, 401, ExcludedEntity::kFamily}));

  EXPECT_TRUE(IsEmployeeOrProductExcluded(10, 101, 2, 1));
  EXPECT_FALSE(IsEmployeeOrProductExcluded(10, 101, 1, 2));
  EXPECT_TRUE(IsEmployeeOrProductExcluded(11, 101, 1, 5));
  EXPECT_TRUE(IsEmployeeOrProductExcluded(12, 301, 3, 1));
  EXPECT_TRUE(IsEmployeeOrProductExcluded(12, 401, 4, 1));
  EXPECT_FALSE(IsEmployeeOrProductExcluded(12, 402, 4, 1));
}

TEST_F(Exclusions, AccessOptionsOfAnAreaOrATerminal) {
  ASSERT_TRUE(gtrlexcl.Insert({2, ExclusionKind::kArea, 3, ExcludedEntity::kAccessOption}));
  ASSERT_TRUE(gtrlexcl.Insert({2, ExclusionKind::kTerminal, 5, ExcludedEntity::kAccessOption}));
  EXPECT_TRUE(IsAccessExcluded(ExcludedAccess::kCloseTables, 2, 0));
  EXPECT_FALSE(IsAccessExcluded(ExcludedAccess::kCloseTables, 0, 2));
  EXPECT_TRUE(IsAccessExcluded(ExcludedAccess::kPayWithPoints, 0, 2));
  EXPECT_FALSE(IsAccessExcluded(ExcludedAccess::kPayWithPoints, 0, 0));
}

}  // namespace

namespace {

using FamilyLists = SiteTest;

TEST_F(FamilyLists, FamiliesInCodeOrderWithTheirSubFamiliesAndDeletedOnesWhenAsked) {
  ASSERT_TRUE(gtrlmfam.Insert(FamilyRow{.code = 200, .short_name = "Mains"}));
  ASSERT_TRUE(gtrlmfam.Insert(FamilyRow{.code = 100, .short_name = "Starters"}));
  ASSERT_TRUE(gtrlmfam.Insert(FamilyRow{.code = 101, .short_name = "Soups"}));
  ASSERT_TRUE(gtrlmfam.Insert(FamilyRow{.code = 102, .short_name = "Old", .deleted = true}));
  Lista list;
  FillFamilyList(list, DeletedFamilies::kLeftOut);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.ItemAt(1)->text, "Soups");
  EXPECT_EQ(list.ItemAt(1)->indent, 1);
  EXPECT_EQ(list.ItemAt(2)->code, 200);
  list.SelectCode(200);
  SetConfigInt("GSFANU", 1);
  FillFamilyList(list, DeletedFamilies::kAsConfigured);
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list.SelectedCode(), 200);
}

}  // namespace
