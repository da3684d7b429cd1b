/*
 * Decides when two order lines count as one, joins them, and takes wanted quantities out of a
 * table's lines. Merging runs from the list methods through MergeIfEqual, which checks the data
 * under the given flags, tries a tree merge of the add-ons if the flags ask for it, and otherwise
 * compares add-ons pair by pair. Taking works by score: SimilarityScore rates the table's lines
 * against a wanted one and TakeOne moves quantity from the best until nothing is wanted or nothing
 * fits. Quantities below 1e-6 count as used up. The list methods recompute the list once its lines
 * have changed.
 */
#include "service/lines/line_matching.h"

#include <algorithm>
#include <map>

#include "core/money.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/product_facts.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

bool Differ(double a, double b) { return IsNonZeroAmount(a - b); }

double Blend(double into, double from, double weight) {
  // Equal values stay as they are: a price of four decimals is not rounded to money.
  if (!Differ(into, from)) return into;
  // The weight is the share of `into` in the joint quantity. Three units at 2.00 and one at 3.00
  // have weight 0.75, which gives 0.25 x 3 + 0.75 x 2 = 2.25.
  return RoundMoneyAmount((1 - weight) * from + weight * into);
}

// Lists the sizes of the add-ons in the order they first appear, each once: sizes 1, 1, 2, 1 give
// 1, 2. That order is what MergeComposed uses as depth.
std::vector<int> SizeLevels(const LinhaDetalhe& line) {
  std::vector<int> levels;
  for (const LineData& addon : line.addons) {
    const int size = ProductSizeOf(addon.product_code);
    if (std::ranges::find(levels, size) == levels.end()) levels.push_back(size);
  }
  return levels;
}

// A node of the size-level tree of a composed merge; node 0 is the root, without a record.
struct comp_tree {
  LineData line;
  // Children and parent are indexes into the tree's vector, not pointers, because the vector may
  // move its nodes as it grows.
  std::vector<int> children;
  int parent = -1;
  // The root keeps -1, below the level of any add-on, so climbing towards a lower level stops
  // there at the latest.
  int level = -1;
};

// Puts each node before its children, which turns the tree back into the flat add-on list of a
// line. The starting node itself is not written.
void WriteDepthFirst(const std::vector<comp_tree>& tree, int node, std::vector<LineData>& out) {
  for (const int child : tree[node].children) {
    out.push_back(tree[child].line);
    WriteDepthFirst(tree, child, out);
  }
}

using Quantities = std::map<int, double>;

// An add-on product that occurs more than once is summed, so lines compare by total quantity and
// not by how it is split.
Quantities AddonQuantities(const LinhaDetalhe& line) {
  Quantities quantities;
  for (const LineData& addon : line.addons) quantities[addon.product_code] += addon.qnt;
  return quantities;
}

// Sorting makes the order of add-ons irrelevant, but repeats still count: a product held twice is
// not equal to one held once.
std::vector<int> SortedAddonProducts(const LinhaDetalhe& line) {
  std::vector<int> products;
  for (const LineData& addon : line.addons) products.push_back(addon.product_code);
  std::ranges::sort(products);
  return products;
}

// Only products present in both lines are compared; one that is in a single line makes no
// difference here.
bool AddonPricesDiffer(const LinhaDetalhe& a, const LinhaDetalhe& b) {
  for (const LineData& mine : a.addons) {
    for (const LineData& theirs : b.addons) {
      if (mine.product_code == theirs.product_code && Differ(mine.base_price, theirs.base_price)) {
        return true;
      }
    }
  }
  return false;
}

// Takes from `table_lines` what `wanted` asks for, appending the parts taken to `taken`. The
// wanted line keeps what could not be taken.
void TakeOne(ListaDetalhe& table_lines, LinhaDetalhe& wanted, bool structure, ListaDetalhe& taken) {
  // Each round takes from one table line, so a large wish can be served by several. When 3 are
  // wanted from otherwise equal lines of 2 and 5, the line of 5 scores one point more and becomes
  // 2.
  while (wanted.qnt >= 1e-6) {
    int best = -1;
    int best_score = 0;
    for (int index = 0; index < table_lines.size(); ++index) {
      const int score = SimilarityScore(table_lines.lines[index], wanted, structure);
      // The strict comparison lets the earliest line win a tie, and a score of 0 is never chosen.
      if (score > best_score) {
        best = index;
        best_score = score;
      }
    }
    if (best < 0) return;
    LinhaDetalhe& source = table_lines.lines[best];
    const double moved = std::min(source.qnt, wanted.qnt);
    // The part starts as a copy of the table line, so it keeps that line's price, employee and
    // other data and not those of the wanted line.
    LinhaDetalhe part = source;
    part.addons.clear();
    part.is_addon = wanted.is_addon;
    part.qnt = moved;
    source.qnt -= moved;
    wanted.qnt -= moved;
    for (LineData& wanted_addon : wanted.addons) {
      for (LineData& source_addon : source.addons) {
        if (source_addon.product_code != wanted_addon.product_code) continue;
        const double addon_moved = std::min(source_addon.qnt, wanted_addon.qnt);
        if (addon_moved < 1e-6) continue;
        // The add-on is copied from the table for the same reason; only its quantity is replaced
        // by what was moved.
        LineData copy = source_addon;
        copy.qnt = addon_moved;
        part.addons.push_back(std::move(copy));
        source_addon.qnt -= addon_moved;
        wanted_addon.qnt -= addon_moved;
      }
      // Used-up add-ons are removed after the inner loop has ended, since erasing during it would
      // upset the iteration.
      std::erase_if(source.addons, [](const LineData& addon) { return addon.qnt < 1e-6; });
    }
    std::erase_if(wanted.addons, [](const LineData& addon) { return addon.qnt < 1e-6; });
    if (source.qnt < 1e-6) {
      // Once the line is used up, add-ons that nobody asked for go along with the part; they would
      // otherwise vanish with the erased line. `source` must not be used after the erase.
      std::ranges::move(source.addons, std::back_inserter(part.addons));
      table_lines.lines.erase(table_lines.lines.begin() + best);
    }
    taken.lines.push_back(std::move(part));
  }
}

}  // namespace

bool LineData::SameData(const LineData& a, const LineData& b, MergeFlags flags, bool registered) {
  if (a.product_code != b.product_code || a.order_code != b.order_code) return false;
  if (!flags.Has(MergeFlag::kAnyEmployee) && a.employee_code != b.employee_code) return false;
  // These conditions matter only once a line is on a table; for two new lines they are skipped.
  if (registered) {
    if (!flags.Has(MergeFlag::kAnyRequest) && a.abs_number != b.abs_number) return false;
    if (!flags.Has(MergeFlag::kAnySource) && a.source != b.source) return false;
    // Only the first five characters of the times are compared, so a difference after them does
    // not keep lines apart.
    if (!flags.Has(MergeFlag::kAnyTime) &&
        a.operation_time.substr(0, 5) != b.operation_time.substr(0, 5)) {
      return false;
    }
    if (a.operation != b.operation) return false;
    // A registered part that is related to another row does not merge, whichever flags are given.
    if (a.relation_seq_number != 0 || b.relation_seq_number != 0) return false;
  }
  if (!flags.Has(MergeFlag::kAnyPrice) && Differ(a.base_price, b.base_price)) return false;
  // Without the flag a discount or offer on either side prevents the merge, even when both sides
  // have the same one.
  if (!flags.Has(MergeFlag::kWithDiscounts) &&
      (IsNonZeroAmount(a.offer) || IsNonZeroAmount(a.discount) || IsNonZeroAmount(b.offer) ||
       IsNonZeroAmount(b.discount))) {
    return false;
  }
  // The product is looked up only if one of the two flags is missing, and then an unknown product
  // prevents the merge. One lookup is enough because the codes are already known to be equal.
  if (!(flags.Has(MergeFlag::kWeighed) && flags.Has(MergeFlag::kChangeablePrice))) {
    const auto product = FindProductFacts(a.product_code);
    if (!product) return false;
    if (!flags.Has(MergeFlag::kWeighed) && product->weighed) return false;
    if (!flags.Has(MergeFlag::kChangeablePrice) && product->change_sale_price) return false;
  }
  return true;
}

void LinhaDetalhe::MergeData(LineData& into, const LineData& from) {
  const double sum = into.qnt + from.qnt;
  // Has to be worked out before the quantity is changed at the end. If the quantities cancel out,
  // such as 2 and -2, the weight is 1 and the values of `into` prevail instead of a division by
  // zero.
  const double weight = IsNonZeroAmount(sum) ? into.qnt / sum : 1;
  into.base_price = Blend(into.base_price, from.base_price, weight);
  into.discount = Blend(into.discount, from.discount, weight);
  into.offer = Blend(into.offer, from.offer, weight);
  into.qnt = sum;
}

bool LinhaDetalhe::MergeIfEqual(const LinhaDetalhe& other, MergeFlags flags) {
  LinhaDetalhe& line = *this;
  if (!flags.Has(MergeFlag::kAnyPromotion) && line.promotion != other.promotion) return false;
  if (line.operation != other.operation) return false;
  // One registered line is enough for the stricter comparison of both.
  const bool registered = line.state != LineState::kNew || other.state != LineState::kNew;
  if (!LineData::SameData(other, line, flags, registered) || line.hidden != other.hidden)
    return false;
  if (flags.Has(MergeFlag::kComposed)) {
    LinhaDetalhe trial = line;
    // The add-ons are merged in a copy, which replaces the line only on success. MergeComposed
    // handles add-ons and sub-document numbers but not the line's own quantity and prices, hence
    // the MergeData after it. On refusal the pairwise comparison below still gets its chance.
    if (trial.MergeComposed(other)) {
      line = std::move(trial);
      MergeData(line, other);
      return true;
    }
  }
  if (line.addons.size() != other.addons.size()) return false;
  if (!line.addons.empty()) {
    if (!flags.Has(MergeFlag::kWithAddons)) return false;
    // Add-ons are compared by position, so the same ones in another order do not match.
    for (std::size_t index = 0; index < line.addons.size(); ++index) {
      if (!LineData::SameData(line.addons[index], other.addons[index], flags, registered))
        return false;
    }
  }
  // Nothing is changed before all checks have passed, so a refused merge leaves this line as it
  // was.
  MergeData(line, other);
  for (std::size_t index = 0; index < line.addons.size(); ++index) {
    MergeData(line.addons[index], other.addons[index]);
  }
  return true;
}

bool LinhaDetalhe::MergeComposed(const LinhaDetalhe& other) {
  LinhaDetalhe& line = *this;
  std::vector<int> levels = SizeLevels(line);
  const std::vector<int> other_levels = SizeLevels(other);
  const std::size_t shorter = std::min(levels.size(), other_levels.size());
  // One list of sizes must be the beginning of the other. Sizes 3, 5 and 3, 5, 7 combine to 3, 5,
  // 7, but 3, 5 and 5, 3 are refused because depth would be ambiguous.
  if (!std::equal(levels.begin(), levels.begin() + shorter, other_levels.begin())) return false;
  levels.insert(levels.end(), other_levels.begin() + shorter, other_levels.end());
  if (!levels.empty() && levels.front() == ProductSizeOf(line.product_code)) return false;

  std::vector<comp_tree> tree(1);
  int current = 0;
  // Places one record in the tree. With levels 3, 5, a line holding A (3), x (5) and another
  // holding A (3), y (5) become A with children x and y, written as A, x, y, with the quantities
  // of A added.
  auto lay = [&](const LineData& record) {
    const int level = static_cast<int>(
        std::ranges::find(levels, ProductSizeOf(record.product_code)) - levels.begin());
    while (level <= tree[current].level) current = tree[current].parent;
    int node = -1;
    for (const int child : tree[current].children) {
      if (tree[child].line.product_code == record.product_code) node = child;
    }
    if (node >= 0) {
      MergeData(tree[node].line, record);
    } else {
      node = static_cast<int>(tree.size());
      tree.push_back({.line = record, .parent = current, .level = level});
      tree[current].children.push_back(node);
    }
    // Only a record exactly one level deeper becomes the place for those that follow; one that
    // skips a level is attached but not descended into.
    if (level == tree[current].level + 1) current = node;
  };
  for (const LineData& record : line.addons) lay(record);
  // This line's records go first, so its add-ons keep their order and new ones from the other line
  // follow. The first of those has level 0 and therefore climbs back to the root by itself.
  for (const LineData& record : other.addons) lay(record);

  std::vector<LineData> merged;
  WriteDepthFirst(tree, 0, merged);
  line.addons = std::move(merged);
  for (const int number : other.subdoc_numbers) {
    if (std::ranges::find(line.subdoc_numbers, number) == line.subdoc_numbers.end()) {
      line.AddSubdocNumber(number);
    }
  }
  return true;
}

// No flags means no merging, and the list is not even recomputed. Each line absorbs the equal ones
// after it.
void ListaDetalhe::MergeEqualLines(std::optional<MergeFlags> flags) {
  ListaDetalhe& list = *this;
  if (!flags) return;
  for (std::size_t first = 0; first < list.lines.size(); ++first) {
    for (std::size_t later = first + 1; later < list.lines.size();) {
      if (list.lines[first].MergeIfEqual(list.lines[later], *flags)) {
        // The index stays put after an erase, because the next line has moved into this place.
        list.lines.erase(list.lines.begin() + static_cast<std::ptrdiff_t>(later));
      } else {
        ++later;
      }
    }
  }
  list.Recompute();
}

void ListaDetalhe::AddOrMerge(LinhaDetalhe line, MergeFlags flags) {
  ListaDetalhe& list = *this;
  for (LinhaDetalhe& existing : list.lines) {
    if (existing.MergeIfEqual(line, flags)) {
      list.Recompute();
      return;
    }
  }
  list.AppendAndRecompute(std::move(line));
}

void ListaDetalhe::AddOrMergeAll(ListaDetalhe others, MergeFlags flags) {
  for (LinhaDetalhe& line : others.lines) AddOrMerge(std::move(line), flags);
}

// Scores like lines from 50 down to 33, so any of them stays above the 0 that stands for "not
// like".
int SimilarityScore(const LinhaDetalhe& table_line, const LinhaDetalhe& wanted, bool structure) {
  if (table_line.product_code != wanted.product_code) return 0;
  if (structure && SortedAddonProducts(table_line) != SortedAddonProducts(wanted)) return 0;
  int short_quantity = wanted.qnt > table_line.qnt + 1e-6 ? 1 : 0;
  int other_employee = wanted.employee_code != table_line.employee_code ? 1 : 0;
  int more_addons = 0;
  int promotion = table_line.promotion != 0 || wanted.promotion != 0 ? 1 : 0;
  int other_price = Differ(wanted.base_price, table_line.base_price) ? 1 : 0;
  // A wanted add-on is judged by itself, so the add-ons of the table line do not affect its score.
  if (!wanted.is_addon) {
    const Quantities held = AddonQuantities(table_line);
    const Quantities asked = AddonQuantities(wanted);
    for (const auto& [product, quantity] : asked) {
      const auto found = held.find(product);
      if (quantity > (found == held.end() ? 0 : found->second) + 1e-6) {
        // A table line with more units than wanted is ruled out when it lacks the add-ons asked
        // for; a smaller or equal one only loses a point.
        if (table_line.qnt - 1e-6 > wanted.qnt) return 0;
        short_quantity = 1;
      }
    }
    for (const auto& [product, quantity] : held) {
      const auto found = asked.find(product);
      // Surplus add-ons count against a table line only when the wish would use it up, for then
      // TakeOne hands them over too.
      if (quantity > (found == asked.end() ? 0 : found->second) + 1e-6 &&
          wanted.qnt + 1e-6 > table_line.qnt) {
        more_addons = 1;
      }
    }
    for (const LinhaDetalhe* line : {&table_line, &wanted}) {
      for (const LineData& addon : line->addons) {
        if (addon.employee_code != table_line.employee_code) other_employee = 1;
      }
    }
    if (AddonPricesDiffer(table_line, wanted)) other_price = 1;
  }
  // A promotion weighs 9, more than the other four together (1 + 2 + 4 + 1 = 8), so a line without
  // one is preferred whatever else differs.
  return 50 - short_quantity - 2 * other_employee - 4 * more_addons - 9 * promotion - other_price;
}

int ListaDetalhe::TakeMatchingLines(ListaDetalhe& wanted, bool structure, bool addons) {
  ListaDetalhe& table_lines = *this;
  int missing = 0;
  ListaDetalhe taken;
  for (LinhaDetalhe& line : wanted.lines) {
    TakeOne(table_lines, line, structure, taken);
    // Counts wanted lines and add-ons that were not fully found, not the units missing.
    if (line.qnt >= 1e-6) ++missing;
    if (!addons) continue;
    // TakeOne has left in the wanted line just the add-on quantities it could not find, and these
    // are now looked for as lines of their own. With `structure` only table lines without add-ons
    // can supply them.
    for (const LineData& addon : line.addons) {
      LinhaDetalhe addon_line;
      addon_line.data() = addon;
      addon_line.is_addon = true;
      TakeOne(table_lines, addon_line, structure, taken);
      if (addon_line.qnt >= 1e-6) ++missing;
    }
  }
  taken.MergeEqualLines(MergeFlags{});
  // The caller's list of wishes is replaced by the parts really taken, after equal ones were
  // merged under the strictest rule.
  wanted.lines = std::move(taken.lines);
  wanted.Recompute();
  table_lines.Recompute();
  return missing;
}
