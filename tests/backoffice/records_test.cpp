#include <gtest/gtest.h>

#include "backoffice/documents/document_attributes.h"
#include "core/settings.h"
#include "shop/document_series.h"
#include "shop/loyalty_points.h"
#include "shop/param_table.h"
#include "shop/payment_methods.h"
#include "shop/tax_numbers.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

using ParamTable = SiteTest;
using PaymentMethods = SiteTest;
using LoyaltyPoints = SiteTest;
using DocumentAttributes = SiteTest;
using TaxNumbers = SiteTest;
using DocumentSeries = SiteTest;

ParamRow Param(std::string type, std::string code, std::string description, double value = 0) {
  return {.param_type = std::move(type),
          .code = std::move(code),
          .description = std::move(description),
          .param_value = value};
}

TEST_F(ParamTable, ARowIsOneFixedWidthLineOfItsFile) {
  ASSERT_TRUE(gtrltprm.Open());
  ASSERT_TRUE(gtrltprm.InsertOrUpdate(Param("TIVA", "1", "Normal", 23)));
  ASSERT_TRUE(gtrltprm.Save());
  const std::string file = site.Read("files/data/gtrltprm.000");
  ASSERT_EQ(file.size(), 80u) << file;
  EXPECT_EQ(file.substr(0, 4), "TIVA");
  EXPECT_EQ(file.substr(34, 10), "     23.00");
  EXPECT_EQ(file.substr(78), "\r\n");
}

TEST_F(ParamTable, PaddedZoneCodesComeFirstAndCodesKeepTheirCase) {
  ASSERT_TRUE(gtrltprm.Insert(Param("ZONA", "7", "Plain")));
  EXPECT_EQ(FindZoneParam(7)->description, "Plain");
  ASSERT_TRUE(gtrltprm.Insert(Param("ZONA", "  7", "Padded")));
  EXPECT_EQ(FindZoneParam(7)->description, "Padded");
  EXPECT_FALSE(FindZoneParam(8));
  EXPECT_EQ(ParamCode("ZIMP", 5), " 5");

  ASSERT_TRUE(gtrltprm.Insert(Param("GDSM", FormatMatrixCellCode(1, 10), "", 5)));
  ASSERT_TRUE(gtrltprm.Insert(Param("GDSM", FormatMatrixCellCode(1, 42), "", 7)));
  EXPECT_EQ(FindParamRow("GDSM", "1D")->param_value, 5);
  EXPECT_EQ(FindParamRow("GDSM", "1d")->param_value, 7);
}

TEST_F(ParamTable, MatrixCellCodes) {
  EXPECT_EQ(FormatMatrixCellCode(12, 3), "123");
  EXPECT_EQ(FormatMatrixCellCode(12, 10), "12D");
  EXPECT_EQ(FormatMatrixCellCode(3, 99), std::string("3") + static_cast<char>(157));
}

TEST_F(ParamTable, RowsByPlaceAmongTheirType) {
  ASSERT_TRUE(gtrltprm.Insert(Param("UNID", "KG", "Kilogram")));
  ASSERT_TRUE(gtrltprm.Insert(Param("UNID", "LT", "Litre")));
  ASSERT_TRUE(gtrltprm.Insert(Param("UNID", "UN", "Unit")));
  ASSERT_TRUE(gtrltprm.Insert(Param("ZIMP", " 1", "Kitchen")));
  EXPECT_EQ(FindParamRowByType("unid", 1)->code, "LT");
  EXPECT_FALSE(FindParamRowByType("UNID", 3));
  EXPECT_EQ(FindParamRowIndex("UNID", "K"), 0);
  EXPECT_EQ(FindParamRowIndex("UNID", "un"), 2);
  EXPECT_EQ(FindParamRowIndex("UNID", "X"), -1);
}

TEST_F(ParamTable, MealNamesFallBackToTheirNumber) {
  EXPECT_EQ(GetMealName(0), "Meal 1");
  ASSERT_TRUE(gtrltprm.Insert(Param("CREF", "2", "Dinner")));
  EXPECT_EQ(GetMealName(1), "Dinner");
}

PaymentMethodRow Method(int code, std::string name, int parent, bool forpay = true) {
  PaymentMethodRow method;
  method.code = code;
  method.name = std::move(name);
  method.parent = parent;
  method.forpay = forpay;
  method.psymbol = "B";
  return method;
}

TEST_F(PaymentMethods, GroupsHoldTheirMethodsAndOnlyThoseOfferedWhenSelling) {
  ASSERT_TRUE(paymentmethod.Insert(Method(1, "Cash", 1)));
  ASSERT_TRUE(paymentmethod.Insert(Method(7, "Cards", 7)));
  ASSERT_TRUE(paymentmethod.Insert(Method(8, "Debit", 7)));
  ASSERT_TRUE(paymentmethod.Insert(Method(9, "Old", 9, false)));
  ASSERT_TRUE(paymentmethod.Insert(Method(10, "Under old", 9)));
  PaymentMethodRow gone = Method(11, "Gone", 7);
  gone.deleted = true;
  ASSERT_TRUE(paymentmethod.Insert(gone));

  SMLnode tree("methods");
  BuildPaymentMethodTree(tree);
  ASSERT_EQ(tree.ChildCount(), 2);
  EXPECT_EQ(tree.GetText("mp.name"), "Cash");
  const SMLnode& cards = *tree.Child(1);
  EXPECT_EQ(cards.GetText("name"), "Cards");
  EXPECT_EQ(cards.GetText("psymbol"), "B");
  const SMLnode* childs = cards.FindChild("childs");
  ASSERT_NE(childs, nullptr);
  ASSERT_EQ(childs->ChildCount(), 1);
  EXPECT_EQ(childs->Child(0)->GetText("name"), "Debit");
  EXPECT_EQ(childs->Child(0)->FindChild("childs")->ChildCount(), 0);
}

void SetPoints(int active, const char* value, int rounding, const char* discount) {
  SetConfigInt("PNTACT", active);
  if (value) SetConfigText("PNTVAL", value);
  if (rounding >= 0) SetConfigInt("PNTRND", rounding);
  if (discount) SetConfigText("PNTVPT", discount);
}

TEST_F(LoyaltyPoints, EarnedPointsByRounding) {
  const struct {
    double amount;
    int round, floor, ceil;
  } cases[] = {{25, 3, 2, 3}, {29.99, 3, 2, 3}, {30, 3, 3, 3}, {4.99, 0, 0, 1}, {0, 0, 0, 0}};
  for (const int rounding : {0, 1, 2}) {
    SetPoints(1, "10.00", rounding, nullptr);
    for (const auto& c : cases) {
      EXPECT_EQ(PointsForValue(c.amount), rounding == 0   ? c.round
                                          : rounding == 1 ? c.floor
                                                          : c.ceil)
          << c.amount << " with rounding " << rounding;
    }
  }
  SetPoints(0, "10.00", 1, nullptr);
  EXPECT_EQ(PointsForValue(25), 0);
}

TEST_F(LoyaltyPoints, NoPointsWithoutARoundingOrAValue) {
  SetPoints(1, "10.00", -1, "0.50");
  EXPECT_EQ(PointsForValue(25), 0);
  EXPECT_EQ(PointsNeededForValue(1.20), 3);
  EXPECT_EQ(PointsNeededForValue(1.00), 2);
  SetPoints(1, "0.0001", 1, "0.0001");
  EXPECT_EQ(PointsForValue(25), 0);
  EXPECT_EQ(PointsNeededForValue(1), 0);
}

TEST_F(LoyaltyPoints, TheSchemeIsSavedAsItsKeys) {
  ASSERT_TRUE(SavePointsScheme({.active = true,
                                .value_per_point = 10,
                                .discount_per_point = 0.5,
                                .rounding = PointsRounding::kFloor,
                                .printer = kSystemPointsPrinter,
                                .allow_discount = true}));
  EXPECT_EQ(FindConfigText("PNTVAL"), "10.00");
  EXPECT_EQ(FindConfigText("PNTVPT"), "0.50");
  EXPECT_EQ(FindConfigInt("PNTRND"), 1);
  EXPECT_EQ(FindConfigInt("PNTIMP"), 99);
  EXPECT_EQ(FindConfigInt("PNTCCC"), 1);
  EXPECT_EQ(PointsForValue(25), 2);
}

TEST_F(DocumentAttributes, NamesValuesAndLayouts) {
  EXPECT_EQ(GetAttributeName(2).name, "Atribute 2");
  EXPECT_FALSE(GetAttributeName(2).active);
  ASSERT_TRUE(gtrltprm.Insert(Param("ATRD", "2", "Channel", 1)));
  ASSERT_TRUE(gtrltprm.Insert(Param("ATR2", "1", "Phone", 1)));
  ASSERT_TRUE(gtrltprm.Insert(Param("ATR2", "2", "Fax", 0)));
  ParamRow deleted = Param("ATR2", "3", "Web", 1);
  deleted.deleted = true;
  ASSERT_TRUE(gtrltprm.Insert(deleted));
  EXPECT_EQ(GetAttributeName(2).name, "Channel");
  EXPECT_TRUE(GetAttributeName(2).active);
  EXPECT_EQ(CountActiveAttributeValues(2), 1);

  AttributeLayout layout;
  EXPECT_FALSE(LoadAttributeLayout(layout, 2));
  EXPECT_EQ(layout.name, "Channel");
  layout.left = 1;
  layout.top = 29;
  layout.width = 40;
  layout.height = 6;
  SaveAttributeLayout(layout, 2);
  EXPECT_EQ(FindConfigText("ATRIB2"), "1 29 40 6 0");
  AttributeLayout loaded;
  EXPECT_TRUE(LoadAttributeLayout(loaded, 2));
  EXPECT_EQ(loaded.top, 29);
  EXPECT_EQ(LoadAttributeArea().width, 48);
  SaveAttributeArea({48, 36});
  EXPECT_EQ(LoadAttributeArea().height, 36);
}

TEST_F(TaxNumbers, PortugueseCheckDigit) {
  const struct {
    const char* number;
    bool valid;
  } cases[] = {{"123456789", true},   {"123456780", false}, {"500000000", true},
               {"PT123456789", true}, {"ES1234567", true},  {"ES12", false},
               {"12345678", false},   {"1234567890", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidPortugueseTaxNumber(c.number), c.valid) << c.number;
}

TEST_F(TaxNumbers, LookupRemembersBuyersAndChecksOnlyInPortugal) {
  ProgramSettings.SetString("Country", "pt");
  std::string number = "123456780";
  EXPECT_FALSE(LookupTaxNumber(number).valid);
  ProgramSettings.SetString("Country", "ES");
  EXPECT_TRUE(LookupTaxNumber(number).valid);

  ASSERT_TRUE(SaveFiscalEntity("500 000 000", "Test Buyer", "Main Street"));
  EXPECT_EQ(fiscaldata.FindByKey(std::string("500000000"))->name, "Test Buyer");
  number = "500000000";
  EXPECT_EQ(LookupTaxNumber(number).address, "Main Street");

  ClientRow client;
  client.code = 4;
  client.name = "Client Four";
  client.tax_number = "PT 999999990";
  ASSERT_TRUE(gtrlmcli.Insert(client));
  number = "pt999999990";
  EXPECT_EQ(LookupTaxNumber(number).name, "");
  number = "PT 999999990";
  EXPECT_EQ(LookupTaxNumber(number).name, "Client Four");

  ASSERT_TRUE(SaveFiscalEntity(PseudoTaxNumberOf(17), "Walk-in", "Square"));
  number = "#17";
  EXPECT_EQ(LookupTaxNumber(number, PseudoTaxNumber::kClear).name, "Walk-in");
  EXPECT_EQ(number, "");
}

TEST_F(DocumentSeries, MasksGiveTheirSeries) {
  ASSERT_TRUE(gtrldata.Insert({DateToDayNumber({2013, 5, 4})}));
  const struct {
    const char* mask;
    int area;
    const char* series;
  } cases[] = {{"sss", 12, "002"},     {"yyss", 12, "1302"},     {"A1ss", 12, "A102"},
               {"yyyye", 12, "20137"}, {"eeaa", 12, "0712"},     {"sys", 12, "232"},
               {"aaa", 1234, "234"},   {"yyyyy", 12, "02013"},   {"ssAss", 12, "02A02"},
               {"ab", 12, "2"},        {"sssssss", 12, "00002"}, {"", 12, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDocumentSeries(c.mask, 7, c.area, 2), c.series) << c.mask;
  }
  EXPECT_EQ(FormatSeriesDigits(3, -5), "005");
  EXPECT_EQ(AppendSeriesRun(FindSeriesMaskChar('s'), 9, "yy"), "yysss");
  EXPECT_TRUE(IsValidSeriesMask(""));
  EXPECT_FALSE(IsAcceptableSeriesMask(""));
  EXPECT_FALSE(IsAcceptableSeriesMask("ab"));
  EXPECT_FALSE(IsAcceptableSeriesMask("M002"));
  EXPECT_TRUE(IsAcceptableSeriesMask("A1ss"));
}

TEST_F(DocumentSeries, TheMaskOnceSetMakesEveryNewSeries) {
  ASSERT_TRUE(gtrldata.Insert({DateToDayNumber({2027, 1, 9})}));
  EXPECT_FALSE(IsDocumentSeriesMaskSet());
  EXPECT_EQ(GetDocumentSeriesMask(), "sss");
  EXPECT_EQ(MakeDocumentSeries(1, 1, 2), GetDefaultDocumentSeries());
  ASSERT_TRUE(gtrltprm.Insert(Param("DSMK", "", "")));
  EXPECT_FALSE(IsDocumentSeriesMaskSet());

  ASSERT_TRUE(SetDocumentSeriesMask("yyssss"));
  EXPECT_TRUE(IsDocumentSeriesMaskSet());
  EXPECT_EQ(GetDocumentSeriesMask(), "yysss");
  EXPECT_EQ(MakeDocumentSeries(1, 1, 2), "27002");
}

TEST_F(DocumentSeries, ASignatureRecordGivesTheSeriesOfItsDocument) {
  FiscalDocRef manual{.doc_type = FiscalDocKind::kInvoice, .number = 5, .invoice_series = "M002"};
  FiscalDocRef odd{.doc_type = FiscalDocKind::kInvoice, .number = 6, .invoice_series = "MX"};
  ASSERT_TRUE(fdochash.Insert(manual));
  ASSERT_TRUE(fdochash.Insert(odd));
  EXPECT_EQ(GetDocumentSeriesOfDocument(5), "002");
  EXPECT_EQ(GetDocumentSeriesOfDocument(6), "X");
  ASSERT_TRUE(SetConfigInt("ZONABO", 31));
  EXPECT_EQ(GetDocumentSeriesOfDocument(7), "031");
}

}  // namespace
