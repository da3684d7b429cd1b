// Production planning: soup and bread made ahead, with last week's lunch to predict from and the
// day's batches in the kitchen.

#include "cash/daily_records.h"
#include "cash/planning/planning_screens.h"
#include "core/clock.h"
#include "core/file.h"
#include "core/format.h"
#include "printing/production_manager_screen.h"
#include "printing/production_selection_menu.h"
#include "screenshot.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/planning.h"

namespace {

// A kitchen that makes soup and bread ahead is set up, and the planning windows are opened on it.
// PlanTheKitchen writes the products with their planning rows, then a lunch of last week as a day
// archive, then the setting that names that day, and at last today's events. Both the sales and
// the events refer to the products by these two codes. Every picture but the settings one calls it
// before opening its window.
constexpr int kSoup = 12;
constexpr int kBread = 13;

void PlanTheKitchen() {
  for (const auto& [code, name] : {std::pair{kSoup, "Green soup"}, std::pair{kBread, "Bread"}}) {
    // Starting from the stored row keeps the fields that are not set here if the product already
    // exists.
    ProductRow product = gtrlmart.RowOrEmpty(code);
    product.code = code;
    product.name = product.short_name = name;
    product.forsale = true;
    product.price1 = 2.50;
    static_cast<void>(gtrlmart.InsertOrUpdate(product));
  }
  // Only the soup is given a stock_max; the bread leaves it at the row's default.
  static_cast<void>(prodproduct.InsertOrUpdate({.code = kSoup, .expire = 3600, .stock_max = 20}));
  static_cast<void>(prodproduct.InsertOrUpdate({.code = kBread, .expire = 7200}));
  static_cast<void>(prodresource.InsertOrUpdate({.code = 1, .name = "ProductionTime"}));
  // Both products draw on resource 1, the bread with twice the quantity of the soup.
  static_cast<void>(prodresusage.InsertOrUpdate({.product = kSoup, .resource = 1, .quantity = 600}));
  static_cast<void>(
      prodresusage.InsertOrUpdate({.product = kBread, .resource = 1, .quantity = 1200}));
  // The soup has two group sizes, with a lower cost for the larger one; the bread has none.
  static_cast<void>(prodgroup.InsertOrUpdate({.product = kSoup, .quantity = 6, .cost = 100}));
  static_cast<void>(prodgroup.InsertOrUpdate({.product = kSoup, .quantity = 12, .cost = 90}));

  // Seven days back is the same weekday as today.
  const DayNumber last_week = GetLogicDate() - 7;
  Table<DetailRow> lines =
      Table<DetailRow>::OpenByName(ArchivedTableName(fdocdetail, last_week, GetStoreNumber()));
  int process = 1;
  // One sale every seven minutes from 11:30 to 13:57 makes 22 processes. Each third one is bread,
  // 7 in all, and the other 15 are soup. Odd processes sell 2 and even ones 1, so process 3, at
  // 11:44, is two breads.
  for (int minute = 11 * 60 + 30; minute < 14 * 60; minute += 7, ++process) {
    static_cast<void>(lines.Insert({.process = process,
                                    .seq_number = 1,
                                    .operation_type = 1,
                                    .product_code = process % 3 == 0 ? kBread : kSoup,
                                    .qnt = 1.0 + process % 2,
                                    .base_price = 2.50,
                                    .operation_time = Format("%02d:%02d", minute / 60, minute % 60)}));
  }
  static_cast<void>(NetMakeDir("files\\export"));
  // The archive is saved after the loop, so it holds all 22 lines, and its path is made from the
  // same table and day as the name it was opened by.
  static_cast<void>(lines.SaveTo(DayArchivePath(fdocdetail, last_week)));
  // This has to name the day that was archived above, as it is the only one given lines here.
  static_cast<void>(SetConfigText("PPDAYS", std::to_string(last_week)));
  static_cast<void>(SetConfigText("PPMULF", "1.0"));

  const Seconds today = DayNumberToSeconds(GetLogicDate());
  int id = 0;
  const auto event = [&](ProductionEventType type, int product, int hour, int minute,
                         int quantity) {
    // Ids follow the order of the calls and not the time of day: the bread of 10:30 is event 3,
    // after the soup of 11:40. The stamp is counted from the start of the day, so 11:40 adds 42000
    // seconds.
    static_cast<void>(prodevents.Insert({.id = ++id,
                                         .ev_type = type,
                                         .stamp = today + hour * 3600 + minute * 60,
                                         .product = product,
                                         .quantity = quantity}));
  };
  // The soup orders make 18, of which the requests take 13 and the waste 1, leaving 4. The bread
  // is left with 10 - 3 = 7.
  event(ProductionEventType::kProductionOrder, kSoup, 11, 0, 12);
  event(ProductionEventType::kProductionOrder, kSoup, 11, 40, 6);
  event(ProductionEventType::kProductionOrder, kBread, 10, 30, 10);
  event(ProductionEventType::kRequest, kSoup, 11, 45, 4);
  event(ProductionEventType::kRequest, kSoup, 12, 5, 9);
  event(ProductionEventType::kRequest, kBread, 12, 10, 3);
  event(ProductionEventType::kWaste, kSoup, 12, 20, 1);
  event(ProductionEventType::kRecommendation, kSoup, 12, 30, 6);
}

const Screenshot kSelection("production-selection", [] {
  PlanTheKitchen();
  ShowProductionSelectionMenu();
});
const Screenshot kSettings("production-settings", [] { ShowPlanningSettings(); });
const Screenshot kEditor("production-products", [] {
  PlanTheKitchen();
  ShowPlannedProductEditor();
});
const Screenshot kGraph("production-prediction", [] {
  PlanTheKitchen();
  ShowPredictionGraph();
});
const Screenshot kReporting("production-reporting", [] {
  PlanTheKitchen();
  ShowProductionReporting();
});
const Screenshot kManager("production-manager", [] {
  PlanTheKitchen();
  ShowProductionManager();
});

}  // namespace
