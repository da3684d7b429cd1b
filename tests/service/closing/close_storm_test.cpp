// A seeded storm on the server's own disk: requests and closes on several tables at random, while
// the power is cut in the middle of one and the disk fills up under another. Whatever the server
// had stored stays stored exactly once, no bill is both open and closed, the documents are
// numbered without a gap and chained by signatures, and the till holds their payments.
//
// The length and the seed come from the environment, for a long run by hand:
//   STORM_ROUNDS=2000 STORM_SEED=7 build/release/tests/service_tests --gtest_filter='PowerStorm.*'

#include <map>
#include <random>

#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "network/document_counters.h"
#include "support/closing_fixture.h"
#include "support/signed_chain.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

constexpr int kTables = 6;

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::atoi(value) : fallback;
}

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

class PowerStorm : public OnTestDisk, public ClosingTest {
 protected:
  // Where documents are signed, with the site's own key, so that the chain can be checked.
  PowerStorm() {
    CountryMask = CountryFeaturesOf("PT");
    EXPECT_TRUE(DrawSigningKey());
  }
  ~PowerStorm() override { CountryMask = {}; }

  // The server started again on what the disk kept.
  void Restart(unsigned seed) {
    disk.RestartKeepingSome(seed);
    // As the start-up does: the journal first, then every table from its file, and the counters
    // from their table alone, so that a number that was given and not stored would come again.
    ASSERT_TRUE(OpenDictionaryTables());
    PurgeOldDocumentCounters();
    DiscardQueuedMessages();
    for (int number = 1; number <= kTables; ++number) FindMesa(number)->LoadTempFile();
  }

  // A coffee more on the table, under its lock; whether the request was taken.
  bool Order(Mesa& table) {
    if (table.RetryLockWhileShort(0) != 0) return false;
    ListaDetalhe request = Request({{kCoffee, 1}});
    const bool taken = table.AddRequest(request, kWaiter, 0, 0, 2, false) == RequestResult::kOk;
    table.Unlock(true);
    Settle();
    return taken;
  }

  // What the server acknowledged: a close once the table shows closed, a request once the table
  // shows its line.
  std::map<int, bool> closed_;  // By process.
  std::map<int, int> lines_;    // By process, the most that the table showed.
};

TEST_F(PowerStorm, WhatTheServerStoredSurvivesPowerCutsAndAFullDisk) {
  const int rounds = Setting("STORM_ROUNDS", 400);
  const unsigned seed = static_cast<unsigned>(Setting("STORM_SEED", 1));
  std::mt19937 random(seed);
  // The site as set up is on the disk, so that a restart finds it.
  for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
  ASSERT_TRUE(CheckpointJournal());

  int cuts = 0;
  int fills = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(Format("round %d of seed %u", round, seed));
    Mesa& table = *FindMesa(1 + static_cast<int>(random() % kTables));
    const int fault = static_cast<int>(random() % 4);
    if (fault == 1) disk.CutPowerAfter(static_cast<int>(random() % 40));
    if (fault == 2) disk.FillUpAfter(static_cast<std::int64_t>(random() % 2048));
    const int process = table.opening.process;
    const bool closing = table.is_open() && random() % 3 == 0;
    if (closing) {
      static_cast<void>(Close(table, Record(1), kCashPayMethod));
    } else {
      static_cast<void>(Order(table));
    }

    if (disk.power_is_cut()) {
      ++cuts;
      Restart(static_cast<unsigned>(random()));
      continue;
    }
    if (fault == 2) ++fills;
    disk.Repair();
    DiscardQueuedMessages();
    if (closing && !table.is_open()) closed_[process] = true;
    if (table.is_open()) {
      int& most = lines_[table.opening.process];
      most = std::max(most, table.lines.size());
    }
  }
  disk.Repair();
  Restart(0);

  std::map<int, int> documents;
  std::map<int, int> document_lines;
  double documented = 0;
  for (const DocumentHeaderRow& header : fdocheader.Rows()) {
    ++documents[header.process];
    documented += header.total;
  }
  for (const DetailRow& line : fdocdetail.Rows())
    document_lines[line.process] += static_cast<int>(line.qnt);
  std::map<int, int> open;
  for (int number = 1; number <= kTables; ++number) {
    const Mesa& table = *FindMesa(number);
    if (!table.is_open()) continue;
    EXPECT_FALSE(open.contains(table.opening.process))
        << "two open bills have process " << table.opening.process;
    open[table.opening.process] = table.lines.size();
  }

  ASSERT_GT(std::ssize(documents), 0) << "the storm closed no bill";
  for (const auto& [process, count] : documents) {
    EXPECT_EQ(count, 1) << "bill " << process << " closed twice";
    EXPECT_FALSE(open.contains(process)) << "bill " << process << " is open and closed";
  }
  for (const auto& [process, acknowledged] : closed_) {
    EXPECT_EQ(documents[process], 1) << "bill " << process << " lost its close";
  }
  for (const auto& [process, lines] : lines_) {
    const int stored = documents.contains(process) ? document_lines[process] : open[process];
    EXPECT_GE(stored, lines) << "bill " << process << " lost a request";
  }

  ASSERT_EQ(fdochash.Rows().size(), fdocheader.Rows().size());
  ExpectUnbrokenSignedChain(fdochash.Rows(), ".", site.path() / "verify");

  double paid = 0;
  for (const CashierMovement& movement : cashier) {
    if (movement.pay_method == kCashPayMethod) paid += movement.cashier_value;
  }
  EXPECT_DOUBLE_EQ(RoundMoneyAmount(paid), RoundMoneyAmount(documented));
  std::cout << Format("%d rounds of seed %u: %d power cuts, %d full disks, %d documents\n", rounds,
                      seed, cuts, fills, std::ssize(documents));
}

}  // namespace
