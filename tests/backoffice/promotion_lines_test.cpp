#include "service/lines/promotion_lines.h"

#include <gtest/gtest.h>

#include "service/tables/mesa.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kMenu = 500;
constexpr int kWaiter = 7;

class PromotionLines : public SiteTest {
 protected:
  PromotionLines() {
    EXPECT_TRUE(gtrltloc.Insert({.code = 1, .tables = "1:50", .price_type = 1}));
    EXPECT_TRUE(gtrltloc.Insert(
        {.code = 2, .tables = "51:60", .mloc_autf = AreaOption::kVatNotIncluded, .price_type = 1}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 23}));
    Product(kMenu, 10.00);
    Product(10, 3.00);
    Product(11, 2.50);
    Product(12, 2.00);
    // Position 1 offers soup at 0.50 more or salad; position 2 is always the coffee.
    for (const PromotionRow& row : {PromotionRow{kMenu, 1, 10, 0.50}, PromotionRow{kMenu, 1, 11, 0},
                                    PromotionRow{kMenu, 2, 12, 0}}) {
      EXPECT_TRUE(gtrlprom.Insert(row));
    }
  }
  ~PromotionLines() override { ClearTableList(); }

  static void Product(int code, double price) {
    EXPECT_TRUE(gtrlmart.Insert({.code = code,
                                 .order_code = code,
                                 .short_name = "P" + std::to_string(code),
                                 .table_tax = 2,
                                 .price1 = price,
                                 .forsale = true}));
  }
  static Mesa& Table(int number, int area) {
    auto table = std::make_unique<Mesa>();
    table->state.number = number;
    table->state.area = area;
    return AddMesa(std::move(table));
  }
};

TEST_F(PromotionLines, TheMenuLineTakesTheExtrasLessTheComponentsWhichTravelAsParts) {
  const Mesa& table = Table(5, 1);
  PromoData menu;
  ASSERT_EQ(menu.Load(kMenu, true), 0);
  ASSERT_EQ(menu.choice_count(), 1);
  ChosenLines chosen(1);
  chosen[0] = LinhaDetalhe::CreateForProduct(10, 1, 3.00, kWaiter);
  chosen[0]->promotion = 1;

  const LinhaDetalhe line =
      BuildPromotionLines(table, kWaiter, kMenu, 1, menu, chosen, 1, /*quantity=*/1);
  EXPECT_EQ(line.product_code, kMenu);
  EXPECT_EQ(line.promotion, 1);
  EXPECT_DOUBLE_EQ(line.base_price, 5.50);  // 10.00 + 0.50 - 3.00 - 2.00
  EXPECT_DOUBLE_EQ(line.NetValueWithAddons(), 10.50);
  ASSERT_EQ(line.addons.size(), 2u);
  EXPECT_EQ(line.addons[0].product_code, 10);
  EXPECT_EQ(line.addons[0].base_price, 3.00);
  EXPECT_EQ(line.addons[1].product_code, 12);
  EXPECT_EQ(line.addons[1].base_price, 2.00);
  EXPECT_EQ(line.addons[1].promotion, 1);
  EXPECT_EQ(line.addons[1].employee_code, kWaiter);
  EXPECT_FALSE(chosen[0]);  // Taken over.
}

TEST_F(PromotionLines, ChosenAddOnsFollowTheirLineAndAnUnchosenPositionAddsNothing) {
  const Mesa& table = Table(5, 1);
  PromoData menu;
  ASSERT_EQ(menu.Load(kMenu, false), 0);  // Both positions are choices.
  ASSERT_EQ(menu.choice_count(), 2);
  ChosenLines chosen(2);
  LinhaDetalhe salad = LinhaDetalhe::CreateForProduct(11, 2, 2.50, kWaiter);
  salad.addons.push_back(LinhaDetalhe::CreateForProduct(10, 2, 0.25, kWaiter).data());
  chosen[0] = salad;

  const LinhaDetalhe line = BuildPromotionDetailLines(table, kWaiter, kMenu, 2, menu.choice_count(),
                                                      10.00, menu, chosen, 1, /*quantity=*/2);
  EXPECT_DOUBLE_EQ(line.base_price, 10.00 - 2.75);
  EXPECT_DOUBLE_EQ(line.NetValueWithAddons(), 20.00);
  ASSERT_EQ(line.addons.size(), 2u);
  EXPECT_EQ(line.addons[0].product_code, 11);
  EXPECT_EQ(line.addons[1].product_code, 10);
  EXPECT_EQ(line.promotion, 2);
}

TEST_F(PromotionLines, ExtraPricesCarryTheTaxWhereAreaPricesLeaveItOut) {
  EXPECT_EQ(PromotionPriceMultiplier(Table(5, 1), kMenu), 1);
  const Mesa& table = Table(55, 2);
  const double multiplier = PromotionPriceMultiplier(table, kMenu);
  EXPECT_DOUBLE_EQ(multiplier, 1.23);
  PromoData menu;
  ASSERT_EQ(menu.Load(kMenu, true), 0);
  ChosenLines chosen(1);
  chosen[0] = LinhaDetalhe::CreateForProduct(10, 1, 3.69, kWaiter);
  const LinhaDetalhe line =
      BuildPromotionLines(table, kWaiter, kMenu, 1, menu, chosen, multiplier, 1);
  // 12.30 for the menu, 0.615 of extra, less 3.69 and 2.46 of components.
  EXPECT_DOUBLE_EQ(line.base_price, 12.30 + 0.50 * 1.23 - 3.69 - 2.46);
}

}  // namespace
