/*
 * Turns a flat list of product codes and quantities into order lines, fitting the codes after a
 * menu into that menu's positions. BuildFromCodeList walks the pairs and hands the rest of the
 * span to BuildMenuFromCodes at a menu; the signed `consumed` tells it how far to skip. The
 * quantities are expanded into single codes, those with just one possible position are fixed, and
 * FindCheapestAssignment searches for the others. Both builders work on the same span, so a pair
 * used in part is lowered in place and the walk meets only its remainder.
 */
#include "service/lines/code_lists.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/money.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/promo_data.h"
#include "service/tables/mesa.h"

namespace {

constexpr int kOpen = -1;
// More component codes than any real order holds: such a list is refused, not expanded.
constexpr std::int64_t kMostComponentCodes = 10000;

struct Group {
  int product = 0;
  std::vector<int> codes;      // Indexes into the code list.
  std::vector<int> positions;  // That allow the product.
};

// Depth-first search with a lower bound, over counts per product rather than single codes. `room_`
// and `counts_` describe the current branch and are restored after each recursive call; `best_` is
// a copy of the cheapest complete state.
class CheapestSearch {
 public:
  CheapestSearch(const PromoData& menu, std::vector<Group> groups, std::vector<int> room)
      : menu_(menu), groups_(std::move(groups)), room_(std::move(room)) {
    counts_.resize(groups_.size());
    cheapest_.resize(groups_.size());
    rest_.assign(groups_.size() + 1, 0);
    // Runs from the last group back, since each `rest_` adds to the one after it. Extra prices 1,
    // 0.5 and 2 give `cheapest` 0.5, 0.5, 2 and infinity. A group without positions keeps infinity
    // at slot 0, so Run finds nothing.
    for (std::size_t group = groups_.size(); group-- > 0;) {
      const Group& current = groups_[group];
      counts_[group].assign(current.positions.size(), 0);
      std::vector<double>& cheapest = cheapest_[group];
      cheapest.assign(current.positions.size() + 1, std::numeric_limits<double>::infinity());
      for (std::size_t slot = current.positions.size(); slot-- > 0;) {
        cheapest[slot] = std::min(
            cheapest[slot + 1], menu_.ProductExtraPrice(current.positions[slot], current.product));
      }
      rest_[group] = rest_[group + 1] + static_cast<double>(current.codes.size()) * cheapest[0];
    }
  }

  // The counts of each group's codes in each of its positions, or nothing.
  std::optional<std::vector<std::vector<int>>> Run() {
    Place(0, 0, static_cast<int>(groups_.empty() ? 0 : groups_[0].codes.size()), 0);
    return best_;
  }

 private:
  // Distributes what is left of group `group` from its `slot`-th position on; earlier positions
  // take as many as they can first, so the first of equal sums is the one found first.
  void Place(std::size_t group, std::size_t slot, int left, double cost) {
    // `>=` also drops equal sums, which keeps the first one found. An infinite bound ends here
    // too, as `best_cost_` starts finite.
    if (cost + LeastStillToCost(group, slot, left) >= best_cost_) return;
    if (group == groups_.size()) {
      best_cost_ = cost;
      best_ = counts_;
      return;
    }
    const Group& current = groups_[group];
    if (left == 0) {
      const int next =
          group + 1 < groups_.size() ? static_cast<int>(groups_[group + 1].codes.size()) : 0;
      Place(group + 1, 0, next, cost);
      return;
    }
    if (slot == current.positions.size()) return;
    const int position = current.positions[slot];
    const double extra = menu_.ProductExtraPrice(position, current.product);
    // Going down to 0 also tries leaving the codes to later positions. With 3 codes, room 2 and 2
    // and extras 0 and 0.5, taking 2 and 1 costs 0.5; starting with 1 then has a bound of 2 * 0.5
    // = 1 and is dropped.
    for (int taken = std::min(left, room_[position]); taken >= 0; --taken) {
      room_[position] -= taken;
      counts_[group][slot] = taken;
      Place(group, slot + 1, left - taken, cost + taken * extra);
      counts_[group][slot] = 0;
      room_[position] += taken;
    }
  }

  // What the codes still to place cost at least: each at the cheapest position left to it, room
  // aside. An extra price may be negative, so a dearer start can still end cheaper.
  double LeastStillToCost(std::size_t group, std::size_t slot, int left) const {
    if (group == groups_.size()) return 0;
    // The test on `left` avoids 0 times infinity, a NaN that would make the comparison in Place
    // false.
    const double these = left > 0 ? left * cheapest_[group][slot] : 0;
    return these + rest_[group + 1];
  }

  const PromoData& menu_;
  std::vector<Group> groups_;
  std::vector<std::vector<double>> cheapest_;  // Of a group from each of its positions on.
  std::vector<double> rest_;                   // Of all the codes of the groups from each on.
  std::vector<int> room_;
  std::vector<std::vector<int>> counts_;
  double best_cost_ = 1e10;
  std::optional<std::vector<std::vector<int>>> best_;
};

}  // namespace

bool FindCheapestAssignment(const PromoData& menu, int choices, int units,
                            const std::vector<int>& codes, std::vector<int>& assignment) {
  std::vector<int> room(choices, units);
  std::vector<Group> groups;
  for (std::size_t index = 0; index < codes.size(); ++index) {
    // Codes already placed only take up room. `assignment` must be as long as `codes` and hold -1
    // or a position below `choices`.
    if (assignment[index] != kOpen) {
      --room[assignment[index]];
      continue;
    }
    auto group = std::ranges::find(groups, codes[index], &Group::product);
    if (group == groups.end()) {
      groups.push_back({.product = codes[index]});
      group = groups.end() - 1;
      for (int position = 0; position < choices; ++position) {
        if (menu.FindProduct(position, codes[index]) >= 0) group->positions.push_back(position);
      }
    }
    group->codes.push_back(static_cast<int>(index));
  }
  const auto counts = CheapestSearch(menu, groups, room).Run();
  if (!counts) return false;
  for (std::size_t group = 0; group < groups.size(); ++group) {
    auto code = groups[group].codes.begin();
    for (std::size_t slot = 0; slot < groups[group].positions.size(); ++slot) {
      // A group's counts add up to its number of codes, so `code` stays in range. Codes 0, 2 and 5
      // with counts 2 and 1 put 0 and 2 in the first position and 5 in the second.
      for (int taken = 0; taken < (*counts)[group][slot]; ++taken) {
        assignment[*code++] = groups[group].positions[slot];
      }
    }
  }
  return true;
}

std::optional<int> BuildMenuFromCodes(ListaDetalhe& lines, std::span<CodePair> pairs,
                                      int employee_code, const Mesa& table, int& consumed) {
  const int menu_code = pairs.front().product_code;
  PromoData menu;
  menu.area = table.area();
  // Set before loading, so a menu that fails to load uses up only its own pair.
  consumed = -1;
  if (menu.Load(menu_code, true) != 0) return std::nullopt;
  const int choices = menu.choice_count();
  const int units = pairs.front().quantity;

  // The component codes, P for each menu unit, and how much of the last pair they took.
  const std::int64_t needed = static_cast<std::int64_t>(choices) * std::max(units, 0);
  std::int64_t available = 0;
  for (std::size_t index = 1; index < pairs.size(); ++index) {
    available += std::max(pairs[index].quantity, 0);
  }
  // The loop below relies on there being enough codes to stop before the span ends. A refusal
  // counts the whole rest of the list as used.
  if (available < needed || needed > kMostComponentCodes) {
    consumed = -static_cast<int>(pairs.size());
    return std::nullopt;
  }
  std::vector<int> codes;
  std::size_t last_pair = 0;
  int taken_of_last = 0;
  for (std::size_t index = 1; std::ssize(codes) < needed; ++index) {
    const int taken = static_cast<int>(
        std::min<std::int64_t>(std::max(pairs[index].quantity, 0), needed - std::ssize(codes)));
    codes.insert(codes.end(), taken, pairs[index].product_code);
    last_pair = index;
    taken_of_last = taken;
  }
  // With 3 choices and 2 menus, 6 codes are needed, and pairs of 4 and 5 give 4 and 2. The second
  // is used in part, so `used_pairs` is 2, the menu and the first pair, and the caller resumes at
  // the second.
  const bool last_in_part = last_pair > 0 && taken_of_last < pairs[last_pair].quantity;
  const int used_pairs = static_cast<int>(last_pair) + 1 - (last_in_part ? 1 : 0);

  // A code that only one position with room allows goes there, until nothing moves.
  std::vector<int> assignment(codes.size(), kOpen);
  std::vector<int> room(choices, units);
  bool possible = true;
  // Each placement takes room and may leave another code a single choice, hence the repeated
  // passes. For one menu, with code A allowed in 0 and B in 0 and 1, A takes 0 and B is left with
  // 1.
  for (bool moved = true; moved && possible;) {
    moved = false;
    for (std::size_t index = 0; index < codes.size() && possible; ++index) {
      if (assignment[index] != kOpen) continue;
      int allowed = 0;
      int only = kOpen;
      for (int position = 0; position < choices; ++position) {
        if (room[position] > 0 && menu.FindProduct(position, codes[index]) >= 0) {
          ++allowed;
          only = position;
        }
      }
      if (allowed == 0) possible = false;
      if (allowed == 1) {
        assignment[index] = only;
        --room[only];
        moved = true;
      }
    }
  }
  if (possible && std::ranges::count(assignment, kOpen) > 0) {
    possible = FindCheapestAssignment(menu, choices, units, codes, assignment);
  }
  if (!possible) {
    consumed = -used_pairs;
    return std::nullopt;
  }
  // Lowered only once every code has a position; a failure leaves the pairs as they were.
  if (last_in_part) pairs[last_pair].quantity -= taken_of_last;
  consumed = used_pairs;

  std::optional<int> last_menu;
  std::vector<bool> used(codes.size(), false);
  for (int unit = 0; unit < units; ++unit) {
    std::vector<int> components;
    double extras = 0;
    // There are `choices` times `units` codes and each position has room for `units`, so every
    // position is filled exactly and each menu finds one code in each.
    for (int position = 0; position < choices; ++position) {
      for (std::size_t index = 0; index < codes.size(); ++index) {
        if (used[index] || assignment[index] != position) continue;
        used[index] = true;
        components.push_back(codes[index]);
        extras += menu.ProductExtraPrice(position, codes[index]);
        break;
      }
    }
    for (int position = choices; position < menu.position_count(); ++position) {
      components.push_back(menu.ProductAt(position, 0));
      extras += menu.ExtraPriceAt(position, 0);
    }
    // The menu line carries what its components, added at their own prices, do not cover. Menu 10,
    // extras 1 and components 4, 3 and 2 give 10 + 1 - 9 = 2, so together they come to 11.
    double price = table.ProductPrice(employee_code, menu_code) + extras;
    for (const int component : components) price -= table.ProductPrice(employee_code, component);
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(menu_code, 1, price, employee_code);
    line.promotion = 1;
    for (const int component : components) {
      if (const auto added =
              line.AddAddon(component, 1, table.ProductPrice(employee_code, component),
                            employee_code, &table, true)) {
        line.addons[*added].promotion = 1;
      }
    }
    lines.lines.push_back(std::move(line));
    last_menu = lines.size() - 1;
  }
  return last_menu;
}

int BuildFromCodeList(ListaDetalhe& lines, std::span<CodePair> pairs, int employee_code,
                      const Mesa& table) {
  lines.FreeLines();
  const bool smart_fit = table.AreaFlags().Has(AreaOption::kSmartPromotionFit);
  int errors = 0;
  std::optional<int> last;
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    const CodePair pair = pairs[index];
    if (pair.quantity == 0) continue;
    const auto product = gtrlmart.FindByKey(pair.product_code);
    if (!product) {
      ++errors;
      continue;
    }
    const double conversion =
        IsNonZeroAmount(product->radio_conversion) ? product->radio_conversion : 1.0;
    const double quantity = pair.quantity * conversion;
    const double price = table.ProductPrice(employee_code, pair.product_code);
    if (product->product_type == ProductType::kAddOn) {
      // `last` is also empty after a menu that failed, so an add-on behind it is an error rather
      // than joining an earlier line.
      if (!last) {
        ++errors;
      } else {
        lines.lines[*last].AddAddon(pair.product_code, quantity, price, employee_code, &table,
                                    false);
      }
      continue;
    }
    const bool menu = IsPromotionMenu(pair.product_code);
    // With the area option set, a menu becomes a single line marked as promotion, and the pairs
    // after it are handled one by one.
    if (!menu || smart_fit) {
      LinhaDetalhe line =
          LinhaDetalhe::CreateForProduct(pair.product_code, quantity, price, employee_code);
      line.promotion = menu ? 1 : 0;
      lines.lines.push_back(std::move(line));
      last = lines.size() - 1;
      continue;
    }
    int consumed = 0;
    last = BuildMenuFromCodes(lines, pairs.subspan(index), employee_code, table, consumed);
    if (consumed < 0) {
      ++errors;
      // The loop's own step adds the remaining 1: for -3, index moves by 2 and then by 1, to the
      // first pair not used.
      index += -consumed - 1;
    } else {
      index += consumed - 1;
    }
  }
  // The walk goes on after an error so that later ones are counted too, but a single one empties
  // the list.
  if (errors > 0) lines.FreeLines();
  lines.Recompute();
  return errors;
}
