/*
 * Checks how a flat list of product codes and quantities becomes request lines, with menus
 * gathering their components. Build passes the pairs to BuildFromCodeList, which replaces what the
 * shared list held, so one test can build several times. A result of 0 means that the whole list
 * was placed. The refusals checked here return 1, and where the list is looked at afterwards it is
 * empty.
 */
#include "service/lines/code_lists.h"

#include "service/lines/production_macros.h"
#include "support/catalogue_fixture.h"

namespace {

class CodeLists : public CatalogueTest {
 protected:
  static constexpr int kMenu = 10;
  static constexpr int kFirst = 20;
  static constexpr int kSecond = 30;

  CodeLists() {
    Product(kFirst, 6.00);
    Product(kSecond, 2.50);
    // The first position takes 20 at no extra or 21 for 0.40, the second 30 for 0.30 or 31 at no
    // extra.
    Menu(kMenu, 9.00, {{{kFirst, 0}, {21, 0.40}}, {{kSecond, 0.30}, {31, 0}}});
    Product(21, 6.50);
    Product(31, 2.00);
  }

  int Build(std::vector<CodePair> pairs) { return BuildFromCodeList(lines, pairs, kWaiter, table); }

  Mesa& table = Table(5);
  ListaDetalhe lines;
};

TEST_F(CodeLists, AMenuAndItsComponentsBecomeOneMenuLine) {
  EXPECT_EQ(Build({{kMenu, 1}, {kFirst, 1}, {kSecond, 1}}), 0);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.lines[0].promotion, 1);
  ASSERT_EQ(lines.lines[0].addons.size(), 2u);
  // The menu's 9.00 plus the 0.30 that 30 costs in its position.
  EXPECT_NEAR(lines.TotalValue(), 9.30, 1e-9);
}

TEST_F(CodeLists, ComponentsOfSeveralMenusAreSharedOut) {
  EXPECT_EQ(Build({{kMenu, 2}, {kSecond, 2}, {kFirst, 2}}), 0);
  ASSERT_EQ(lines.size(), 2);
  for (const LinhaDetalhe& menu : lines.lines) {
    EXPECT_EQ(menu.QuantityOfProduct(kFirst), 1);
    EXPECT_EQ(menu.QuantityOfProduct(kSecond), 1);
  }
}

TEST_F(CodeLists, WrongOrShortListsGiveNothing) {
  Product(50, 1.00);
  // Product 50 exists, but no position of the menu takes it, so the whole list is refused.
  EXPECT_EQ(Build({{kMenu, 1}, {kFirst, 1}, {50, 1}}), 1);
  EXPECT_TRUE(lines.empty());
  // Two menus need two of each component, and one of each is not enough.
  EXPECT_EQ(Build({{kMenu, 2}, {kFirst, 1}, {kSecond, 1}}), 1);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Build({{kFirst, 1}, {99, 1}}), 1);
  EXPECT_TRUE(lines.empty());
  // A huge quantity is refused as well, even though the components match it.
  EXPECT_EQ(Build({{kMenu, 1000000}, {kFirst, 1000000}, {kSecond, 1000000}}), 1);
}

TEST_F(CodeLists, TheRestOfAPairUsedInPartBecomesALine) {
  EXPECT_EQ(Build({{kMenu, 1}, {kFirst, 1}, {kSecond, 3}}), 0);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.lines[1].product_code, kSecond);
  // The menu uses one of the three, and the other two become an ordinary line.
  EXPECT_EQ(lines.lines[1].qnt, 2);
}

TEST_F(CodeLists, AmbiguousCodesGoWhereTheyCostLeast) {
  // Both allowed in both positions, each cheaper in one.
  Product(60, 1.00);
  Product(61, 1.00);
  Menu(70, 5.00, {{{60, 0}, {61, 1.00}}, {{60, 1.00}, {61, 0}}});
  // Taken in the order given, 61 and 60 would cost 5.00 + 1.00 + 1.00 = 7.00. Swapped they cost
  // nothing extra.
  EXPECT_EQ(Build({{70, 1}, {61, 1}, {60, 1}}), 0);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_NEAR(lines.TotalValue(), 5.00, 1e-9);

  // A choice that costs less than the menu: a dearer first position can still end cheaper.
  Menu(72, 5.00, {{{60, 0}, {61, -1.00}}, {{60, 0.50}, {61, 0}}});
  // 60 then 61 costs 5.00, but 61 then 60 costs 5.00 - 1.00 + 0.50 = 4.50, so the search cannot
  // stop at the first position's extra or at the menu's price.
  EXPECT_EQ(Build({{72, 1}, {60, 1}, {61, 1}}), 0);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_NEAR(lines.TotalValue(), 4.50, 1e-9);

  // A dozen menus of interchangeable codes are placed without trying every order of them.
  EXPECT_EQ(Build({{70, 12}, {60, 12}, {61, 12}}), 0);
  EXPECT_EQ(lines.size(), 12);
  EXPECT_NEAR(lines.TotalValue(), 60.00, 1e-9);
}

TEST_F(CodeLists, MacroLinesAreFollowedByTheirGroup) {
  Product(80, 0);
  EXPECT_TRUE(gtrltprm.Insert(
      {.param_type = "MACR", .code = "3", .description = "80", .param_value = 80, .text = "0"}));
  LinhaDetalhe macro = Line(80, 1, 0);
  EXPECT_EQ(macro.MacroNumber(), 3);
  // A line with a price of its own no longer counts as a macro, whatever its product.
  macro.base_price = 1;
  EXPECT_EQ(macro.MacroNumber(), -1);

  LinhaDetalhe member = Line(kFirst, 1, 6.00);
  member.operation = MakeOperation(LineKind::kSale, 3);
  LinhaDetalhe stranger = Line(kSecond, 1, 2.50);
  stranger.operation = MakeOperation(LineKind::kSale, 4);
  ListaDetalhe expanded;
  ExpandMacros(expanded, List({Line(80, 1, 0), Line(kSecond, 1, 2.50)}), List({member, stranger}));
  // The member of group 3 goes right after the macro line. The stranger belongs to group 4, which
  // has no macro line here, and is left out: the last line is the one sold by itself.
  ASSERT_EQ(expanded.size(), 3);
  EXPECT_EQ(expanded.lines[1].product_code, kFirst);
  EXPECT_EQ(expanded.lines[2].product_code, kSecond);
}

}  // namespace
