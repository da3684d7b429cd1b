/*
 * Turns the lines of a request into ticket lines in steps that leave their input list untouched.
 * PrepareProductionLines builds a regrouped copy, DistributeLinesToZones sorts a list into
 * printing zones as indexes, and AddTicketLines lays lines out on a RequestJob while storing plain
 * copies of them for request-data devices. Since the zones hold indexes and not lines, the list
 * must keep its order and size for as long as they are used.
 */
#include "service/production/production_tickets.h"

#include <algorithm>

#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "printing/document_layout.h"
#include "printing/printing_zones.h"
#include "printing/production_planning.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kDefaultMergeFlags = 1600;
constexpr int kOrderCodeModulo = 1000000;
constexpr std::string_view kMacroQuantity = "---";

std::optional<ProductRow> Product(int code) { return gtrlmart.FindByKey(code); }

// Rounding residue below one millionth, of either sign, counts as zero.
bool IsZero(double value) { return std::abs(value) < 1e-6; }

// Divides by `part.qnt` for a main line, so the caller must have ruled out a zero quantity, as
// AddTicketLines does. Add-ons get no price fields, because the value passed for the main line
// already includes them.
DetailRecord LineFields(const LineData& part, const ProductRow& product, int kind, bool main,
                        double line_value, bool macro) {
  const double sign = IsCancellationKind(kind) ? -1 : 1;
  DetailRecord fields;
  fields[LayoutField::kQuantity] =
      macro && main ? std::string(kMacroQuantity) : FormatProductQuantity(part.qnt * sign, product);
  fields[LayoutField::kShortName] = part.description;
  fields[LayoutField::kProduct] = StrTrim(product.name);
  // Keeps the last six digits without padding: 12345678 shows as 345678 and 1000042 as 42.
  fields[LayoutField::kCode] = Format("%d", part.order_code % kOrderCodeModulo);
  if (main) {
    fields[LayoutField::kUnitPrice] = FormatMoney(line_value * sign / part.qnt);
    fields[LayoutField::kTotalPrice] = FormatMoney(line_value * sign);
  }
  return fields;
}

}  // namespace

int PrintSortOrder(int product_code) {
  const std::optional<ProductRow> product = Product(product_code);
  return product ? product->print_sort_order : 0;
}

void RequestJob::AddLine(const LineData& line) {
  LinhaDetalhe copy;
  copy.data() = line;
  lines.lines.push_back(std::move(copy));
}

// Leaves `kind` as it was; AddTicketLines sets it again with the next lines.
void RequestJob::Clear() {
  job.Clear();
  lines.FreeLines();
}

bool IsMacroHeaderLine(const LinhaDetalhe& line, bool same_zone) {
  if (!IsZero(line.NetValue())) return false;
  const std::string product = Format("%d", line.product_code);
  // A row names its product either as text in the description or as a number in `param_value`. A
  // row passed over for its zone limit does not end the search, as a later one may still match.
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kMacro))) {
    if (StrTrim(row.description) != product && RoundToInt(row.param_value) != line.product_code) {
      continue;
    }
    if (same_zone && ParseInt(row.text) != 0) continue;
    return true;
  }
  return false;
}

void PrepareProductionLines(const ListaDetalhe& source, ListaDetalhe& destination,
                            bool do_not_group, int* earliest_expiry, int expiry_base) {
  // Folding changes the list, so it is done on a copy. The loop below needs every add-on under its
  // line.
  ListaDetalhe folded = source;
  if (folded.flattened) folded.FoldAddons();
  destination.FreeLines();
  int earliest = 0;
  for (const LinhaDetalhe& line : folded.lines) {
    LinhaDetalhe copy;
    copy.data() = line.data();
    copy.state = line.state;
    // Held back until the line itself is stored, so that they land right behind it.
    std::vector<LinhaDetalhe> own_lines;
    for (const LineData& addon : line.addons) {
      const std::optional<ProductRow> product = Product(addon.product_code);
      if (!product || product->product_type == ProductType::kAddOn) {
        copy.addons.push_back(addon);
      } else {
        LinhaDetalhe own;
        own.data() = addon;
        own_lines.push_back(std::move(own));
      }
    }
    // With a base of 600, planned expiries of 20 and 15 give 620 and then 615, and 615 is kept.
    // Add-ons are not looked at, not even those that become lines.
    if (const std::optional<int> expiry = PlannedProductExpiry(line.product_code)) {
      const int candidate = expiry_base + *expiry;
      if (earliest == 0 || candidate < earliest) earliest = candidate;
    }
    destination.lines.push_back(std::move(copy));
    for (LinhaDetalhe& own : own_lines) destination.lines.push_back(std::move(own));
  }
  if (earliest_expiry) *earliest_expiry = earliest;
  // The presence of the setting decides, so it overrules `do_not_group` whatever its value.
  if (ProgramSettings.Exists("MERGE_REQUEST")) {
    destination.MergeEqualLines(MergeFlags::FromBits(ProgramSettings.GetInt("MERGE_REQUEST")));
  } else if (!do_not_group) {
    destination.MergeEqualLines(MergeFlags::FromBits(kDefaultMergeFlags));
  }
  destination.Recompute();
  // Comes last, so that the merge is given lines with their add-ons still attached; the copy ends
  // in the same form as the source.
  if (source.flattened) destination.FlattenAddons();
}

ZoneLists DistributeLinesToZones(const ListaDetalhe& copy) {
  ZoneLists lists;
  for (int index = 0; index < copy.size(); ++index) {
    const LinhaDetalhe& line = copy.lines[index];
    const std::optional<ProductRow> product = Product(line.product_code);
    if (!product) continue;
    if (IsMacroHeaderLine(line, true)) {
      // A header goes to every zone, and the count lets ProductionSend::Run tell a zone that holds
      // headers alone from one with lines of its own.
      for (std::vector<int>& zone : lists.zones) zone.push_back(index);
      ++lists.macro_headers;
    } else if (product->print_zone >= 0 && product->print_zone < kProductionZones) {
      lists.zones[product->print_zone].push_back(index);
    }
    // Independent of the branch above, so a header whose own zone is secondary is listed here too.
    if (product->print_zone >= 0 && product->print_zone < kProductionZones &&
        GetZoneSetting(ZoneSetting::kSecondary, product->print_zone) != 0) {
      lists.secondary.push_back(index);
    }
  }
  return lists;
}

void AddTicketLines(std::vector<LinhaDetalhe> lines, RequestJob& ticket, int line_type,
                    int addon_type, int* card_counter, int kind, double table_total) {
  // Stable, so lines of equal sort order keep the order they came in. The list is the method's own
  // copy, and the caller's stays unsorted.
  std::ranges::stable_sort(lines, [](const LinhaDetalhe& a, const LinhaDetalhe& b) {
    return PrintSortOrder(a.product_code) < PrintSortOrder(b.product_code);
  });
  ticket.kind = kind;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    LinhaDetalhe& line = lines[at];
    std::ranges::stable_sort(line.addons, [](const LineData& a, const LineData& b) {
      return PrintSortOrder(a.product_code) < PrintSortOrder(b.product_code);
    });
    std::vector<DetailRecord> records;
    const std::optional<ProductRow> product = Product(line.product_code);
    // A line with an unknown product or no quantity is not printed itself, but except on card
    // printers its add-ons still are.
    if (product && !IsZero(line.qnt)) {
      DetailRecord fields = LineFields(line, *product, kind, true, line.NetValueWithAddons(),
                                       IsMacroHeaderLine(line, false));
      if (card_counter && at + 1 == lines.size()) {
        fields[LayoutField::kSubtotal] = FormatMoney(table_total);
      }
      records.push_back(std::move(fields));
      ticket.AddLine(line);
      PrintDocumentLayoutFields(LayoutType::kRequest, line_type, records, ticket.job, false);
      if (card_counter) {
        // Counts the printed line, so that the next ticket on the card can feed past it.
        ++*card_counter;
        continue;
      }
    }
    if (card_counter) continue;
    for (const LineData& addon : line.addons) {
      const std::optional<ProductRow> addon_product = Product(addon.product_code);
      if (!addon_product || IsZero(addon.qnt)) continue;
      records.push_back(LineFields(addon, *addon_product, kind, false, 0, false));
      ticket.AddLine(addon);
    }
    if (!records.empty()) {
      PrintDocumentLayoutFields(LayoutType::kRequest, addon_type, records, ticket.job, false);
    }
  }
}
