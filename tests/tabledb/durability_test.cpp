// A power cut at any write or sync loses no acknowledged transaction and shows no part of one.

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/file.h"
#include "item_table.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kTransactions = 6;
const TableInfo kOthers{.name = "files.data.others"};

struct State {
  std::vector<ItemRow> items;
  std::vector<ItemRow> others;
  std::string log;

  bool operator==(const State&) const = default;
};

// One step of the night's work. Memory-only tables give the expected states.
bool RunTransaction(int n, tabela& items_table, tabela& others_table, bool stored) {
  auto& items = static_cast<Table<ItemRow>&>(items_table);
  auto& others = static_cast<Table<ItemRow>&>(others_table);
  Transaction transaction;
  const auto write_log = [&](std::string_view text) {
    return !stored || RecordJournalChange({.path = "temp/log.txt",
                                           .mode = WriteMode::kAppend,
                                           .data = Bytes(text.begin(), text.end())});
  };
  bool done = true;
  switch (n) {
    case 0:
      done = items.Insert({.code = 10, .name = "Soup", .price = 3.5}) &&
             items.Update({.code = 1, .name = "Tea", .price = 0.9}) &&
             others.Insert({.code = 100, .name = "Table 1"});
      break;
    case 1:
      done = items.Erase({.code = 2}) && items.Insert({.code = 11, .name = "Bread"}) &&
             write_log("one\r\n");
      break;
    case 2:
      done = others.Update({.code = 100, .name = "Table 2"}) &&
             items.Insert({.code = 12, .name = "Wine", .price = 12}) &&
             (!stored || items.SaveWholeFile());
      break;
    case 3:
      done = items.Erase({.code = 10}) && items.Insert({.code = 13, .name = "Cake"}) &&
             others.Insert({.code = 101, .name = "Table 3"}) && write_log("three\r\n");
      break;
    case 4:
      items.Clear();
      done = items.Insert({.code = 14, .name = "Menu", .price = 9.5});
      break;
    default:
      for (int code = 15; code < 25 && done; ++code) done = items.Insert({.code = code});
      done = done && others.Erase({.code = 100});
      break;
  }
  return done && transaction.Commit();
}

std::vector<State> ExpectedStates() {
  Table<ItemRow> items;
  Table<ItemRow> others;
  for (int code = 1; code <= 3; ++code) {
    EXPECT_TRUE(items.InsertOrUpdate({.code = code, .name = "Start"}, ChangedField::kAsGiven));
  }
  std::vector<State> states{{items.Rows(), others.Rows(), ""}};
  const char* logs[kTransactions] = {"", "one\r\n", "", "three\r\n", "", ""};
  for (int n = 0; n < kTransactions; ++n) {
    EXPECT_TRUE(RunTransaction(n, items, others, false));
    states.push_back({items.Rows(), others.Rows(), states.back().log + logs[n]});
  }
  return states;
}

State StoredState(const TemporarySite& site) {
  Table<ItemRow> items(ItemInfo());
  Table<ItemRow> others(kOthers);
  EXPECT_TRUE(items.Open());
  EXPECT_TRUE(others.Open());
  return {items.Rows(), others.Rows(), site.Read("temp/log.txt")};
}

void WriteStartingFiles(const TemporarySite& site) {
  site.Write("files/data/item.000",
             ItemLines({"   1Start      0.000F          ", "   2Start      0.000F          ",
                        "   3Start      0.000F          "}));
}

// Runs the night until the power goes, and tells how many transactions were acknowledged.
int RunUntilThePowerGoes(TestDisk& disk, int cut_after, bool& cut) {
  EXPECT_TRUE(RecoverJournal());  // As at start-up.
  Table<ItemRow> items(ItemInfo());
  Table<ItemRow> others(kOthers);
  EXPECT_TRUE(items.Open());
  EXPECT_TRUE(others.Open());
  disk.CutPowerAfter(cut_after);
  int acknowledged = 0;
  for (int n = 0; n < kTransactions && RunTransaction(n, items, others, true); ++n) ++acknowledged;
  cut = disk.power_is_cut();
  return acknowledged;
}

void ExpectAcknowledgedOrOneMore(const State& state, const std::vector<State>& expected,
                                 int acknowledged, int step) {
  const bool exact = state == expected[acknowledged];
  const bool with_next =
      acknowledged + 1 < std::ssize(expected) && state == expected[acknowledged + 1];
  EXPECT_TRUE(exact || with_next) << "cut after " << step << " steps, " << acknowledged
                                  << " acknowledged";
}

TEST(Durability, ACutAtEveryStepKeepsExactlyTheAcknowledgedTransactions) {
  const std::vector<State> expected = ExpectedStates();
  for (int step = 0;; ++step) {
    TemporarySite site;
    WriteStartingFiles(site);
    TestDisk disk;
    bool cut = false;
    const int acknowledged = RunUntilThePowerGoes(disk, step, cut);
    if (!cut) {
      EXPECT_EQ(acknowledged, kTransactions);
      EXPECT_EQ(StoredState(site), expected.back());
      EXPECT_GT(step, kTransactions);
      break;
    }
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    ASSERT_TRUE(RecoverJournal());
    ExpectAcknowledgedOrOneMore(StoredState(site), expected, acknowledged, step);
    // Recovering once more changes nothing.
    const State recovered = StoredState(site);
    ASSERT_TRUE(RecoverJournal());
    EXPECT_EQ(StoredState(site), recovered);
    DiscardQueuedMessages();
  }
}

TEST(Durability, ACutInsideTheRecoveryIsRecoveredInTurn) {
  const std::vector<State> expected = ExpectedStates();
  for (int step = 0;; ++step) {
    TemporarySite site;
    WriteStartingFiles(site);
    TestDisk disk;
    bool cut = false;
    const int acknowledged = RunUntilThePowerGoes(disk, step, cut);
    if (!cut) break;
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    // Each recovery is cut one step later than the last, until one gets through.
    for (int recovery_step = 0;; ++recovery_step) {
      disk.CutPowerAfter(recovery_step);
      const bool recovered = RecoverJournal();
      if (!disk.power_is_cut()) {
        ASSERT_TRUE(recovered);
        break;
      }
      disk.RestartKeepingSome(static_cast<unsigned>(step * 100 + recovery_step));
    }
    disk.Repair();
    ExpectAcknowledgedOrOneMore(StoredState(site), expected, acknowledged, step);
    DiscardQueuedMessages();
  }
}

TEST(Durability, AfterADiskThatFailedAtAnyStepOnlyAcknowledgedTransactionsRemain) {
  for (int step = 0; step < 40; ++step) {
    TemporarySite site;
    WriteStartingFiles(site);
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    std::vector<ItemRow> acknowledged;
    {
      Table<ItemRow> items(ItemInfo());
      ASSERT_TRUE(items.Open());
      acknowledged = items.Rows();
      disk.FailAfter(step);
      for (int code = 10; code < 20; ++code) {
        if (code == 15) disk.Repair();
        Transaction transaction;
        const ItemRow row{.code = code, .name = "Late", .changed = true};
        if (items.Insert(row) && transaction.Commit()) acknowledged.push_back(row);
      }
      EXPECT_EQ(items.Rows(), acknowledged) << "failing from step " << step;
    }
    disk.Restart();
    ASSERT_TRUE(RecoverJournal());
    EXPECT_EQ(StoredState(site).items, acknowledged) << "failing from step " << step;
    DiscardQueuedMessages();
  }
}

TEST(Durability, AFullOrFailingDiskIsReportedAndNothingChanges) {
  TemporarySite site;
  WriteStartingFiles(site);
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Open());
  const std::vector<ItemRow> before = items.Rows();

  disk.FailAfter(0);
  EXPECT_FALSE(RunTransaction(0, items, items, true));
  EXPECT_EQ(items.Rows(), before);
  EXPECT_EQ(TakeQueuedMessage()->error, ErrorType::kFile);
  DiscardQueuedMessages();

  // The journal has room of its own: the transaction is kept, and the table file mended once
  // the disk has room again. Until then the next transaction is refused.
  disk.Repair();
  disk.FillUpAfter(10);
  ASSERT_TRUE(items.Insert({.code = 50}));
  EXPECT_TRUE(items.Save());
  EXPECT_EQ(TakeQueuedMessage()->error, ErrorType::kFile);
  ASSERT_TRUE(items.Insert({.code = 51}));
  EXPECT_FALSE(items.Save());
  EXPECT_FALSE(items.ExistsByKey(51));
  DiscardQueuedMessages();

  disk.Repair();
  ASSERT_TRUE(items.Insert({.code = 51}));
  EXPECT_TRUE(items.Save());
  Table<ItemRow> stored(ItemInfo());
  ASSERT_TRUE(stored.Open());
  EXPECT_EQ(stored.Rows(), items.Rows());
  EXPECT_TRUE(stored.ExistsByKey(50));
}

// A file write that the full disk tore after the journal had it is acknowledged, so it is written
// again from the journal before the journal lets it go, and survives the next power cut.
TEST(Durability, AFileWriteThatTheFullDiskToreIsWrittenAgainOnceThereIsRoom) {
  TemporarySite site;
  WriteStartingFiles(site);
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  const auto image = [](std::string_view text) {
    return FileWrite{.path = "temp/table.txt", .data = Bytes(text.begin(), text.end())};
  };
  {
    Transaction transaction;
    ASSERT_TRUE(RecordJournalChange(image("first, and long enough to be torn")));
    ASSERT_TRUE(transaction.Commit());
  }
  disk.FillUpAfter(4);
  {
    Transaction transaction;
    ASSERT_TRUE(RecordJournalChange(image("second, which the disk tears on the way")));
    EXPECT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(TakeQueuedMessage()->error, ErrorType::kFile);
  DiscardQueuedMessages();

  disk.Repair();
  {
    Transaction transaction;
    ASSERT_TRUE(RecordJournalChange({.path = "temp/other.txt", .data = Bytes{'o'}}));
    EXPECT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(site.Read("temp/table.txt"), "second, which the disk tears on the way");
  disk.Restart();
  ASSERT_TRUE(RecoverJournal());
  EXPECT_EQ(site.Read("temp/table.txt"), "second, which the disk tears on the way");
}

// A whole file is written over the old bytes: once stored, and after a power cut, it holds its new
// bytes alone, whether it grew or shrank.
TEST(Durability, AWholeFileWrittenOverAnotherHoldsOnlyItsNewBytes) {
  TemporarySite site;
  WriteStartingFiles(site);
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  for (const std::string_view text :
       {"a long first image of the table", "short", "", "longer again than short", "short"}) {
    Transaction transaction;
    ASSERT_TRUE(
        RecordJournalChange({.path = "temp/table.txt", .data = Bytes(text.begin(), text.end())}));
    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(site.Read("temp/table.txt"), text);
  }
  disk.Restart();
  ASSERT_TRUE(RecoverJournal());
  EXPECT_EQ(site.Read("temp/table.txt"), "short");
}

// While the full disk owes a file its acknowledged writes, whoever reads the file through the
// journal gets what was acknowledged, a write in place included, and not the stale bytes on disk;
// a terminal that joins then would otherwise take an older table and order over the newer one.
TEST(Durability, AFileThatTheFullDiskOwesReadsAsItWasAcknowledged) {
  TemporarySite site;
  WriteStartingFiles(site);
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  const auto bytes = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
  {
    Transaction transaction;
    ASSERT_TRUE(RecordJournalChange({.path = "temp/table.txt", .data = bytes("first, stored")}));
    ASSERT_TRUE(transaction.Commit());
  }
  EXPECT_EQ(OwedFileContents("temp/table.txt"), std::nullopt);

  disk.FillUpAfter(4);
  {
    Transaction transaction;
    ASSERT_TRUE(
        RecordJournalChange({.path = "temp/table.txt", .data = bytes("second, acknowledged")}));
    ASSERT_TRUE(RecordJournalChange({.path = "temp/table.txt",
                                     .mode = WriteMode::kInPlace,
                                     .offset = 8,
                                     .data = bytes("ACK")}));
    ASSERT_TRUE(RecordJournalChange({.path = "temp/new.txt", .data = bytes("never on disk")}));
    EXPECT_TRUE(transaction.Commit());
  }
  DiscardQueuedMessages();
  EXPECT_NE(site.Read("temp/table.txt"), "second, ACKnowledged");
  EXPECT_EQ(ReadAcknowledgedFile("temp/table.txt"), "second, ACKnowledged");
  EXPECT_EQ(ReadAcknowledgedFile("TEMP/New.txt"), "never on disk");
  EXPECT_EQ(ReadAcknowledgedFile("temp/other.txt"), std::nullopt);

  disk.Repair();
  ASSERT_TRUE(CheckpointJournal());
  EXPECT_EQ(site.Read("temp/table.txt"), "second, ACKnowledged");
  EXPECT_EQ(OwedFileContents("temp/table.txt"), std::nullopt);
}

// Lines that the full disk tore after the journal had them are written again where they were
// planned: the journal's entries name those places, and a power cut before it is emptied puts
// them back there. Rewriting the table whole in another order would have them land on other rows.
TEST(Durability, LinesThatTheFullDiskToreAreWrittenAgainWhereTheJournalHasThem) {
  const auto codes = [](const std::vector<ItemRow>& rows) {
    std::vector<int> codes;
    for (const ItemRow& row : rows) codes.push_back(row.code);
    return codes;
  };
  for (int step = 0;; ++step) {
    TemporarySite site;
    WriteStartingFiles(site);
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    bool cut = false;
    bool saved = false;
    {
      Table<ItemRow> items(ItemInfo());
      ASSERT_TRUE(items.Open());
      ASSERT_TRUE(items.Erase({.code = 1}) && items.Save());  // Leaves the first line blank.
      // Row 10 takes the blank line, row 11 goes at the end, where the disk has no room.
      disk.FillUpAfter(0);
      {
        Transaction transaction;
        ASSERT_TRUE(items.Insert({.code = 10}) && items.Insert({.code = 11}));
        ASSERT_TRUE(transaction.Commit());
      }
      EXPECT_EQ(TakeQueuedMessage()->error, ErrorType::kFile);
      DiscardQueuedMessages();
      disk.Repair();
      disk.CutPowerAfter(step);
      saved = items.Insert({.code = 12}) && items.Save();
      cut = disk.power_is_cut();
    }
    disk.RestartKeepingAll();
    ASSERT_TRUE(RecoverJournal());
    // Row 12 is there if it was acknowledged, and may be if the cut came as it was stored.
    const std::vector<int> stored = codes(StoredState(site).items);
    if (saved) {
      EXPECT_THAT(stored, testing::ElementsAre(2, 3, 10, 11, 12)) << "cut after " << step;
    } else {
      EXPECT_THAT(stored, testing::AnyOf(testing::ElementsAre(2, 3, 10, 11),
                                         testing::ElementsAre(2, 3, 10, 11, 12)))
          << "cut after " << step;
    }
    DiscardQueuedMessages();
    if (!cut) break;
  }
}

}  // namespace
