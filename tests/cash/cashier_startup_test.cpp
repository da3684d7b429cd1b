/*
 * Checks the step that opens the configured cashiers at startup and then clocks in the configured
 * employees. By default each of the two stages is announced by a countdown that can be cancelled,
 * and with AUTFOR set to 1 both run at once. The cashiers come first, because a clock-in needs an
 * open cashier. The last test does the same on a copy of the starter assets instead of the
 * fixture's tables.
 */
#include "cash/cashier_startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cash/cashier_opening.h"
#include "core/clock.h"
#include "network/employees/clock_state.h"
#include "shop/day_stamp.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "support/paths.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

class CashierStartup : public CashSite {
 protected:
  // In GCXAUT and EMPAUT a stored 0 means chosen, so cashier 1, Rui and Eva take part and cashier
  // 2 does not. EXPECT is used because a constructor cannot hold ASSERT, which returns.
  CashierStartup() {
    EXPECT_TRUE(SetConfigInt("GCXAUT", 0, 1));
    EXPECT_TRUE(SetConfigInt("GCXAUT", 1, 2));  // Listed, not chosen.
    EXPECT_TRUE(SetConfigInt("EMPAUT", 0, kRui));
    EXPECT_TRUE(SetConfigInt("EMPAUT", 0, kEva));
    EXPECT_TRUE(SetConfigInt("CXDEMP", 1, kEva));
  }
};

// Letting 31'000 pass runs out the first countdown, which opens cashier 1 and starts the one for
// sessions. Cancelling there stops only the second stage: the cashier stays open and Rui stays
// out.
TEST_F(CashierStartup, TheCountdownOpensTheChosenCashiersAndSessionsUnlessCancelled) {
  Operator server([] { CashierStartupStep(); });
  EXPECT_EQ(server.Title(), "Automatic Openning");
  EXPECT_TRUE(server.Shows("Cashier will be opened in")) << server.Sees();
  EXPECT_TRUE(server.Shows("Main"));
  EXPECT_FALSE(server.Shows("Bar"));
  server.LetTimePass(clock, 31'000);
  EXPECT_TRUE(server.Shows("Sessions will be opened in")) << server.Sees();
  server.Press("Cancel");
  ASSERT_TRUE(server.Finished());
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);
  EXPECT_EQ(gtrlcaix.FindByKey(2)->aberta, 0);
  EXPECT_FALSE(IsEmployeeClockedIn(kRui));
}

TEST_F(CashierStartup, AutforOpensAtOnceAndSkipsWhoIsClockedIn) {
  ASSERT_TRUE(SetConfigInt("AUTFOR", 1));
  CashierStartupStep();
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);
  EXPECT_TRUE(IsEmployeeClockedIn(kRui));
  EXPECT_EQ(gtrlses.FindByKey(kEva)->caixa, 1);
  // Whatever is already open or clocked in drops out of the candidates, so a second run would find
  // nothing to do.
  EXPECT_TRUE(AutoOpenCashierCandidates().empty());
  EXPECT_TRUE(AutoOpenSessionCandidates().empty());
}

// A terminal restarted by itself the day after the close has nobody to press OK.
TEST_F(CashierStartup, TheAutomaticOpeningOnAnotherDayThanTheClocksGoesOnWithoutWaiting) {
  ASSERT_TRUE(SetConfigInt("AUTFOR", 1));
  clock.SetNow({2026, 3, 15}, {9, 0, 0});
  Operator server([] { CashierStartupStep(); });
  ASSERT_TRUE(server.Finished()) << server.Title();
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);

  // Opened by hand, the warning waits for OK.
  ASSERT_TRUE(SetConfigInt("GCXAUT", 0, 2));
  // The row is replaced with aberta left at its default, so cashier 1 no longer counts as open.
  ASSERT_TRUE(gtrlcaix.Update({.codigo = 1, .dscr = "Main", .impr = 1}));
  Operator manager([] { static_cast<void>(OpenCashier(kAna, 2, 1, 0.0)); });
  EXPECT_EQ(manager.Title(), "Warning");
  EXPECT_TRUE(manager.Shows("Date Difference"));
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
}

TEST(StarterSite, OpensItsCashierAndClocksItsEmployeesInByItself) {
  TemporarySite site;
  TestClock clock;
  std::filesystem::copy(
      SourceFolder() + "/assets/starter", site.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  ApplyTerminalSettings(1);
  // The casts give the list one common pointer type, without which the three tables could not
  // share a loop.
  for (tabela* table : {static_cast<tabela*>(&gtrlsc01), static_cast<tabela*>(&gtrlcaix),
                        static_cast<tabela*>(&gtrlmemp)}) {
    const bool opened = table->Open();
    std::string why;
    while (auto m = TakeQueuedMessage()) why += m->text + "; ";
    ASSERT_TRUE(opened) << table->name() << why;
  }
  std::map<int, std::int64_t> counters;
  // The source holds a reference to the local counters, so it must be taken out again before this
  // test returns.
  ReplaceCashCounterSource([&](int counter, int step) { return counters[counter] += step; });
  // The site is made with today's business date.
  gtrldata.Insert({.data = GetNowSplit().day});
  EXPECT_EQ(AutoOpenCashierCandidates(), std::vector<int>{1});
  CashierStartupStep();
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);
  for (const EmployeeRow& employee : gtrlmemp) {
    EXPECT_TRUE(IsEmployeeClockedIn(employee.code)) << employee.internal_name;
    EXPECT_EQ(gtrlses.FindByKey(employee.code)->caixa, 1);
  }
  EXPECT_EQ(gtrlmemp.size(), 3);
  ReplaceCashCounterSource(nullptr);
}

}  // namespace
