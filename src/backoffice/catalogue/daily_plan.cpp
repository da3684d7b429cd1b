#include "backoffice/catalogue/daily_plan.h"

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kWeek = 7;
constexpr int kFamilyGroup = 100;

std::string ShortNameOr(int product, std::string_view missing) {
  const std::optional<ProductRow> row = gtrlmart.FindByKey(product);
  return row ? row->short_name : std::string(missing);
}

std::optional<int> PlannedProduct(int slot, int placeholder) {
  const std::optional<DailyPlanRow> row = gtrldiar.FindByKey(slot, placeholder);
  if (!row) return std::nullopt;
  return row->dest_product;
}

double PriceOfLevel(const ProductRow& product, int level) {
  switch (level) {
    case 1: return product.price1;
    case 2: return product.price2;
    case 3: return product.price3;
    case 4: return product.price4;
    case 5: return product.price5;
    default: return 0;
  }
}

void SendToSystemPrinter(PrintJob& job) {
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(GetSystemPrinter(), nullptr);
}

}  // namespace

std::vector<DailySlotItem> DailySlotItems(const DailyConfig& config, DayNumber today) {
  std::vector<std::string> days;
  if (config.period_days == 1) {
    days.push_back(TranslateText("Today"));
  } else if (config.period_days == kWeek) {
    for (int weekday = 0; weekday < kWeek; ++weekday) days.push_back(WeekdayName(weekday));
  } else {
    int offset = (today - config.first_day) % config.period_days;
    if (offset < 0) offset += config.period_days;
    const DayNumber start = today - offset;
    for (int day = 0; day < config.period_days; ++day) {
      days.push_back(Format("%s %s", DateToText(start + day).substr(0, 5),
                            WeekdayName(WeekdayOfDayNumber(start + day))));
    }
  }
  std::vector<DailySlotItem> items;
  for (int day = 0; day < static_cast<int>(days.size()); ++day) {
    if (config.meals < 2) {
      items.push_back({days[day], day});
      continue;
    }
    for (int meal = 0; meal < config.meals; ++meal) {
      items.push_back({Format("%d: %s", meal + 1, days[day]), meal + day * config.meals});
    }
  }
  return items;
}

std::vector<ProductRow> DailyPlaceholders(int family) {
  std::vector<ProductRow> placeholders;
  for (const ProductRow& product : gtrlmart) {
    if (!product.deleted && IsInDailyFamily(product.family_code, family)) {
      placeholders.push_back(product);
    }
  }
  return placeholders;
}

std::string DailyPlanItemText(const ProductRow& placeholder, int slot) {
  const std::optional<int> dish = PlannedProduct(slot, placeholder.code);
  const std::string empty = TranslateText("(empty)");
  return Format("%s\t%s", placeholder.short_name, dish ? ShortNameOr(*dish, empty) : empty);
}

std::string DailyConfigSummary(const DailyConfig& config) {
  const std::optional<FamilyRow> family = gtrlmfam.FindByKey(config.family);
  const std::string name = family ? family->name : std::string();
  if (config.type == DailyPeriodType::kVariable) {
    const PackedDate first = DayNumberToDate(config.first_day);
    return TranslateText("Family:%s - %d days period starting at %s", name, config.period_days,
                         Format("%02d/%02d/%04d", first.day, first.month, first.year));
  }
  const char* type = config.type == DailyPeriodType::kDaily ? "Daily" : "Weekly";
  return TranslateText("Family:%s - Period:%s", name, TranslateText(type));
}

bool WriteDailyConfig(int period_days, DayNumber first_day, int family, int meals) {
  if (period_days < 1) return false;
  gtrldiar.Clear();
  return gtrldiar.Insert({.days = kPeriodRow,
                          .source_product = period_days,
                          .dest_product = first_day - kFirstDayOf1970}) &&
         gtrldiar.Insert({.days = kFamilyRow, .source_product = family, .dest_product = meals}) &&
         gtrldiar.Insert({.days = kCurrentMealRow, .source_product = 0, .dest_product = 0});
}

std::string FormatMealLabel(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::string(text);
  const int meal = ParseInt(text.substr(0, colon));
  return GetMealName(meal - 1) + std::string(text.substr(colon));
}

void PrintDailyFamilySlot(int slot, PrintJob& job, int family) {
  const std::optional<FamilyRow> row = gtrlmfam.FindByKey(family);
  job.AddCentredLine(row ? row->name : std::string());
  job.AddLine("");
  for (const ProductRow& placeholder : gtrlmart) {
    if (placeholder.deleted || placeholder.family_code != family) continue;
    const std::optional<int> dish_code = PlannedProduct(slot, placeholder.code);
    const std::optional<ProductRow> dish =
        dish_code ? gtrlmart.FindByKey(*dish_code) : std::nullopt;
    if (!dish) continue;
    const std::vector<AutoProductRow> automatic =
        gtrltaut.RowsWithKey(placeholder.code + kDailyPlaceholderOffset);
    const int level = automatic.empty() ? 0 : automatic.front().price;
    if (level != 0) {
      job.AddLine(Format("%-13s:  %-13s%11s", placeholder.short_name, dish->short_name,
                         FormatMoney(PriceOfLevel(*dish, level))));
    } else {
      job.AddLine(dish->short_name);
    }
  }
  job.AddLine("");
}

void PrintDailySlot(int slot, PrintJob& job) {
  const int family = GetDailyFamily();
  const std::optional<FamilyRow> row = gtrlmfam.FindByKey(family);
  if (!row) return;
  if (family % kFamilyGroup != 0) {
    PrintDailyFamilySlot(slot, job, family);
    return;
  }
  job.AddCentredLine(row->name);
  job.AddLine("");
  for (const FamilyRow& sub : gtrlmfam) {
    if (sub.code != family && sub.code / kFamilyGroup == family / kFamilyGroup) {
      PrintDailyFamilySlot(slot, job, sub.code);
    }
  }
}

void PrintDailyDay(int slot, std::string_view slot_text, int copies) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleCentredLine(FormatMealLabel(slot_text));
  job.AddLine("");
  PrintDailySlot(slot, job);
  job.AddCode(PrintJobCode::kEndDocument);
  for (int copy = 0; copy < copies; ++copy) job.Send(GetSystemPrinter(), nullptr);
}

void PrintAllDailySlots(const std::vector<DailySlotItem>& slots) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (std::size_t index = 0; index < slots.size(); ++index) {
    if (index > 0) job.AddSeparatorLine(1);
    job.AddDoubleCentredLine(FormatMealLabel(slots[index].text));
    job.AddLine("");
    PrintDailySlot(slots[index].slot, job);
  }
  SendToSystemPrinter(job);
}
