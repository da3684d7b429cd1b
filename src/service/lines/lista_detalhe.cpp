/*
 * Adds up, rearranges and packs a list of order lines, leaving the arithmetic and packing of a
 * single line to LinhaDetalhe. Appending, removing by index, joining lists and splitting into
 * units end with Recompute; the product filters, flattening, folding, menu spreading and loading
 * do not, so their callers decide when computed lines are refreshed. FlattenAddons turns add-ons
 * into lines of their own and FoldAddons puts them back, relying on line order and the is_addon
 * mark. Serialize and Deserialize share one header layout, which SerializedSize has to match.
 */
#include "service/lines/lista_detalhe.h"

#include <algorithm>

#include "core/money.h"
#include "core/settings.h"
#include "core/sml.h"
#include "service/customer_display.h"
#include "service/lines/product_facts.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// The low 24 bits hold the line count, so the mask equals kMaxListLines; the 8 bits above hold the
// flags.
constexpr int kCountBits = 24;
constexpr std::uint32_t kCountMask = (1u << kCountBits) - 1;

}  // namespace

void ListaDetalhe::AppendAndRecompute(LinhaDetalhe line) {
  lines.push_back(std::move(line));
  Recompute();
}

// An index out of range throws from at() before the list is touched.
LinhaDetalhe ListaDetalhe::RemoveAndRecompute(int index) {
  LinhaDetalhe line = std::move(lines.at(index));
  lines.erase(lines.begin() + index);
  Recompute();
  return line;
}

// Moving leaves emptied lines behind in `other`, hence the clear. `other` must be a different
// list, since appending to the list being read would invalidate its iterators.
void ListaDetalhe::AppendListAndRecompute(ListaDetalhe& other) {
  std::move(other.lines.begin(), other.lines.end(), std::back_inserter(lines));
  other.lines.clear();
  Recompute();
}

// Adds line values that are already rounded: three lines of 0.333 make 0.99, not 1.00.
double ListaDetalhe::TotalValue() const {
  double total = 0;
  for (const LinhaDetalhe& line : lines) total += line.NetValueWithAddons();
  return total;
}

double ListaDetalhe::DiscountTotal() const {
  double total = 0;
  for (const LinhaDetalhe& line : lines) total += line.DiscountTotalWithAddons();
  return total;
}

double ListaDetalhe::ValueWithoutTaxTotal() const {
  double total = 0;
  for (const LinhaDetalhe& line : lines) total += line.ValueWithoutTaxWithAddons();
  return total;
}

// Uses the plain price times quantity, so discounts and add-ons of these lines do not count.
double ListaDetalhe::ChargeLinesValue() const {
  double total = 0;
  for (const LinhaDetalhe& line : lines) {
    if (HasProductType(line.product_code, ProductType::kServiceTax))
      total += line.base_price * line.qnt;
  }
  return total;
}

double ListaDetalhe::QuantityOfProduct(int product_code) const {
  double quantity = 0;
  for (const LinhaDetalhe& line : lines) quantity += line.QuantityOfProduct(product_code);
  return quantity;
}

void ListaDetalhe::ForEachLine(const std::function<void(LineData&)>& visit) {
  for (LinhaDetalhe& line : lines) line.ForEachPart(visit);
}

// Threads the next free number through the lines: from 1, a line with two add-ons takes 1 to 3 and
// the next line starts at 4.
int ListaDetalhe::Number(int first, int process_number) {
  for (LinhaDetalhe& line : lines) first = line.Number(first, process_number);
  return first;
}

void ListaDetalhe::SetEmployee(int employee) {
  for (LinhaDetalhe& line : lines) line.SetEmployee(employee);
}

void ListaDetalhe::SetOperation(int operation) {
  for (LinhaDetalhe& line : lines) line.SetOperation(operation);
}

void ListaDetalhe::ClearSubdocNumbers() {
  for (LinhaDetalhe& line : lines) line.subdoc_numbers.clear();
}

void ListaDetalhe::RankAssociations() const {
  for (const LinhaDetalhe& line : lines) {
    if (line.promotion == 0) line.RankAddonAssociations();
  }
}

void ListaDetalhe::CopyToDisplayList() const {
  for (const LinhaDetalhe& line : lines) CustomerDisplayAddLine(line);
}

// Looks at the lines' own products; a product present just as an add-on is not found.
std::optional<int> ListaDetalhe::FindByProduct(int product_code) const {
  for (int index = 0; index < size(); ++index) {
    if (lines[index].product_code == product_code) return index;
  }
  return std::nullopt;
}

bool ListaDetalhe::HasLinesWithAddons() const {
  return std::ranges::any_of(lines, [](const LinhaDetalhe& line) { return !line.addons.empty(); });
}

bool ListaDetalhe::HasPromotionLines() const {
  return std::ranges::any_of(lines, [](const LinhaDetalhe& line) { return line.promotion != 0; });
}

// The answer mixes lines and add-ons: a dropped line counts as 1 however many add-ons go with it,
// while a kept line adds the number of add-ons it lost.
int ListaDetalhe::RemoveExcludedProducts(const Mesa& table) {
  int removed = 0;
  std::erase_if(lines, [&](LinhaDetalhe& line) {
    const auto product = gtrlmart.FindByKey(line.product_code);
    if (!product ||
        IsEmployeeOrProductExcluded(line.product_code, product->family_code, table.area(), POSTO)) {
      ++removed;
      return true;
    }
    removed += line.RemoveExcludedAddons(table);
    return false;
  });
  return removed;
}

void ListaDetalhe::RemoveUnorderable() {
  std::erase_if(lines, [](const LinhaDetalhe& line) { return line.HasUnknownProduct(); });
}

// With several such lines the last one overwrites the earlier ones in `taken`, whereas
// PeekDiscountLine answers the first.
std::optional<LinhaDetalhe> ListaDetalhe::TakeDiscountLine() {
  std::optional<LinhaDetalhe> taken;
  std::erase_if(lines, [&](LinhaDetalhe& line) {
    if (!HasProductType(line.product_code, ProductType::kWithholding)) return false;
    taken = std::move(line);
    return true;
  });
  return taken;
}

std::optional<LineData> ListaDetalhe::PeekDiscountLine() const {
  for (const LinhaDetalhe& line : lines) {
    if (HasProductType(line.product_code, ProductType::kWithholding)) return line.data();
  }
  return std::nullopt;
}

void ListaDetalhe::FlattenAddons() {
  std::vector<LinhaDetalhe> flat;
  for (LinhaDetalhe& line : lines) {
    std::vector<LineData> addons = std::move(line.addons);
    // A moved-from vector has no guaranteed content, so it is cleared before the line is copied.
    line.addons.clear();
    line.is_addon = false;
    flat.push_back(line);
    for (LineData& addon : addons) {
      LinhaDetalhe addon_line;
      addon_line.data() = std::move(addon);
      addon_line.is_addon = true;
      // The add-on's own record has no state or consultation numbers, so its new line takes those
      // of its main line.
      addon_line.state = line.state;
      addon_line.subdoc_numbers = line.subdoc_numbers;
      flat.push_back(std::move(addon_line));
    }
  }
  lines = std::move(flat);
  flattened = true;
}

void ListaDetalhe::SpreadMenuValues() {
  for (LinhaDetalhe& line : lines) {
    // Zero quantities are skipped here and for components because the shares are divided by
    // quantity below.
    if (line.promotion == 0 || !IsNonZeroAmount(line.qnt)) continue;
    const double own = line.NetValue();
    std::vector<LineData*> components;
    double worth = 0;
    for (LineData& addon : line.addons) {
      if (addon.promotion == 0 || !IsNonZeroAmount(addon.qnt)) continue;
      const double value = NetValueOf(addon);
      if (!IsNonZeroAmount(value)) continue;
      components.push_back(&addon);
      worth += value;
    }
    if (!IsNonZeroAmount(own) || worth < 1e-6) continue;
    double left = own;
    // The last component takes what is left, so rounding loses nothing: 10.00 over three
    // components of equal worth gives 3.33, 3.33 and 3.34.
    for (std::size_t index = 0; index < components.size(); ++index) {
      LineData& component = *components[index];
      const double share = index + 1 == components.size()
                               ? left
                               : RoundMoneyAmount(own * NetValueOf(component) / worth);
      left = RoundMoneyAmount(left - share);
      component.base_price += share / component.qnt;
    }
    line.base_price -= own / line.qnt;
  }
}

// An add-on joins the nearest main line before it, so the flattened order must be kept until here.
// One with no main line before it, or beyond the 255th, is dropped.
void ListaDetalhe::FoldAddons() {
  std::vector<LinhaDetalhe> folded;
  for (LinhaDetalhe& line : lines) {
    if (!line.is_addon) {
      folded.push_back(std::move(line));
    } else if (!folded.empty() && folded.back().addons.size() < kMaxAddons) {
      folded.back().addons.push_back(std::move(line.data()));
    }
  }
  lines = std::move(folded);
  flattened = false;
}

void ListaDetalhe::SplitIntoUnits(bool weighed) {
  ListaDetalhe pieces;
  pieces.flags = flags;
  for (LinhaDetalhe& line : lines) {
    const auto product = gtrlmart.FindByKey(line.product_code);
    if (!product || product->accounting_type == 0) {
      line.SplitQuantity(pieces, 1);
    } else if (weighed) {
      line.SplitQuantity(pieces, line.qnt * 0.05);
    } else {
      pieces.lines.push_back(std::move(line));
    }
  }
  lines = std::move(pieces.lines);
  Recompute();
}

bool ListaDetalhe::Serialize(ByteWriter& out) const {
  if (lines.size() > kMaxListLines) return false;
  // Packs into a separate buffer so that a line refused halfway leaves `out` untouched.
  ByteWriter packed;
  // Three lines with flag bits 0x02 give 0x02000003. Flag bits above the low eight are not stored,
  // nor is `flattened`.
  packed.U32(static_cast<std::uint32_t>(lines.size()) |
             static_cast<std::uint32_t>(flags.bits() & 0xff) << kCountBits);
  for (const LinhaDetalhe& line : lines) {
    if (!line.Pack(packed)) return false;
  }
  out.Append(packed.bytes());
  return true;
}

bool ListaDetalhe::Deserialize(ByteReader& in) {
  FreeLines();
  const std::uint32_t header = in.U32();
  flags = Flags<ListFlag>::FromBits(static_cast<std::int32_t>(header >> kCountBits));
  const std::uint32_t count = header & kCountMask;
  // Stops once the reader fails, so a count larger than the data cannot keep adding lines.
  for (std::uint32_t index = 0; index < count && in.ok(); ++index) {
    if (!lines.emplace_back().Unpack(in)) break;
  }
  if (!in.ok()) FreeLines();
  return in.ok();
}

std::size_t ListaDetalhe::SerializedSize() const {
  // The four bytes are the header word.
  std::size_t bytes = 4;
  for (const LinhaDetalhe& line : lines) bytes += line.PackedSize();
  return bytes;
}

void ListaDetalhe::ToSmlRows(SMLnode& node) const {
  for (const LinhaDetalhe& line : lines) line.ToSml(node.AddElement("row"));
}

void ListaDetalhe::FromSmlRows(const SMLnode& node) {
  FreeLines();
  for (const SMLnode& row : node) lines.emplace_back().FromSml(row);
}
