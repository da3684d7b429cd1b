// Regrouping a banquet table of 200 lines into menus, against drawing those lines in the request
// screen's list: a request that regroups must not keep the waiter waiting much longer than the
// screen takes to show its result. Where the list draws in under 2 ms, 60 draws are a tenth of a
// second, about when a screen starts to feel stuck.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "figure.h"
#include "screen/display.h"
#include "screen/widgets.h"
#include "service/lines/menu_regrouping.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kMenu = 40;
constexpr int kStarter = 20;
constexpr int kMain = 21;
constexpr int kDrink = 30;
constexpr int kWine = 31;
constexpr int kCoffee = 32;
constexpr int kDiscount = 90;

void AddProduct(int code, double price) {
  gtrlmart.Insert({.code = code,
                   .order_code = code,
                   .short_name = "P" + std::to_string(code),
                   .price1 = price,
                   .forsale = true});
}

LinhaDetalhe Line(int product, double price, int employee) {
  LinhaDetalhe line = LinhaDetalhe::CreateForProduct(product, 1, price, employee);
  line.operation = 1;
  line.operation_time = "21:00";
  return line;
}

// Forty menus of which only the starter has been ordered yet, and what the guests asked for
// besides: mains, drinks and coffees, ordered by eight waiters. In the ambiguous menu the wine also
// fits the second position, more cheaply, so that no first choice ends the search of the third.
// A discounted banquet has a 10 % discount on its bill, recomputed with every arrangement.
ListaDetalhe Banquet(bool ambiguous, bool discounted) {
  AddProduct(kStarter, 4.00);
  AddProduct(kMain, 12.00);
  AddProduct(kDrink, 2.50);
  AddProduct(kWine, 4.00);
  AddProduct(kCoffee, 1.20);
  AddProduct(kMenu, 18.00);
  std::vector<std::pair<int, std::pair<int, double>>> rows = {
      {1, {kStarter, 0}}, {2, {kMain, 0}}, {3, {kDrink, 0}}, {3, {kWine, 1.00}}};
  if (ambiguous)
    rows = {{1, {kStarter, 0}},
            {2, {kMain, 0}},
            {2, {kWine, 0.50}},
            {3, {kWine, 1.00}},
            {3, {kCoffee, 0.20}}};
  for (const auto& [position, choice] : rows) {
    gtrlprom.Insert({.menu_code = kMenu,
                     .product_pos = position,
                     .product_code = choice.first,
                     .cost = choice.second});
  }
  ListaDetalhe lines;
  for (int guest = 0; guest < 40; ++guest) {
    LinhaDetalhe menu = Line(kMenu, 14.00, guest % 8);
    menu.promotion = 1;
    LineData starter = Line(kStarter, 4.00, guest % 8).data();
    starter.promotion = 1;
    menu.addons.push_back(starter);
    lines.lines.push_back(std::move(menu));
  }
  const int others[] = {kMain, kDrink, kWine, kCoffee};
  for (int line = 0; line < 160; ++line) {
    const int product = others[line % 4];
    lines.lines.push_back(Line(product, gtrlmart.FindByKey(product)->price1, line % 8));
  }
  if (discounted) {
    gtrlmart.Insert({.code = kDiscount,
                     .order_code = kDiscount,
                     .short_name = "Discount",
                     .price3 = 10,
                     .product_type = ProductType::kWithholding,
                     .forsale = true});
    lines.lines.push_back(Line(kDiscount, 0, 0));
    lines.Recompute();
  }
  return lines;
}

// Regrouping the lines on a table of the area against drawing the regrouped lines; the table's
// total after regrouping, when asked for.
double RegroupAgainstDrawing(const ListaDetalhe& before, int area, double* total = nullptr) {
  auto table = std::make_unique<Mesa>();
  table->state.number = 5;
  table->state.area = area;
  const Mesa& mesa = AddMesa(std::move(table));
  Window window({-1, -3, 73, 60}, {});
  Lista shown(window, {0, 0, 42, 60}, "Lines");
  window.show();
  ListaDetalhe regrouped = before;
  RegroupMenusAndPromotions(regrouped, &mesa);
  if (total) *total = regrouped.TotalValue();
  return TimeRatio(
      [&] {
        ListaDetalhe lines = before;
        RegroupMenusAndPromotions(lines, &mesa);
        benchmark::DoNotOptimize(lines.lines.data());
      },
      [&] {
        ShowLinesInList(&shown, regrouped, false, false);
        InvalidateScreen();
        UpdateScreen();
      });
}

// Eight menus of a main and an open drink, in an area that searches every arrangement, with the
// drinks listed before the wines that save more in a menu: the lowest total must be found, and
// found as quickly as the lines are drawn.
ListaDetalhe EightMenus(int area) {
  AddProduct(kMain, 6.00);
  AddProduct(kDrink, 2.50);
  AddProduct(kWine, 4.00);
  AddProduct(kMenu, 9.00);
  gtrlprom.Insert({.menu_code = kMenu, .product_pos = 1, .product_code = kMain});
  gtrlprom.Insert({.menu_code = kMenu, .product_pos = 2, .product_code = kDrink});
  gtrlprom.Insert({.menu_code = kMenu, .product_pos = 2, .product_code = kWine, .cost = 0.50});
  localsetting.Insert({.local_code = area,
                       .conf_id = static_cast<int>(AreaSetting::kExhaustiveFitSearch),
                       .value = 1});
  ListaDetalhe lines;
  for (int guest = 0; guest < 8; ++guest) {
    LinhaDetalhe menu = Line(kMenu, 3.00, 0);
    menu.promotion = 1;
    LineData main = Line(kMain, 6.00, 0).data();
    main.promotion = 1;
    menu.addons.push_back(main);
    lines.lines.push_back(std::move(menu));
  }
  for (int drink = 0; drink < 8; ++drink) lines.lines.push_back(Line(kDrink, 2.50, 0));
  for (int wine = 0; wine < 8; ++wine) lines.lines.push_back(Line(kWine, 4.00, 0));
  return lines;
}

double ExactRegroupAgainstDrawing() {
  constexpr int kArea = 1;
  double total = 0;
  const double ratio = RegroupAgainstDrawing(EightMenus(kArea), kArea, &total);
  if (std::abs(total - 96.00) > 1e-6) {
    std::fprintf(stderr, "regroup_exact: the eight menus come to %.2f, not 96.00\n", total);
    std::exit(1);
  }
  return ratio;
}

const Figure kRegroup("regroup_200", AtMost(5),
                      [] { return RegroupAgainstDrawing(Banquet(false, false), 0); });
const Figure kRegroupAmbiguous("regroup_200_ambiguous", AtMost(60),
                               [] { return RegroupAgainstDrawing(Banquet(true, false), 0); });
const Figure kRegroupDiscounted("regroup_200_discounted", AtMost(60),
                                [] { return RegroupAgainstDrawing(Banquet(true, true), 0); });
const Figure kRegroupExact("regroup_exact", AtMost(5), ExactRegroupAgainstDrawing);

}  // namespace
