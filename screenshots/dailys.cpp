// The daily meals, their reservations, the euro's configuration and the two exports.

#include "backoffice/catalogue/dailys_menu_screen.h"
#include "backoffice/site/euro_configuration_screen.h"
#include "interfaces/internal_plugins.h"
#include "screenshot.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"

namespace {

// Two soups of the day and a dish for each, two meals a day, in a weekly plan.
void AddDailyPlan() {
  // Goes in first with code 110, which products 1 and 2 and the kFamilyRow entry below refer to.
  gtrlmfam.Insert(FamilyRow{.code = 110, .name = "Daily's", .short_name = "Daily's"});
  const std::pair<int, const char*> products[] = {
      {1, "Soup of day"}, {2, "Dish of day"}, {3, "Green soup"}, {4, "Grilled cod"}, {5, "Steak"}};
  for (const auto& [code, name] : products) {
    ProductRow product;
    product.code = code;
    product.order_code = code;
    product.short_name = product.name = name;
    // Codes 1 and 2 are the general names and fall in family 110; the real dishes, 3 to 5, get
    // family 0.
    product.family_code = code <= 2 ? 110 : 0;
    product.forsale = true;
    gtrlmart.Insert(product);
  }
  // In this table days also serves as a row kind: these three rows carry a named constant there
  // and hold settings. The family row, for instance, has family code 110 in source_product, where
  // a plan row has a product.
  gtrldiar.Insert({.days = kPeriodRow, .source_product = 7, .dest_product = 7});
  gtrldiar.Insert({.days = kFamilyRow, .source_product = 110, .dest_product = 2});
  gtrldiar.Insert({.days = kCurrentMealRow, .source_product = 0, .dest_product = 0});
  // Plan rows for day 0 lead from a general product to a real one: Soup of day, 1, to Green soup,
  // 3, and then Dish of day, 2, to Grilled cod, 4. Steak, 5, is in no plan row.
  gtrldiar.Insert({.days = 0, .source_product = 1, .dest_product = 3});
  gtrldiar.Insert({.days = 0, .source_product = 2, .dest_product = 4});
  // The meals and the price names below both use codes 1 and 2; param_type keeps them apart.
  gtrltprm.Insert(ParamRow{.param_type = "CREF", .code = "1", .description = "Lunch"});
  gtrltprm.Insert(ParamRow{.param_type = "CREF", .code = "2", .description = "Dinner"});
  gtrltprm.Insert(ParamRow{.param_type = "TPRC", .code = "1", .description = "Normal"});
  gtrltprm.Insert(ParamRow{.param_type = "TPRC", .code = "2", .description = "Staff"});
}

const Screenshot kDailysMenu("dailys-menu", [] {
  AddDailyPlan();
  DailysMenu();
});
const Screenshot kDailyPlan("daily-plan", [] {
  AddDailyPlan();
  DailyPlanScreen();
});
const Screenshot kDailyConfiguration("daily-configuration", [] {
  AddDailyPlan();
  DailyConfigurationScreen();
});
const Screenshot kProductReservation("product-reservation", [] {
  AddDailyPlan();
  // Dated with GetLogicDate and not a fixed day, so the reservation follows the business day. It
  // is for 12 of product 1, which AddDailyPlan has just inserted.
  gtrltres.Insert({.data = GetLogicDate(), .cliente = 7, .artigo = 1, .qt_res = 12, .loja = 2});
  ProductReservationScreen();
});
const Screenshot kReservationSetup("reservation-setup", [] {
  AddDailyPlan();
  ReservationSetupScreen();
});
const Screenshot kEuroConfiguration("euro-configuration", [] {
  AddDailyPlan();
  EuroConfigurationScreen();
});
const Screenshot kKitchenExport("kitchen-export", [] { KitchenSystemExportDialog(); });
const Screenshot kErpExport("erp-export", [] { ErpExportDialog(); });

}  // namespace
