/*
 * Checks the change from the national currency to the euro, from the rounding of one amount to a
 * whole start of the server. The conversion functions are first tried with settings built by hand,
 * then ApplyEuroChangeoverIfDue is run on temporary sites whose keys make it due, not due or
 * impossible. BASCUR goes from 0 to 1 when the conversion is done, which keeps a second start from
 * converting again. The last test cuts the power at each successive disk step and requires the
 * same final state every time.
 */
#include "backoffice/site/euro_changeover.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "core/error_queue.h"
#include "shop/business_day.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/shared_values.h"

namespace {

const DayNumber kChangeover = DateToDayNumber({2002, 1, 1});

// Sets what makes the change-over due: the currency still at 0 and a business day that has reached
// the stored date. With no open session either, the next call converts.
void DueChangeover() {
  ASSERT_TRUE(SetConfigInt("BASCUR", 0));
  ASSERT_TRUE(SetConfigText("EURDAT", "01/01/2002"));
  ASSERT_EQ(SetLogicDate(kChangeover), SetLogicDateResult::kSet);
}

// The site member exists before the constructor body runs, so the dictionary is registered on the
// temporary folder. Messages still queued are discarded at the end so that they do not reach the
// next test.
class EuroChangeoverTest : public testing::Test {
 protected:
  EuroChangeoverTest() { EXPECT_TRUE(RegisterTableDictionary()); }
  ~EuroChangeoverTest() override { DiscardQueuedMessages(); }

  TemporarySite site;
};

TEST_F(EuroChangeoverTest, ConvertsByBandAndMethod) {
  EuroConversionSettings settings;
  settings.default_precision = 0.05;
  struct Case {
    int rounding;
    double expected;
  };
  // At the default rate 1000 is worth 4.988, which lies between 4.95 and 5.00, the nearest
  // multiples of 0.05. Method 1 goes down to 4.95, while 0 and 2 both reach 5.00.
  for (const Case& c : {Case{0, 5.0}, Case{1, 4.95}, Case{2, 5.0}}) {
    settings.rounding = c.rounding;
    EXPECT_NEAR(ConvertToEuro(1000, settings), c.expected, 1e-9) << c.rounding;
  }
  // A band entered the wrong way round is used the right way; it is chosen by the national amount.
  ASSERT_TRUE(SetConfigText("EURP00", "500"));
  ASSERT_TRUE(SetConfigText("EURP01", "100"));
  ASSERT_TRUE(SetConfigText("EURP02", "0.5"));
  const EuroConversionSettings banded = LoadEuroConversionSettings();
  EXPECT_EQ(banded.bands[0].lower, 100);
  EXPECT_NEAR(ConvertToEuro(300, banded), 1.5, 1e-9);    // 1.4964 to a multiple of 0.5
  EXPECT_NEAR(ConvertToEuro(1000, banded), 4.99, 1e-9);  // the default precision 0.01
}

TEST_F(EuroChangeoverTest, ACopiedPriceTakesTheNewValueAndAConvertedOneTheOld) {
  EuroConversionSettings settings;
  settings.rate = 2;
  // Each entry names the price its value comes from: the second and third prices both take the
  // first. The flags below say whether that source is converted or copied as it stands.
  settings.price_map = {0, 0, 0, 3, 4};
  settings.price_converted = {true, false, true, true, true};
  // With a rate of 2 the first price becomes 10 / 2 = 5. Converting the third from that new value
  // would give 2.5, so the old values must stay at hand until all the prices are worked out.
  const std::array<double, 5> prices = EuroPrices({10, 20, 30, 40, 50}, settings);
  EXPECT_EQ(prices[0], 5);
  EXPECT_EQ(prices[1], 5);  // price1's new value, copied
  EXPECT_EQ(prices[2], 5);  // converted once from price1's national value, not twice
}

TEST_F(EuroChangeoverTest, TheServerStartConvertsOnceAndSetsTheEuro) {
  DueChangeover();
  ASSERT_TRUE(SetConfigText("EURRV0", "0.05"));
  ASSERT_TRUE(gtrlmart.Insert({.code = 1, .price1 = 1000}));
  ASSERT_TRUE(gtrlmart.Insert(
      {.code = 2, .price1 = 1000, .price3 = 10, .product_type = ProductType::kServiceTax}));
  // This balance equals the default rate, so it converts to exactly 1.
  ASSERT_TRUE(gtrlmcli.Insert({.code = 7, .balance = 200.482}));
  ASSERT_TRUE(gtrlmart.Save() && gtrlmcli.Save());

  EXPECT_EQ(ApplyEuroChangeoverIfDue(), EuroChangeover::kDone);
  EXPECT_NEAR(gtrlmart.RowOrEmpty(1).price1, 5.0, 1e-9);
  EXPECT_EQ(gtrlmart.RowOrEmpty(2).price3, 10);  // a percentage
  EXPECT_NEAR(gtrlmcli.RowOrEmpty(7).balance, 1.0, 1e-9);
  EXPECT_EQ(FindConfigInt("BASCUR"), 1);

  // BASCUR is now 1, so the second start leaves the prices alone. Another conversion would bring 5
  // down to about 0.02.
  EXPECT_EQ(ApplyEuroChangeoverIfDue(), EuroChangeover::kNotDue);
  EXPECT_NEAR(gtrlmart.RowOrEmpty(1).price1, 5.0, 1e-9);
}

// Separates the two ways of doing nothing. A day too early or an open session gives kNotDue; an
// unreadable date or a rate that is not positive gives kRefused. In each case the price stays at
// 1000 and BASCUR at 0, so a later start can still convert.
TEST_F(EuroChangeoverTest, WhatIsNotDueOrCannotBeReadConvertsNothing) {
  ASSERT_TRUE(gtrlmart.Insert({.code = 1, .price1 = 1000}) && gtrlmart.Save());
  struct Case {
    const char* date;
    const char* rate;
    bool session_open;
    DayNumber today;
    EuroChangeover result;
  };
  for (const Case& c :
       {Case{"01/01/2002", nullptr, false, kChangeover - 1, EuroChangeover::kNotDue},
        Case{"01/01/2002", nullptr, true, kChangeover, EuroChangeover::kNotDue},
        Case{"not a date", nullptr, false, kChangeover, EuroChangeover::kRefused},
        Case{"01/01/2002", "0", false, kChangeover, EuroChangeover::kRefused},
        Case{"01/01/2002", "-3", false, kChangeover, EuroChangeover::kRefused}}) {
    // Each case has its own site, so no key or session from the one before can decide the result.
    TemporarySite fresh;
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_TRUE(gtrlmart.Insert({.code = 1, .price1 = 1000}) && gtrlmart.Save());
    ASSERT_TRUE(SetConfigInt("BASCUR", 0) && SetConfigText("EURDAT", c.date));
    // A null rate leaves FCEURO absent, and the default rate applies.
    if (c.rate != nullptr) {
      ASSERT_TRUE(SetConfigText("FCEURO", c.rate));
    }
    if (c.session_open) {
      ASSERT_TRUE(session.Insert({.abs_number = 1}) && session.Save());
    }
    ASSERT_EQ(SetLogicDate(c.today), SetLogicDateResult::kSet);
    EXPECT_EQ(ApplyEuroChangeoverIfDue(), c.result) << c.date;
    EXPECT_EQ(gtrlmart.RowOrEmpty(1).price1, 1000) << c.date;
    EXPECT_EQ(FindConfigInt("BASCUR"), 0) << c.date;
  }
}

TEST_F(EuroChangeoverTest, TheDocumentConfigurationIsSwappedOnlyForAnEuroFileThatExists) {
  for (const char* euro_file : {"", "missing.799", "euro.799"}) {
    TemporarySite fresh;
    ASSERT_TRUE(RegisterTableDictionary());
    DueChangeover();
    fresh.Write("config/gtrlsc00.799", "national");
    fresh.Write("config/euro.799", "euro");
    ASSERT_TRUE(SetConfigText("EURFCD", euro_file));
    // The prices are converted in every case: a missing euro file stops the swap, not the
    // change-over.
    EXPECT_EQ(ApplyEuroChangeoverIfDue(), EuroChangeover::kDone);
    const bool swapped = std::string_view(euro_file) == "euro.799";
    EXPECT_EQ(fresh.Read("config/gtrlsc00.799"), swapped ? "euro" : "national") << euro_file;
    // The swap keeps the national configuration as backup.799 in the site's root folder.
    EXPECT_EQ(fresh.Has("backup.799"), swapped) << euro_file;
    if (swapped) {
      EXPECT_EQ(fresh.Read("backup.799"), "national");
    }
  }
}

// The starter catalogue, stopped wherever the change-over is and started again, ends with every
// price converted exactly once.
TEST_F(EuroChangeoverTest, EveryStarterPriceIsConvertedOnceWhereverItStops) {
  const std::filesystem::path starter =
      std::filesystem::path(SourceFolder()) / "assets/starter/files/data";
  std::map<int, double> expected;
  // The number of disk steps is not known beforehand, so the loop allows one more each time until
  // a change-over ends before its cut.
  for (int steps = 0;; ++steps) {
    TemporarySite stopped;
    for (const char* table : {"gtrlmart.000", "gtrlmfam.000", "gtrlmcli.000", "gtrlmemp.000",
                              "gtrltprm.000", "gtrlprom.000"}) {
      std::filesystem::copy_file(starter / table, stopped.path() / "files/data" / table);
    }
    stopped.Write("config/gtrlsc00.799", "national");
    stopped.Write("config/euro.799", "euro");
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    DueChangeover();
    ASSERT_TRUE(SetConfigText("EURFCD", "euro.799"));
    // The cash fund, kept by the server across starts.
    SetSharedDouble("FCaixa", 2004.82, Broadcast::kNo);
    ASSERT_TRUE(SaveSharedValues());
    // Worked out on the first pass only, from prices that are still national, and reused by the
    // later passes.
    if (expected.empty()) {
      const EuroConversionSettings settings = LoadEuroConversionSettings();
      for (const ProductRow& row : gtrlmart)
        expected[row.code] = ConvertToEuro(row.price1, settings);
      ASSERT_FALSE(expected.empty());
    }
    // Setting up the site has used disk steps already; only those made from here on count towards
    // the cut.
    const int before = disk.steps();
    disk.CutPowerAfter(steps);
    // The result of a call that may have been cut short says nothing, so it is the call after the
    // restart that is checked.
    static_cast<void>(ApplyEuroChangeoverIfDue());
    // Read before the restart. Fewer steps than allowed means that the cut never came, and this
    // pass is then the last.
    const bool undisturbed = disk.steps() < before + steps;
    disk.RestartKeepingSome(static_cast<unsigned>(steps));
    DiscardQueuedMessages();
    // Tables and shared values are loaded again from disk, as a new process would do, so nothing
    // left in memory can hide a lost write.
    ASSERT_TRUE(OpenDictionaryTables());
    SetSharedDouble("FCaixa", 0, Broadcast::kNo);  // what this process held is gone
    ASSERT_TRUE(LoadSharedValues());

    const EuroChangeover again = ApplyEuroChangeoverIfDue();
    // kDone means that the second start did the work, kNotDue that the first had already got far
    // enough. The state checked below must be the same for both.
    EXPECT_TRUE(again == EuroChangeover::kDone || again == EuroChangeover::kNotDue) << steps;
    EXPECT_EQ(FindConfigInt("BASCUR"), 1) << steps;
    EXPECT_NEAR(GetSharedDouble("FCaixa"), 10.0, 1e-9) << steps;
    for (const ProductRow& row : gtrlmart)
      EXPECT_NEAR(row.price1, expected[row.code], 1e-9) << steps;
    EXPECT_EQ(stopped.Read("config/gtrlsc00.799"), "euro") << steps;
    EXPECT_EQ(stopped.Read("backup.799"), "national") << steps;
    // The break comes after the checks, so the undisturbed run is verified as well.
    if (undisturbed) break;
  }
}

}  // namespace
