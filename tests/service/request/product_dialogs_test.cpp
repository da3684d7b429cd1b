/*
 * Checks how products are offered and chosen: the add-on dialog, the dialog for codes and bar
 * codes, and the lists and page arithmetic behind the button bars. The screen tests press captions
 * through an Operator and then read the lines of table 5, so they cover the way from button to
 * stored line. The bar tests call the list functions directly, without a screen. Since Item and
 * Family use the code as button order, the codes also fix the expected order of the lists.
 */
#include "service/request/product_entry_dialog.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "core/format.h"
#include "core/money.h"
#include "request_fixture.h"
#include "service/request/button_pages.h"
#include "service/request/request_state.h"
#include "tabledb/association_ranking.h"

namespace {

using testing::ElementsAre;

using ProductDialogs = RequestScreenTest;

TEST_F(ProductDialogs, ThirtyAddOnsOfTheSizeFillAPageOf24AndOneOf6) {
  // With the chips, thirty add-ons of the cod's size.
  std::vector<std::string> addons{"Chips"};
  // The add-ons get codes 800 to 828 with captions "Add 0" to "Add 28", so code and caption share
  // their number. Their order follows the code, which puts "Add 28" on the last page.
  for (int i = 0; i < 29; ++i) {
    addons.push_back(Format("Add %d", i));
    Item(800 + i, addons.back().c_str(), 0.50, 620, ProductType::kAddOn);
  }
  // Another size's add-on is not offered.
  ProductRow large = Item(900, "Large only", 0.50, 620, ProductType::kAddOn);
  // Item has already saved the row and returns a copy, so the new size counts only after the
  // second Save.
  large.product_size = 2;
  Save(large);
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Cod").Press("Extras");
  EXPECT_EQ(waiter.Title(), "Extras");
  // Counts the captions that can be found at the moment of the call, so the same lambda serves
  // both pages: 24 on the first and 30 - 24 = 6 on the second.
  const auto shown_addons = [&] {
    return std::ranges::count_if(
        addons, [&](const std::string& name) { return waiter.Find(name) != nullptr; });
  };
  EXPECT_EQ(shown_addons(), 24);
  EXPECT_EQ(waiter.Find("Large only"), nullptr);
  waiter.PressKey(key::kPageDown);
  EXPECT_EQ(shown_addons(), 6);
  waiter.Press("Add 28").Press("Request");
  ASSERT_EQ(FindMesa(5)->lines.lines.size(), 1u);
  // It went under the selected line, the cod.
  ASSERT_EQ(FindMesa(5)->lines.lines[0].addons.size(), 1u);
  EXPECT_EQ(FindMesa(5)->lines.lines[0].addons[0].product_code, 828);
  Leave(waiter);
}

TEST_F(ProductDialogs, OftenOrderedAddOnsAreSuggestedBesideTheGrid) {
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Cod").Press("Extras").Press("Chips").Press("Request");
  // A single stored order is enough to link the chips to the cod.
  EXPECT_THAT(CopyAssociations(kCod, 10), ElementsAre(kChips));
  // Fifteen more rankings make the pair a frequent one. After that "Chips" can be pressed straight
  // after "Cod", without opening "Extras".
  for (int order = 0; order < 15; ++order) RankAssociation(kCod, kChips);
  waiter.Press("Cod").Press("Chips").Press("Request");
  const Mesa& table = *FindMesa(5);
  ASSERT_EQ(table.lines.size(), 2);
  ASSERT_EQ(table.lines.lines[1].addons.size(), 1u);
  EXPECT_EQ(table.lines.lines[1].addons[0].product_code, kChips);
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(ProductDialogs, TheCodeDialogTakesARequestCodeOrABarCodeWithItsWeight) {
  ProductRow cod = gtrlmart.RowOrEmpty(kCod);
  cod.bar_code = "77001";
  Save(cod);
  // This bar code stands for six colas: reading it gives the product together with a quantity of
  // 6, where a plain request code gives 1.
  EXPECT_TRUE(
      productbarcode.Insert({.code = 1, .product_code = kCola, .barcode = "77002", .qnt = 6}));
  // Each block runs the dialog anew and stores its answer here when the dialog returns, so the
  // value is read only after the operator's block.
  std::optional<ProductChoice> chosen;
  {
    Operator waiter([&] { chosen = ProductByCodeDialog(kArea); });
    waiter.Type(std::to_string(kSteak)).PressKey(key::kEnter);
    EXPECT_TRUE(waiter.Find("OK")->enabled());
    waiter.Press("OK");
    ASSERT_TRUE(waiter.Finished());
  }
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->product, kSteak);
  EXPECT_DOUBLE_EQ(chosen->quantity, 1);
  {
    Operator waiter([&] { chosen = ProductByCodeDialog(kArea); });
    waiter.Type("77002").PressKey(key::kEnter).Press("OK");
  }
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->product, kCola);
  EXPECT_DOUBLE_EQ(chosen->quantity, 6);
  {
    Operator waiter([&] { chosen = ProductByCodeDialog(kArea); });
    // No product has this code, so OK stays disabled and Escape is the way out. The empty answer
    // replaces the cola left in chosen by the block before.
    waiter.Type("999").PressKey(key::kEnter);
    EXPECT_FALSE(waiter.Find("OK")->enabled());
    waiter.PressKey(key::kEscape);
  }
  EXPECT_FALSE(chosen);
}

TEST_F(ProductDialogs, BarsListFastPagesFirstAndLeaveOutExclusions) {
  const Mesa& table = *FindMesa(5);
  // Only the upper families are listed here; 210, 310, 610 and 620 belong to the level below.
  EXPECT_THAT(ListFamilyEntries(table, 0, BarLevel::kFamilies), ElementsAre(200, 300, 600));
  // Page 3 gets its name from one table and its products from another. The cola on it belongs to
  // family 310, under the family 300 that is then excluded for this area.
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "PAGR", .code = "3", .description = "Favourites"}));
  EXPECT_TRUE(gtrltpag.Insert({.page_code = 3, .product_code = kCola}));
  EXPECT_TRUE(gtrltpag.Insert({.page_code = 3, .product_code = 0}));
  EXPECT_TRUE(gtrlexcl.Insert({.local_code = kArea,
                               .ex_type = ExclusionKind::kArea,
                               .entity = 300,
                               .entity_type = ExcludedEntity::kFamily}));
  EXPECT_THAT(ListFamilyEntries(table, 0, BarLevel::kFamilies),
              ElementsAre(kFastPagesEntry, 200, 600));
  // Below the fast pages entry the bar lists page codes instead of subfamilies.
  EXPECT_THAT(ListFamilyEntries(table, kFastPagesEntry, BarLevel::kSubfamilies), ElementsAre(3));
  EXPECT_EQ(FastPageCaption(3), "Favourites");
  bool extras = false;
  // The excluded family's product leaves the page too; a page with product 0 offers the extras.
  EXPECT_THAT(ListProductEntries(table, 3, &extras), ElementsAre());
  EXPECT_TRUE(extras);
  EXPECT_THAT(ListProductEntries(table, 210, &extras), ElementsAre(kSteak, kCod));
  EXPECT_TRUE(extras);
}

TEST(ButtonBars, PagesSpreadTheEntriesEvenlyAndTheGridFitsTheCount) {
  // Seven codes at six a page need two pages, and spread evenly that is 4 and 3 instead of 6 and
  // 1. Pages and positions count from 0: page 1 starts at index 4, which is code 5, and position 3
  // lies past its three entries, so the first of them is selected.
  ButtonBar bar{.codes = {1, 2, 3, 4, 5, 6, 7}, .per_page = 6};
  EXPECT_EQ(bar.Pages(), 2);
  EXPECT_EQ(bar.ButtonsPerPage(), 4);
  bar.Restore(1, 3);
  EXPECT_EQ(bar.SelectedCode(), 5);  // The second page holds three.
  bar.Restore(2, 0);                 // A stored page equal to the count reads as the first.
  EXPECT_EQ(bar.page, 0);

  const struct {
    int per_page;
    int count;
    GridShape shape;
  } grids[] = {
      {24, 5, {6, 2, 3}},   {24, 24, {24, 4, 6}}, {24, 1, {1, 1, 1}},
      {24, 25, {15, 3, 5}}, {56, 40, {40, 5, 8}}, {12, 30, {12, 3, 4}},
  };
  // The first number of a shape is the product of the other two. Five entries take 2 by 3, while
  // 25 at 24 a page need two pages of at most 13, which 3 by 5 holds.
  for (const auto& grid : grids) {
    SCOPED_TRACE(grid.count);
    EXPECT_EQ(ChooseGridShape(grid.per_page, grid.count), grid.shape);
  }
}

}  // namespace
