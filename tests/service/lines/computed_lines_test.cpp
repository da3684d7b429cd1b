/*
 * Checks the lines whose price or quantity is worked out from the rest of the list: service
 * charges, the guaranteed minimum, charge and withholding lines, and products sold by time. Each
 * test sets up the products and settings that steer the calculation, builds a list, recomputes it
 * and compares the amounts. The service charge can be counted in a table's total without being a
 * line of it, or be added as a line and taken off again.
 */
#include "service/lines/computed_lines.h"

#include "core/country.h"
#include "core/settings.h"
#include "support/catalogue_fixture.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

class ComputedLines : public CatalogueTest {
 protected:
  static constexpr int kService = 90;
  static constexpr int kMinimum = 91;

  TemporarySite site;  // The configuration keys are saved as they are set.

  ComputedLines() {
    Product(10, 23.40);
    ProductRow service = Product(kService, 0, ProductType::kServiceTax);
    // price3 is the percentage and price5 the step the charge is brought to: 10 % of 23.40 is
    // 2.34, which becomes 2.50.
    service.price3 = 10;
    service.price5 = 0.5;
    Save(service);
    Product(kMinimum, 20.00, ProductType::kConsumption);
  }
};

TEST_F(ComputedLines, ServiceChargeOfTheAreaJoinsTheTotal) {
  EXPECT_TRUE(SetConfigInt("TXSERV", kService, kArea));
  Mesa& table = Table(5);
  table.lines = List({Line(10, 1, 23.40, 5)});
  table.RecomputeTotal();
  // 23.40 plus the charge of 2.50. The total includes it although the list still has its single
  // line.
  EXPECT_NEAR(table.opening.total, 25.90, 1e-9);
  EXPECT_EQ(table.lines.size(), 1);

  ASSERT_TRUE(table.lines.AddServiceCharge(true));
  ASSERT_EQ(table.lines.size(), 2);
  const LinhaDetalhe& charge = table.lines.lines[1];
  EXPECT_EQ(charge.product_code, kService);
  EXPECT_EQ(charge.state, LineState::kServiceCharge);
  EXPECT_NEAR(charge.NetValue(), 2.50, 1e-9);
  EXPECT_EQ(charge.tax, 23);
  table.lines.RemoveServiceCharge();
  EXPECT_EQ(table.lines.size(), 1);

  // The charge line was removed first, so the refusal below comes from the flag and not from a
  // charge already there.
  table.lines.flags = Flags<ListFlag>(ListFlag::kNoServiceCharge);
  EXPECT_FALSE(table.lines.AddServiceCharge(true));
}

TEST_F(ComputedLines, AreasOfOneServiceProductShareOneLine) {
  constexpr int kOtherArea = 2;
  EXPECT_TRUE(gtrltloc.Insert({.code = kOtherArea, .tables = "51:60", .price_type = 1}));
  EXPECT_TRUE(SetConfigInt("TXSERV", kService, kArea));
  EXPECT_TRUE(SetConfigInt("TXSERV", kService, kOtherArea));
  Table(5);
  Table(51, kOtherArea);
  ListaDetalhe lines = List({Line(10, 1, 23.40, 5), Line(10, 1, 1.60, 51), Line(10, 1, 9, 77)});
  ASSERT_TRUE(lines.AddServiceCharge(false));
  // Three sold lines and one charge, although two areas ask for it: the base is summed over both
  // before the percentage is taken.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_NEAR(lines.lines[3].base_price, 2.50, 1e-9);  // 10 % of 25.00; table 77 is unknown.

  // A charge typed by hand stands in for the automatic one.
  ListaDetalhe by_hand = List({Line(10, 1, 23.40, 5), Line(kService, 1, 0, 5)});
  EXPECT_FALSE(by_hand.AddServiceCharge(false));
}

TEST_F(ComputedLines, ConsumptionLineGuaranteesTheMinimum) {
  for (const auto& [others, total] : {std::pair{12.50, 20.00}, {25.00, 25.00}}) {
    // The minimum line makes up the difference: beside 12.50 it is worth 7.50, and beside 25.00
    // nothing.
    ListaDetalhe lines = List({Line(kMinimum, 1, 20.00), Line(10, 1, others)});
    lines.Recompute();
    EXPECT_NEAR(lines.TotalValue(), total, 1e-9);
  }
  // Half of everything offered: half of what the table pays, whether the minimum or the rest.
  for (const auto& [others, total] : {std::pair{12.00, 10.00}, {30.00, 15.00}}) {
    ListaDetalhe lines = List({Line(kMinimum, 1, 20.00), Line(10, 1, others)});
    // With 12.00 of other lines the table pays the minimum of 20.00, and half of that is 10.00.
    // With 30.00 the minimum adds nothing and half is 15.00.
    lines.SetOfferShare(0.5);
    EXPECT_NEAR(lines.TotalValue(), total, 1e-9);
    EXPECT_GE(lines.lines[0].NetValue(), 0);
  }
  // A second minimum line is dropped, or the table would be guaranteed twice.
  ListaDetalhe twice = List({Line(kMinimum, 1, 20.00), Line(kMinimum, 1, 20.00)});
  twice.Recompute();
  EXPECT_EQ(twice.size(), 1);
}

TEST_F(ComputedLines, ChargeAndDiscountLinesFollowTheOtherLines) {
  ProductRow charge = Product(92, 0, ProductType::kServiceTax);
  charge.price3 = 10;
  Save(charge);
  ProductRow discount = Product(93, 0, ProductType::kWithholding);
  discount.price3 = 10;
  Save(discount);
  // The withholding product comes twice, the second time with quantity 2. Recomputing keeps one
  // such line, of quantity 1.
  ListaDetalhe lines = List({Line(10, 1, 12.30), Line(92, 1, 0), Line(93, 1, 0), Line(93, 2, 0)});
  lines.Recompute();
  ASSERT_EQ(lines.size(), 3);
  // 10 % of 12.30 with its tax. This product has no step in price5, so the 1.23 stays as it is.
  EXPECT_NEAR(lines.lines[1].base_price, 1.23, 1e-9);
  EXPECT_NEAR(lines.lines[2].base_price, -1.00, 1e-9);  // 10 % of 10.00 without tax.
  EXPECT_EQ(lines.lines[2].qnt, 1);
}

TEST_F(ComputedLines, ServiceChargeBaseFollowsTheCountry) {
  LinhaDetalhe line = Line(10, 1, 12.30);
  line.discount = 2.30;
  // By default the base is the price with tax, after the discount: 12.30 - 2.30.
  EXPECT_NEAR(ChargeBaseOf(line), 10.00, 1e-9);
  CountryMask = Flags<CountryFeature>(CountryFeature::kServiceChargeWithoutTax);
  EXPECT_NEAR(ChargeBaseOf(line), 10.00 / 1.23, 1e-9);
  // The assignment replaces the whole mask, so the tax is back in the base, and the discount is no
  // longer taken off.
  CountryMask = Flags<CountryFeature>(CountryFeature::kServiceChargeBeforeDiscounts);
  EXPECT_NEAR(ChargeBaseOf(line), 12.30, 1e-9);
}

}  // namespace

namespace {

class TimeProduct : public CatalogueTest {};

TEST_F(TimeProduct, StartedPeriodsBetweenTheTwoLinesAreCharged) {
  // The setting names the starting product, the ending product and the length of a period in
  // minutes.
  ProgramSettings.SetString("TimeProduct", "501,502,15");
  Product(501, 3.00);
  Product(502, 0);
  Mesa& table = Table(5);
  LinhaDetalhe start = Line(501, 1, 3.00, 5);
  start.operation_time = "23:50";
  table.lines = List({start});
  table.UpdateTimeProduct();
  EXPECT_EQ(table.lines.lines[0].qnt, 0);  // Not ended yet.
  LinhaDetalhe end = Line(502, 1, 0, 5);
  // The end is past midnight: 23:50 to 00:20 counts as 30 minutes, two periods of 15, at 3.00
  // each.
  end.operation_time = "00:20";
  table.lines.lines.push_back(end);
  table.UpdateTimeProduct();
  EXPECT_EQ(table.lines.lines[0].qnt, 2);
  EXPECT_NEAR(table.opening.total, 6.00, 1e-9);  // The total follows at once.
  // Start and end in the same minute still charge one period.
  table.lines.lines[1].operation_time = "23:50";
  table.UpdateTimeProduct();
  EXPECT_EQ(table.lines.lines[0].qnt, 1);
}

TEST_F(TimeProduct, AnUnusableSettingSwitchesItOff) {
  // A period of 0 minutes cannot be counted, so the line keeps its 1. With the feature on, a start
  // without an end would go to 0.
  ProgramSettings.SetString("TimeProduct", "501,502,0");
  Product(501, 3.00);
  Mesa& table = Table(5);
  table.lines = List({Line(501, 1, 3.00, 5)});
  table.UpdateTimeProduct();
  EXPECT_EQ(table.lines.lines[0].qnt, 1);
}

}  // namespace
