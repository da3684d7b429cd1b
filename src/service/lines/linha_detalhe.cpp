/*
 * Implements an order line with its add-ons: creating it, adding and removing add-ons, totals,
 * splitting, and its binary and SML forms. The line is itself a part like its add-ons, and
 * ForEachPart visits it first and then them, which is how numbering, employee and operation reach
 * the whole line. Add-on rows are numbered from 1 with 0 for the line, whereas the vector counts
 * from 0, so many steps convert between the two. Pack and Unpack must keep the same order of
 * fields. The last two functions choose a warehouse for a printing zone and the add-on product
 * that suits the main product's size.
 */
#include "service/lines/linha_detalhe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "service/customer_display.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/product_facts.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/association_ranking.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// The automatic-products row that stands in for an add-on product.
constexpr int kAddonReplacementBase = 1000;

bool IsComputedProduct(const ProductRow& product) {
  return product.product_type == ProductType::kConsumption ||
         product.product_type == ProductType::kServiceTax;
}

// The add-on at `index` takes more of the product when it is the same order, undiscounted.
bool TakesMore(const LineData& addon, int product_code, int employee_code, double unit_price) {
  // The price has to be exactly equal, with no rounding margin, and the add-on must carry no
  // discount or offer.
  return addon.product_code == product_code && addon.employee_code == employee_code &&
         addon.base_price == unit_price && !IsNonZeroAmount(addon.discount + addon.offer);
}

// Looks for an equal add-on in the run of same-sized ones around the selected row, first backwards
// and then forwards. It does not cross into another size, where add-ons may belong to a different
// group.
std::optional<int> FindEqualAddon(const std::vector<LineData>& addons, int position,
                                  int product_code, int employee_code, double unit_price) {
  const int size = ProductSizeOf(product_code);
  const int count = static_cast<int>(addons.size());
  // `position` counts from 1, so position - 1 is the selected add-on itself. For position 0, the
  // line, this loop does not run at all.
  for (int index = std::min(position - 1, count - 1); index >= 0; --index) {
    if (ProductSizeOf(addons[index].product_code) != size) {
      // A selected add-on of another size ends the search, and the caller then inserts a new
      // add-on after it. Further back, a change of size ends only the backward half.
      if (index == position - 1) return std::nullopt;
      break;
    }
    if (TakesMore(addons[index], product_code, employee_code, unit_price)) return index;
  }
  for (int index = std::max(position, 0); index < count; ++index) {
    if (ProductSizeOf(addons[index].product_code) != size) break;
    if (TakesMore(addons[index], product_code, employee_code, unit_price)) return index;
  }
  return std::nullopt;
}

void WriteSml(const LineData& part, SMLnode& node) {
  node.AddInt("process", part.process);
  node.AddInt("seq_number", part.seq_number);
  node.AddInt("operation_type", part.operation);
  node.AddInt("abs_number", part.abs_number);
  node.AddInt("product_code", part.product_code);
  node.AddInt("order_code", part.order_code);
  node.AddText("description", part.description);
  node.AddDouble("qnt", part.qnt);
  node.AddDouble("base_price", part.base_price);
  node.AddDouble("discount", part.discount);
  node.AddDouble("offer", part.offer);
  node.AddDouble("tax", part.tax);
  // The tax code is written only if the rate has a row. ReadSml takes the rate from "tax" and does
  // not read the code.
  if (const std::optional<ParamRow> rate = FindTaxRateRow(part.tax)) {
    node.AddText("taxcode", rate->code);
  }
  node.AddText("operation_time", part.operation_time);
  node.AddInt("employee_code", part.employee_code);
  node.AddText("relation_time", part.relation_time);
  node.AddInt("relation_seq_number", part.relation_seq_number);
  node.AddInt("source", part.source);
  node.AddInt("promotion", part.promotion);
  node.AddInt("warehouse_code", part.warehouse_code);
}

LineData ReadSml(const SMLnode& node) {
  LineData part;
  part.process = node.GetInt("process");
  part.seq_number = node.GetInt("seq_number");
  // A missing operation counts as a sale and a missing quantity as 1; the other numbers are read
  // without a default of their own.
  part.operation = node.GetInt("operation_type", static_cast<int>(LineKind::kSale));
  part.abs_number = node.GetInt("abs_number");
  part.product_code = node.GetInt("product_code");
  part.order_code = node.GetInt("order_code");
  // Texts are cut to one character less than their size constant, here and for the times below.
  part.description = node.GetText("description").substr(0, kDescriptionSize - 1);
  part.qnt = node.GetDouble("qnt", 1.0);
  part.base_price = node.GetDouble("base_price");
  part.discount = node.GetDouble("discount");
  part.offer = node.GetDouble("offer");
  part.tax = node.GetDouble("tax");
  part.operation_time = node.GetText("operation_time").substr(0, kTimeSize - 1);
  part.employee_code = node.GetInt("employee_code");
  part.relation_time = node.GetText("relation_time").substr(0, kTimeSize - 1);
  part.relation_seq_number = node.GetInt("relation_seq_number");
  part.source = node.GetInt("source");
  part.promotion = node.GetInt("promotion");
  part.warehouse_code = node.GetInt("warehouse_code");
  return part;
}

// A line or an add-on of the product, named and coded as the catalogue has it.
LineData ProductLineData(int product_code, double quantity, double unit_price, int employee_code) {
  LineData line;
  line.product_code = product_code;
  line.qnt = quantity;
  line.base_price = unit_price;
  line.employee_code = employee_code;
  line.description = ProductDescription(product_code);
  line.order_code = ProductOrderCode(product_code);
  return line;
}

}  // namespace

LinhaDetalhe LinhaDetalhe::CreateForProduct(int product_code, double quantity, double unit_price,
                                            int employee_code) {
  return {ProductLineData(product_code, quantity, unit_price, employee_code)};
}

// Unpack and FromSml begin with this, so nothing of an earlier line remains beside what they read.
void LinhaDetalhe::Clear() {
  addons.clear();
  data() = LineData{};
  state = LineState::kNew;
  subdoc_numbers.clear();
}

double LinhaDetalhe::DiscountTotal() const { return DiscountTotalOf(*this); }
double LinhaDetalhe::NetValue() const { return NetValueOf(*this); }
double LinhaDetalhe::ValueWithoutTax() const { return ValueWithoutTaxOf(*this); }

double LinhaDetalhe::NetValueWithAddons() const {
  double value = NetValue();
  for (const LineData& addon : addons) value += NetValueOf(addon);
  return value;
}

double LinhaDetalhe::DiscountTotalWithAddons() const {
  double value = DiscountTotal();
  for (const LineData& addon : addons) value += DiscountTotalOf(addon);
  return value;
}

double LinhaDetalhe::ValueWithoutTaxWithAddons() const {
  double value = ValueWithoutTax();
  for (const LineData& addon : addons) value += ValueWithoutTaxOf(addon);
  return value;
}

double LinhaDetalhe::GrossValueWithAddons() const {
  double value = 0;
  ForEachPart([&](const LineData& part) {
    // Sums price less discount and offer, times quantity, without rounding any step: 2 units at 5
    // with discount 1 give 8.
    value += (part.base_price - part.discount - part.offer) * part.qnt;
  });
  return value;
}

double LinhaDetalhe::QuantityOfProduct(int product) const {
  double quantity = product_code == product ? qnt : 0;
  for (const LineData& addon : addons) {
    if (addon.product_code == product) quantity += addon.qnt;
  }
  return quantity;
}

// Returns the index of the add-on that was added or increased, counted from 0, while `position` is
// a row counted from 1. Nothing is changed when no value is returned.
std::optional<int> LinhaDetalhe::AddAddon(int product, double quantity, double unit_price,
                                          int employee, const Mesa* table, bool skip_checks,
                                          int* position) {
  // 0 keeps the unit price handed in unless a size variant brings its own; 1 to 5 select a price
  // of the product.
  int price_choice = 0;
  if (!skip_checks) {
    const auto main_product = gtrlmart.FindByKey(product_code);
    const auto addon_product = gtrlmart.FindByKey(product);
    if (!main_product || !addon_product || IsComputedProduct(*main_product) ||
        IsComputedProduct(*addon_product)) {
      return std::nullopt;
    }
    // The first rule with table 0 replaces the product and multiplies the quantity, so 2 asked for
    // with a rule quantity of 3 become 6. A rule that names an unknown product refuses the add-on.
    for (const AutoProductRow& rule : gtrltaut.RowsWithKey(product + kAddonReplacementBase)) {
      if (rule.table_id != 0) continue;
      if (!gtrlmart.ExistsByKey(rule.product_code)) return std::nullopt;
      product = rule.product_code;
      quantity *= rule.qnt;
      price_choice = rule.price;
      break;
    }
  }
  // Follows the replacement above, so it is the replacing product that gets fitted to the main
  // product's size.
  const int variant = AddonVariantForSize(product, product_code);
  const auto variant_product = gtrlmart.FindByKey(variant);
  if (!variant_product && !skip_checks) return std::nullopt;
  // The price passed in belonged to the other size, so the table's price for the variant takes its
  // place. A price chosen by the rule goes before this one.
  if (variant != product && price_choice == 0 && table) {
    unit_price = table->ProductPrice(employee, variant);
  }
  if (price_choice >= 1 && price_choice <= 5 && variant_product) {
    unit_price = GetProductPrice(variant, price_choice - 1);
  }
  product = variant;

  if (position) {
    if (const auto equal = FindEqualAddon(addons, *position, product, employee, unit_price)) {
      // Raising an existing add-on comes before the limit check, so a line that is already full
      // can still take more of the same.
      addons[*equal].qnt += quantity;
      *position = *equal + 1;
      return *equal;
    }
  }
  if (addons.size() >= kMaxAddons) return std::nullopt;
  LineData addon = ProductLineData(product, quantity, unit_price, employee);
  // Without a position the add-on goes last, no equal one is looked for, and no sequence numbers
  // are set.
  if (!position) {
    addons.push_back(std::move(addon));
    return static_cast<int>(addons.size()) - 1;
  }
  // The new row comes right after the selected one, so position 0 puts it first. The clamp keeps a
  // position beyond the end within the list.
  const int place = std::clamp(*position + 1, 1, static_cast<int>(addons.size()) + 1);
  int number = 1;
  for (LineData& existing : addons) {
    // Leaves a gap for the new add-on. With three add-ons and place 2, the existing ones become 1,
    // 3 and 4.
    if (number == place) ++number;
    existing.seq_number = number++;
  }
  addon.seq_number = place;
  addons.insert(addons.begin() + (place - 1), std::move(addon));
  *position = place;
  return place - 1;
}

void LinhaDetalhe::RemoveAddonUnit(int number) {
  if (number < 1 || number > static_cast<int>(addons.size())) return;
  LineData& addon = addons[number - 1];
  if (addon.promotion != 0) {
    // A menu line's price has its components' prices taken off, so removing a component gives its
    // price back to the line. The component goes with its whole quantity, whereas another add-on
    // loses one unit.
    base_price += addon.base_price;
    addon.qnt = 0;
  } else {
    addon.qnt -= 1;
  }
  if (addon.qnt < 1e-6) addons.erase(addons.begin() + (number - 1));
}

int LinhaDetalhe::RemoveExcludedAddons(const Mesa& table) {
  const auto before = addons.size();
  std::erase_if(addons, [&](const LineData& addon) {
    const auto product = gtrlmart.FindByKey(addon.product_code);
    // Add-ons whose product is no longer in the catalogue go as well and are included in the count
    // returned.
    return !product || IsEmployeeOrProductExcluded(addon.product_code, product->family_code,
                                                   table.area(), POSTO);
  });
  return static_cast<int>(before - addons.size());
}

bool LinhaDetalhe::HasUnknownProduct() const {
  bool unknown = false;
  ForEachPart([&](const LineData& part) {
    if (!gtrlmart.ExistsByKey(part.product_code)) unknown = true;
  });
  return unknown;
}

// Gives consecutive numbers, the line first, and returns the next free one: starting at 5 with two
// add-ons uses 5, 6 and 7 and returns 8. Passing that on numbers a whole list.
int LinhaDetalhe::Number(int first, int process_number) {
  ForEachPart([&](LineData& part) {
    part.process = process_number;
    part.seq_number = first++;
  });
  return first;
}

void LinhaDetalhe::SetEmployee(int employee) {
  ForEachPart([&](LineData& part) { part.employee_code = employee; });
}

void LinhaDetalhe::SetOperation(int operation_value) {
  ForEachPart([&](LineData& part) { part.operation = operation_value; });
}

void LinhaDetalhe::ReplaceEmployee(int old_employee, int new_employee) {
  ForEachPart([&](LineData& part) {
    if (part.employee_code == old_employee) part.employee_code = new_employee;
  });
}

// The function must not add or remove add-ons, since the loop runs over that vector while it is
// called.
void LinhaDetalhe::ForEachPart(const std::function<void(LineData&)>& visit) {
  visit(*this);
  for (LineData& addon : addons) visit(addon);
}

void LinhaDetalhe::ForEachPart(const std::function<void(const LineData&)>& visit) const {
  visit(*this);
  for (const LineData& addon : addons) visit(addon);
}

void LinhaDetalhe::AddSubdocNumber(int number) {
  // Numbers beyond the limit are dropped without notice.
  if (subdoc_numbers.size() < kMaxSubdocNumbers) subdoc_numbers.push_back(number);
}

// Uses the line's present sequence number as key, so the line must have its final number before
// this runs.
void LinhaDetalhe::WriteSubdocRelations(int process_number) const {
  for (const int number : subdoc_numbers) {
    subdocdetail.InsertOrUpdate(
        {.process = process_number, .line = seq_number, .subnumber = number});
  }
}

void LinhaDetalhe::RankAddonAssociations() const {
  for (const LineData& addon : addons) RankAssociation(product_code, addon.product_code);
}

// Hands the whole line out in pieces to the destination: 5 units by 2 become 2, 2 and 1.
// Afterwards this line has quantity 0 and no add-ons.
void LinhaDetalhe::SplitQuantity(ListaDetalhe& destination, double quantity) {
  // A piece of nothing would never use the line up.
  if (!(quantity > 1e-6)) quantity = std::abs(qnt) + 1;
  for (bool last = false; !last;) {
    LinhaDetalhe piece = *this;
    piece.addons.clear();
    // The margin makes an exact division end properly: of 4 units by 2, the second piece is
    // already the last and no empty third one follows.
    if (quantity + 1e-6 <= qnt) {
      piece.qnt = quantity;
      qnt -= quantity;
    } else {
      piece.qnt = qnt;
      qnt = 0;
      last = true;
    }
    std::set<int> served_sizes;
    for (LineData& addon : addons) {
      LineData given = addon;
      // The last piece takes all add-ons that remain, so none are lost, however unevenly they were
      // spread.
      if (!last) {
        const auto product = gtrlmart.FindByKey(addon.product_code);
        // An add-on with an unknown product waits for the last piece.
        if (!product) continue;
        const bool is_addon_product = product->product_type == ProductType::kAddOn;
        // Each earlier piece gets at most one add-on product of a size, so two of the same size go
        // to different pieces. Other products, such as menu components, are not limited by size.
        if (is_addon_product && served_sizes.contains(product->product_size)) continue;
        // A piece gets one unit at most; a smaller quantity goes whole.
        given.qnt = addon.qnt < 1.000001 ? addon.qnt : 1;
        if (is_addon_product) served_sizes.insert(product->product_size);
      }
      addon.qnt -= given.qnt;
      piece.addons.push_back(std::move(given));
    }
    std::erase_if(addons, [](const LineData& addon) { return addon.qnt < 1e-6; });
    destination.AppendAndRecompute(std::move(piece));
  }
}

void LinhaDetalhe::ShowOnCustomerDisplay(const Mesa* table, double total) const {
  const auto product = gtrlmart.FindByKey(product_code);
  const std::string quantity =
      product ? FormatProductQuantity(qnt, *product) : FormatDoubleShort(qnt);
  CustomerDisplayShowItem(0, Format("%s %s", quantity, description), NetValueWithAddons(), true,
                          table ? table->DisplayName() : std::string(), total,
                          table != nullptr || total != 0);
}

bool LinhaDetalhe::Pack(ByteWriter& out) const {
  // Refuses before anything is written, so the output is not left with half a line.
  if (addons.size() > kMaxAddons) return false;
  const std::size_t numbers = std::min(subdoc_numbers.size(), kMaxSubdocNumbers);
  out.U8(static_cast<std::uint8_t>(addons.size()));
  // The low three bits hold the state, the next one says that sub-document numbers follow, and the
  // hidden mark sits above. State 1 with numbers and mark 1 gives 1 + 8 + 16 = 25.
  out.U8(static_cast<std::uint8_t>((static_cast<int>(state) & 7) | (numbers > 0 ? 8 : 0) |
                                   (hidden & kMaxHiddenMark) << 4));
  if (numbers > 0) {
    out.U8(static_cast<std::uint8_t>(numbers));
    for (std::size_t index = 0; index < numbers; ++index) out.I32(subdoc_numbers[index]);
  }
  data().Pack(out);
  for (const LineData& addon : addons) addon.Pack(out);
  return true;
}

bool LinhaDetalhe::Unpack(ByteReader& in) {
  Clear();
  is_addon = false;
  const int addon_count = in.U8();
  const int state_byte = in.U8();
  state = static_cast<LineState>(state_byte & 7);
  hidden = state_byte >> 4;
  if (state_byte & 8) {
    const int numbers = in.U8();
    // Stops as soon as the input runs out, so a wrong count does not add numbers that were never
    // there.
    for (int index = 0; index < numbers && in.ok(); ++index) subdoc_numbers.push_back(in.I32());
  }
  bool whole = data().Unpack(in);
  for (int index = 0; index < addon_count && whole; ++index) {
    whole = addons.emplace_back().Unpack(in);
  }
  // Input that ends early or cannot be read leaves an empty line instead of a partial one.
  if (!whole) Clear();
  return whole;
}

std::size_t LinhaDetalhe::PackedSize() const {
  const std::size_t numbers = std::min(subdoc_numbers.size(), kMaxSubdocNumbers);
  // Reckons 120 bytes for each part, 2 for the counts and state, and the numbers with their count
  // byte. Two add-ons and three numbers give 3 x 120 + 2 + 13 = 375.
  return (addons.size() + 1) * 120 + 2 + (numbers > 0 ? 4 * numbers + 1 : 0);
}

void LinhaDetalhe::ToSml(SMLnode& parent) const {
  WriteSml(*this, parent.AddElement("main"));
  for (const LineData& addon : addons) WriteSml(addon, parent.AddElement("addon"));
}

void LinhaDetalhe::FromSml(const SMLnode& row) {
  Clear();
  for (const SMLnode& child : row) {
    if (child.IsNamed("main")) {
      // Any child not named "main" is read as an add-on, and those beyond the limit are ignored.
      data() = ReadSml(child);
    } else if (addons.size() < kMaxAddons) {
      addons.push_back(ReadSml(child));
    }
  }
}

// The zone's own warehouse comes first if its code is positive, then the first storage not marked
// as deleted, and finally the default, so there is a result even with empty tables.
int WarehouseForZone(int area, int printing_zone) {
  if (const auto row = gtrltzar.FindByKey(area, printing_zone); row && row->warehouse_code > 0) {
    return row->warehouse_code;
  }
  for (const StorageRow& storage : gtrlmarm) {
    if (!storage.deleted) return storage.code;
  }
  return kDefaultWarehouse;
}

// Walks the chain of halfdose_code from the add-on until a product has the main product's size. If
// the add-on has size 1 and leads to one of size 2, a main product of size 2 gets the latter.
// Without a match the add-on is returned unchanged.
int AddonVariantForSize(int addon_product, int main_product) {
  const auto addon = gtrlmart.FindByKey(addon_product);
  const auto main = gtrlmart.FindByKey(main_product);
  if (!addon || !main || addon->product_type != ProductType::kAddOn) return addon_product;
  std::set<int> visited;
  for (auto product = addon; product; product = gtrlmart.FindByKey(product->halfdose_code)) {
    if (product->product_size == main->product_size) return product->code;
    // Chains may run in a circle, so a product seen before ends the walk, as does a code of 0.
    if (!visited.insert(product->code).second || product->halfdose_code == 0) break;
  }
  return addon_product;
}
