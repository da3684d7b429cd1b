#pragma once

// A small restaurant on a lone server, with the request screen's bars: dishes, drinks and menus,
// and a waiter who has clocked in.

#include <gmock/gmock.h>

#include "screen/toolbar_result.h"
#include "service/request_screen.h"
#include "service/tables/table_image.h"
#include "support/operator.h"
#include "support/table_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

class RequestScreenTest : public TableTest {
 protected:
  static constexpr int kSteak = 201;
  static constexpr int kCod = 202;
  static constexpr int kChips = 203;  // An add-on of the dishes.
  static constexpr int kCola = 301;
  static constexpr int kLunch = 601;  // A menu: soup or salad, then coffee.
  static constexpr int kSoup = 602;
  static constexpr int kSalad = 603;
  static constexpr int kMenuCoffee = 604;

  RequestScreenTest() {
    Family(200, "Dishes");
    Family(210, "Mains", true);
    Family(300, "Drinks");
    Family(310, "Soft drinks");
    Family(600, "Menus");
    Family(610, "Lunch");
    Family(620, "Parts");
    Item(kSteak, "Steak", 16.50, 210);
    Item(kCod, "Cod", 14.00, 210);
    Item(kChips, "Chips", 2.00, 620, ProductType::kAddOn);
    Item(kCola, "Cola", 2.20, 310);
    Item(kLunch, "Lunch menu", 10.00, 610);
    Item(kSoup, "Soup", 3.00, 620);
    Item(kSalad, "Salad", 2.50, 620);
    Item(kMenuCoffee, "Espresso", 1.00, 620);
    for (const PromotionRow& row :
         {PromotionRow{kLunch, 1, kSoup, 0.50}, PromotionRow{kLunch, 1, kSalad, 0},
          PromotionRow{kLunch, 2, kMenuCoffee, 0}}) {
      EXPECT_TRUE(gtrlprom.Insert(row));
    }
    EXPECT_TRUE(gtrlmemp.InsertOrUpdate(
        {.code = kWaiter, .name = "Ana", .internal_name = "Ana", .table_group = "1:50"}));
    BuildTableListAtStartup();
  }

  static void Family(int code, const char* name, bool addons = false) {
    EXPECT_TRUE(gtrlmfam.InsertOrUpdate({.code = code,
                                         .name = name,
                                         .button_name = name,
                                         .btn_order = code,
                                         .auto_addon = addons}));
  }

  static ProductRow Item(int code, const char* name, double price, int family,
                         ProductType type = ProductType::kNormal) {
    ProductRow row = Product(code, price, type);
    row.short_name = name;
    row.button_name = name;
    row.family_code = family;
    row.btn_order = code;
    Save(row);
    return row;
  }

  static void AreaOptions(Flags<AreaOption> options, Flags<AreaOption2> options2 = {}) {
    EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = kArea,
                                         .tables = "1:50",
                                         .mloc_autf = options,
                                         .mloc_aut2 = options2,
                                         .price_type = 1,
                                         .payment_type = 1}));
  }

  // The screen for table `number`, run until it ends.
  static std::function<void()> Screen(int number, int* result = nullptr) {
    return [number, result] {
      ClearExitRequest();  // As the requests mode does after each table.
      const int ended = RunRequestScreen(number, kWaiter, 999999, nullptr, false);
      if (result != nullptr) *result = ended;
    };
  }

  // What leaves the screen: the back bar of the toolbar.
  static void Leave(Operator& waiter) {
    waiter.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  }
};
