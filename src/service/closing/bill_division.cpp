/*
 * Splits a table's bill into a row of fac_rec elements that are then filled in place. MakeDivision
 * creates the row, DistributeWantedValues sets what the elements should come to, and one of the
 * two Divide functions hands out the lines by those values, so the wanted values have to be
 * settled first. Both begin with StartOver, which lets them run again on the same division, and
 * once lines were moved they end with SettleElement, which brings lines and totals back into
 * agreement.
 */
#include "service/closing/bill_division.h"

#include <array>
#include <cmath>

#include "core/money.h"
#include "service/closing/genetico.h"
#include "service/closing/line_transfer.h"
#include "service/closing/table_hold.h"
#include "shop/document_types.h"

namespace {

constexpr int kCashMethod = 1;
constexpr int kGeneValues = 256;
constexpr int kPopulation = 100;
constexpr MergeFlags kPartMerge = MergeFlags::FromBits(48);

// The order matters: lines are merged, then recomputed, and the total comes last because it rests
// on them.
void SettleElement(fac_rec& element) {
  element.table.MergeEqualLinesOfArea(kPartMerge);
  element.table.lines.Recompute();
  element.table.RecomputeTotal();
}

// Element 0 takes the table's lines again; the parts are emptied.
void StartOver(const Mesa& table, std::vector<fac_rec>& division) {
  Mesa& rest = division[0].table;
  const bool detached = rest.detached;
  table.CopyTo(rest);
  rest.detached = detached;
  for (std::size_t index = 1; index < division.size(); ++index) {
    division[index].table.lines.FreeLines();
    division[index].table.lines.Recompute();
  }
}

}  // namespace

std::vector<fac_rec> MakeDivision(const Mesa& table, int parts, int employee_code) {
  std::vector<fac_rec> division = MakeDocumentParts(static_cast<std::size_t>(parts) + 1);
  // Counts at least one person per part: a table of 2 split in 3 is taken as 3 people.
  const int people = std::max(table.opening.persons, parts);
  for (int index = 0; index <= parts; ++index) {
    fac_rec& element = division[index];
    element.table.Reset(table.number(), table.area(), true);
    element.table.opening = table.opening;
    element.table.state = table.state;
    element.table.name = table.name;
    element.record = FechoMesa{.closing_emp = employee_code,
                               .origin = ThisTerminalOrigin(),
                               .doc_type = static_cast<int>(DocumentType::kSaleTicket)};
    if (index == 0) {
      table.CopyTo(element.table);
      element.table.detached = true;
      continue;
    }
    element.wanted_value = table.total() / parts;
    // The difference of two truncated running shares gives whole people that add up: 5 people in 3
    // parts gives 1, then 3 - 1 = 2, then 5 - 3 = 2.
    element.table.opening.persons = index * people / parts - (index - 1) * people / parts;
    element.record.SetPayments(std::vector<PaymentLine>{
        {.amount = 0, .method = kCashMethod, .dscr = DefaultPaymentDescription(table.number())}});
  }
  return division;
}

void DistributeWantedValues(const Mesa& table, std::vector<fac_rec>& division) {
  double fixed_sum = 0;
  int shared = 0;
  for (std::size_t index = 1; index < division.size(); ++index) {
    if (division[index].fixed) {
      fixed_sum += division[index].wanted_value;
    } else {
      ++shared;
    }
  }
  const double left = table.total() - fixed_sum;
  // The typed values pass the bill: 120 typed on a bill of 100 leaves -20 in element 0, and the
  // untyped parts keep the values they had.
  if (left < 0) {
    division[0].wanted_value = left;
    return;
  }
  division[0].wanted_value = shared == 0 ? left : 0;
  for (std::size_t index = 1; index < division.size(); ++index) {
    if (!division[index].fixed) division[index].wanted_value = left / shared;
  }
}

void DivideExactly(const Mesa& table, std::vector<fac_rec>& division) {
  StartOver(table, division);
  const int parts = static_cast<int>(division.size()) - 1;
  // Without a part the lines stay in element 0, and the remainder by `parts` below would divide by
  // zero.
  if (parts < 1) return;
  ListaDetalhe& rest = division[0].table.lines;
  const double base = IsNonZeroAmount(table.total()) ? table.total() : 1;
  for (int taken = 0; !rest.empty(); ++taken) {
    const LinhaDetalhe& line = rest.lines[0];
    // Quantity, value and price are read now because the moves below shrink or remove the line
    // that `line` refers to.
    const double quantity = line.qnt;
    const double value = std::abs(line.GrossValueWithAddons());
    // The dearer the line, the finer its quantity is cut: a line worth 5.00 in hundredths, 25.00
    // in thousandths, 250.00 in ten-thousandths.
    const double step = value >= 100 ? 0.0001 : value >= 10 ? 0.001 : 0.01;
    const double unit_price = line.base_price - line.discount - line.offer;
    const std::size_t lines_before = rest.lines.size();
    double carry = 0;
    double given = 0;
    for (int i = 1; i <= parts; ++i) {
      // With 3 parts the first line goes to parts 1, 2, 3 and the second to 2, 3, 1, so a
      // different part comes last and takes the remainder.
      const int part = (taken + i - 1) % parts + 1;
      Mesa& destination = division[part].table;
      double share = 0;
      if (i < parts) {
        const double wanted = quantity * division[part].wanted_value / base;
        // The carry hands on what rounding held back: one unit at 9.00 in three equal parts gives
        // 0.33, then 0.34 thanks to the 0.0033 carried, and the last part gets the remaining 0.33.
        share = std::round((carry + wanted) / step) * step;
        // A share priced to a fraction of a cent would be rounded up on its document, and the
        // parts together would charge more than the bill (1.33 coffees at 1.50 is 1.995, billed
        // 2.00): the share is eased to the quantity that its price in cents buys, so the part
        // that takes the rest of the line takes the rest of its amount too.
        if (IsNonZeroAmount(unit_price)) share = RoundMoneyAmount(share * unit_price) / unit_price;
        carry += wanted - share;
        given += share;
      } else {
        share = quantity - given;
      }
      // The rest of the line goes whole; a share of nothing goes nowhere.
      if (i == parts) {
        share = rest.lines[0].qnt;
      } else if (std::abs(share) < kQuantityEpsilon) {
        continue;
      }
      MoveLineQuantity(destination, 0, rest, share);
      // Once the line has gone, index 0 is the next line, and further shares of the old quantity
      // would be taken from that one.
      if (rest.lines.size() < lines_before) break;  // The line is all given out.
    }
  }
  for (std::size_t index = 1; index < division.size(); ++index) SettleElement(division[index]);
  SettleElement(division[0]);
}

void DivideGenetically(const Mesa& table, std::vector<fac_rec>& division, std::uint32_t seed,
                       const std::function<void(int percent)>& progress) {
  StartOver(table, division);
  const int elements = static_cast<int>(division.size());
  // Copied before element 0 is emptied. From here on, one index means the same unit in `units`,
  // `values` and the chromosome.
  ListaDetalhe units = division[0].table.lines;
  units.SplitIntoUnits(true);
  division[0].table.lines.FreeLines();
  std::vector<double> values;
  for (const LinhaDetalhe& unit : units.lines) values.push_back(unit.GrossValueWithAddons());

  Genetico search(kPopulation, static_cast<int>(values.size()), {}, seed);
  // Genes past the elements stand for an element drawn once for this division.
  std::array<int, kGeneValues> owner{};
  for (int gene = 0; gene < kGeneValues; ++gene) {
    owner[gene] = gene < elements ? gene : static_cast<int>(search.Random() % elements);
  }
  std::vector<double> wanted;
  for (const fac_rec& element : division) wanted.push_back(element.wanted_value);
  const auto fitness = [&](const Chromosome& genes) {
    std::vector<double> sums(static_cast<std::size_t>(elements), 0.0);
    for (std::size_t unit = 0; unit < genes.size(); ++unit)
      sums[owner[genes[unit]]] += values[unit];
    double total = 0;
    for (int element = 0; element < elements; ++element) {
      // Squaring prefers small misses spread out over one large one: 2 and 2 cost 8, 4 and 0 cost
      // 16. Element 0 counts too, so units left on the table are a miss when it wants nothing.
      const double miss = sums[element] - wanted[element];
      total += miss * miss;
    }
    return total;
  };
  Genetico optimiser(kPopulation, static_cast<int>(values.size()), fitness, seed);
  const Chromosome best = optimiser.Optimize(progress);
  for (std::size_t unit = 0; unit < units.lines.size(); ++unit) {
    division[owner[best[unit]]].table.lines.lines.push_back(std::move(units.lines[unit]));
  }
  // Units of the same line that landed in one element are merged again here.
  for (fac_rec& element : division) SettleElement(element);
}
