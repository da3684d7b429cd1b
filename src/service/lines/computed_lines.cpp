/*
 * Prices the lines that depend on the rest of the order. Recompute sums the ordinary lines and
 * reprices the percentage charges, the minimum consumption and the percentage discount that are
 * already in the list. The area's service charge works differently: RecomputeTotal adds its lines,
 * reads the total and takes them out again. UpdateTimeProduct derives a quantity from the times of
 * two lines and then runs both recomputations, while the last two functions choose and add the
 * consumption line of a card series.
 */
#include "service/lines/computed_lines.h"

#include <cmath>
#include <map>

#include "core/country.h"
#include "core/dates.h"
#include "core/error_queue.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/product_facts.h"
#include "service/tables/mesa.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"

namespace {

// Per area: the product of the area's service charge.
constexpr std::string_view kServiceChargeKey = "TXSERV";
// In the settings file: the request codes of the start and end products and the minutes a unit.
constexpr std::string_view kTimeProductSetting = "TimeProduct";

// Lines of these types stay out of the bases in Recompute, so running it again does not charge on
// an earlier charge.
bool IsComputedType(ProductType type) {
  return type == ProductType::kConsumption || type == ProductType::kServiceTax ||
         type == ProductType::kWithholding;
}

// A line of a product that exists and is not computed itself.
bool CountsForComputedLines(const LineData& line) {
  const auto type = ProductTypeOf(line.product_code);
  return type && !IsComputedType(*type);
}

struct TimeProduct {
  int start_product = 0;
  int end_product = 0;
  int minutes_per_unit = 0;
};

int ProductOfRequestCode(const std::string& text) {
  return FindSaleProductByRequestCode(ParseInt(StrTrim(text)));
}

// Read once: a setting that is incomplete, or whose unit is not a positive number, is off.
const std::optional<TimeProduct>& TimeProductSetting() {
  static const std::optional<TimeProduct> setting = []() -> std::optional<TimeProduct> {
    // "12, 13, 15" means request codes 12 and 13 and units of 15 minutes; parts after the third
    // are ignored. The result is kept for the life of the process, so a changed setting has no
    // effect until a restart.
    const std::vector<std::string> parts =
        Split(ProgramSettings.GetString(kTimeProductSetting), ',');
    if (parts.size() < 3) return std::nullopt;
    const int minutes = ParseInt(StrTrim(parts[2]));
    if (minutes <= 0) return std::nullopt;
    return TimeProduct{.start_product = ProductOfRequestCode(parts[0]),
                       .end_product = ProductOfRequestCode(parts[1]),
                       .minutes_per_unit = minutes};
  }();
  return setting;
}

}  // namespace

double PercentageCharge(double base, const ProductRow& product) {
  // 10 percent of 45.00 plus a fixed 0.50 gives 5.00. The fixed part is due even on a base of 0.
  double charge = base * product.price3 * 0.01 + product.price4;
  if (IsNonZeroAmount(product.price5)) charge = RoundToMultiple(charge, product.price5);
  return RoundMoneyAmount(charge);
}

double PercentageDiscount(double base, const ProductRow& product) {
  return -RoundMoneyAmount(base * product.price3 * 0.01);
}

double ChargeBaseOf(const LinhaDetalhe& line) {
  // The first feature wins when a country has both. Adding the discounts back undoes them: a net
  // 9.00 after 1.00 off counts as 10.00.
  if (HasCountryFeature(CountryFeature::kServiceChargeBeforeDiscounts)) {
    return line.NetValueWithAddons() + line.DiscountTotalWithAddons();
  }
  if (HasCountryFeature(CountryFeature::kServiceChargeWithoutTax)) {
    return line.ValueWithoutTaxWithAddons();
  }
  return line.NetValueWithAddons();
}

void ListaDetalhe::Recompute() {
  RecomputeCharges();
  RecomputeDiscountLine();
}

void ListaDetalhe::RecomputeCharges() {
  if (flags.Has(ListFlag::kNoComputedLines)) return;
  double base = 0;
  for (const LinhaDetalhe& line : lines) {
    if (CountsForComputedLines(line)) base += ChargeBaseOf(line);
  }
  // Charges are priced before the consumption line, because TotalValue() is read for the minimum
  // further down.
  for (LinhaDetalhe& line : lines) {
    if (!HasProductType(line.product_code, ProductType::kServiceTax)) continue;
    line.base_price = PercentageCharge(base, gtrlmart.RowOrEmpty(line.product_code));
    line.discount = line.offer = 0;
  }
  // The last consumption line stays: the table pays its minimum or the rest, whichever is more.
  std::optional<int> minimum;
  for (int index = size() - 1; index >= 0; --index) {
    if (!HasProductType(lines[index].product_code, ProductType::kConsumption)) continue;
    if (!minimum) {
      minimum = index;
    } else {
      lines.erase(lines.begin() + index);
      --*minimum;
    }
  }
  if (!minimum) return;
  LinhaDetalhe& consumption = lines[*minimum];
  const double others = TotalValue() - consumption.NetValueWithAddons();
  // The discount is the smaller of the two amounts. With a minimum of 20 and others of 12, the
  // line nets 8 and the table pays 20; with others of 25 it nets 0 and the table pays 25.
  consumption.discount = others > consumption.base_price ? consumption.base_price : others;
  // An offer on the minimum comes out of the minimum, never out of the other lines.
  if (consumption.base_price >= 0 &&
      consumption.discount + consumption.offer > consumption.base_price) {
    // With a minimum of 20, others of 18 and an offer of 5, the discount drops from 18 to 15, and
    // the line nets 0 instead of -3.
    consumption.discount = consumption.base_price - consumption.offer;
  }
  consumption.qnt = 1;
}

void ListaDetalhe::RecomputeDiscountLine() {
  if (flags.Has(ListFlag::kNoComputedLines)) return;
  double base = 0;
  for (const LinhaDetalhe& line : lines) {
    // This base is always without tax, whatever the country's rule for charges.
    if (CountsForComputedLines(line)) base += line.ValueWithoutTaxWithAddons();
  }
  bool priced = false;
  for (int index = size() - 1; index >= 0; --index) {
    if (!HasProductType(lines[index].product_code, ProductType::kWithholding)) continue;
    // The last discount line is kept and priced; those before it are removed, which leaves the
    // lower indexes valid.
    if (priced) {
      lines.erase(lines.begin() + index);
      continue;
    }
    LinhaDetalhe& line = lines[index];
    line.base_price = PercentageDiscount(base, gtrlmart.RowOrEmpty(line.product_code));
    line.discount = line.offer = 0;
    line.qnt = 1;
    priced = true;
  }
}

bool ListaDetalhe::AddServiceCharge(bool with_tax) {
  if (flags.HasAny({ListFlag::kNoComputedLines, ListFlag::kNoServiceCharge})) return false;
  // A charge already in the list stops the addition, so calling this twice does not charge twice.
  for (const LinhaDetalhe& line : lines) {
    if (HasProductType(line.product_code, ProductType::kServiceTax)) return false;
  }
  struct Entry {
    int product = 0;
    LineData template_line;
    double tax = 0;
    double base = 0;
  };
  // One entry for each charge product, not for each area: areas that share a product add to one
  // base, and the fixed part of the charge is applied once. Bases of 30 and 20 at 10 percent give
  // a single line of 5.
  std::vector<Entry> entries;
  std::map<int, int> product_of_area;  // 0 for an area without a service charge.
  for (const LinhaDetalhe& line : lines) {
    // Consumption lines do count here, unlike in RecomputeCharges, so what remains of a minimum is
    // charged as well.
    if (HasProductType(line.product_code, ProductType::kWithholding)) continue;
    const Mesa* table = FindMesa(line.table);
    if (!table) continue;
    auto [area, added] = product_of_area.try_emplace(table->area(), 0);
    if (added) area->second = GetTerminalConfigInt(kServiceChargeKey, 0, table->area());
    if (area->second == 0) continue;
    auto entry = std::ranges::find(entries, area->second, &Entry::product);
    if (entry == entries.end()) {
      entries.push_back({.product = area->second,
                         .template_line = line.data(),
                         .tax = with_tax ? table->ProductTaxRate(area->second) : line.tax});
      entry = entries.end() - 1;
    }
    entry->base += ChargeBaseOf(line);
  }
  bool added_any = false;
  for (const Entry& entry : entries) {
    const auto product = gtrlmart.FindByKey(entry.product);
    if (!product) continue;
    LinhaDetalhe charge;
    // The copy supplies the process, employee, table and times of the first line that met this
    // product; what belongs to the charge itself is overwritten below. The state must be set, as
    // RemoveServiceCharge looks for it.
    charge.data() = entry.template_line;
    charge.state = LineState::kServiceCharge;
    charge.product_code = product->code;
    charge.order_code = product->order_code;
    charge.description = product->short_name.substr(0, kDescriptionSize - 1);
    charge.qnt = 1;
    charge.base_price = PercentageCharge(entry.base, *product);
    charge.discount = charge.offer = 0;
    charge.promotion = 0;
    charge.tax = entry.tax;
    lines.push_back(std::move(charge));
    added_any = true;
  }
  return added_any;
}

void ListaDetalhe::RemoveServiceCharge() {
  if (flags.HasAny({ListFlag::kNoComputedLines, ListFlag::kNoServiceCharge})) return;
  // Both conditions are needed: a line of the same product type in another state is part of the
  // order and stays.
  std::erase_if(lines, [](const LinhaDetalhe& line) {
    return line.state == LineState::kServiceCharge &&
           HasProductType(line.product_code, ProductType::kServiceTax);
  });
}

void Mesa::RecomputeTotal() {
  // The charge lines are in the list only while the total is read, so nothing that stores or shows
  // the lines belongs between these calls.
  lines.AddServiceCharge(true);
  opening.total = lines.TotalValue();
  lines.RemoveServiceCharge();
}

void Mesa::UpdateTimeProduct() {
  const auto& setting = TimeProductSetting();
  if (!setting || setting->start_product == 0) return;
  const auto start = lines.FindByProduct(setting->start_product);
  if (!start) return;
  const auto end =
      setting->end_product != 0 ? lines.FindByProduct(setting->end_product) : std::nullopt;
  // Stays 0 while there is no end line, so the time is not charged until the end product is
  // ordered.
  double quantity = 0;
  if (end) {
    const int begun = ParseHmToMinutes(lines.lines[*start].operation_time);
    int ended = ParseHmToMinutes(lines.lines[*end].operation_time);
    // The times carry no date, so an earlier end is taken as the next day: 23:50 to 00:10 becomes
    // 1430 to 1450, 20 minutes.
    if (ended < begun) ended += kMinutesPerDay;
    const int unit = setting->minutes_per_unit;
    // Integer division that rounds up: with units of 15, 15 minutes give 29 / 15 = 1 and 16 give
    // 30 / 15 = 2. Within the same minute the formula would give 0, so one unit is set.
    quantity = begun == ended ? 1 : (ended + unit - begun - 1) / unit;
  }
  if (!IsNonZeroAmount(lines.lines[*start].qnt - quantity)) return;
  lines.lines[*start].qnt = quantity;
  // Recompute may erase lines, so `start` and `end` must not be used after it.
  lines.Recompute();
  // The request has computed the total already; a close at once must see the new amount.
  RecomputeTotal();
}

int PickConsumptionProduct(const Mesa& table, int employee_code) {
  const auto series = table.FindCardSeries();
  if (!series) return -1;
  int best = -1;
  double best_distance = 1e9;
  for (const ProductRow& product : gtrlmart) {
    if (product.product_type != ProductType::kConsumption) continue;
    const double distance =
        std::abs(table.ProductPrice(employee_code, product.code) - series->minvalue);
    // The strict comparison keeps the first of two equally near products: for a minimum of 10,
    // prices 8 and 12 are both 2 away.
    if (distance < best_distance) {
      best = product.code;
      best_distance = distance;
    }
  }
  if (best < 0) {
    QueueErrorDialog(ErrorType::kDatabase,
                     "At least one consumption product must exist to use the card series "
                     "consumption configuration.");
  }
  return best;
}

void AddSeriesConsumptionLine(const Mesa& table, ListaDetalhe& lines, int employee_code) {
  const auto series = table.FindCardSeries();
  if (!series || series->minvalue < 1e-6) return;
  const int product = PickConsumptionProduct(table, employee_code);
  if (product < 0) return;
  // The line is priced at the series' minimum, not at the product's own price, since the chosen
  // product may only come near it.
  LinhaDetalhe line = LinhaDetalhe::CreateForProduct(product, 1.0, series->minvalue, employee_code);
  lines.AppendAndRecompute(std::move(line));
}
