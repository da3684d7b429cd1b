/*
 * Checks the calculations behind the financial close without opening a window: which steps are on,
 * which payment methods count, how sales become rows, and what the rows do to the carried
 * balances. A test fills the site's tables and MorvenaSettings, calls a rule, and compares
 * fechofin, fcbalance or the returned value. Rows of fechofin are told apart by number ranges:
 * 20000 for sales, 30000 for money taken, 40000 for deposits, 45000 for plain expenses, and an
 * account's own code for its movements. Where a payment method matters, ten times its code is
 * added, so 40020 is a deposit of method 2.
 */
#include <gmock/gmock.h>

#include "cash/financial_close/balances.h"
#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/module_options.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/movement_lists.h"
#include "cash/financial_close/sales_rows.h"
#include "shop/business_day.h"
#include "shop/financial_close_methods.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

const DayNumber kDay = DateToDayNumber({2024, 3, 15});

class FinancialCloseRules : public testing::Test {
 protected:
  FinancialCloseRules() {
    EXPECT_TRUE(RegisterTableDictionary());
    EXPECT_EQ(SetLogicDate(kDay), SetLogicDateResult::kSet);
    // The settings are shared by the whole program, so they are emptied before and after each
    // test; a key left by one test would switch steps on in the next.
    MorvenaSettings.Clear();
  }
  ~FinancialCloseRules() override { MorvenaSettings.Clear(); }

  // Adds a method marked for the close through forfc. An ASSERT in a helper ends just the helper,
  // so a failed insert is reported while the calling test goes on.
  static void Method(int code, double tax = 0, int suggest = 0) {
    ASSERT_TRUE(paymentmethod.Insert({.code = code,
                                      .parent = code,
                                      .tax = tax,
                                      .suggest = suggest,
                                      .name = "Method " + std::to_string(code),
                                      .forfc = true}));
  }
  static std::vector<int> MethodCodes() {
    std::vector<int> codes;
    for (const PaymentMethodRow& method : GetFinancialClosePayMethods())
      codes.push_back(method.code);
    return codes;
  }
  // A sale line of the day's document 1, whose header says its type and area.
  static void Line(int seq, double price, double tax, int operation = 1, int promotion = 0) {
    ASSERT_TRUE(fdocdetail.Insert({.process = 1,
                                   .seq_number = seq,
                                   .operation_type = operation,
                                   .qnt = 1,
                                   .base_price = price,
                                   .tax = tax,
                                   .promotion = promotion}));
  }
  // Gives code, sequence, value and second value in the table's own order, which the ElementsAre
  // checks rely on. For sales and expenses the second value is the VAT, for deposits the
  // commission.
  static std::vector<std::tuple<int, int, double, double>> Rows() {
    std::vector<std::tuple<int, int, double, double>> rows;
    for (const FinancialCloseRow& row : fechofin)
      rows.emplace_back(row.codigo, row.nseq, row.valor, row.valor2);
    return rows;
  }

  // Members are built before the constructor's body and destroyed after the destructor's, so the
  // tables are registered and the settings cleared while the temporary site exists.
  TemporarySite site;
};

TEST_F(FinancialCloseRules, TheStepSwitchesFollowTheirKeysOrTheOlderOne) {
  // ONLY_DEPOSITS is the older key: 0 turns all four steps on, 2 leaves just the fourth, and 7 or
  // no key at all turns them off. A step's own key wins over it, so OP3_EXPENSES=0 takes the third
  // step out of the four. PRINT works the other way round and is on while its key is missing.
  const struct {
    const char* settings;
    std::array<bool, 4> steps;
    bool print;
  } cases[] = {
      {"", {false, false, false, false}, true},
      {"ONLY_DEPOSITS=0", {true, true, true, true}, true},
      {"ONLY_DEPOSITS=2", {false, false, false, true}, true},
      {"ONLY_DEPOSITS=7", {false, false, false, false}, true},
      {"ONLY_DEPOSITS=0\nOP3_EXPENSES=0\nPRINT=0", {true, true, false, true}, false},
  };
  for (const auto& c : cases) {
    site.Write("files/morv.cfg", c.settings);
    // Emptied before each load, so that no key of the previous case can remain.
    MorvenaSettings.Clear();
    MorvenaSettings.Load(kMorvenaSettingsFile);
    const StepSwitches switches = LoadStepOptions();
    EXPECT_THAT((std::array<bool, 4>{switches[1], switches[2], switches[3], switches[4]}),
                testing::ElementsAreArray(c.steps))
        << c.settings;
    // The first and last places are on in each case; they bound the walk that
    // NextFinancialCloseStep makes.
    EXPECT_TRUE(switches[0] && switches[5]);
    EXPECT_EQ(IsModuleOptionOn("PRINT"), c.print) << c.settings;
  }
}

TEST_F(FinancialCloseRules, TheNextStepSkipsThoseThatAreOff) {
  // Steps 1 and 3 are off. The third argument is the direction: forward from 0 passes over 1 and
  // gives 2, back from 4 passes over 3 and gives 2, and 0 stays where it is. The last step, 5, is
  // not left backwards.
  const StepSwitches switches{true, false, true, false, true, true};
  EXPECT_EQ(NextFinancialCloseStep(switches, 0, 1), 2);
  EXPECT_EQ(NextFinancialCloseStep(switches, 2, 1), 4);
  EXPECT_EQ(NextFinancialCloseStep(switches, 4, 1), 5);
  EXPECT_EQ(NextFinancialCloseStep(switches, 4, -1), 2);
  EXPECT_EQ(NextFinancialCloseStep(switches, 2, -1), 0);
  EXPECT_EQ(NextFinancialCloseStep(switches, 2, 0), 2);
  EXPECT_EQ(NextFinancialCloseStep(switches, 5, -1), 5);
}

TEST_F(FinancialCloseRules, TheMethodsComeFromTheMarkerTheOlderTableOrTheMarkedOnes) {
  Method(1);
  Method(5);
  ASSERT_TRUE(paymentmethod.Insert({.code = 6, .name = "Not counted"}));
  // Neither a marker nor an older table: the methods marked for the close.
  EXPECT_THAT(MethodCodes(), ElementsAre(1, 5));
  // One row in the older table is enough to replace the marked methods altogether: 1 and 5 give
  // way to 3.
  ASSERT_TRUE(fps_dat.Insert({.code = 3, .tax = 2.5, .name = "Older card", .suggest = 2}));
  EXPECT_THAT(MethodCodes(), ElementsAre(3));
  EXPECT_EQ(FindFinancialClosePayMethod(3)->suggest, 2);
  // The marker brings the marked methods back although the older table still has its row. It
  // carries forfc itself, yet it is left out of the list.
  ASSERT_TRUE(paymentmethod.Insert({.code = kFinancialCloseMarkerMethod, .forfc = true}));
  EXPECT_THAT(MethodCodes(), ElementsAre(1, 5));
}

// The methods are added so that each one overrides the answer before it: with 5 and 7 the lowest,
// 5, is cash; 11 then beats both, though it is higher; and 1 beats 11.
TEST_F(FinancialCloseRules, CashIsTheFirstOfOneElevenOrTheLowestMethod) {
  EXPECT_EQ(GetCashPayMethod(), 1);  // No method at all.
  Method(7);
  Method(5);
  EXPECT_EQ(GetCashPayMethod(), 5);
  Method(11);
  EXPECT_EQ(GetCashPayMethod(), 11);
  Method(1);
  EXPECT_EQ(GetCashPayMethod(), 1);
}

TEST_F(FinancialCloseRules, ARowSetToNothingIsNotWrittenAndTheFreeSequenceIsTaken) {
  // A new row with no values is skipped and still reported as a success.
  ASSERT_TRUE(SetFinancialCloseRow(30010, 1, 0, 0, 0));
  EXPECT_TRUE(fechofin.empty());
  // A sequence of -1 asks for the next free one: this row becomes 1 and the following one 2.
  ASSERT_TRUE(SetFinancialCloseRow(40010, -1, 50, 0, 1, "A very long document number text"));
  ASSERT_TRUE(SetFinancialCloseRow(40010, -1, 20, 0, 0));
  ASSERT_TRUE(SetFinancialCloseRow(40010, 1, 0, 0, 0));  // Exists, so it is replaced.
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(40010, 1, 0, 0), FieldsAre(40010, 2, 20, 0)));
  // Adds to both values of the existing row: 20 + 5 gives 25, and 0 + 1 gives 1.
  ASSERT_TRUE(AddToFinancialCloseRow(40010, 2, 5, 0, 1));
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(40010, 1, 0, 0), FieldsAre(40010, 2, 25, 1)));
  // The caller passes no day; the row takes the current business day.
  EXPECT_EQ(fechofin.GetRowCopyAt(0).dia, kDay);
}

TEST_F(FinancialCloseRules, TheTaxCodeIsTheNearestRateWhenItMakesTheVat) {
  EXPECT_EQ(FindTaxCodeForVat(100, 23), 0);  // No rates.
  ASSERT_TRUE(iva_dat.Insert({.code = 1, .tax = 23}));
  ASSERT_TRUE(iva_dat.Insert({.code = 2, .tax = 13}));
  ASSERT_TRUE(iva_dat.Insert({.code = 3, .tax = 6}));
  ASSERT_TRUE(iva_dat.Insert({.code = 4, .tax = 0}));
  EXPECT_EQ(FindTaxCodeForVat(100, 23), 1);
  EXPECT_EQ(FindTaxCodeForVat(100, 6), 3);
  // 1.32 on 10 is 13.2 %, nearest to 13 %, which would make 1.30; the two cents between them are
  // accepted.
  EXPECT_EQ(FindTaxCodeForVat(10, 1.32), 2);  // Within five cents of 13 %.
  // 18 % lies halfway between 13 and 23, and either rate misses the VAT by 5.00, so no code is
  // given.
  EXPECT_EQ(FindTaxCodeForVat(100, 18), 0);
  EXPECT_EQ(FindTaxCodeForVat(50, 0), 4);
  // Without a base there is no rate to work out, so the result is 0 as well.
  EXPECT_EQ(FindTaxCodeForVat(0, 5), 0);
  EXPECT_DOUBLE_EQ(GetTaxRateOfCode(2), 13);
  EXPECT_DOUBLE_EQ(GetTaxRateOfCode(9), 0);
}

// Prices include VAT, so each line is split by its rate: 123 / 1.23 gives 100 and 23. The discount
// of -24.6 is stored with its sign turned, as 20 and 4.6 under 22000, and it does not reduce the
// 100 under 20000. Self-consumption goes to 23000 as 10 and 2.3.
TEST_F(FinancialCloseRules, TheSalesRowsSplitBaseAndVatByKindAndArea) {
  MorvenaSettings.SetInt("OP2_INCOME_ADJUST", 1);
  ASSERT_TRUE(iva_dat.Insert({.code = 1, .tax = 23}));
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .local = 3, .doc_type = 1, .total = 123}));
  Line(1, 123, 23);
  Line(2, -24.6, 23, 1, 1);  // A promotion's discount.
  Line(3, 12.3, 23, 4);      // Self-consumption.
  Line(4, 5, 23, 2);         // A cancellation counts for nothing.
  RecomputeSalesRows();
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(20000, 1, 100, 23), FieldsAre(22000, 1, 20, 4.6),
                                  FieldsAre(23000, 1, 10, 2.3)));
  // taxa holds the code of the rate in iva_dat, not the percentage.
  EXPECT_EQ(fechofin.GetRowCopyAt(0).taxa, 1);

  // Built again, the rows are the same; by area, and for an exported map, they move.
  RecomputeSalesRows();
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(20000, 1, 100, 23), FieldsAre(22000, 1, 20, 4.6),
                                  FieldsAre(23000, 1, 10, 2.3)));
  // Recomputing sets old sales rows to zero but does not remove them, so the rows under the 20000
  // codes are taken away before the codes change.
  fechofin.Clear();
  // Together with document type 8, this moves the rows from 20000 to 10000 and adds the area: area
  // 3 gives 10003, 12003 and 13003.
  MorvenaSettings.SetInt("EXPORT_STORE", 1);
  ASSERT_TRUE(fdocheader.Update({.process = 1, .local = 3, .doc_type = 8, .total = 123}));
  RecomputeSalesRows();
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(10003, 1, 100, 23), FieldsAre(12003, 1, 20, 4.6),
                                  FieldsAre(13003, 1, 10, 2.3)));
}

TEST_F(FinancialCloseRules, WithoutIncomeAdjustTheSalesRowsAreOnlyCleared) {
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1, .total = 123}));
  Line(1, 123, 23);
  // A row left from before, with values that the recomputation has to clear although the step is
  // off. The row itself stays, with zeros.
  ASSERT_TRUE(fechofin.Insert({.dia = kDay, .codigo = 20000, .nseq = 1, .valor = 9, .valor2 = 1}));
  RecomputeSalesRows();
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(20000, 1, 0, 0)));
}

TEST_F(FinancialCloseRules, TheVatIsRoundedToWholeUnitsWhenAsked) {
  MorvenaSettings.SetInt("OP2_INCOME_ADJUST", 1);
  MorvenaSettings.SetInt("ROUNDIVA", 1);
  // 10 / 1.23 leaves 1.87 of VAT, which becomes 2. The base is then 8, not 8.13, so that both
  // still add up to the 10 paid.
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1, .total = 10}));
  Line(1, 10, 23);  // 1.87 of VAT.
  RecomputeSalesRows();
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(20000, 1, 8, 2)));
}

TEST_F(FinancialCloseRules, TheBalancesCarryTheDaysMovementsOverTheStoredOnes) {
  Method(1);
  Method(2);
  ASSERT_TRUE(ccontas_dat.Insert({.code = 61, .name = "Water", .used = 1}));
  ASSERT_TRUE(ccontas_dat.Insert({.code = 71, .name = "Bank", .used = 2}));
  ASSERT_TRUE(fcbalance.Insert({.mpag = 1, .valor = 100}));
  ASSERT_TRUE(fcbalance.Insert({.mpag = 2, .valor = 40}));
  for (const FinancialCloseRow& row : std::initializer_list<FinancialCloseRow>{
           {.codigo = 20000, .nseq = 1, .valor = 500, .valor2 = 115},  // Sales move nothing.
           {.codigo = 30000, .nseq = 1, .valor = -5},                  // The difference.
           {.codigo = 30010, .nseq = 1, .valor = 250},                 // Taken in cash.
           {.codigo = 30020, .nseq = 1, .valor = 60},                  // Taken by card.
           {.codigo = 40010, .nseq = 1, .valor = 200},                 // Deposited.
           {.codigo = 40020, .nseq = 1, .valor = 100, .valor2 = 2.5},
           {.codigo = 45000, .nseq = 1, .valor = 10},
           {.codigo = 61, .nseq = 1, .valor = 20, .valor2 = 4.6},
           {.codigo = 71, .nseq = 1, .valor = 30},  // External: no balance.
           {.codigo = 46800, .nseq = 1, .valor = 15},
           {.codigo = 45800, .nseq = 1, .valor = 1}}) {
    // The elements of an initializer_list are const, so the day is put into a copy.
    FinancialCloseRow dated = row;
    dated.dia = kDay;
    ASSERT_TRUE(fechofin.Insert(dated));
  }
  // The net effect on cash is 24.4. The expense counts with its VAT, 20 + 4.6, while the sales row
  // and the external movement of 30 are left out.
  const double cash = -5 + 250 - 200 - 10 - 24.6 + 15 - 1;
  const Balances after = ComputeBalances(BalanceMoment::kAfterTheDay);
  EXPECT_NEAR(after[1], 100 + cash, 1e-9);
  EXPECT_NEAR(after[2], 40 + 60 - 100, 1e-9);
  // The same movements with the opposite sign: cash was 100 - 24.4 = 75.6, and the card 40 - 60 +
  // 100 = 80. The commission of 2.5 on the card deposit is in neither result.
  const Balances before = ComputeBalances(BalanceMoment::kBeforeTheDay);
  EXPECT_NEAR(before[1], 100 - cash, 1e-9);
  EXPECT_NEAR(before[2], 40 - 60 + 100, 1e-9);

  // A balance of nothing keeps no row.
  ASSERT_TRUE(SaveBalances(after, true));
  // Method 2 ends at 40 + 60 - 100 = 0, so its row is gone and cash alone remains.
  ASSERT_EQ(fcbalance.size(), 1);
  EXPECT_EQ(fcbalance.GetRowCopyAt(0).mpag, 1);
  EXPECT_NE(site.Read("files/data/fcbalance.000"), "");
}

TEST_F(FinancialCloseRules, ExpensesKeptWithTheirRowsLoadWithTheirVat) {
  ASSERT_TRUE(ccontas_dat.Insert({.code = 61, .name = "Water", .used = 1}));
  ASSERT_TRUE(ccontas_dat.Insert({.code = 71, .name = "Bank", .used = 3}));
  ASSERT_TRUE(fechofin.Insert({.dia = kDay,
                               .codigo = 61,
                               .nseq = 1,
                               .taxa = 1,
                               .ndoc = "F12",
                               .valor = 20,
                               .valor2 = 4.6}));
  ASSERT_TRUE(fechofin.Insert({.dia = kDay, .codigo = 71, .nseq = 1, .valor = 30}));
  ASSERT_TRUE(fechofin.Insert({.dia = kDay, .codigo = 45000, .nseq = 1, .valor = 7}));

  const MovementList expenses = LoadMovementList(MovementKind::kExpenses, true);
  // The external account 71 is not an expense and stays out of the list; the entries are the water
  // bill and the plain 7.
  ASSERT_EQ(expenses.entries.size(), 2u);
  EXPECT_EQ(expenses.entries[0].text, "Water");
  // An entry shows the amount with VAT, 20 + 4.6, while the row keeps the two apart.
  EXPECT_DOUBLE_EQ(expenses.entries[0].amount, 24.6);
  EXPECT_DOUBLE_EQ(expenses.total, 31.6);
  EXPECT_EQ(expenses.entries[1].item_code, kPlainExpenseItem);
  // Saved again as they were loaded, the rows do not change.
  ASSERT_TRUE(SaveMovementList(MovementKind::kExpenses, expenses.entries));
  // The values stay as they were, but the sequence runs on over the whole list: the plain expense,
  // second in it, is now 2. Row 71 belongs to another list and is left alone.
  EXPECT_THAT(Rows(), ElementsAre(FieldsAre(61, 1, 20, 4.6), FieldsAre(71, 1, 30, 0),
                                  FieldsAre(45000, 2, 7, 0)));
  EXPECT_EQ(FindFinancialCloseRow(61, 1, 1)->ndoc, "F12");

  EXPECT_DOUBLE_EQ(ComputeIncomeDifference(), 30);  // An external input.
}

}  // namespace
