/*
 * Checks when two lines count as the same, what merging them does to quantity and price, and which
 * lines a cancellation takes. SameData compares two lines under flags that relax single
 * conditions, and MergeIfEqual applies the same idea and changes the line if it succeeds. For
 * cancellations, SimilarityScore ranks the candidates and TakeMatchingLines takes quantities off
 * the list.
 */
#include "service/lines/line_matching.h"

#include "support/catalogue_fixture.h"

namespace {

class Matching : public CatalogueTest {
 protected:
  Matching() {
    Product(10, 1.00);
    Product(11, 0.20, ProductType::kAddOn);
  }
};

TEST_F(Matching, RegisteredLinesMergeOnlyFromTheSameRequest) {
  LinhaDetalhe line = Line(10, 1, 1.00);
  EXPECT_TRUE(LineData::SameData(line, Line(10, 2, 1.00), {}, false));
  LinhaDetalhe other = Line(10, 1, 1.00);
  // The request number matters when the last argument is true, for lines already registered. With
  // false the two lines still match.
  other.abs_number = 5;
  EXPECT_TRUE(LineData::SameData(line, other, {}, false));
  EXPECT_FALSE(LineData::SameData(line, other, {}, true));
  EXPECT_TRUE(LineData::SameData(line, other, MergeFlag::kAnyRequest, true));
  other = Line(10, 1, 1.00);
  other.operation_time = "20:16";
  EXPECT_FALSE(LineData::SameData(line, other, {}, true));
  EXPECT_TRUE(LineData::SameData(line, other, MergeFlag::kAnyTime, true));
  other = Line(10, 1, 1.00);
  other.discount = 0.10;
  // Unlike the request number and the time, a differing discount separates lines even when the
  // last argument is false.
  EXPECT_FALSE(LineData::SameData(line, other, {}, false));
  EXPECT_TRUE(LineData::SameData(line, other, MergeFlag::kWithDiscounts, false));
}

TEST_F(Matching, MergingWeighsPricesByQuantity) {
  LinhaDetalhe line = Line(10, 2, 1.00);
  EXPECT_TRUE(line.MergeIfEqual(Line(10, 1, 1.30), MergeFlag::kAnyPrice));
  EXPECT_EQ(line.qnt, 3);
  // (2 x 1.00 + 1 x 1.30) / 3 = 1.10.
  EXPECT_EQ(line.base_price, 1.10);
  EXPECT_FALSE(line.MergeIfEqual(Line(10, 1, 1.30), {}));
  EXPECT_EQ(line.qnt, 3);
}

TEST_F(Matching, AnEqualPriceOfFourDecimalsStaysAsItIs) {
  LinhaDetalhe line = Line(10, 10, 0.335);
  ASSERT_TRUE(line.MergeIfEqual(Line(10, 10, 0.335), {}));
  EXPECT_EQ(line.qnt, 20);
  EXPECT_EQ(line.base_price, 0.335);
  // 20 x 0.335 = 6.70. Had the merge rounded the price to 0.34, the line would cost 6.80.
  EXPECT_NEAR(line.NetValue(), 6.70, 1e-9);
}

TEST_F(Matching, LinesWithAddonsMergeOnlyWhenAsked) {
  LinhaDetalhe line = Line(10, 1, 1.00);
  line.addons.push_back(Line(11, 1, 0.20).data());
  EXPECT_FALSE(line.MergeIfEqual(line, {}));
  // The line is merged with itself, so its add-on goes from 1 to 2 while source and target are one
  // object.
  EXPECT_TRUE(line.MergeIfEqual(line, MergeFlag::kWithAddons));
  EXPECT_EQ(line.addons[0].qnt, 2);
}

TEST_F(Matching, CancellingTakesFromTheMostSimilarLinesInTurn) {
  ListaDetalhe table = List({Line(10, 2, 1.00), Line(10, 2, 1.00)});
  ListaDetalhe wanted = List({Line(10, 3, 1.00)});
  // The result 0 means that everything was found. One line gives its 2 and disappears, the other
  // gives 1 and keeps 1.
  EXPECT_EQ(table.TakeMatchingLines(wanted, false, false), 0);
  ASSERT_EQ(table.size(), 1);
  EXPECT_EQ(table.lines[0].qnt, 1);
  // The wanted list now holds what was taken, which is what a caller has to work from.
  ASSERT_EQ(wanted.size(), 1);
  EXPECT_EQ(wanted.lines[0].qnt, 3);

  // Asking for more than the table holds is refused by whoever asked, on a copy.
  const ListaDetalhe full = List({Line(10, 2, 1.00), Line(10, 2, 1.00)});
  ListaDetalhe trial = full;
  ListaDetalhe too_many = List({Line(10, 5, 1.00)});
  EXPECT_EQ(trial.TakeMatchingLines(too_many, false, false), 1);

  ListaDetalhe missing = List({Line(12, 1, 1.00)});
  ListaDetalhe untouched = full;
  EXPECT_EQ(untouched.TakeMatchingLines(missing, false, false), 1);
  // Nothing matched, so nothing was taken: the wanted list is emptied and the table stays as it
  // was.
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(untouched, full);
}

TEST_F(Matching, SimilarityPrefersTheSameEmployeeAndPrice) {
  const LinhaDetalhe wanted = Line(10, 1, 1.00);
  LinhaDetalhe other_employee = Line(10, 1, 1.00);
  other_employee.employee_code = kWaiter + 1;
  LinhaDetalhe other_price = Line(10, 1, 1.10);
  LinhaDetalhe menu = Line(10, 1, 1.00);
  menu.promotion = 1;
  // 50 is a full match. A line with less than the wanted quantity loses 1, another price 1,
  // another employee 2, an add-on 4 and a menu 9, so a menu is taken last. 0 rules a line out.
  EXPECT_EQ(SimilarityScore(Line(10, 1, 1.00), wanted, false), 50);
  EXPECT_EQ(SimilarityScore(Line(10, 0.5, 1.00), wanted, false), 49);
  EXPECT_EQ(SimilarityScore(other_employee, wanted, false), 48);
  EXPECT_EQ(SimilarityScore(other_price, wanted, false), 49);
  EXPECT_EQ(SimilarityScore(menu, wanted, false), 41);
  EXPECT_EQ(SimilarityScore(Line(12, 1, 1.00), wanted, false), 0);
  LinhaDetalhe with_addon = Line(10, 1, 1.00);
  with_addon.addons.push_back(Line(11, 1, 0.20).data());
  EXPECT_EQ(SimilarityScore(with_addon, wanted, false), 46);
  // When exact matching is asked for, an add-on the wanted line lacks rules the line out instead
  // of costing 4.
  EXPECT_EQ(SimilarityScore(with_addon, wanted, true), 0);
}

TEST_F(Matching, ComposedLinesMergeThroughTheirSizeLevels) {
  ProductRow half = Product(20, 4.00);
  // The size levels tell which add-on belongs under which: the half has 2 and the topping 3, one
  // level below it.
  half.product_size = 2;
  Save(half);
  ProductRow topping = Product(21, 0.50, ProductType::kAddOn);
  topping.product_size = 3;
  Save(topping);
  LinhaDetalhe pizza = Line(10, 1, 0);
  pizza.addons = {Line(20, 1, 4.00).data(), Line(21, 1, 0.50).data()};
  LinhaDetalhe other = pizza;
  other.subdoc_numbers = {9};
  ASSERT_TRUE(pizza.MergeIfEqual(other, MergeFlag::kComposed));
  EXPECT_EQ(pizza.qnt, 2);
  ASSERT_EQ(pizza.addons.size(), 2u);
  EXPECT_EQ(pizza.addons[0].qnt, 2);
  EXPECT_EQ(pizza.addons[1].qnt, 2);
  // The merged line also takes over the document numbers of the line it absorbed.
  EXPECT_EQ(pizza.subdoc_numbers, std::vector{9});

  // A first add-on of the main product's own size is no composition.
  ProductRow main = Product(10, 1.00);
  main.product_size = 2;
  Save(main);
  LinhaDetalhe plain = Line(10, 1, 0);
  plain.addons = {Line(20, 1, 4.00).data()};
  // Product 10 now has size 2, the same as its add-on 20, so there is no lower level to merge
  // through.
  EXPECT_FALSE(plain.MergeComposed(plain));
}

}  // namespace
