// Random sequences of requests, discounts, merges, splits, cancellations and regroupings on one
// table, whose lines read back the same from their packed form after every step. The seed and the
// number of steps can be given in LINE_PROPERTY_SEED and LINE_PROPERTY_STEPS.

#include <cstdlib>
#include <map>
#include <random>

#include "core/money.h"
#include "service/lines/code_lists.h"
#include "service/lines/menu_regrouping.h"
#include "support/catalogue_fixture.h"

namespace {

// Equal, but for amounts below 1e-6, which the packed form leaves out as zero.
bool SameParts(LineData a, LineData b) {
  // Both lines are copies, so the loop may change them. Once two amounts are close enough, one is
  // copied over the other, and the final comparison can then be exact for the remaining fields.
  for (auto [x, y] : {std::pair{&a.qnt, &b.qnt},
                      {&a.base_price, &b.base_price},
                      {&a.discount, &b.discount},
                      {&a.offer, &b.offer},
                      {&a.tax, &b.tax}}) {
    if (IsNonZeroAmount(*x - *y)) return false;
    *x = *y;
  }
  return a == b;
}

bool SameLines(const ListaDetalhe& a, const ListaDetalhe& b) {
  if (a.size() != b.size() || a.flags != b.flags) return false;
  for (int index = 0; index < a.size(); ++index) {
    const LinhaDetalhe& x = a.lines[index];
    const LinhaDetalhe& y = b.lines[index];
    // SameParts sees just the LineData part of a line, so the add-ons, state, hidden mark and
    // document numbers are compared here. The sizes come first, which keeps the add-on loop below
    // within both lists.
    if (!SameParts(x, y) || x.addons.size() != y.addons.size() || x.state != y.state ||
        x.hidden != y.hidden || x.subdoc_numbers != y.subdoc_numbers) {
      return false;
    }
    for (std::size_t addon = 0; addon < x.addons.size(); ++addon) {
      if (!SameParts(x.addons[addon], y.addons[addon])) return false;
    }
  }
  return true;
}

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  // Text that is no number reads as 0: as a step count it runs no steps at all, and as a seed it
  // is simply seed 0.
  return value ? std::atoi(value) : fallback;
}

// Keeps a simple model beside the real list: the quantity of each product that was asked for and
// not cancelled. Requests and cancellations change the model. Merging, splitting, discounts and
// regrouping do not, so a quantity they lose or double shows up at the next check.
class LineProperties : public CatalogueTest {
 protected:
  static constexpr int kMenu = 40;
  static constexpr int kSauce = 11;
  static constexpr int kMinimum = 13;
  static constexpr std::array kPlain = {20, 21, 30, 31};

  LineProperties() {
    Product(20, 6.00);
    Product(21, 7.35);
    Product(30, 2.50);
    Product(31, 0.335);
    Product(kSauce, 0.20, ProductType::kAddOn);
    Product(kMinimum, 20.00, ProductType::kConsumption);
    Menu(kMenu, 9.00, {{{20, 0}, {21, 0.75}}, {{30, 0}, {31, 0.10}}});
  }

  // Both ends are included, so Random(0, 3) == 0 holds one time in four. The low end must not
  // exceed the high one.
  int Random(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  // What the table must hold of each product, lines and add-ons together.
  void Expect(const ListaDetalhe& list, int product, double quantity) {
    expected_[product] += quantity;
    (void)list;
  }

  // Checks three things after a step: the quantities against the model, the lines against their
  // packed and reloaded form, and the table's total against a sum made here. A failed ASSERT
  // leaves just this function, so the caller has to look for it.
  void CheckInvariants(const ListaDetalhe& lines, int step) {
    for (const auto& [product, quantity] : expected_) {
      if (product == kMinimum) continue;  // One at most, of quantity 1, is the rule.
      ASSERT_NEAR(lines.QuantityOfProduct(product), quantity, 1e-6)
          << "product " << product << " at step " << step << " after operation " << operation_;
    }
    double total = 0;
    for (const LinhaDetalhe& line : lines.lines) {
      line.ForEachPart([&](const LineData& part) {
        // Price, discount and offer are rounded separately for each part before they are summed.
        // Rounding the sum once could give a total that differs from the table's.
        total += RoundMoneyAmount(part.qnt * part.base_price) -
                 RoundMoneyAmount(part.qnt * part.discount) -
                 RoundMoneyAmount(part.qnt * part.offer);
      });
    }
    ByteWriter packed;
    ASSERT_TRUE(lines.Serialize(packed));
    ListaDetalhe loaded;
    ByteReader in(packed.bytes());
    ASSERT_TRUE(loaded.Deserialize(in));
    ASSERT_TRUE(SameLines(loaded, lines)) << "packing at step " << step;
    Mesa& table = *FindMesa(5);
    // The table gets a copy, so recomputing its total cannot change the list the sequence goes on
    // with.
    table.lines = lines;
    table.RecomputeTotal();
    ASSERT_NEAR(table.opening.total, total, 1e-6) << "at step " << step;
  }

  LinhaDetalhe RandomLine() {
    const int product = kPlain[Random(0, kPlain.size() - 1)];
    LinhaDetalhe line = Line(product, Random(1, 3), gtrlmart.FindByKey(product)->price1);
    // Lines come from two employees, so merging and cancelling meet lines that differ in this
    // alone.
    line.employee_code = kWaiter + Random(0, 1);
    if (Random(0, 3) == 0) {
      line.addons.push_back(Line(kSauce, Random(1, 2), 0.20).data());
    }
    return line;
  }

  // Builds a menu with its first position filled and the second left empty, sometimes with a
  // sauce.
  LinhaDetalhe RandomMenu() {
    const int quantity = Random(1, 2);
    LinhaDetalhe menu = Line(kMenu, quantity, 9.00);
    menu.promotion = 1;
    const int main = Random(0, 1) ? 20 : 21;
    LineData component = Line(main, quantity, gtrlmart.FindByKey(main)->price1).data();
    component.promotion = 1;
    // The menu line keeps what the component leaves of the menu's price. With 21 that is 9.00 -
    // (7.35 - 0.75) = 2.40, and both together cost 9.75, the menu and its extra.
    menu.base_price -= component.base_price - (main == 21 ? 0.75 : 0);
    menu.addons.push_back(component);
    if (Random(0, 2) == 0) menu.addons.push_back(Line(kSauce, 1, 0.20).data());
    return menu;
  }

  void Request(ListaDetalhe& lines) {
    ListaDetalhe request;
    for (int count = Random(1, 3); count > 0; --count) {
      request.lines.push_back(Random(0, 3) == 0 ? RandomMenu() : RandomLine());
    }
    if (Random(0, 15) == 0) request.lines.push_back(Line(kMinimum, 1, 20.00));
    for (const LinhaDetalhe& line : request.lines) {
      // The model is fed from the request and not from the merged list, so a part lost or doubled
      // in the merge is noticed.
      line.ForEachPart([&](const LineData& part) { Expect(lines, part.product_code, part.qnt); });
    }
    lines.AddOrMergeAll(request, Random(0, 1) ? MergeFlags{} : MergeFlags(MergeFlag::kWithAddons));
  }

  // Tries several things that must be refused, and compares the list at the end with a copy made
  // at the start: none of them may leave a trace.
  void RefusedRequest(ListaDetalhe& lines) {
    const ListaDetalhe before = lines;
    ListaDetalhe request;
    // Product 999 does not exist, and one unknown code refuses the valid pair beside it too.
    std::vector<CodePair> pairs = {{kPlain[Random(0, 3)], Random(1, 3)}, {999, 1}};
    if (Random(0, 1)) pairs = {{kMenu, 1}, {30, 1}, {30, 1}};  // Two drinks for one position.
    EXPECT_GT(BuildFromCodeList(request, pairs, kWaiter, *FindMesa(5)), 0);
    EXPECT_TRUE(request.empty());
    lines.AddOrMergeAll(request, {});
    // An add-on for a line that takes none.
    if (const auto minimum = lines.FindByProduct(kMinimum)) {
      EXPECT_FALSE(lines.lines[*minimum].AddAddon(kSauce, 1, 0.20, kWaiter, nullptr, false));
    }
    ListaDetalhe damaged;
    ByteWriter packed;
    ASSERT_TRUE(lines.Serialize(packed));
    Bytes bytes = packed.Take();
    // Cuts 1 to 40 bytes off the end, but not more than there are. Loading must notice the missing
    // end instead of returning a shorter list.
    bytes.resize(bytes.size() - Random(1, std::min<int>(bytes.size(), 40)));
    ByteReader in(bytes);
    EXPECT_FALSE(damaged.Deserialize(in));
    EXPECT_EQ(lines, before);
  }

  void Discount(ListaDetalhe& lines) {
    // Without lines the last index would be -1, and no random line could be drawn.
    if (lines.empty()) return;
    const int kind = Random(0, 3);
    switch (kind) {
      case 0: {
        std::array<double, 100> rates{};
        rates.fill(Random(0, 50) * 0.01);
        lines.ApplyDiscountRates(rates, 0);
        break;
      }
      case 1: lines.lines[Random(0, lines.size() - 1)].SetOfferShare(Random(0, 4) * 0.25); break;
      case 2:
        // Up to 5.00, more than a cheap line is worth: a single unit at 0.335 must stop at zero.
        lines.lines[Random(0, lines.size() - 1)].AddDiscountAmount(Random(0, 500) * 0.01);
        break;
      default: lines.SetOfferShare(0); break;
    }
    // No plain line changes sign. A menu's own price is what its components leave of the menu's,
    // and regrouping moves it, so it may be below zero by itself.
    for (const LinhaDetalhe& line : lines.lines) {
      if (line.promotion != 0) continue;
      line.ForEachPart([&](const LineData& part) {
        // The net value must have the same sign as quantity times price, or be zero, so their
        // product is not negative. The small margin allows for floating-point error.
        EXPECT_GE(NetValueOf(part) * part.qnt * part.base_price, -1e-6)
            << kind << " " << part.product_code << " q" << part.qnt << " p" << part.base_price
            << " d" << part.discount << " o" << part.offer;
      });
    }
  }

  void Cancel(ListaDetalhe& lines) {
    if (lines.empty()) return;
    const LinhaDetalhe& chosen = lines.lines[Random(0, lines.size() - 1)];
    // The quantity is drawn without looking at what is there, so it can be more than the list
    // holds.
    LinhaDetalhe wanted = Line(chosen.product_code, Random(1, 4), chosen.base_price);
    wanted.employee_code = chosen.employee_code;
    wanted.promotion = chosen.promotion;
    ListaDetalhe trial = lines;
    ListaDetalhe wanted_lines = List({wanted});
    // A failed attempt may already have taken something from the list, so it works on a copy that
    // is dropped on refusal.
    if (trial.TakeMatchingLines(wanted_lines, false, false) != 0) return;  // Refused.
    for (const LinhaDetalhe& taken : wanted_lines.lines) {
      // After the call this list holds the lines really taken, with their add-ons, and those are
      // what leaves the model.
      taken.ForEachPart([&](const LineData& part) { Expect(lines, part.product_code, -part.qnt); });
    }
    lines = std::move(trial);
  }

  // The default seed is fixed, so a failing sequence comes out the same again on the next run.
  std::mt19937 random_{static_cast<unsigned>(FromEnvironment("LINE_PROPERTY_SEED", 2026))};
  std::map<int, double> expected_;
  int operation_ = 0;
};

TEST_F(LineProperties, QuantitiesAndTotalsHoldOverRandomSequences) {
  Table(5);
  if (Random(0, 1)) {  // The area's exhaustive search, for half the seeds.
    EXPECT_TRUE(localsetting.Insert({.local_code = kArea, .conf_id = 41, .value = 1}));
  }
  ListaDetalhe lines;
  const int steps = FromEnvironment("LINE_PROPERTY_STEPS", 1000);
  for (int step = 0; step < steps; ++step) {
    operation_ = Random(0, 9);
    // Three of the ten numbers add a request and two regroup, through the default case, so the
    // list tends to grow between cancellations.
    switch (operation_) {
      case 0:
      case 1:
      case 2: Request(lines); break;
      case 3: RefusedRequest(lines); break;
      case 4: Discount(lines); break;
      case 5: lines.MergeEqualLines(MergeFlags::FromBits(Random(0, 1) ? 0x48 : 0x1c0)); break;
      case 6: lines.SplitIntoUnits(false); break;
      case 7: Cancel(lines); break;
      default: RegroupMenusAndPromotions(lines, FindMesa(5)); break;
    }
    CheckInvariants(lines, step);
    // Stops at the first broken step. Later steps would report the same difference again and hide
    // where it began.
    if (HasFatalFailure()) return;
    // Keep the table the size of a long evening, not of an ever-growing one.
    if (lines.size() > 60) {
      for (const LinhaDetalhe& line : lines.lines) {
        // The model gives up the quantities while the lines are still there to be counted. After
        // FreeLines there would be nothing left to subtract, and the next check would fail.
        line.ForEachPart([&](const LineData& part) { expected_[part.product_code] -= part.qnt; });
      }
      lines.FreeLines();
    }
  }
}

}  // namespace
