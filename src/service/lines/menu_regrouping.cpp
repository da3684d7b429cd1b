#include "service/lines/menu_regrouping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "core/money.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/product_facts.h"
#include "service/lines/promo_data.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"

namespace {

constexpr double kNoTotal = 1e9;
constexpr double kNoArrangement = 9e8;
// What one placement may round either way, as the bound of a branch adds unit values unrounded.
constexpr double kRoundingPerPlacement = 0.01;

// The order of lines in the ordered sets: product, employee, price, then time.
using LineKey = std::tuple<int, int, double, std::string>;
// What a free line adds to a total: two that agree here fill a position alike.
using ValueKey = std::tuple<int, double, double, double, double, double, int>;

LineKey KeyOf(const LineData& line) {
  return {line.product_code, line.employee_code, line.base_price, line.operation_time};
}

PromoData LoadComposition(int menu_code, int area) {
  PromoData composition;
  composition.area = area;
  composition.Load(menu_code, false);
  return composition;
}

int AreaOf(const Mesa* table) { return table ? table->area() : 0; }

// The result lines of one key, by their place in the list.
struct LinhaDetalheGrouped {
  std::vector<int> lines;
};

struct Candidate {
  double assigned = 0;  // Placed in menus.
  int owner = -1;       // The menu line the candidate came from, -1 for a free line.
  int position = 0;     // The 1-based position it must fill, 0 for any.
  LinhaDetalhe line;
  std::vector<double> used;  // Of each add-on, placed in menus.

  double left() const { return line.qnt - assigned; }
};

// One regrouping: the working structures that its steps share.
class Regrouping {
 public:
  Regrouping(ListaDetalhe& list, const Mesa* table)
      : list_(list),
        table_(table),
        area_(AreaOf(table)),
        exhaustive_(table && GetAreaOptionValue(area_, AreaSetting::kExhaustiveFitSearch, 0) != 0) {
  }

  void Run() {
    if (!list_.HasPromotionLines()) return;
    const ListaDetalhe saved = list_;
    BuildCandidates();
    TopUpComponents();
    MeasureBestSavings();
    original_size_ = list_.size();
    FillMenus(0);
    if (best_total_ >= kNoArrangement) {
      list_ = saved;
      return;
    }
    for (LinhaDetalhe& line : best_.lines) {
      line.ForEachPart([](LineData& part) {
        if (part.promotion == kCompleteMenuMark) part.promotion = 1;
      });
    }
    const Flags<ListFlag> flags = list_.flags;
    list_ = std::move(best_);
    list_.flags = flags;
    ReattachFreeAddons();
    list_.MergeEqualLines(kRegroupMerge);
  }

 private:
  bool IsMenu(const LinhaDetalhe& line) const { return line.promotion != 0; }
  bool HasNoPositions(const LinhaDetalhe& menu) const {
    return LoadComposition(menu.product_code, area_).position_count() == 0;
  }

  void BuildCandidates() {
    std::vector<LinhaDetalhe> staying;
    std::vector<LinhaDetalhe> free_lines;
    for (LinhaDetalhe& line : list_.lines) {
      if (!IsMenu(line)) {
        (line.qnt >= 0 ? free_lines : staying).push_back(std::move(line));
        continue;
      }
      LinhaDetalhe extras = line;
      std::erase_if(extras.addons, [](const LineData& addon) { return addon.promotion != 0; });
      std::erase_if(line.addons, [](const LineData& addon) { return addon.promotion == 0; });
      if (!extras.addons.empty()) kept_extras_[KeyOf(line)].push_back(std::move(extras));
      // A menu without positions (a happy-hour menu outside its hour) has none that its
      // components could move to, so even the exhaustive search keeps it whole.
      if ((!exhaustive_ || HasNoPositions(line)) && IsMenuComplete(line, area_)) {
        line.promotion = kCompleteMenuMark;
        free_lines.push_back(std::move(line));
        continue;
      }
      const int owner = static_cast<int>(staying.size());
      if (IsNonZeroAmount(line.qnt) && !line.addons.empty()) {
        line.base_price = MenuBasePrice(line, table_);
        if (line.discount > line.base_price) line.discount = line.base_price;
        if (line.base_price < line.offer + line.discount) {
          line.offer = line.base_price - line.discount;
        }
      }
      SplitOffComponents(line, owner);
      staying.push_back(std::move(line));
    }
    for (LinhaDetalhe& line : free_lines) AddCandidate({.line = std::move(line)});
    list_.lines = std::move(staying);
  }

  void SplitOffComponents(LinhaDetalhe& menu, int owner) {
    std::vector<LineData> components = std::move(menu.addons);
    menu.addons.clear();
    for (std::size_t index = 0; index < components.size(); ++index) {
      const LineData& component = components[index];
      LinhaDetalhe line;
      line.data() = component;
      line.promotion = component.promotion - 1;
      if (component.promotion > 1) {
        while (index + 1 < components.size() && components[index + 1].promotion >= 2 &&
               !(components[index + 1].promotion == 2 &&
                 IsPromotionMenu(components[index + 1].product_code))) {
          LineData part = components[++index];
          --part.promotion;
          line.addons.push_back(std::move(part));
        }
      }
      Candidate candidate{
          .owner = exhaustive_ ? -1 : owner,
          .position = exhaustive_ ? 0 : ComponentPosition(menu, line.product_code, area_),
          .line = std::move(line)};
      AddCandidate(std::move(candidate));
    }
  }

  void AddCandidate(Candidate candidate) {
    candidate.used.assign(candidate.line.addons.size(), 0);
    candidates_.push_back(std::move(candidate));
  }

  void TopUpComponents() {
    for (Candidate& source : candidates_) {
      if (source.owner >= 0 || !source.line.addons.empty()) continue;
      for (Candidate& component : candidates_) {
        if (component.owner < 0 || !component.line.addons.empty() ||
            component.line.product_code != source.line.product_code) {
          continue;
        }
        const double missing = list_.lines[component.owner].qnt - component.line.qnt;
        if (missing <= 1e-6) continue;
        const double given = std::min(missing, source.line.qnt);
        component.line.qnt += given;
        source.line.qnt -= given;
        if (source.line.qnt <= 1e-6) break;
      }
    }
    std::erase_if(candidates_, [](const Candidate& candidate) {
      return candidate.owner < 0 && candidate.line.addons.empty() && candidate.line.qnt <= 1e-6;
    });
  }

  void FillMenus(int cursor) {
    if (ReachedBefore(cursor)) return;
    for (; cursor < list_.size(); ++cursor) {
      const LinhaDetalhe& line = list_.lines[cursor];
      if (!IsMenu(line) || IsMenuComplete(line, area_)) continue;
      const PromoData composition = LoadComposition(line.product_code, area_);
      FillPosition(0, cursor, composition);
      return;
    }
    EvaluateArrangement();
  }

  bool Allows(const PromoData& composition, int position, int product) const {
    return composition.FindProduct(position, product) >= 0;
  }

  void FillPosition(int position, int menu, const PromoData& composition) {
    if (CannotBeatBest(menu)) return;
    if (position == composition.position_count()) {
      for (const Candidate& candidate : candidates_) {
        if (candidate.owner == menu && IsNonZeroAmount(candidate.left())) return;
      }
      FillMenus(menu + 1);
      return;
    }
    for (int index = 0; index < static_cast<int>(candidates_.size()); ++index) {
      const Candidate& fixed = candidates_[index];
      if (fixed.owner != menu || fixed.position != position + 1) continue;
      if (!IsNonZeroAmount(fixed.left())) {
        FillPosition(position + 1, menu, composition);
      } else if (Allows(composition, position, fixed.line.product_code)) {
        TryCandidate(position, menu, index, composition);
      }
      return;
    }
    std::vector<int> choices;
    std::vector<ValueKey> tried;
    for (int index = 0; index < static_cast<int>(candidates_.size()); ++index) {
      const Candidate& candidate = candidates_[index];
      const bool eligible =
          candidate.owner < 0 || (candidate.owner == menu &&
                                  (candidate.position == 0 || candidate.position == position + 1));
      if (!eligible || !IsNonZeroAmount(candidate.left()) ||
          !Allows(composition, position, candidate.line.product_code)) {
        continue;
      }
      // A candidate like one tried before gives the same totals, and the earlier one wins ties.
      if (candidate.owner < 0 && candidate.line.addons.empty()) {
        const LinhaDetalhe& line = candidate.line;
        const ValueKey key{line.product_code, candidate.left(), line.base_price, line.discount,
                           line.offer,        line.tax,         line.promotion};
        if (std::ranges::find(tried, key) != tried.end()) continue;
        tried.push_back(key);
      }
      choices.push_back(index);
    }
    // The exhaustive search tries what saves most first, so that the first arrangement it reaches
    // is already a good one and the bound cuts the rest; the order is the same on every terminal.
    if (exhaustive_) {
      const double quantity = list_.lines[menu].qnt;
      std::ranges::stable_sort(choices, {}, [&](int index) {
        const Candidate& candidate = candidates_[index];
        return (ExtraPrice(composition, position, candidate) - unit_values_[index]) *
               std::min(candidate.left(), quantity);
      });
    }
    for (const int index : choices) {
      const bool acceptable = TryCandidate(position, menu, index, composition);
      if (!exhaustive_ && acceptable) return;
    }
    FillPosition(position + 1, menu, composition);
  }

  static double ExtraPrice(const PromoData& composition, int position, const Candidate& candidate) {
    return composition.ExtraPriceAt(position,
                                    composition.FindProduct(position, candidate.line.product_code));
  }

  static double UnitValue(const LinhaDetalhe& line) {
    return IsNonZeroAmount(line.qnt) ? line.NetValueWithAddons() / line.qnt : 0;
  }

  // For each menu product, what a unit of the menu can save at most: in every position, the
  // candidate whose extra price is furthest below its own value. Candidates do not change while
  // the search runs, so this holds for every branch.
  void MeasureBestSavings() {
    unit_values_.clear();
    for (const Candidate& candidate : candidates_)
      unit_values_.push_back(UnitValue(candidate.line));
    for (const LinhaDetalhe& line : list_.lines) {
      if (!IsMenu(line) || best_savings_.contains(line.product_code)) continue;
      const PromoData composition = LoadComposition(line.product_code, area_);
      BestSaving best;
      for (int position = 0; position < composition.position_count(); ++position) {
        double saving = 0;  // A position may stay empty.
        for (std::size_t index = 0; index < candidates_.size(); ++index) {
          const int product = candidates_[index].line.product_code;
          if (!Allows(composition, position, product)) continue;
          saving = std::min(saving,
                            composition.ProductExtraPrice(position, product) - unit_values_[index]);
        }
        best.per_unit += saving;
      }
      best.positions = composition.position_count();
      best_savings_[line.product_code] = best;
    }
  }

  // Menus alike and lines alike reach the same state by many ways. From a state reached before,
  // the same choices follow and add the same to the total, so only a way that comes to it at a
  // lower total can end better; a way at the same total would only tie, and ties keep the
  // earlier arrangement.
  bool ReachedBefore(int cursor) {
    const double total = PlainTotal();
    const auto [seen, added] = reached_.try_emplace(StateOf(cursor), total);
    if (added) return false;
    if (total >= seen->second - 1e-9) return true;
    seen->second = total;
    return false;
  }

  // What the rest of the search depends on: what each candidate has placed, and the lines from
  // the cursor on that splitting made. The lines of the list from the cursor on are untouched.
  std::string StateOf(int cursor) const {
    std::string state;
    const auto add = [&state](std::int64_t value) {
      state.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const auto amount = [](double value) { return std::llround(value * 1e6); };
    add(cursor);
    add(list_.size());
    for (std::size_t index = 0; index < candidates_.size(); ++index) {
      const Candidate& candidate = candidates_[index];
      const bool placed =
          amount(candidate.assigned) != 0 ||
          std::ranges::any_of(candidate.used, [&](double used) { return amount(used) != 0; });
      if (!placed) continue;
      add(static_cast<std::int64_t>(index));
      add(amount(candidate.line.qnt));
      add(amount(candidate.assigned));
      for (const double used : candidate.used) add(amount(used));
    }
    for (int index = std::max(cursor, original_size_); index < list_.size(); ++index) {
      list_.lines[index].ForEachPart([&](const LineData& part) {
        add(part.product_code);
        add(part.promotion);
        add(amount(part.qnt));
        add(amount(part.base_price));
      });
    }
    return state;
  }

  // True when no arrangement below this branch can come under the best total: the total as it
  // stands, less the most that every menu still to fill can save, is not below it. Splitting a
  // menu may fill the positions already filled again in its clone, so the menu being filled
  // counts all its positions.
  bool CannotBeatBest(int menu) const {
    if (best_total_ >= kNoArrangement) return false;
    double bound = PlainTotal();
    for (int index = menu; index < list_.size(); ++index) {
      const LinhaDetalhe& line = list_.lines[index];
      if (!IsMenu(line)) continue;
      const auto best = best_savings_.find(line.product_code);
      if (best == best_savings_.end()) continue;
      bound += std::abs(line.qnt) * best->second.per_unit -
               kRoundingPerPlacement * best->second.positions;
    }
    return bound >= best_total_ - 1e-6;
  }

  bool TryCandidate(int position, int menu, int index, const PromoData& composition) {
    const int product = candidates_[index].line.product_code;
    const double extra =
        composition.ExtraPriceAt(position, composition.FindProduct(position, product));
    const double menu_quantity = list_.lines[menu].qnt;
    const int whole = RoundToInt(menu_quantity);
    const double placed = std::min(candidates_[index].left(), menu_quantity);
    const int width = std::max(1, RoundToInt(placed + 0.4999999));
    std::optional<Split> split;
    if (whole - 1e-6 > width) split = SplitMenuLine(menu, width, whole);

    LinhaDetalhe& menu_line = list_.lines[menu];
    const double old_price = menu_line.base_price;
    const std::size_t old_addons = menu_line.addons.size();
    Candidate& candidate = candidates_[index];
    LineData copy = candidate.line.data();
    copy.qnt = placed;
    std::vector<double> addon_taken(candidate.line.addons.size(), 0);
    double unit_value;
    if (candidate.line.addons.empty()) {
      copy.promotion = 1;
      unit_value = NetValueOf(copy) / placed;
      menu_line.addons.push_back(copy);
    } else {
      copy.promotion =
          (candidate.line.promotion == kCompleteMenuMark ? 1 : candidate.line.promotion) + 1;
      unit_value = candidate.line.NetValueWithAddons() / candidate.line.qnt;
      menu_line.addons.push_back(copy);
      for (std::size_t part = 0; part < candidate.line.addons.size(); ++part) {
        const LineData& addon = candidate.line.addons[part];
        // The placement that uses the line up takes the rest of its add-ons too, or what is
        // more than one a unit would be lost.
        const double rest = addon.qnt - candidate.used[part];
        const double taken =
            IsNonZeroAmount(candidate.left() - placed) ? std::min(placed, rest) : rest;
        if (taken <= 1e-6) continue;
        LineData addon_copy = addon;
        addon_copy.qnt = taken;
        ++addon_copy.promotion;
        menu_line.addons.push_back(std::move(addon_copy));
        candidate.used[part] += taken;
        addon_taken[part] = taken;
      }
    }
    candidate.assigned += placed;
    menu_line.base_price -= (unit_value - extra) * placed / width;

    FillPosition(position + 1, menu, composition);

    LinhaDetalhe& restored = list_.lines[menu];
    restored.addons.resize(old_addons);
    restored.base_price = old_price;
    Candidate& undone = candidates_[index];
    undone.assigned -= placed;
    for (std::size_t part = 0; part < addon_taken.size(); ++part)
      undone.used[part] -= addon_taken[part];
    if (split) JoinMenuLine(*split);

    if (!IsNonZeroAmount(extra)) return true;
    for (int other = 0; other < composition.position_count(); ++other) {
      if (other == position || !Allows(composition, other, product)) continue;
      if (composition.ProductExtraPrice(other, product) < extra - 1e-6) return false;
    }
    return true;
  }

  // What a split changed, to be put back exactly.
  struct Split {
    int menu = 0;
    LinhaDetalhe line;                             // The menu line before it.
    std::vector<std::pair<int, Candidate>> owned;  // Its components before it.
    std::size_t candidate_count = 0;
  };

  // The menu keeps `width` units; a clone at the end of the list takes the rest, with the part of
  // each of its components above `width`.
  Split SplitMenuLine(int menu, int width, int whole) {
    Split split{.menu = menu, .line = list_.lines[menu], .candidate_count = candidates_.size()};
    LinhaDetalhe rest = split.line;
    list_.lines[menu].ForEachPart([&](LineData& part) { part.qnt = part.qnt / whole * width; });
    rest.ForEachPart([&](LineData& part) { part.qnt = part.qnt / whole * (whole - width); });
    const int clone = list_.size();
    list_.lines.push_back(std::move(rest));
    for (std::size_t index = 0; index < split.candidate_count; ++index) {
      Candidate& candidate = candidates_[index];
      if (candidate.owner != menu || candidate.line.qnt <= width + 1e-6) continue;
      split.owned.emplace_back(static_cast<int>(index), candidate);
      Candidate excess = candidate;
      excess.owner = clone;
      excess.line.qnt = candidate.line.qnt - width;
      excess.assigned = std::max(0.0, candidate.assigned - width);
      candidate.line.qnt = width;
      candidate.assigned = std::min(candidate.assigned, static_cast<double>(width));
      candidates_.push_back(std::move(excess));
      unit_values_.push_back(unit_values_[index]);
    }
    return split;
  }

  // The clone's quantity returns to the menu and the components split off to theirs.
  void JoinMenuLine(Split& split) {
    list_.lines.pop_back();
    list_.lines[split.menu] = std::move(split.line);
    candidates_.resize(split.candidate_count);
    unit_values_.resize(split.candidate_count);
    for (auto& [index, candidate] : split.owned) candidates_[index] = std::move(candidate);
  }

  void EvaluateArrangement() {
    for (const Candidate& candidate : candidates_) {
      if (candidate.owner >= 0 && IsNonZeroAmount(candidate.left())) return;
    }
    // Arrangements are weighed by what their own lines come to. A table's computed lines (a
    // minimum consumption, a percentage charge or discount) follow that value and do not order
    // arrangements otherwise; weighed with them, no branch could be cut, and a banquet with a
    // percentage discount would hold the screen for as long as every arrangement takes.
    const double total = PlainTotal();
    if (!(best_total_ - 1e-6 > total)) return;
    ListaDetalhe arrangement;
    arrangement.flags = list_.flags;
    arrangement.lines = list_.lines;
    for (const Candidate& candidate : candidates_) {
      if (IsNonZeroAmount(candidate.left())) arrangement.lines.push_back(Rest(candidate));
    }
    arrangement.Recompute();
    best_total_ = total;
    best_ = std::move(arrangement);
  }

  // What is left of a free line that the menus did not take.
  static LinhaDetalhe Rest(const Candidate& candidate) {
    LinhaDetalhe rest = candidate.line;
    rest.qnt = candidate.left();
    for (std::size_t part = 0; part < rest.addons.size(); ++part) {
      rest.addons[part].qnt -= candidate.used[part];
    }
    std::erase_if(rest.addons, [](const LineData& addon) { return addon.qnt <= 1e-6; });
    return rest;
  }

  double PlainTotal() const {
    double total = list_.TotalValue();
    for (const Candidate& candidate : candidates_) {
      if (!IsNonZeroAmount(candidate.left())) continue;
      LineData rest = candidate.line.data();
      rest.qnt = candidate.left();
      total += NetValueOf(rest);
      for (std::size_t part = 0; part < candidate.line.addons.size(); ++part) {
        LineData addon = candidate.line.addons[part];
        addon.qnt -= candidate.used[part];
        if (addon.qnt > 1e-6) total += NetValueOf(addon);
      }
    }
    return total;
  }

  // The extras taken off menu lines go back onto result lines of the same key; extras whose key
  // no longer exists, as filling a menu changes its price, go to the last line of the same menu
  // product, of the same employee and time where there is one.
  void ReattachFreeAddons() {
    std::map<LineKey, LinhaDetalheGrouped> groups;
    for (int index = 0; index < list_.size(); ++index) {
      groups[KeyOf(list_.lines[index])].lines.push_back(index);
    }
    for (auto& [key, kept] : kept_extras_) {
      const auto group = groups.find(key);
      if (group != groups.end()) {
        const std::vector<int>& members = group->second.lines;
        for (std::size_t member = 0; member + 1 < members.size() && !kept.empty(); ++member) {
          LinhaDetalhe& line = list_.lines[members[member]];
          LinhaDetalhe& source = kept.front();
          for (LineData& extra : source.addons) {
            const double units = std::floor(std::min(extra.qnt, line.qnt));
            if (units <= 0) continue;
            Reattach(line, extra, units);
            extra.qnt -= units;
          }
          std::erase_if(source.addons, [](const LineData& extra) { return extra.qnt <= 0; });
          if (source.addons.empty()) kept.erase(kept.begin());
        }
        for (LinhaDetalhe& source : kept) {
          for (const LineData& extra : source.addons) {
            if (extra.qnt > 0) Reattach(list_.lines[members.back()], extra, extra.qnt);
          }
        }
        continue;
      }
      const auto& [product, employee, price, time] = key;
      (void)price;
      std::optional<int> target;
      for (int index = list_.size() - 1; index >= 0 && !target; --index) {
        const LinhaDetalhe& line = list_.lines[index];
        if (line.product_code == product && line.employee_code == employee &&
            line.operation_time == time) {
          target = index;
        }
      }
      for (int index = list_.size() - 1; index >= 0 && !target; --index) {
        if (list_.lines[index].product_code == product) target = index;
      }
      for (LinhaDetalhe& source : kept) {
        for (const LineData& extra : source.addons) {
          if (extra.qnt <= 0) continue;
          if (target) {
            Reattach(list_.lines[*target], extra, extra.qnt);
          } else {
            // No line of the menu is left: the extra stays on the bill as a line of its own.
            LinhaDetalhe line;
            line.data() = extra;
            list_.lines.push_back(std::move(line));
          }
        }
      }
    }
    kept_extras_.clear();
  }

  void Reattach(LinhaDetalhe& line, const LineData& extra, double quantity) {
    if (!line.AddAddon(extra.product_code, quantity, extra.base_price, extra.employee_code, table_,
                       false)) {
      LineData copy = extra;
      copy.qnt = quantity;
      line.addons.push_back(std::move(copy));
    }
  }

  ListaDetalhe& list_;
  const Mesa* table_;
  int area_;
  bool exhaustive_;
  std::vector<Candidate> candidates_;
  std::map<LineKey, std::vector<LinhaDetalhe>> kept_extras_;
  struct BestSaving {
    double per_unit = 0;  // At most zero.
    int positions = 0;
  };
  std::map<int, BestSaving> best_savings_;
  std::vector<double> unit_values_;  // Of each candidate, by its place in the array.
  int original_size_ = 0;            // Of the list before any split.
  std::unordered_map<std::string, double> reached_;  // The lowest total at which each state was.
  double best_total_ = kNoTotal;
  ListaDetalhe best_;
};

}  // namespace

void RegroupMenusAndPromotions(ListaDetalhe& lines, const Mesa* table) {
  Regrouping(lines, table).Run();
}

bool IsMenuComplete(const LinhaDetalhe& menu, int area) {
  if (menu.promotion == kCompleteMenuMark) return true;
  int filled = 0;
  for (const LineData& addon : menu.addons) {
    const bool component =
        addon.promotion == 1 || (addon.promotion == 2 && IsPromotionMenu(addon.product_code));
    if (component && addon.qnt >= menu.qnt - 1e-6) ++filled;
  }
  const PromoData composition = LoadComposition(menu.product_code, area);
  // A menu without positions (a happy-hour menu outside its hour) has nothing left to fill.
  return filled >= composition.position_count();
}

double MenuBasePrice(const LinhaDetalhe& menu, const Mesa* table) {
  if (table && GetAreaOptionValue(table->area(), AreaSetting::kFitUsesDatabasePrice, 0) != 0) {
    return table->ProductPrice(menu.employee_code, menu.product_code);
  }
  if (!IsNonZeroAmount(menu.qnt)) return 0;
  const PromoData composition = LoadComposition(menu.product_code, AreaOf(table));
  double price = menu.NetValueWithAddons() / menu.qnt;
  for (const LineData& addon : menu.addons) {
    for (int position = 0; position < composition.position_count(); ++position) {
      if (composition.FindProduct(position, addon.product_code) >= 0) {
        price -= composition.ProductExtraPrice(position, addon.product_code);
        break;
      }
    }
  }
  return price;
}

int ComponentPosition(const LinhaDetalhe& menu, int product_code, int area) {
  const PromoData composition = LoadComposition(menu.product_code, area);
  int found = 0;
  for (int position = 0; position < composition.position_count(); ++position) {
    if (composition.FindProduct(position, product_code) < 0) continue;
    if (found != 0) return 0;
    found = position + 1;
  }
  return found;
}
