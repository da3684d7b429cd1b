#include "service/tables/mesa.h"

#include <algorithm>

#include "backoffice/catalogue/product_utilities.h"
#include "backoffice/params/param_table.h"
#include "core/format.h"
#include "core/money.h"
#include "service/happy_hour.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

std::vector<std::unique_ptr<Mesa>>& Tables() {
  static std::vector<std::unique_ptr<Mesa>> tables;
  return tables;
}

auto PlaceOf(int number) {
  return std::lower_bound(Tables().begin(), Tables().end(), number,
                          [](const auto& table, int wanted) { return table->number() < wanted; });
}

double TaxRateOfCode(int code) {
  const auto row = gtrltprm.FindByKey(std::string(param::kTaxRate), Format("%d", code));
  return row ? row->param_value : 0;
}

int TaxCodeOf(const ProductRow* product, const AreaRow& area) {
  if (!product) return 2;
  return area.direct_tax != 0 ? product->direct_tax : product->table_tax;
}

}  // namespace

AreaRow Mesa::Area() const { return gtrltloc.RowOrEmpty(area()); }

int Mesa::PriceLevel() const {
  const auto row = gtrltloc.FindByKey(area());
  return row ? std::clamp(row->price_type - 1, 0, 4) : 0;
}

double Mesa::ProductPrice(int employee_code, int product_code) const {
  const auto product = gtrlmart.FindByKey(product_code);
  if (!product) return 0;
  if (self_consumption) {
    if (const auto level = SelfConsumptionPriceLevel(*this, employee_code)) {
      return GetProductPrice(product_code, *level);
    }
  }
  if (IsAreaInAnyHappyHour(area())) {
    const int happy_hour = AreaHappyHourNumber(area());
    if (gtrltaut.ExistsByKey(-happy_hour, product_code)) {
      return GetProductPrice(product_code, HappyHourPriceIndex(area(), happy_hour));
    }
  }
  const AreaRow row = Area();
  const double price = GetProductPrice(product_code, PriceLevel());
  if (row.mloc_autf.Has(AreaOption::kVatNotIncluded)) {
    return RoundMoneyAmount(price * (100 + TaxRateOfCode(TaxCodeOf(&*product, row))) * 0.01);
  }
  return price;
}

double Mesa::ProductTaxRate(int product_code) const {
  const auto product = gtrlmart.FindByKey(product_code);
  return TaxRateOfCode(TaxCodeOf(product ? &*product : nullptr, Area()));
}

Mesa* FindMesa(int number) {
  if (number <= 0 || number > kHighestTableNumber) return nullptr;
  const auto place = PlaceOf(number);
  return place != Tables().end() && (*place)->number() == number ? place->get() : nullptr;
}

Mesa& AddMesa(std::unique_ptr<Mesa> table) {
  const auto place = PlaceOf(table->number());
  if (place != Tables().end() && (*place)->number() == table->number()) {
    *place = std::move(table);
    return **place;
  }
  return **Tables().insert(place, std::move(table));
}

void ClearTableList() { Tables().clear(); }
