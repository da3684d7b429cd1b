/*
 * Checks how discounts, offers and price changes act on a line and on what it finally costs. Rates
 * come from a matrix of client group against product group, or are passed in directly as fractions
 * indexed by product group. Discounts and offers are kept per unit, so the tests compare the value
 * of the whole line, where rounding would show. The last test follows a menu whose price is spread
 * over its own line and its components.
 */
#include "shop/param_table.h"
#include "support/catalogue_fixture.h"
#include "tabledb/dictionary/people.h"

namespace {

class Discounts : public CatalogueTest {
 protected:
  static constexpr int kClient = 100;
  static constexpr int kClientGroup = 4;
  static constexpr int kProductGroup = 3;

  Discounts() {
    ProductRow product = Product(10, 2.00);
    product.discount_group = kProductGroup;
    Save(product);
    EXPECT_TRUE(gtrlmcli.Insert({.code = kClient, .discount_group = kClientGroup}));
    // The cell for client group 4 and product group 3 holds a percentage: 10 takes a tenth off
    // product 10.
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "GDSM",
                                 .code = FormatMatrixCellCode(kClientGroup, kProductGroup),
                                 .param_value = 10}));
  }
};

TEST_F(Discounts, ClientAndCardSeriesRatesOfTheDiscountGroup) {
  ListaDetalhe lines = List({Line(10, 3, 2.00)});
  lines.ApplyClientDiscountRates(kClient);
  EXPECT_NEAR(lines.TotalValue(), 5.40, 1e-9);
  // The 15 % is worked on the full 6.00 and gives 5.10. Added to the client's 10 % it would give
  // 4.50.
  lines.ApplySeriesDiscountRates(0, 15, kClient);
  EXPECT_NEAR(lines.TotalValue(), 5.10, 1e-9);
  // A client without rates takes the previous client's discounts back off.
  lines.ApplyClientDiscountRates(kClient + 1);
  EXPECT_NEAR(lines.TotalValue(), 6.00, 1e-9);

  // A list with this flag ignores the client's rates, so the 6.00 stays.
  lines.flags = Flags<ListFlag>(ListFlag::kNoComputedLines);
  lines.ApplyClientDiscountRates(kClient);
  EXPECT_NEAR(lines.TotalValue(), 6.00, 1e-9);
}

TEST_F(Discounts, ANegativeLineKeepsItsSign) {
  LinhaDetalhe refund = Line(10, -1, 10.00);
  std::array<double, 100> rates{};
  rates[kProductGroup] = 0.10;
  // A tenth off a refund makes it smaller, from -10.00 to -9.00, and not larger.
  EXPECT_TRUE(refund.ApplyDiscountRates(rates, 0));
  EXPECT_NEAR(refund.NetValue(), -9.00, 1e-9);

  LinhaDetalhe line = Line(10, 1, 10.00);
  // 12.00 is more than the line's 10.00, and the discount stops at the line's value.
  line.SetDiscountAmount(12.00);
  EXPECT_NEAR(line.NetValue(), 0, 1e-9);
}

TEST_F(Discounts, OfferSharesPickTheNearestAmountPerUnit) {
  LinhaDetalhe line = Line(10, 3, 1.25);
  line.SetOfferShare(0.5);
  // Half of 1.25 is kept to the third decimal, so three units are offered exactly half of 3.75.
  EXPECT_EQ(line.offer, 0.625);
  line.SetOfferShare(1);
  EXPECT_NEAR(line.NetValue(), 0, 1e-9);
  LinhaDetalhe other = Line(10, 2, 2.00);
  other.OfferAmount(10.00);
  EXPECT_NEAR(other.NetValue(), 0, 1e-9);
}

TEST_F(Discounts, AddedAmountsComeOnTopOfTheDiscountsThere) {
  LinhaDetalhe line = Line(10, 3, 1.00);
  line.SetDiscountAmount(0.30);
  // 1.30 over three units is no whole number of cents per unit, yet the line's total discount has
  // to come out at 1.30.
  line.AddDiscountAmount(1.00);
  EXPECT_NEAR(line.DiscountTotal(), 1.30, 1e-9);
  EXPECT_NEAR(line.NetValue(), 1.70, 1e-9);

  // An amount beyond what the line is worth takes it to zero, and a free line stays at zero.
  LinhaDetalhe small = Line(10, 1, 2.00);
  small.AddDiscountAmount(5.00);
  EXPECT_NEAR(small.NetValue(), 0, 1e-9);
  LinhaDetalhe free_line = Line(10, 1, 0);
  free_line.AddDiscountAmount(5.00);
  EXPECT_NEAR(free_line.NetValue(), 0, 1e-9);
}

TEST_F(Discounts, RepricingKeepsFullOffersAndFreeLinesFree) {
  Mesa& table = Table(5);
  LinhaDetalhe offered = Line(10, 1, 1.00);
  offered.offer = 1.00;
  LinhaDetalhe free_line = Line(10, 1, 0);
  ProductRow fixed = Product(12, 3.00);
  // With this mark on the product the 9.00 of the line is kept, although the product's price is
  // 3.00.
  fixed.change_sale_price = true;
  Save(fixed);
  ListaDetalhe lines = List({offered, free_line, Line(12, 1, 9.00)});
  lines.RepriceToTable(kWaiter, table);
  EXPECT_EQ(lines.lines[0].base_price, 2.00);
  // The offer covered the whole old price of 1.00, so it grows with the price to 2.00 and the line
  // still costs nothing.
  EXPECT_EQ(lines.lines[0].offer, 2.00);
  EXPECT_EQ(lines.lines[1].base_price, 2.00);
  EXPECT_EQ(lines.lines[1].offer, 0);
  // A line that was free through a zero price, with no offer, takes the product's price and is
  // then charged.
  EXPECT_NEAR(lines.lines[1].NetValue(), 2.00, 1e-9);
  EXPECT_EQ(lines.lines[2].base_price, 9.00);
}

}  // namespace

namespace {

class MenuPrices : public CatalogueTest {};

TEST_F(MenuPrices, AClientsPriceTypeRepricesAMenuAndItsComponents) {
  for (const auto& [code, second_price] : {std::pair{20, 7.00}, {30, 3.00}}) {
    ProductRow product = Product(code, code == 20 ? 6.00 : 2.50);
    product.price2 = second_price;
    Save(product);
  }
  Menu(40, 9.00, {{{20, 0}}, {{30, 0.50}}});
  ProductRow menu_product = gtrlmart.RowOrEmpty(40);
  menu_product.price2 = 11.00;
  Save(menu_product);
  // The menu line holds what the components leave of the menu's price, here 1.00. With 6.00 and
  // 2.50 beside it the whole comes to 9.50, the menu's 9.00 and the extra 0.50 of product 30.
  LinhaDetalhe menu = Line(40, 1, 9.00 - 6.00 - 2.50 + 0.50);
  menu.promotion = 1;
  for (const int component : {20, 30}) {
    LineData part = Line(component, 1, gtrlmart.RowOrEmpty(component).price1).data();
    part.promotion = 1;
    menu.addons.push_back(part);
  }
  EXPECT_NEAR(menu.NetValueWithAddons(), 9.50, 1e-9);
  // No rates, just price type 2. The components become 7.00 and 3.00, and the menu's own part
  // 11.00 - 7.00 - 3.00 + 0.50 = 1.50, so the whole is 11.50.
  EXPECT_TRUE(menu.ApplyDiscountRates({}, 2));
  EXPECT_EQ(menu.addons[0].base_price, 7.00);
  EXPECT_NEAR(menu.NetValueWithAddons(), 11.50, 1e-9);
}

}  // namespace
