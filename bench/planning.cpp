// Building the planning model of a day after a month of 30 archived days of 200 bills, each with
// a line of the planned soup, against reading the month's day files once and adding up their
// documents. The model predicts from the four same weekdays before, each opened once for the run,
// and has the day's 200 requests so far in its past slots.

#include <string>
#include <vector>

#include "archived_month.h"
#include "cash/planning/planning_model.h"
#include "cash/planning/planning_settings.h"
#include "core/format.h"
#include "figure.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/planning.h"

namespace {

constexpr int kDays = 30;
constexpr int kBills = 200;
constexpr int kSoup = 12;
const DayNumber kFirstDay = DateToDayNumber({2024, 3, 1});

std::string TimeOfBill(int bill) {
  const int minute = 11 * 60 + bill * 3;  // From 11:00, every three minutes.
  return Format("%02d:%02d", minute / 60 % 24, minute % 60);
}

const Figure kPlanning("planning", AtMost(2), [] {
  TemporarySite site;
  Check(RegisterTableDictionary(), "dictionary");
  gtrldata.Clear();
  Check(gtrldata.Insert({.data = kFirstDay}), "date");
  ArchiveMonth(kDays, kBills, [](int process, int bill) {
    Check(fdocdetail.Insert({.process = process,
                             .seq_number = 1,
                             .operation_type = 1,
                             .product_code = kSoup,
                             .qnt = 1,
                             .base_price = 4.5,
                             .operation_time = TimeOfBill(bill)}),
          "line");
  });
  Check(ReadArchivedMonth(kFirstDay, kDays) == 4.5 * kDays * kBills, "read the month");

  ProductRow soup{.code = kSoup, .name = "Soup", .short_name = "Soup", .forsale = true};
  Check(gtrlmart.InsertOrUpdate(soup), "product");
  Check(prodproduct.Insert({.code = kSoup, .expire = 3600}), "planned");
  Check(prodresource.Insert({.code = 1, .name = "ProductionTime"}), "resource");
  Check(prodresusage.Insert({.product = kSoup, .resource = 1, .quantity = 600}), "usage");
  Check(SetConfigText(kDemandMultiplierKey, "1.0"), "multiplier");
  const Seconds now = DayNumberToSeconds(GetLogicDate()) + 15 * 3600;
  for (int request = 0; request < kBills; ++request) {
    Check(prodevents.Insert({.id = request + 1,
                             .ev_type = ProductionEventType::kRequest,
                             .stamp = now - 4 * 3600 + request * 60,
                             .product = kSoup,
                             .quantity = 1}),
          "request");
  }
  std::vector<std::string> lines;
  BuildPlanningModel(lines, now, kTheoreticalView);
  Check(lines.size() > 100, "model");
  return TimeRatio(
      [&] {
        std::vector<std::string> model;
        BuildPlanningModel(model, now, kTheoreticalView);
        benchmark::DoNotOptimize(model);
      },
      [&] { benchmark::DoNotOptimize(ReadArchivedMonth(kFirstDay, kDays)); });
});

}  // namespace
