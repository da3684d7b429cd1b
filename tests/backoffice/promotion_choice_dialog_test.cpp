#include "service/request/promotion_choice_dialog.h"

#include <gtest/gtest.h>

#include "screen/widgets.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"

namespace {

constexpr int kMenu = 500;
constexpr int kKidsMenu = 600;
constexpr int kWaiter = 7;

class PromotionChoice : public SiteTest {
 protected:
  PromotionChoice() {
    EXPECT_TRUE(gtrltloc.Insert({.code = 1, .tables = "1:50", .price_type = 1}));
    Product(kMenu, "Lunch", 10.00);
    ProductRow menu = gtrlmart.RowOrEmpty(kMenu);
    menu.name = "Lunch of the day";
    EXPECT_TRUE(gtrlmart.Update(menu));
    Product(10, "Soup", 3.00);
    Product(11, "Salad", 2.50);
    Product(12, "Coffee", 2.00);
    for (const PromotionRow& row : {PromotionRow{kMenu, 1, 10, 0.50}, PromotionRow{kMenu, 1, 11, 0},
                                    PromotionRow{kMenu, 2, 12, 0}}) {
      EXPECT_TRUE(gtrlprom.Insert(row));
    }
    auto table = std::make_unique<Mesa>();
    table->state.number = 5;
    table->state.area = 1;
    table_ = &AddMesa(std::move(table));
  }
  ~PromotionChoice() override { ClearTableList(); }

  static void Product(int code, const char* name, double price) {
    EXPECT_TRUE(gtrlmart.Insert({.code = code,
                                 .order_code = code,
                                 .name = name,
                                 .short_name = name,
                                 .button_name = name,
                                 .price1 = price,
                                 .forsale = true}));
  }

  const Mesa* table_ = nullptr;
};

TEST_F(PromotionChoice, ChoosingEveryPositionBuildsTheMenuLineOnTheRequest) {
  ListaDetalhe request;
  std::optional<LinhaDetalhe> line;
  Operator waiter(
      [&] { line = AddPromotionMenuToRequest(kMenu, kWaiter, request, nullptr, *table_, 1); });
  EXPECT_EQ(waiter.Title(), "Lunch of the day");
  ASSERT_NE(waiter.Find("Soup"), nullptr);
  ASSERT_NE(waiter.Find("Salad"), nullptr);
  EXPECT_EQ(waiter.Find("Coffee"), nullptr);  // A fixed position is not asked.
  EXPECT_FALSE(waiter.Find("OK")->enabled());
  waiter.Press("Soup");
  ASSERT_TRUE(waiter.Finished());
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->base_price, 5.50);
  EXPECT_DOUBLE_EQ(line->NetValueWithAddons(), 10.50);
  ASSERT_EQ(request.size(), 1);
  EXPECT_EQ(request.lines[0].product_code, kMenu);
  EXPECT_EQ(request.lines[0].addons.size(), 2u);
}

TEST_F(PromotionChoice, CancelLeavesTheRequestAlone) {
  ListaDetalhe request;
  std::optional<LinhaDetalhe> line;
  Operator waiter(
      [&] { line = AddPromotionMenuToRequest(kMenu, kWaiter, request, nullptr, *table_, 1); });
  waiter.PressKey(key::kEscape);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_FALSE(line);
  EXPECT_TRUE(request.empty());
}

TEST_F(PromotionChoice, AMenuOfFixedPositionsIsBuiltWithoutAWindow) {
  ASSERT_TRUE(gtrlprom.EraseByKey(kMenu, 1, 11));
  std::vector<int> open;
  Operator waiter([&] {
    const auto line = ChoosePromotionProducts(kMenu, kWaiter, *table_, 2, open, table_->Area());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->addons.size(), 2u);
    EXPECT_DOUBLE_EQ(line->NetValueWithAddons(), 2 * 10.50);
  });
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(PromotionChoice, AMenuInsideAMenuCascadesAndTheOuterMenuIsAPlainLineInIt) {
  Product(kKidsMenu, "Kids", 6.00);
  ASSERT_TRUE(gtrlprom.Insert({kKidsMenu, 1, kMenu, 0}));
  ASSERT_TRUE(gtrlprom.Insert({kKidsMenu, 1, 12, 0}));
  ASSERT_TRUE(gtrlprom.Insert({kMenu, 1, kKidsMenu, 1.00}));
  std::vector<int> open;
  std::optional<LinhaDetalhe> line;
  Operator waiter(
      [&] { line = ChoosePromotionProducts(kMenu, kWaiter, *table_, 1, open, table_->Area()); });
  const CellRect outer = waiter.Find("Soup")->window()->place();
  waiter.Press("Kids");
  EXPECT_EQ(waiter.Title(), "Kids");
  const CellRect inner = waiter.Find("Coffee")->window()->place();
  EXPECT_EQ(inner.x, outer.x + 3);
  EXPECT_EQ(inner.y, outer.y + 3);
  waiter.Press("Lunch");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_TRUE(open.empty());
  ASSERT_TRUE(line);
  // The kids' menu line, its plain lunch part, then the fixed coffee.
  ASSERT_EQ(line->addons.size(), 3u);
  EXPECT_EQ(line->addons[0].product_code, kKidsMenu);
  EXPECT_EQ(line->addons[0].promotion, 2);
  EXPECT_EQ(line->addons[1].product_code, kMenu);
  EXPECT_EQ(line->addons[1].promotion, 2);
  EXPECT_EQ(line->addons[2].product_code, 12);
}

TEST_F(PromotionChoice, WithSmartFitEveryPositionIsAChoiceAndMayStayEmpty) {
  AreaRow area = table_->Area();
  area.mloc_autf = AreaOption::kSmartPromotionFit;
  std::vector<int> open;
  std::optional<LinhaDetalhe> line;
  Operator waiter([&] { line = ChoosePromotionProducts(kMenu, kWaiter, *table_, 1, open, area); });
  EXPECT_TRUE(waiter.Find("OK")->enabled());
  waiter.Press("Soup");
  ASSERT_NE(waiter.Find("Coffee"), nullptr);  // The second position is asked too.
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  ASSERT_TRUE(line);
  ASSERT_EQ(line->addons.size(), 1u);
  EXPECT_DOUBLE_EQ(line->base_price, 10.00 + 0.50 - 3.00);
}

// The product buttons shown, and whether the page buttons may be pressed.
struct Buttons {
  std::vector<std::string> shown;
  bool paged = false;
};

Buttons ShownButtons(const Operator& waiter) {
  Buttons buttons;
  for (Grob* widget : waiter.Find("OK")->window()->widgets()) {
    if (widget->code() % 16 == 13 && widget->visible()) buttons.shown.push_back(widget->caption());
    if (widget->code() == 5) buttons.paged = widget->enabled();
  }
  return buttons;
}

TEST_F(PromotionChoice, SixteenProductsTakeTwoPagesOfEightAndFifteenOne) {
  const int menu = 700;
  Product(menu, "Big", 20.00);
  for (int i = 0; i < 16; ++i) {
    Product(100 + i, ("A" + std::to_string(i)).c_str(), 1.00);
    ASSERT_TRUE(gtrlprom.Insert({menu, 1, 100 + i, 0}));
    if (i == 15) continue;
    Product(200 + i, ("B" + std::to_string(i)).c_str(), 1.00);
    ASSERT_TRUE(gtrlprom.Insert({menu, 2, 200 + i, 0}));
  }
  std::vector<int> open;
  std::optional<LinhaDetalhe> line;
  Operator waiter(
      [&] { line = ChoosePromotionProducts(menu, kWaiter, *table_, 1, open, table_->Area()); });
  Buttons first = ShownButtons(waiter);
  EXPECT_EQ(first.shown.size(), 8u);
  EXPECT_EQ(first.shown.front(), "A0");
  EXPECT_TRUE(first.paged);
  for (Grob* widget : waiter.Find("OK")->window()->widgets()) {
    if (widget->code() == 5) {
      waiter.Touch(widget->area().centre());
      break;
    }
  }
  Buttons second = ShownButtons(waiter);
  EXPECT_EQ(second.shown.size(), 8u);
  EXPECT_EQ(second.shown.front(), "A8");
  waiter.Press("A15");
  Buttons next_position = ShownButtons(waiter);
  EXPECT_EQ(next_position.shown.size(), 15u);
  EXPECT_FALSE(next_position.paged);
  waiter.Press("B3");
  ASSERT_TRUE(waiter.Finished());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->addons[0].product_code, 115);
  EXPECT_EQ(line->addons[1].product_code, 203);
}

}  // namespace
