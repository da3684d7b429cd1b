/*
 * Checks how a table's bill is split into parts: by wanted values, exactly with fractional
 * quantities, or by a genetic search over whole units. MakeDivision returns one element more than
 * the parts asked for; element 0 holds what is not yet assigned, and the parts start at 1. Wanted
 * values are set or distributed first, and then a divide function moves the lines out of element
 * 0. The search class and the limits of the division screen are tested on their own.
 */
#include "service/closing/bill_division.h"

#include <gmock/gmock.h>

#include <map>

#include "core/money.h"

#include "service/closing/genetico.h"
#include "service/closing/table_division_screen.h"
#include "service/tables/table_image.h"
#include "support/operator.h"
#include "support/table_fixture.h"

namespace {

class BillDivision : public TableTest {
 protected:
  // The table list has to exist before a test looks up table 5.
  BillDivision() { BuildTableListAtStartup(); }

  // Puts the products on table 5 as a waiter's request and returns the live table, so a test's
  // later changes reach MakeDivision.
  Mesa& Bill(std::initializer_list<std::pair<int, double>> products) {
    Mesa& table = *FindMesa(5);
    ListaDetalhe request = Request(products);
    EXPECT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
    Settle();
    return table;
  }

  static std::vector<double> Totals(const std::vector<fac_rec>& division) {
    std::vector<double> totals;
    for (const fac_rec& element : division) totals.push_back(element.table.total());
    return totals;
  }
};

TEST_F(BillDivision, TypedValuesAreKeptAndTheOthersShareTheRest) {
  Product(140, 10.00);
  Mesa& table = Bill({{140, 1}});
  std::vector<fac_rec> division = MakeDivision(table, 3, kWaiter);
  ASSERT_EQ(division.size(), 4u);
  // Before anything is typed, the parts share the bill evenly: 10.00 / 3 each.
  EXPECT_DOUBLE_EQ(division[2].wanted_value, 10.00 / 3);
  EXPECT_EQ(division[1].record.doc_type, 3);
  ASSERT_EQ(division[1].record.payments.size(), 1u);
  EXPECT_EQ(division[1].record.payments[0].method, 1);
  EXPECT_TRUE(division[0].record.payments.empty());

  division[1].wanted_value = 7.00;
  // Marks the value as typed, so distribution leaves it alone: 10.00 - 7.00 = 3.00 goes to the
  // other two parts as 1.50 each.
  division[1].fixed = true;
  DistributeWantedValues(table, division);
  EXPECT_DOUBLE_EQ(division[0].wanted_value, 0);
  EXPECT_DOUBLE_EQ(division[2].wanted_value, 1.50);
  EXPECT_DOUBLE_EQ(division[3].wanted_value, 1.50);

  division[1].wanted_value = 12.00;
  DistributeWantedValues(table, division);
  // Typing more than the bill shows up as a negative rest: 10.00 - 12.00 = -2.00. Part 1 is still
  // marked fixed from before.
  EXPECT_DOUBLE_EQ(division[0].wanted_value, -2.00);
}

TEST_F(BillDivision, PeopleAreSharedOutOverTheParts) {
  Mesa& table = Bill({{kCoffee, 1}});
  table.opening.persons = 5;
  std::vector<int> people;
  for (const fac_rec& part : MakeDivision(table, 3, kWaiter))
    people.push_back(part.table.opening.persons);
  // Element 0 keeps the full head count of 5, while the parts get whole people that add up to it:
  // 1 + 2 + 2.
  EXPECT_THAT(people, testing::ElementsAre(5, 1, 2, 2));
}

TEST_F(BillDivision, AnExactDivisionSplitsEachLineAndTheRestMovesOn) {
  Product(141, 3.00);
  Product(142, 4.00);
  Mesa& table = Bill({{141, 3}, {142, 1}});
  std::vector<fac_rec> division = MakeDivision(table, 2, kWaiter);
  // The bill is 3 x 3.00 + 4.00 = 13.00, so each part wants half. It is met by 1.5 x 3.00 + 0.5 x
  // 4.00 = 6.50.
  division[1].wanted_value = division[2].wanted_value = 6.50;
  DivideExactly(table, division);
  EXPECT_TRUE(division[0].table.lines.empty());
  EXPECT_THAT(Quantities(division[1].table),
              testing::ElementsAre(testing::Pair(141, 1.5), testing::Pair(142, 0.5)));
  // The second line starts with the second part; the first takes its rest.
  EXPECT_THAT(Quantities(division[2].table),
              testing::ElementsAre(testing::Pair(141, 1.5), testing::Pair(142, 0.5)));
  EXPECT_THAT(Totals(division), testing::ElementsAre(testing::DoubleEq(0), testing::DoubleEq(6.50),
                                                     testing::DoubleEq(6.50)));
}

// Every document of a divided bill is priced to the cent, line by line and in all, and together
// they come to the bill: no part may round the customer up.
TEST_F(BillDivision, AnExactDivisionChargesNoMoreThanTheBill) {
  constexpr int kSoup = 146;
  Product(kSoup, 4.00);
  struct Case {
    std::vector<std::pair<int, double>> lines;
    int parts;
    double bill;
  };
  // None of these bills divides into whole cents. For 20.00 in 7, rounding each share of 2.857 to
  // 2.86 would charge 20.02, two cents too much.
  const std::vector<Case> cases = {
      {{{kCoffee, 4}, {kSoup, 1}}, 3, 10.00},
      {{{kWine, 1}, {kCoffee, 2}}, 3, 13.00},
      {{{kCoffee, 4}, {kSoup, 1}, {kWine, 1}}, 7, 20.00},
  };
  for (const Case& example : cases) {
    SCOPED_TRACE(testing::Message() << example.bill << " in " << example.parts);
    Mesa& table = *FindMesa(5);
    // All cases reuse table 5, so the old lines go first. The new ones are added directly, which
    // means the lines and then the table total must be recomputed by hand.
    table.lines.FreeLines();
    for (const auto& [product, quantity] : example.lines) {
      table.lines.lines.push_back(LinhaDetalhe::CreateForProduct(
          product, quantity, gtrlmart.RowOrEmpty(product).price1, kWaiter));
    }
    table.lines.Recompute();
    table.RecomputeTotal();
    ASSERT_DOUBLE_EQ(table.total(), example.bill);
    std::vector<fac_rec> division = MakeDivision(table, example.parts, kWaiter);
    DivideExactly(table, division);
    EXPECT_TRUE(division[0].table.lines.empty());
    double documents = 0;
    std::map<int, double> quantities;
    for (int part = 1; part <= example.parts; ++part) {
      const Mesa& document = division[part].table;
      double priced_lines = 0;
      for (const LinhaDetalhe& line : document.lines.lines) {
        const double amount = line.GrossValueWithAddons();
        // Each line must come to whole cents by itself; the 1e-9 only absorbs binary rounding of
        // the fractional quantities.
        EXPECT_NEAR(amount, RoundMoneyAmount(amount), 1e-9) << "part " << part;
        priced_lines += RoundMoneyAmount(amount);
        quantities[line.product_code] += line.qnt;
      }
      // The document's total must equal the sum of its printed line amounts, not merely round
      // close to it.
      EXPECT_NEAR(RoundMoneyAmount(document.total()), priced_lines, 1e-9) << "part " << part;
      documents += RoundMoneyAmount(document.total());
    }
    EXPECT_NEAR(documents, example.bill, 1e-9);
    for (const auto& [product, quantity] : example.lines) {
      // The cents must not be balanced by gaining or losing goods. A product missing from all
      // parts reads as 0 here and fails.
      EXPECT_NEAR(quantities[product], quantity, 1e-9) << "product " << product;
    }
  }
}

TEST_F(BillDivision, TheGeneticDivisionReachesWholeUnitsThatFit) {
  Product(143, 2.50);
  Mesa& table = Bill({{143, 4}, {kCoffee, 2}});  // 10.00 and 3.00.
  std::vector<fac_rec> division = MakeDivision(table, 2, kWaiter);
  // Only one choice of whole units gives 8.00: two at 2.50 and both coffees at 1.50. The other
  // part is left with two at 2.50, its distributed 5.00.
  division[1].wanted_value = 8.00;
  division[1].fixed = true;
  DistributeWantedValues(table, division);
  DivideGenetically(table, division, 7);
  EXPECT_TRUE(division[0].table.lines.empty());
  EXPECT_DOUBLE_EQ(division[1].table.total() + division[2].table.total(), 13.00);
  EXPECT_NEAR(division[1].table.total(), 8.00, 0.001);
}

TEST(Genetico, APerfectChromosomeEndsTheSearchAtOnce) {
  // A score of 0 counts as perfect, so no generation is run.
  Genetico perfect(
      100, 4, [](const Chromosome&) { return 0.0; }, 1);
  perfect.Optimize();
  EXPECT_EQ(perfect.generations(), 0);

  // Otherwise it stops once the best has not moved for 120 generations.
  Genetico stuck(
      100, 4, [](const Chromosome&) { return 1.0; }, 1);
  int last = 0;
  stuck.Optimize([&](int percent) { last = percent; });
  // Progress must finish at 100 even when the search stops for lack of improvement.
  EXPECT_EQ(last, 100);
  EXPECT_EQ(stuck.generations(), 119);
}

TEST_F(BillDivision, NoMoreThan255Parts) {
  Mesa& table = Bill({{kCoffee, 1}});
  const EmployeeRow employee = gtrlmemp.RowOrEmpty(kWaiter);
  // Called without an Operator to answer it, so zero parts must return at once and not wait for
  // input.
  EXPECT_EQ(TableDivisionScreen(table, 0, employee), 0);
  // Starts at a value the screen is not expected to return, so the 0 below shows that the refused
  // call really came back.
  int result = -1;
  Operator waiter([&] { result = TableDivisionScreen(table, 256, employee); });
  EXPECT_TRUE(waiter.Shows("Not possible to divide in more than 255 parts."));
  waiter.PressKey(key::kEnter);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, 0);

  // 255 is the largest count accepted: the division screen opens instead of the message, and
  // cancelling it returns 0.
  Operator most([&] { result = TableDivisionScreen(table, 255, employee); });
  EXPECT_EQ(most.Title(), "Division");
  most.Press("Cancel");
  ASSERT_TRUE(most.Finished());
  EXPECT_EQ(result, 0);
}

}  // namespace
