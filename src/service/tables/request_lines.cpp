// Applying a request's lines to a table: every new line is checked and stamped, the lines join the
// table's, menus are regrouped when the area asks for it, and the table's limits are enforced. A
// refused request leaves the table's lines as they were.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "printing/production_planning.h"
#include "service/lines/menu_regrouping.h"
#include "service/production/production_tickets.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Absorbs rounding in doubles: a quantity of 0.0000005 counts as zero, and a total a hair over its
// limit still passes.
constexpr double kTolerance = 1e-6;

// The general definitions keep the limits as numbers in the key's text: a weight may be 2.5 kg.
double QuantityLimit(std::string_view key) {
  return FindConfigNumber(key, kWholeSite).value_or(kDefaultLineQuantityLimit);
}

// The first failing check of one part of a new line, or 0.
int CheckPart(const LineData& part, bool exclusion_applies, const Mesa& table, double unit_limit,
              double weight_limit) {
  // The order decides which refusal is reported when several apply; the product must be found
  // before its limit and family can be checked.
  if (std::abs(part.qnt) <= kTolerance) return static_cast<int>(RequestResult::kZeroQuantity);
  const auto product = gtrlmart.FindByKey(part.product_code);
  if (!product) return static_cast<int>(RequestResult::kUnknownProduct);
  // Negative quantities are valid lines: only the upper bound is checked.
  const double limit = product->accounting_type != 0 ? weight_limit : unit_limit;
  if (part.qnt > limit + kTolerance) return static_cast<int>(RequestResult::kQuantityLimit);
  if (exclusion_applies &&
      IsEmployeeOrProductExcluded(product->code, product->family_code, table.area(), POSTO)) {
    return static_cast<int>(RequestResult::kExcludedProduct);
  }
  return 0;
}

// Marks a part as belonging to this request and table. Without look_up_product the warehouse is
// chosen for zone 0.
void StampPart(LineData& part, int request_number, int operation_value, int origin,
               const Mesa& table, const std::string& now, bool look_up_product) {
  part.process = table.opening.process;
  part.seq_number = 0;
  part.abs_number = request_number;
  part.operation = operation_value;
  part.operation_time = now;
  part.tax = table.ProductTaxRate(part.product_code);
  part.relation_time = std::string(kNoRelationTime);
  part.source = origin;
  int zone = 0;
  if (look_up_product) {
    if (const auto product = gtrlmart.FindByKey(part.product_code)) zone = product->print_zone;
  }
  part.warehouse_code = WarehouseForZone(table.area(), zone);
  part.table = table.number();
}

std::string CurrentHourMinute() {
  const DayAndTime now = GetNowSplit();
  return Format("%02d:%02d", now.time.hour, now.time.minute);
}

}  // namespace

// Checks and stamps one line, returning 0 or the refusal's code. A new line has its own product
// and its addons checked before anything is stamped, so a refused line stays unchanged. Lines in
// another state skip the checks but are stamped too.
int LinhaDetalhe::Register(int request_number, int operation_value, int origin, const Mesa& table,
                           double unit_limit, double weight_limit, ListaDetalhe& production,
                           ListaDetalhe& automatic) {
  const bool is_new = state == LineState::kNew;
  if (is_new) {
    // The main product escapes the exclusion check only as an addon with a promotion; an entry of
    // `addons` escapes it by its promotion alone.
    const bool main_exclusion = promotion == 0 || !is_addon;
    if (const int refused = CheckPart(*this, main_exclusion, table, unit_limit, weight_limit)) {
      return refused;
    }
    for (const LineData& addon : addons) {
      if (const int refused =
              CheckPart(addon, addon.promotion == 0, table, unit_limit, weight_limit)) {
        return refused;
      }
    }
  }
  const std::string now = CurrentHourMinute();
  ForEachPart([&](LineData& part) {
    StampPart(part, request_number, operation_value, origin, table, now, is_new);
  });
  if (state == LineState::kAutomaticElsewhere && IsConfigOn("PAUTOR")) {
    automatic.AppendAndRecompute(Clone());
  } else if (is_new) {
    // Set before cloning, so that the production copy carries the registered state.
    state = LineState::kRegistered;
    production.AppendAndRecompute(Clone());
  }
  return 0;
}

// Counts the lines whose own product is marked exclusive; addons are not looked at, so such a
// product passes as part of another line.
int ListaDetalhe::CountPromotionOnlyProducts() const {
  std::set<int> menu_only;
  for (const ExclusionRow& row : gtrlexcl) {
    if (row.ex_type == ExclusionKind::kExclusiveProduct &&
        row.entity_type == ExcludedEntity::kProduct) {
      menu_only.insert(row.entity);
    }
  }
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LinhaDetalhe& line) {
    return menu_only.contains(line.product_code);
  }));
}

// Registers the new lines one at a time, gathering copies, and adds them to the table's lines once
// all have passed. A refusal at a later step puts `table_lines` back from `saved`; `tickets` is
// filled only on success. The new lines themselves are stamped in place, and a refused one is
// removed from `new_lines`.
RequestResult Mesa::ApplyRequestLines(ListaDetalhe& table_lines, ListaDetalhe& new_lines,
                                      int request_number, int operation_kind, int source,
                                      RequestTickets& tickets) {
  const ListaDetalhe saved = table_lines;
  const double unit_limit = QuantityLimit("QTMAXN");
  const double weight_limit = QuantityLimit("QTMAXP");
  ListaDetalhe registered;
  ListaDetalhe production;
  ListaDetalhe automatic;

  int result = 0;
  int macro = 0;
  int macro_zone = 0;
  for (int index = 0; index < new_lines.size(); ++index) {
    LinhaDetalhe& line = new_lines.lines[index];
    // A line with a macro number acts on the lines after it, until the next such line. With macro
    // 3 and kind 2 the operation is 2 + 16 * 3 = 50. If the macro has a zone, a product of another
    // print zone gets macro 0, here operation 2.
    int line_macro = macro;
    if (macro_zone != 0) {
      const auto product = gtrlmart.FindByKey(line.product_code);
      if (product && product->print_zone != macro_zone) line_macro = 0;
    }
    result = line.Register(request_number, operation_kind + 16 * line_macro, source, *this,
                           unit_limit, weight_limit, production, automatic);
    if (result != 0) {
      new_lines.lines.erase(new_lines.lines.begin() + index);
      new_lines.Recompute();
      break;
    }
    registered.AppendAndRecompute(line.Clone());
    int zone = 0;
    if (const int number = line.MacroNumber(&zone); number >= 0) {
      macro = number;
      macro_zone = zone;
    }
  }

  const AreaRow area = Area();
  const bool smart_fit = area.mloc_autf.Has(AreaOption::kSmartPromotionFit);
  const bool split_first = smart_fit && area.mloc_aut2.Has(AreaOption2::kSplitBeforePromotionFit);
  if (result == 0) {
    registered.FoldAddons();
    // Both lists are split so that the regrouping works on old and new lines alike; the merge
    // below joins equal lines again.
    if (split_first) {
      registered.SplitIntoUnits(false);
      table_lines.SplitIntoUnits(false);
    }
    table_lines.AppendListAndRecompute(registered);
    if (smart_fit) RegroupMenusAndPromotions(table_lines, this);
    // Counted after the regrouping, so the check sees the lines as they would stay on the table.
    if (table_lines.CountPromotionOnlyProducts() != 0) {
      result = static_cast<int>(RequestResult::kPromotionOnly);
    } else {
      double limit = 0;
      // A card series' limit replaces the area's, even when it is zero, and zero means no limit.
      // With a limit of 50 a total of 50.00 passes and 50.01 is refused.
      if (const auto series = FindCardSeries()) {
        limit = series->maxvalue;
      } else if (const auto area_limit = FindConfigNumber("LOCLIM", this->area())) {
        limit = *area_limit;
      }
      if (IsNonZeroAmount(limit) && table_lines.TotalValue() > limit + kTolerance) {
        result = static_cast<int>(RequestResult::kTableValueLimit);
      }
    }
  }
  if (result != 0) {
    table_lines.CopyFrom(saved);
    return static_cast<RequestResult>(result);
  }

  tickets.production = std::move(production);
  tickets.automatic = std::move(automatic);
  if (split_first) table_lines.MergeEqualLines(MergeFlags{MergeFlag::kWithAddons});
  if (ProgramSettings.Exists("MERGE_TABLE")) {
    table_lines.MergeEqualLines(MergeFlags::FromBits(ProgramSettings.GetInt("MERGE_TABLE")));
  }
  return RequestResult::kOk;
}

// Sends the new lines as the client request first, then adds the automatic ones and sends both to
// production. With automatic lines alone the client request is skipped. The production list in
// `tickets` is changed on the way.
void Mesa::SendRequestTickets(RequestTickets& tickets, int source, double price_factor) {
  ListaDetalhe& production = tickets.production;
  if (!production.empty()) {
    production.FoldAddons();
    production.Recompute();
    ProductionHandleClientRequest(production, number(), 1);
  }
  if (!tickets.automatic.empty()) {
    tickets.automatic.FoldAddons();
    production.AppendListAndRecompute(tickets.automatic);
  }
  if (!production.empty()) {
    SendRequestToProduction(*this, production, production.lines.front().employee_code, source,
                            static_cast<int>(LineKind::kSale), price_factor, false, nullptr, {});
  }
}
