#include "service/lines/menu_regrouping.h"

#include "core/money.h"
#include "support/catalogue_fixture.h"

namespace {

class Regrouping : public CatalogueTest {
 protected:
  static constexpr int kMenu = 40;
  static constexpr int kMain = 20;
  static constexpr int kDrink = 30;
  static constexpr int kWine = 31;
  static constexpr int kSauce = 11;

  Regrouping() {
    Product(kMain, 6.00);
    Product(kDrink, 2.50);
    Product(kWine, 4.00);
    Product(kSauce, 0.20, ProductType::kAddOn);
    Menu(kMenu, 9.00, {{{kMain, 0}}, {{kDrink, 0}, {kWine, 0.50}}});
  }

  // A happy-hour menu of one drink, on the table at 5.00 with its drink, whose one position
  // counts only in a happy hour that is not on now.
  LinhaDetalhe HappyMenuOutOfItsHour() {
    constexpr int kHappyMenu = 41;
    Product(kHappyMenu, 5.00);
    EXPECT_TRUE(gtrlprom.Insert(
        {.menu_code = kHappyMenu, .product_pos = 1, .product_code = kDrink, .hh_active_code = 3}));
    LinhaDetalhe happy = Line(kHappyMenu, 1, 2.50);
    happy.promotion = 1;
    LineData drink = Line(kDrink, 1, 2.50).data();
    drink.promotion = 1;
    happy.addons.push_back(drink);
    return happy;
  }

  // A menu line as the request screen builds it: priced so that it and its components total the
  // menu's price.
  static LinhaDetalhe MenuWith(double quantity,
                               std::initializer_list<std::pair<int, double>> parts) {
    LinhaDetalhe menu = Line(kMenu, quantity, 9.00);
    menu.promotion = 1;
    for (const auto& [product, price] : parts) {
      LineData component = Line(product, quantity, price).data();
      component.promotion = 1;
      menu.base_price -= price;
      menu.addons.push_back(component);
    }
    return menu;
  }
};

TEST_F(Regrouping, ADrinkFillsTheOpenPositionOfAMenu) {
  ListaDetalhe lines = List({MenuWith(1, {{kMain, 6.00}}), Line(kDrink, 1, 2.50)});
  EXPECT_NEAR(lines.TotalValue(), 11.50, 1e-9);
  RegroupMenusAndPromotions(lines, &Table(5));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.lines[0].product_code, kMenu);
  ASSERT_EQ(lines.lines[0].addons.size(), 2u);
  EXPECT_EQ(lines.lines[0].addons[1].product_code, kDrink);
  EXPECT_NEAR(lines.TotalValue(), 9.00, 1e-9);
}

TEST_F(Regrouping, AMenuOfTwoSplitsWhenOnlyOneDrinkIsThere) {
  ListaDetalhe lines = List({MenuWith(2, {{kMain, 6.00}}), Line(kDrink, 1, 2.50)});
  RegroupMenusAndPromotions(lines, nullptr);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.lines[0].qnt, 1);
  EXPECT_EQ(lines.lines[0].addons.size(), 2u);
  EXPECT_EQ(lines.lines[1].qnt, 1);
  EXPECT_EQ(lines.lines[1].addons.size(), 1u);
  EXPECT_NEAR(lines.TotalValue(), 18.00, 1e-9);
}

TEST_F(Regrouping, ExtrasComeBackOnTheMenuWhosePriceChanged) {
  LinhaDetalhe menu = MenuWith(1, {{kMain, 6.00}});
  LineData sauce = Line(kSauce, 1, 0.20).data();
  menu.addons.push_back(sauce);
  ListaDetalhe lines = List({menu, Line(kDrink, 1, 2.50)});
  RegroupMenusAndPromotions(lines, nullptr);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.lines[0].QuantityOfProduct(kSauce), 1);
  EXPECT_NEAR(lines.TotalValue(), 9.20, 1e-9);
}

TEST_F(Regrouping, LinesComeBackAsTheyWereWhenNoMenuCanBeCompleted) {
  Product(50, 1.00);
  LinhaDetalhe menu = MenuWith(1, {{50, 1.00}});  // A component no position allows any longer.
  LineData sauce = Line(kSauce, 1, 0.20).data();
  menu.addons.push_back(sauce);
  const ListaDetalhe before = List({menu, Line(kDrink, 1, 2.50), Line(kDrink, 1, 2.50)});
  ListaDetalhe lines = before;
  RegroupMenusAndPromotions(lines, nullptr);
  EXPECT_EQ(lines, before);
}

TEST_F(Regrouping, PlainLinesAloneAreLeftAlone) {
  const ListaDetalhe before = List({Line(kDrink, 1, 2.50), Line(kMain, 1, 6.00)});
  ListaDetalhe lines = before;
  RegroupMenusAndPromotions(lines, nullptr);
  EXPECT_EQ(lines, before);
}

// A happy-hour menu outside its hour has no position left: it is complete as it stands, and the
// other menus of the table still regroup.
TEST_F(Regrouping, AMenuOutOfItsHourDoesNotStopTheOthers) {
  const LinhaDetalhe happy = HappyMenuOutOfItsHour();
  EXPECT_TRUE(IsMenuComplete(happy, kArea));

  ListaDetalhe lines = List({happy, MenuWith(1, {{kMain, 6.00}}), Line(kDrink, 1, 2.50)});
  EXPECT_NEAR(lines.TotalValue(), 16.50, 1e-9);
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_NEAR(lines.TotalValue(), 14.00, 1e-9);
}

TEST_F(Regrouping, TheCheaperPositionIsKeptForAProduct) {
  EXPECT_EQ(ComponentPosition(MenuWith(1, {}), kMain, 0), 1);
  EXPECT_EQ(ComponentPosition(MenuWith(1, {}), kWine, 0), 2);
  EXPECT_EQ(ComponentPosition(MenuWith(1, {}), 50, 0), 0);
  EXPECT_TRUE(IsMenuComplete(MenuWith(1, {{kMain, 6.00}, {kWine, 4.00}}), 0));
  EXPECT_FALSE(IsMenuComplete(MenuWith(1, {{kMain, 6.00}}), 0));
  EXPECT_NEAR(MenuBasePrice(MenuWith(1, {{kMain, 6.00}, {kWine, 4.00}}), nullptr), 9.00 - 0.50,
              1e-9);
}

}  // namespace

namespace {

class Banquet : public CatalogueTest {
 protected:
  Banquet() {
    Product(20, 4.00);
    Product(21, 12.00);
    Product(30, 2.50);
    Product(31, 4.00);
    Product(32, 1.20);
  }
  static ListaDetalhe Lines() {
    ListaDetalhe lines;
    for (int guest = 0; guest < 40; ++guest) {
      LinhaDetalhe menu = Line(40, 1, 14.00);
      menu.employee_code = guest % 8;
      menu.promotion = 1;
      LineData starter = Line(20, 1, 4.00).data();
      starter.employee_code = guest % 8;
      starter.promotion = 1;
      menu.addons.push_back(starter);
      lines.lines.push_back(std::move(menu));
    }
    const int others[] = {21, 30, 31, 32};
    for (int line = 0; line < 160; ++line) {
      LinhaDetalhe other = Line(others[line % 4], 1, gtrlmart.FindByKey(others[line % 4])->price1);
      other.employee_code = line % 8;
      lines.lines.push_back(std::move(other));
    }
    return lines;
  }
};

TEST_F(Banquet, FortyMenusAreFilledFromTheOtherLines) {
  Menu(40, 18.00, {{{20, 0}}, {{21, 0}}, {{30, 0}, {31, 1.00}}});
  ListaDetalhe lines = Lines();
  const double before = lines.TotalValue();
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_LT(lines.TotalValue(), before);
  int menus = 0;
  for (const LinhaDetalhe& line : lines.lines) {
    if (line.product_code != 40) continue;
    ASSERT_EQ(line.addons.size(), 3u);
    for (const LineData& component : line.addons) EXPECT_EQ(component.qnt, line.qnt);
    menus += static_cast<int>(line.qnt);
  }
  EXPECT_EQ(menus, 40);
  // Every main and the drinks of the menus are in them; what is left costs what it did.
  EXPECT_LE(lines.TotalValue(), 40 * 18.00 + 40 * 4.00 + 40 * 1.20 + 1e-6);
  EXPECT_NEAR(lines.QuantityOfProduct(30) + lines.QuantityOfProduct(31), 80, 1e-9);
}

}  // namespace

namespace {

// The wine fits the second position more cheaply than the third, so no first choice ends the
// search of the third: every menu doubles it, unless the search cuts what cannot do better.
TEST_F(Banquet, MenusWhoseProductsFitSeveralPositionsAreStillFilled) {
  Menu(40, 18.00, {{{20, 0}}, {{21, 0}, {31, 0.50}}, {{31, 1.00}, {32, 0.20}}});
  ListaDetalhe lines = Lines();
  const double before = lines.TotalValue();
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_LT(lines.TotalValue(), before);
  EXPECT_NEAR(lines.QuantityOfProduct(40), 40, 1e-9);
  EXPECT_NEAR(lines.QuantityOfProduct(31), 40, 1e-9);
}

}  // namespace

namespace {

class ExhaustiveRegrouping : public Regrouping {
 protected:
  ExhaustiveRegrouping() {
    EXPECT_TRUE(localsetting.Insert({.local_code = kArea, .conf_id = 41, .value = 1}));
  }
};

TEST_F(ExhaustiveRegrouping, EveryComponentMayMoveToTheCheapestArrangement) {
  // A wine alone costs more than its extra price in the menu, where the drink would cost less.
  const ListaDetalhe before =
      List({MenuWith(1, {{kMain, 6.00}, {kDrink, 2.50}}), Line(kWine, 1, 4.00)});
  EXPECT_NEAR(before.TotalValue(), 13.00, 1e-9);

  ListaDetalhe complete_kept = before;
  RegroupMenusAndPromotions(complete_kept, nullptr);  // Without the area's exhaustive search.
  EXPECT_NEAR(complete_kept.TotalValue(), 13.00, 1e-9);

  ListaDetalhe lines = before;
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_NEAR(lines.TotalValue(), 9.50 + 2.50, 1e-9);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_NEAR(lines.lines[0].QuantityOfProduct(kWine), 1, 1e-9);
  EXPECT_NEAR(lines.QuantityOfProduct(kDrink), 1, 1e-9);
}

// Menus of a main and an open drink, with the drinks listed before the wines: each menu takes a
// wine, which saves more than a drink in it, whatever the number of menus.
TEST_F(ExhaustiveRegrouping, AMenuOutOfItsHourKeepsItsComponentAndItsPrice) {
  const LinhaDetalhe happy = HappyMenuOutOfItsHour();
  ListaDetalhe lines = List({happy, MenuWith(1, {{kMain, 6.00}}), Line(kDrink, 1, 2.50)});
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_NEAR(lines.TotalValue(), 14.00, 1e-9);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_NEAR(lines.QuantityOfProduct(kDrink), 2, 1e-9);
  for (const LinhaDetalhe& line : lines.lines) EXPECT_NE(line.promotion, 0) << line.product_code;
}

TEST_F(ExhaustiveRegrouping, ManyMenusComeToTheLowestTotal) {
  for (const auto& [menus, lowest] : {std::pair{6, 72.00}, {8, 96.00}, {14, 168.00}}) {
    ListaDetalhe lines;
    for (int menu = 0; menu < menus; ++menu) lines.lines.push_back(MenuWith(1, {{kMain, 6.00}}));
    for (int drink = 0; drink < menus; ++drink) lines.lines.push_back(Line(kDrink, 1, 2.50));
    for (int wine = 0; wine < menus; ++wine) lines.lines.push_back(Line(kWine, 1, 4.00));
    RegroupMenusAndPromotions(lines, &Table(5));
    EXPECT_NEAR(lines.TotalValue(), lowest, 1e-9) << menus << " menus";
    EXPECT_NEAR(lines.QuantityOfProduct(kMenu), menus, 1e-9);
    EXPECT_NEAR(lines.QuantityOfProduct(kDrink), menus, 1e-9);
  }
}

// The same menus under a percentage discount: the lowest total of the lines is still found, and
// the discount is that of the lines found.
TEST_F(ExhaustiveRegrouping, ADiscountedTableComesToTheLowestTotal) {
  ProductRow discount = Product(90, 0, ProductType::kWithholding);
  discount.price3 = 10;
  Save(discount);
  ListaDetalhe lines;
  for (int menu = 0; menu < 8; ++menu) lines.lines.push_back(MenuWith(1, {{kMain, 6.00}}));
  for (int drink = 0; drink < 8; ++drink) lines.lines.push_back(Line(kDrink, 1, 2.50));
  for (int wine = 0; wine < 8; ++wine) lines.lines.push_back(Line(kWine, 1, 4.00));
  lines.lines.push_back(Line(90, 1, 0));
  lines.Recompute();
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_NEAR(lines.QuantityOfProduct(kDrink), 8, 1e-9);
  EXPECT_NEAR(lines.TotalValue(), 96.00 - RoundMoneyAmount(96.00 / 1.23 * 0.10), 1e-9);
}

TEST_F(ExhaustiveRegrouping, TheDatabasePriceOfTheMenuMayBeAskedFor) {
  EXPECT_TRUE(localsetting.Insert({.local_code = kArea, .conf_id = 49, .value = 1}));
  EXPECT_NEAR(MenuBasePrice(MenuWith(1, {{kMain, 5.00}}), &Table(5)), 9.00, 1e-9);
  EXPECT_NEAR(MenuBasePrice(MenuWith(1, {{kMain, 5.00}}), nullptr), 9.00, 1e-9);
  LinhaDetalhe cheaper = MenuWith(1, {{kMain, 5.00}});
  cheaper.base_price -= 1.00;
  EXPECT_NEAR(MenuBasePrice(cheaper, &Table(6)), 9.00, 1e-9);
  EXPECT_NEAR(MenuBasePrice(cheaper, nullptr), 8.00, 1e-9);
}

}  // namespace

namespace {

// A percentage discount on the bill is recomputed for every arrangement, and follows what the
// lines come to: it must not stop the search from cutting what cannot do better.
class DiscountedBanquet : public Banquet {
 protected:
  static constexpr int kDiscount = 90;
  DiscountedBanquet() {
    ProductRow discount = Product(kDiscount, 0, ProductType::kWithholding);
    discount.price3 = 10;
    Save(discount);
  }
  static void AddDiscount(ListaDetalhe& lines) {
    lines.lines.push_back(Line(kDiscount, 1, 0));
    lines.Recompute();
  }
};

TEST_F(DiscountedBanquet, MenusWhoseProductsFitSeveralPositionsAreFilledUnderADiscount) {
  Menu(40, 18.00, {{{20, 0}}, {{21, 0}, {31, 0.50}}, {{31, 1.00}, {32, 0.20}}});
  ListaDetalhe lines = Lines();
  AddDiscount(lines);
  ListaDetalhe undiscounted = Lines();
  RegroupMenusAndPromotions(undiscounted, &Table(5));
  RegroupMenusAndPromotions(lines, &Table(5));
  EXPECT_NEAR(lines.QuantityOfProduct(40), 40, 1e-9);
  EXPECT_NEAR(lines.QuantityOfProduct(31), 40, 1e-9);
  const auto discount = lines.FindByProduct(kDiscount);
  ASSERT_TRUE(discount);
  EXPECT_NEAR(lines.lines[*discount].base_price,
              -RoundMoneyAmount(undiscounted.ValueWithoutTaxTotal() * 0.10), 1e-9);
  EXPECT_NEAR(lines.TotalValue(),
              undiscounted.TotalValue() + lines.lines[*discount].NetValueWithAddons(), 1e-9);
}

}  // namespace
