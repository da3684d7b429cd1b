// The financial close as the day close runs it: its steps, what it stores, and that it is all or
// nothing.

#include <gmock/gmock.h>

#include "cash/day_close.h"
#include "cash/financial_close/balances.h"
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/morvena_module.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "screen/grob.h"
#include "shop/business_day.h"
#include "shop/external_modules.h"
#include "support/operator.h"
#include "support/program_exit.h"
#include "support/table_fixture.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// Command codes of buttons pressed through PressCode. The tests below also use 3 to remove a
// deposit and 5 to go back from the deposits.
constexpr CommandCode kForward = 1;
constexpr CommandCode kAddDeposit = 2;

std::vector<std::pair<int, double>> Balances() {
  std::vector<std::pair<int, double>> rows;
  for (const FinancialBalanceRow& row : fcbalance) rows.emplace_back(row.mpag, row.valor);
  return rows;
}

std::vector<std::tuple<int, int, double, double>> CloseRows() {
  std::vector<std::tuple<int, int, double, double>> rows;
  for (const FinancialCloseRow& row : fechofin) {
    rows.emplace_back(row.codigo, row.nseq, row.valor, row.valor2);
  }
  return rows;
}

// A day of 250.00 of sales at 23 %, paid in cash, with 100.00 carried in cash.
void SellTheDay() {
  ASSERT_TRUE(iva_dat.Insert({.code = 1, .tax = 23}));
  ASSERT_TRUE(paymentmethod.Insert({.code = 1, .parent = 1, .name = "Cash", .forfc = true}));
  // The rate of 2.5 and suggest 2 are what the card deposit test relies on to get a commission
  // without a window.
  ASSERT_TRUE(paymentmethod.Insert(
      {.code = 2, .parent = 2, .tax = 2.5, .suggest = 2, .name = "Card", .forfc = true}));
  ASSERT_TRUE(fcbalance.Insert({.mpag = 1, .valor = 100}));
  ASSERT_TRUE(
      fdocheader.Insert({.process = 1, .doc_date = GetLogicDate(), .doc_type = 1, .total = 250}));
  ASSERT_TRUE(fdocdetail.Insert({.process = 1,
                                 .seq_number = 1,
                                 .operation_type = 1,
                                 .qnt = 1,
                                 .base_price = 250,
                                 .tax = 23}));
  // Written to the site's files as well, since the disk tests compare those files and open the
  // tables from them again.
  ASSERT_TRUE(iva_dat.Save() && paymentmethod.Save() && fcbalance.Save() && fdocheader.Save() &&
              fdocdetail.Save());
}

class FinancialClose : public TableTest {
 protected:
  FinancialClose() {
    const DayNumber march10 = DateToDayNumber({2024, 3, 10});
    // The clock stands one day after the business day of 10 March, so the day close has 11 March
    // to offer as the next date.
    network.clock.SetNow({2024, 3, 11}, {8, 30, 0});
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = march10}));
    EXPECT_TRUE(SetConfigInt("GAP42", 1));  // The clock-outs without windows.
    ProgramSettings.SetInt("MORV", 1);
    RegisterBuiltInModules();
    EXPECT_TRUE(SetConfigInt("EM0100", 1));
    MorvenaSettings.SetInt("OP2_INCOME_ADJUST", 1);
    MorvenaSettings.SetInt("OP4_DEPOSITS", 1);
    // Printing is on when the key is missing, so it is switched off by name.
    MorvenaSettings.SetInt("PRINT", 0);
    SellTheDay();
  }
  ~FinancialClose() override {
    MorvenaSettings.Clear();
    DiscardQueuedMessages();
  }

  // Through the income adjust and the deposits: 250.00 taken in cash and 200.00 deposited.
  static void TakeAndDeposit(Operator& manager) {
    ASSERT_EQ(manager.Title(), "Income Adjust") << manager.Sees();
    EXPECT_EQ(manager.Find("Cashier Input"), nullptr);  // Not without REFORCO_CAIXA.
    manager.Choose("Cash\t0.00").Press("Real Value").Type("250").PressKey(key::kEnter);
    EXPECT_TRUE(manager.Shows("Cash\t250.00")) << manager.Sees();
    manager.PressCode(kForward);
    ASSERT_EQ(manager.Title(), "Deposit") << manager.Sees();
    manager.Choose("Cash\t350.00")
        .Press("Value")
        .Type("200")
        .PressKey(key::kEnter)
        .PressCode(kAddDeposit);
    EXPECT_THAT(manager.Rows("Payment Method Value Comission"), ElementsAre("Cash\t200.00"));
    manager.Press("OK");
  }
  // The close by hand up to the new date, which is taken or refused.
  static std::optional<int> CloseByHand(bool take_the_date, bool steps_done) {
    // Stays empty if CloseDay returns without ending the program, which is how a stopped close is
    // told from a finished one.
    std::optional<int> exit_code;
    Operator manager(
        [&] { exit_code = ExitCodeOf([] { CloseDay(kWaiter, CloseMode::kManual); }); });
    manager.Press("OK");
    // On a second run both windows already hold what was entered in the first, so they are checked
    // and passed without typing anything.
    if (steps_done) {
      EXPECT_EQ(manager.Title(), "Income Adjust") << manager.Sees();
      EXPECT_TRUE(manager.Shows("Cash\t250.00")) << manager.Sees();
      manager.PressCode(kForward);
      EXPECT_THAT(manager.Rows("Payment Method Value Comission"), ElementsAre("Cash\t200.00"));
      manager.Press("OK");
    } else {
      TakeAndDeposit(manager);
    }
    EXPECT_EQ(manager.Title(), "Cashier Date Actualization") << manager.Sees();
    if (!take_the_date) {
      // Cancelling asks for confirmation first. By then the financial close has stored its rows
      // and balance, and they stay.
      manager.Press("Cancel");
      EXPECT_TRUE(manager.Shows("Are you sure you want to stop the day closing process?"));
      manager.Press("OK");
      EXPECT_TRUE(manager.Finished());
      return exit_code;
    }
    manager.Press("Next Day: Monday 11/03/2024");
    manager.Press("OK");
    EXPECT_TRUE(manager.Finished());
    return exit_code;
  }
};

TEST_F(FinancialClose, AManualCloseCarriesWhatWasNotDeposited) {
  EXPECT_EQ(CloseByHand(true, false), 1);
  // 100 carried + 250 taken - 200 deposited.
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 150)));
  EXPECT_TRUE(fechofin.empty());  // Exported with the day.
  EXPECT_TRUE(site.Has("files/export/i2403100.002"));

  // The next day closes with nothing of its own: the balance stays as it was.
  EXPECT_TRUE(ExitCodeOf([] { CloseDay(0, CloseMode::kAutomatic); }).has_value());
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 150)));
  EXPECT_TRUE(fechofin.empty());
}

// The steps are stored before the date is asked for, so stopping there leaves the rows and a
// balance of 150. The second run has to take those same movements out before it applies them
// again; adding them twice would give 150 + 250 - 200 = 200.
TEST_F(FinancialClose, AStoppedCloseRunAgainGivesTheSameRows) {
  EXPECT_EQ(CloseByHand(false, false), std::nullopt);
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 150)));
  EXPECT_THAT(CloseRows(), ElementsAre(FieldsAre(20000, 1, 203.25, 46.75),
                                       FieldsAre(30010, 1, 250, 0), FieldsAre(40010, 1, 200, 0)));

  EXPECT_EQ(CloseByHand(true, true), 1);
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 150)));
}

TEST_F(FinancialClose, AnAutomaticCloseShowsNoStepAndKeepsTheBalance) {
  // With 1 the close runs without windows, so no Operator is needed. It writes the sales row, and
  // since sales move no balance, the carried 100 stays.
  MorvenaFinancialClose(1);
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 100)));
  EXPECT_THAT(CloseRows(), ElementsAre(FieldsAre(20000, 1, 203.25, 46.75)));
}

TEST_F(FinancialClose, TheDepositsGoBackToTheIncomeAdjustAsItWasLeft) {
  Operator manager([] { MorvenaFinancialClose(0); });
  ASSERT_EQ(manager.Title(), "Income Adjust");
  manager.Choose("Cash\t0.00").Press("Real Value").Type("250").PressKey(key::kEnter);
  manager.PressCode(kForward);
  ASSERT_EQ(manager.Title(), "Deposit");
  // Going back must keep the 250.00 typed before; the final balance of 350, which is 100 + 250
  // with nothing deposited, shows that it is counted once.
  manager.PressCode(5);  // Back to the income adjust.
  ASSERT_EQ(manager.Title(), "Income Adjust");
  EXPECT_TRUE(manager.Shows("Cash\t250.00"));
  manager.PressCode(kForward).Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 350)));
}

TEST_F(FinancialClose, ACardDepositTakesItsCommissionUnasked) {
  // Taken by card earlier today, and so in the carried balance already.
  ASSERT_TRUE(fechofin.Insert({.dia = GetLogicDate(), .codigo = 30020, .nseq = 1, .valor = 100}));
  // The 100 taken today is already part of this balance, so the window must show 100.00 and not
  // 200.00.
  ASSERT_TRUE(fcbalance.Insert({.mpag = 2, .valor = 100}));
  Operator manager([] { MorvenaFinancialClose(0); });
  manager.PressCode(kForward);
  ASSERT_EQ(manager.Title(), "Deposit");
  // No value is typed: choosing the method offers its whole balance as the deposit.
  manager.Choose("Card\t100.00");
  manager.PressCode(kAddDeposit);
  EXPECT_EQ(manager.Title(), "Deposit");  // No commission window.
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  // 40020 is 40000 plus ten times method 2. The full 100 is kept as the value, and the commission,
  // 2.5 % of it, beside it as the second value.
  const std::optional<FinancialCloseRow> deposit =
      fechofin.FindByFields(&FinancialCloseRow::codigo, 40020);
  ASSERT_TRUE(deposit);
  EXPECT_EQ(deposit->nseq, 1);
  EXPECT_DOUBLE_EQ(deposit->valor, 100);
  EXPECT_DOUBLE_EQ(deposit->valor2, 2.5);
}

// The deposits window lists every row from 40000 to 41000; each one it lists it also replaces, so
// a row beyond the hundred methods' slots is neither doubled nor given back to a balance.
TEST_F(FinancialClose, EveryListedDepositIsWrittenOnceHoweverOftenTheStepIsLeft) {
  ASSERT_TRUE(fechofin.Insert({.dia = GetLogicDate(), .codigo = 41000, .nseq = 1, .valor = 5}));
  // Counts the rows anew at each call, so it can be asked before and after a step is left.
  const auto deposits_of_41000 = [] {
    return fechofin.RowsByFields(&FinancialCloseRow::codigo, 41000).size();
  };
  Operator manager([] { MorvenaFinancialClose(0); });
  ASSERT_EQ(manager.Title(), "Income Adjust") << manager.Sees();
  manager.PressCode(kForward);
  ASSERT_EQ(manager.Title(), "Deposit") << manager.Sees();
  // No payment method belongs to 41000, so the row is listed as Invalid.
  EXPECT_THAT(manager.Rows("Payment Method Value Comission"), ElementsAre("Invalid\t5.00"));
  manager.PressCode(5);  // Back to the income adjust, and forward again.
  EXPECT_EQ(deposits_of_41000(), 1u);
  manager.PressCode(kForward);
  ASSERT_EQ(manager.Title(), "Deposit") << manager.Sees();
  EXPECT_THAT(manager.Rows("Payment Method Value Comission"), ElementsAre("Invalid\t5.00"));
  manager.Choose("Invalid\t5.00").PressCode(3);  // Removed.
  // Cash is 350.00, not 355.00: the removed 5.00 belongs to no method and is added to none.
  EXPECT_THAT(manager.Rows("Balance"), ElementsAre("Cash\t350.00", "Card\t0.00"));
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  // The removal reaches the table when the step is left with OK.
  EXPECT_EQ(deposits_of_41000(), 0u);
}

TEST(FinancialCommission, TheWindowAcceptsOnlyACommissionNearTheRate) {
  TemporarySite site;
  for (const auto& [typed, accepted] : std::vector<std::pair<const char*, bool>>{
           {"2.48", false}, {"2.49", true}, {"2.51", true}, {"2.52", false}}) {
    // Starts at a value the window would refuse, so the last check cannot pass unless the dialog
    // returned something.
    double commission = -1;
    Operator person([&] { commission = CommissionDialog(100, 2.5, "Card", false); });
    ASSERT_EQ(person.Title(), "Comission");
    EXPECT_FALSE(person.Find("OK")->enabled());
    person.Press("Comission").Type(typed).PressKey(key::kEnter);
    EXPECT_EQ(person.Find("OK")->enabled(), accepted) << typed;
    // With OK disabled the window could not be closed, so a refused value is replaced by the exact
    // commission.
    if (!accepted) person.Press("Comission").Type("2.5").PressKey(key::kEnter);
    person.Press("OK");
    EXPECT_TRUE(person.Finished());
    EXPECT_DOUBLE_EQ(commission, accepted ? std::stod(typed) : 2.5);
  }
}

// On the disk: a close cut anywhere leaves the balance and the day's rows as they were, and the
// close run again ends as one that was never cut.
TEST(FinancialCloseOnDisk, ACloseCutAnywhereIsWholeOrNotThere) {
  // Sets up the same day each time and closes it. The ASSERTs end this lambda alone, not the test
  // that calls it.
  const auto run = [](TestDisk* disk, int step) {
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_EQ(SetLogicDate(DateToDayNumber({2024, 3, 10})), SetLogicDateResult::kSet);
    MorvenaSettings.Clear();
    MorvenaSettings.SetInt("OP2_INCOME_ADJUST", 1);
    SellTheDay();
    // Yesterday's carried balance already holds today's earlier values taken and deposits.
    ASSERT_TRUE(fechofin.Insert({.dia = GetLogicDate(), .codigo = 30010, .nseq = 1, .valor = 250}));
    ASSERT_TRUE(fechofin.Insert({.dia = GetLogicDate(), .codigo = 40010, .nseq = 1, .valor = 200}));
    // Replaces the 100 from SellTheDay with 100 + 250 - 200 = 150, which agrees with the two rows
    // above.
    ASSERT_TRUE(fcbalance.Update({.mpag = 1, .valor = 150}));
    ASSERT_TRUE(fechofin.Save() && fcbalance.Save());
    // Armed after the setup has been saved, so the steps are counted from the start of the close
    // itself.
    if (disk) disk->CutPowerAfter(step);
    MorvenaFinancialClose(1);
  };
  std::string balances;
  std::string rows;
  {
    TemporarySite site;
    // A run without a cut gives the files that the interrupted runs are compared with.
    run(nullptr, 0);
    balances = site.Read("files/data/fcbalance.000");
    rows = site.Read("files/data/fechofin.000");
  }
  ASSERT_NE(balances, "");
  // The cut comes one step later each time. The loop has no fixed end: it stops after the first
  // run that finishes before its cut, so new writes in the close are covered without changing a
  // number here.
  for (int step = 0;; ++step) {
    TemporarySite site;
    TestDisk disk;
    run(&disk, step);
    const bool cut = disk.power_is_cut();
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    DiscardQueuedMessages();
    // The journal is recovered before the tables are opened, so that they are read in the state it
    // settles.
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(OpenDictionaryTables());
    // Whole or not there: the balance is what the day carried in either case.
    EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 150))) << step;
    const std::size_t rows_now = fechofin.size();
    // Two rows if the close is not there, the value taken and the deposit; three if it is, with
    // the sales row added.
    EXPECT_TRUE(rows_now == 2 || rows_now == 3) << step;
    // Closes once more on top of either state. The files must then match the uninterrupted run
    // exactly, so nothing may be counted twice.
    MorvenaFinancialClose(1);
    EXPECT_EQ(site.Read("files/data/fcbalance.000"), balances) << step;
    EXPECT_EQ(site.Read("files/data/fechofin.000"), rows) << step;
    if (!cut) break;
  }
  MorvenaSettings.Clear();
}

TEST(FinancialCloseOnDisk, AFailingDiskStoresNothingOfTheClose) {
  TemporarySite site;
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  ASSERT_TRUE(RegisterTableDictionary());
  MorvenaSettings.Clear();
  MorvenaSettings.SetInt("OP2_INCOME_ADJUST", 1);
  SellTheDay();
  // Read before the disk starts to fail, as the state that must survive.
  const std::string balances = site.Read("files/data/fcbalance.000");
  // No disk operation succeeds from here until Repair, so the close fails at its first one.
  disk.FailAfter(0);
  MorvenaFinancialClose(1);
  disk.Repair();
  DiscardQueuedMessages();
  // The tables in memory must be unchanged too, not just the file: a sales row left here could be
  // stored by a later save.
  EXPECT_TRUE(fechofin.empty());
  EXPECT_THAT(Balances(), ElementsAre(FieldsAre(1, 100)));
  EXPECT_EQ(site.Read("files/data/fcbalance.000"), balances);
  MorvenaSettings.Clear();
}

}  // namespace
