/*
 * Exercises transactions, journaled file writes, commit companions and edit sessions against a
 * table kept in a temporary site. Tests change the fixture's `items` table in memory and then read
 * the stored rows through a second table object, which separates what was stored from what is
 * merely held. Transactions and edit sessions are bound to their scope: leaving the block without
 * a commit drops the changes, so many checks stand just after a closing brace. The later companion
 * tests also run scheduler tasks, to tell a scope's own work from work that happens to run within
 * it.
 */
#include "tabledb/transaction.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/scheduler.h"
#include "item_table.h"
#include "support/temporary_site.h"
#include "tabledb/edit_session.h"
#include "tabledb/journal.h"

namespace {

using testing::ElementsAre;

constexpr std::string_view kPath = "files/data/item.000";

class Transactions : public testing::Test {
 protected:
  // Reads through a fresh table, so rows that `items` holds but has not stored stay out of the
  // result. The outcome of Open is ignored on purpose: before anything is stored the list is
  // simply empty, which several tests expect.
  std::vector<int> StoredCodes() {
    Table<ItemRow> stored(ItemInfo());
    static_cast<void>(stored.Open());
    std::vector<int> codes;
    for (const ItemRow& row : stored) codes.push_back(row.code);
    return codes;
  }

  // Declared before `items`, so it is constructed first and destroyed last; the table exists only
  // while the site does.
  TemporarySite site;
  Table<ItemRow> items{ItemInfo()};
};

TEST_F(Transactions, NestAndOnlyTheOutermostStores) {
  std::vector<std::string> done;
  {
    Transaction outer;
    ASSERT_TRUE(items.Insert({.code = 1}));
    {
      Transaction inner;
      ASSERT_TRUE(items.Insert({.code = 2}));
      // Registered in the inner transaction but run by the outer commit. The lambda holds `done`
      // by reference, so that vector has to live outside both blocks.
      AfterCommit([&] { done.push_back("after inner"); });
      ASSERT_TRUE(inner.Commit());
    }
    // The inner commit succeeded, yet it has neither run the callback nor stored a row; both wait
    // for the outer one.
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(StoredCodes().empty());
    // No Save is called in this test: the outermost commit itself stores the rows that changed
    // within it.
    ASSERT_TRUE(outer.Commit());
  }
  EXPECT_THAT(done, ElementsAre("after inner"));
  EXPECT_THAT(StoredCodes(), ElementsAre(1, 2));
  EXPECT_TRUE(EndTransaction());  // An end without a begin does nothing.
}

TEST_F(Transactions, ADroppedInnerOneUndoesOnlyItsOwnChanges) {
  ASSERT_TRUE(items.Insert({.code = 5, .name = "Old"}));
  ASSERT_TRUE(items.Save());
  std::vector<std::string> rolled_back;
  {
    Transaction outer;
    ASSERT_TRUE(items.Insert({.code = 1}));
    {
      // Touches a row stored earlier (5), a row of the outer transaction (1) and a new one (3), so
      // the undo has to restore the state at this point, not the last stored state. Afterwards the
      // table holds 1 and the old 5.
      Transaction inner;
      ASSERT_TRUE(items.Update({.code = 5, .name = "New"}));
      ASSERT_TRUE(items.Erase({.code = 1}));
      ASSERT_TRUE(items.Insert({.code = 3}));
      OnRollback([&] { rolled_back.push_back("inner"); });
      AfterCommit([&] { rolled_back.push_back("never"); });
    }
    EXPECT_THAT(rolled_back, ElementsAre("inner"));
    EXPECT_EQ(items.FindByKey(5)->name, "Old");
    EXPECT_TRUE(items.ExistsByKey(1));
    EXPECT_FALSE(items.ExistsByKey(3));
    ASSERT_TRUE(outer.Commit());
  }
  // Checked again after the outer commit: the inner AfterCommit callback was dropped with its
  // transaction and did not move up to the outer one.
  EXPECT_THAT(rolled_back, ElementsAre("inner"));
  EXPECT_THAT(StoredCodes(), ElementsAre(1, 5));
}

TEST_F(Transactions, LeavingUndoesEverythingThatItSaved) {
  ASSERT_TRUE(items.Insert({.code = 1}));
  ASSERT_TRUE(items.Save());
  ASSERT_TRUE(items.Insert({.code = 2}));  // Waits for a save.
  {
    Transaction transaction;
    ASSERT_TRUE(items.Insert({.code = 3}));
    ASSERT_TRUE(items.Save());
    items.Clear();
  }
  // Row 2 was inserted before the transaction, but the Save inside stored it, so it is undone
  // together with row 3. Row 1 returns despite the Clear and is marked as changed; the Save that
  // follows leaves just that row stored.
  EXPECT_THAT(items.Rows(), ElementsAre(ItemRow{.code = 1, .changed = true}));
  ASSERT_TRUE(items.Save());
  EXPECT_THAT(StoredCodes(), ElementsAre(1));
}

TEST_F(Transactions, ARefusedNumberFailsTheWholeTransaction) {
  Transaction transaction;
  ASSERT_TRUE(items.Insert({.code = 1}));
  // The refused insert returns false and also dooms the transaction. Commit then fails and takes
  // the valid row 1 with it, already before `transaction` leaves its scope.
  EXPECT_FALSE(items.Insert({.code = 2, .price = 99999}));
  EXPECT_FALSE(transaction.Commit());
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(StoredCodes().empty());
  DiscardQueuedMessages();
}

TEST_F(Transactions, FileWritesGoWithTheTransaction) {
  {
    Transaction transaction;
    ASSERT_TRUE(RecordJournalChange({.path = "temp/gtrl0001.000", .data = {'a', 'b'}}));
    ASSERT_TRUE(
        RecordJournalChange({.path = "temp/log.txt", .mode = WriteMode::kAppend, .data = {'1'}}));
    ASSERT_TRUE(
        RecordJournalChange({.path = "temp/log.txt", .mode = WriteMode::kAppend, .data = {'2'}}));
    // Changes recorded in an open transaction are held back, so the file does not exist until the
    // commit.
    EXPECT_FALSE(site.Has("temp/gtrl0001.000"));
    ASSERT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(site.Read("temp/gtrl0001.000"), "ab");
  // With no transaction open, each change takes effect at once. The commit left "12", this append
  // makes it "123", and the in-place write at offset 0 turns that into "023".
  ASSERT_TRUE(
      RecordJournalChange({.path = "temp/log.txt", .mode = WriteMode::kAppend, .data = {'3'}}));
  ASSERT_TRUE(RecordJournalChange(
      {.path = "temp/log.txt", .mode = WriteMode::kInPlace, .offset = 0, .data = {'0'}}));
  EXPECT_EQ(site.Read("temp/log.txt"), "023");
  // A path that leads out of the site is refused.
  EXPECT_FALSE(RecordJournalChange({.path = "../outside", .data = {'x'}}));
  DiscardQueuedMessages();
}

TEST_F(Transactions, IndependentWorkCommitsByItselfWhileTheOperatorsTransactionWaits) {
  Table<ItemRow> counters({.name = "files.data.counter"});
  Transaction transaction;
  ASSERT_TRUE(items.Insert({.code = 1}));
  {
    IndependentWork work;
    // The operator's transaction is set aside for the life of `work`, so the counter is stored on
    // its own and survives the cancel below, while item 1 does not.
    EXPECT_FALSE(IsTransactionOpen());
    ASSERT_TRUE(counters.Insert({.code = 7}));
    ASSERT_TRUE(counters.Save());
  }
  EXPECT_TRUE(IsTransactionOpen());
  CancelTransaction();
  Table<ItemRow> stored({.name = "files.data.counter"});
  ASSERT_TRUE(stored.Open());
  EXPECT_EQ(stored.size(), 1);
  EXPECT_TRUE(StoredCodes().empty());
}

TEST_F(Transactions, ACompanionGoesWithTheFirstTransactionThatItsScopeStores) {
  const std::string kMark = "temp/mark.000";
  {
    CommitCompanion companion({.path = kMark, .data = {'m'}});
    // None of this is the scope's own work: a number drawn for it, an independent work, and a
    // task that a wait within it runs.
    {
      // Needs a name: an unnamed temporary would be destroyed at the end of this line and the save
      // below would count as the scope's own.
      const CompanionsAside aside;
      ASSERT_TRUE(items.Insert({.code = 1}));
      ASSERT_TRUE(items.Save());
    }
    {
      const IndependentWork work;
      ASSERT_TRUE(items.Insert({.code = 2}));
      ASSERT_TRUE(items.Save());
    }
    bool ran = false;
    const SchedulerTask task(
        "store",
        [&] {
          // Does the work on the first call only; later calls see `ran` set and report nothing
          // done.
          if (std::exchange(ran, true)) return false;
          EXPECT_TRUE(items.Insert({.code = 3}));
          EXPECT_TRUE(items.Save());
          return true;
        },
        TaskFlag::kIdle);
    RunScheduler({.timeout_ms = 0}, "test");
    ASSERT_TRUE(ran);
    // All three saves were stored, and still the companion did not go with any of them.
    EXPECT_THAT(StoredCodes(), ElementsAre(1, 2, 3));
    EXPECT_FALSE(companion.stored());
    EXPECT_FALSE(site.Has(kMark));

    // Opened directly in the companion's scope, so this is the first transaction that counts; its
    // commit writes the mark file.
    Transaction transaction;
    ASSERT_TRUE(items.Insert({.code = 4}));
    ASSERT_TRUE(items.Save());
    EXPECT_FALSE(companion.Store()) << "not while a transaction is open";
    ASSERT_TRUE(transaction.Commit());
    EXPECT_TRUE(companion.stored());
    EXPECT_EQ(site.Read(kMark), "m");
    // Once stored, a further Store just reports success.
    EXPECT_TRUE(companion.Store());
  }
  CommitCompanion alone({.path = kMark, .data = {'n'}});
  EXPECT_TRUE(alone.Store()) << "in a transaction of its own";
  EXPECT_EQ(site.Read(kMark), "n");
}

// A write that goes with work stored on its own rides the first transaction of an independent work
// that its scope opens, and still none of a task that a wait within it runs.
TEST_F(Transactions, ACompanionThatReachesIndependentWorkGoesWithItsFirstTransaction) {
  const std::string kMark = "temp/mark.000";
  Transaction operators;  // What the operator has open is not stored meanwhile.
  ASSERT_TRUE(items.Insert({.code = 9}));
  {
    CommitCompanion companion({.path = kMark, .data = {'w'}},
                              CompanionReach::kIndependentWorkWithin);
    bool ran = false;
    const SchedulerTask task(
        "store",
        [&] {
          if (std::exchange(ran, true)) return false;
          // The task opens independent work of its own, which the wider reach would cover, but it
          // is a task run by a wait and so does not count.
          const IndependentWork work;
          EXPECT_TRUE(items.Insert({.code = 3}));
          EXPECT_TRUE(items.Save());
          return true;
        },
        TaskFlag::kIdle);
    RunScheduler({.timeout_ms = 0}, "test");
    ASSERT_TRUE(ran);
    EXPECT_FALSE(companion.stored());
    {
      const IndependentWork work;
      ASSERT_TRUE(items.Insert({.code = 1}));
      ASSERT_TRUE(items.Save());
    }
    EXPECT_TRUE(companion.stored());
    EXPECT_EQ(site.Read(kMark), "w");
    // Row 9 is missing because the operator's transaction is still open; 3 came from the task and
    // 1 from the work that carried the companion.
    EXPECT_THAT(StoredCodes(), ElementsAre(1, 3));
  }
}

TEST_F(Transactions, CallbacksRunAtOnceAndAfterEverySave) {
  int calls = 0;
  // Watching calls back once immediately. After that an insert alone is silent, a save outside a
  // transaction calls back at once, and a save inside one waits for the commit: 1, 2, 3.
  const TableWatch watch = items.Watch([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(items.Insert({.code = 1}));
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(items.Save());
  EXPECT_EQ(calls, 2);
  {
    Transaction transaction;
    ASSERT_TRUE(items.Insert({.code = 2}));
    ASSERT_TRUE(items.Save());
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(calls, 3);
}

TEST_F(Transactions, AStoredTableGivenAnotherTablesRowsKeepsItsNameAndStoresThem) {
  ASSERT_TRUE(items.Insert({.code = 1}));
  ASSERT_TRUE(items.Save());
  Table<ItemRow> result;
  ASSERT_TRUE(result.Insert({.code = 5}));
  // The cast selects the assignment of the base class, which replaces the rows but leaves the
  // table its own name, so the Save goes to the same place and 5 replaces 1.
  static_cast<tabela&>(items) = result;
  EXPECT_EQ(items.name(), "files.data.item");
  ASSERT_TRUE(items.Save());
  EXPECT_THAT(StoredCodes(), ElementsAre(5));

  // A table of the dictionary that lives in memory has nothing to store.
  Table<ItemRow> in_memory({.object = "gtrlmem"});
  static_cast<tabela&>(in_memory) = result;
  EXPECT_EQ(in_memory.size(), 1);
  ASSERT_TRUE(in_memory.Save());
  Transaction transaction;
  static_cast<tabela&>(in_memory) = Table<ItemRow>();
  ASSERT_TRUE(transaction.Commit());
  // A table without a name must not end up in a file that has only the extension.
  EXPECT_FALSE(site.Has(".000"));
}

// Adds nothing to the fixture; it only groups the tests below under their own suite name.
class EditSessions : public Transactions {};

TEST_F(EditSessions, ReadersSeeTheWorkingCopyAndCancelDropsIt) {
  ASSERT_TRUE(items.Insert({.code = 1}));
  ASSERT_TRUE(items.Save());
  {
    EditSession edit(items);
    ASSERT_TRUE(items.Insert({.code = 2}));
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(items.NewKey(), 3);  // Uncommitted rows count.
    EXPECT_TRUE(edit.HasUnsavedEdits());
    EXPECT_FALSE(items.BeginEdit());  // Sessions do not nest.
  }
  EXPECT_EQ(items.size(), 1);
  EXPECT_THAT(StoredCodes(), ElementsAre(1));
}

TEST_F(EditSessions, CommitMergesFieldByFieldIntoWhatTheTableHoldsByNow) {
  ASSERT_TRUE(items.Insert({.code = 1, .name = "Tea", .price = 1}));
  ASSERT_TRUE(items.Insert({.code = 2, .name = "Milk"}));
  ASSERT_TRUE(items.Save());
  EditSession edit(items);
  // A copy, so the edit reaches the table only through Update.
  ItemRow tea = *items.FindByKey(1);
  tea.price = 1.5;
  ASSERT_TRUE(items.Update(tea));
  ASSERT_TRUE(items.Erase({.code = 2}));
  {
    // Another terminal renames the tea meanwhile.
    IndependentWork work;
    ItemRow live = *items.FindByKey(1);
    // Independent work sees the live rows, not the session's working copy, hence the price is
    // still 1 and not 1.5.
    EXPECT_EQ(live.price, 1);
    live.name = "Green";
    ASSERT_TRUE(items.Update(live));
    ASSERT_TRUE(items.Save());
  }
  // The session changed only the price and the live row only the name, so the merge keeps both:
  // "Green" at 1.5. The erase of row 2 is applied and stored as well.
  ASSERT_TRUE(edit.Commit());
  EXPECT_EQ(items.FindByKey(1)->name, "Green");
  EXPECT_EQ(items.FindByKey(1)->price, 1.5);
  EXPECT_THAT(StoredCodes(), ElementsAre(1));
}

TEST_F(EditSessions, SeveralCommitInOneTransaction) {
  Table<ItemRow> other({.name = "files.data.other"});
  {
    Transaction transaction;
    EditSession first(items);
    ASSERT_TRUE(items.Insert({.code = 1}));
    EditSession second(other);
    ASSERT_TRUE(other.Insert({.code = 2}));
    ASSERT_TRUE(first.Commit());
    ASSERT_TRUE(second.Commit());
    // Both sessions have committed, but only into the open transaction; nothing is stored until
    // that commits.
    EXPECT_TRUE(StoredCodes().empty());
    ASSERT_TRUE(transaction.Commit());
  }
  EXPECT_THAT(StoredCodes(), ElementsAre(1));
  Table<ItemRow> stored({.name = "files.data.other"});
  ASSERT_TRUE(stored.Open());
  EXPECT_EQ(stored.size(), 1);
}

TEST_F(EditSessions, AtMostSixTablesAtOnce) {
  std::vector<std::unique_ptr<Table<ItemRow>>> tables;
  for (int i = 0; i < 7; ++i) tables.push_back(std::make_unique<Table<ItemRow>>());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(tables[i]->BeginEdit());
  EXPECT_FALSE(tables[6]->BeginEdit());
  // Ending one session frees its place, so the seventh table, refused just before, can now begin.
  tables[0]->CancelEdit();
  EXPECT_TRUE(tables[6]->BeginEdit());
  DiscardQueuedMessages();
}

}  // namespace
