/*
 * Drives the list of fast pages and the editor of a single page. A page is a gtrltprm row of type
 * PAGR whose code is the page number as text, while its products are page and product pairs in
 * gtrltpag. The tests go through both screens, or open the editor directly for page 1, and then
 * compare the two tables with what OK or Cancel should leave.
 */
#include "backoffice/catalogue/fast_pages_screen.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"

namespace {

class FastPages : public SiteTest {
 protected:
  FastPages() {
    // Page 3 is left out on purpose, so the first free number is a gap and not the one after the
    // last page.
    for (const char* page : {"1", "2", "4"}) {
      EXPECT_TRUE(gtrltprm.Insert(
          {.param_type = "PAGR", .code = page, .description = std::string("Page ") + page}));
    }
    AddProduct(10, "Espresso");
    AddProduct(11, "Tea");
  }
  static void AddProduct(int code, const char* name) {
    ProductRow product;
    product.code = product.order_code = code;
    product.short_name = name;
    product.forsale = true;
    EXPECT_TRUE(gtrlmart.Insert(product));
  }
  static Lista& List(const Operator& person, std::string_view caption) {
    return *dynamic_cast<Lista*>(person.Find(caption));
  }
  // Touches the first widget with this code in the window that holds "Products in Page", so that
  // window must be open. If no widget matches, the test is marked as failed but goes on.
  static void TouchCode(Operator& person, CommandCode code) {
    for (Grob* widget : person.Find("Products in Page")->window()->widgets()) {
      if (widget->code() == code) {
        person.Touch(widget->area().centre());
        return;
      }
    }
    ADD_FAILURE() << "No widget answers " << code;
  }
  static constexpr CommandCode kAdd = 1, kRemove = 2, kClear = 3;
};

TEST_F(FastPages, ANewPageTakesTheFirstFreeNumberAndKeepsItsProducts) {
  Operator manager([] { FastPagesScreen(); });
  manager.Press("New");
  manager.Choose("New Page").Press("Edit");
  EXPECT_EQ(manager.Title(), "Fast Page");
  manager.Choose("Espresso");
  TouchCode(manager, kAdd);
  TouchCode(manager, kAdd);  // Once is enough.
  EXPECT_EQ(List(manager, "Products in Page").size(), 1);
  // The first OK leaves the page editor and the second one the list of pages.
  manager.Press("OK").Press("OK");
  ASSERT_TRUE(manager.Finished());
  const auto page = gtrltprm.FindByKey("PAGR", "3");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->description, "New Page");
  // One row for page 3 and product 10: the second press of the add button left no duplicate.
  EXPECT_EQ(gtrltpag.Rows(), (std::vector<FastPageRow>{{3, 10}}));
}

TEST_F(FastPages, DeletedProductsShowInvalidAndDeletingAPageTakesItsProductsUntilCancel) {
  ASSERT_TRUE(gtrltpag.Insert({2, 10}));
  ASSERT_TRUE(gtrltpag.Insert({2, 11}));
  ProductRow tea = gtrlmart.FindByKey(11).value();
  tea.deleted = true;
  ASSERT_TRUE(gtrlmart.Update(tea));
  Operator manager([] { FastPagesScreen(); });
  manager.Choose("Page 2").Press("Edit");
  // Tea still has its row in page 2, but as its product is flagged as deleted the editor shows
  // this text.
  EXPECT_TRUE(manager.Shows("Invalid"));
  manager.Press("OK");
  manager.Press("Delete").Press("OK");
  // The deletion reaches the table while the list is still open, so the two rows found after
  // Cancel must have been put back.
  manager.Do([] { EXPECT_TRUE(gtrltpag.empty()); });
  manager.Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltpag.size(), 2);
  EXPECT_TRUE(gtrltprm.ExistsByKey("PAGR", "2"));
}

TEST_F(FastPages, RenamingAloneAsksNothingOnCancel) {
  Operator manager([] { FastPagesScreen(); });
  manager.Press("Name").Type("Drinks").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Drinks"));
  // No OK follows this Cancel, unlike after a deletion: a changed name alone brings up no
  // question, and the stored name stays "Page 1".
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("PAGR", "1")->description, "Page 1");
}

TEST_F(FastPages, TheExtrasFlagFollowsTheBoxEvenAfterAClear) {
  // A row with product 0 is no product but the extras flag of the page; it ticks the box and is
  // not listed.
  ASSERT_TRUE(gtrltpag.Insert({1, 0}));
  ASSERT_TRUE(gtrltpag.Insert({1, 10}));
  Operator manager([] { FastPageScreen(1); });
  EXPECT_TRUE(dynamic_cast<CheckBox*>(manager.Find("Show Extras Automaticaly"))->checked());
  TouchCode(manager, kClear);
  EXPECT_TRUE(List(manager, "Products in Page").empty());
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // Clear removed product 10, but the box was still ticked, so OK leaves the flag row in place.
  EXPECT_EQ(gtrltpag.Rows(), (std::vector<FastPageRow>{{1, 0}}));

  Operator again([] { FastPageScreen(1); });
  // The press unticks the box, and with no products left either the page ends up with no rows at
  // all.
  again.Press("Show Extras Automaticaly").Press("OK");
  ASSERT_TRUE(again.Finished());
  EXPECT_TRUE(gtrltpag.empty());
}

TEST_F(FastPages, NoNumberIsFreeWhenAllAreTaken) {
  for (int page = 1; page <= 99; ++page) {
    // Pages 1, 2 and 4 exist already, so a plain insert would not do for them. Page numbers end at
    // 99, and past that the function returns -1.
    gtrltprm.InsertOrUpdate({.param_type = "PAGR", .code = std::to_string(page)});
  }
  EXPECT_EQ(NextFreeFastPageCode(), -1);
}

}  // namespace
