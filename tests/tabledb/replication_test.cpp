/*
 * Tests how committed table changes travel as sealed messages and how the receiving side applies
 * them. The fixture plugs hooks into what Replication() returns: a client's commits land in
 * `sent`, and what a server hands on lands in `passed_on`. A typical test saves or commits as a
 * client, keeps the sealed bytes, and gives them to OnTransactionMessage, often after switching to
 * the server role. Both roles run in one process on one temporary site, so the order of role
 * changes, saves and messages decides which side is being tested.
 */
#include "tabledb/replication.h"

#include <gmock/gmock.h>

#include "item_table.h"
#include "support/temporary_site.h"
#include "tabledb/edit_session.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One N(6) key field, where ItemRow has several fields, so a row sealed from an ItemRow table
// cannot fit a table of this type.
struct OtherRow {
  TABLE_FIELDS(OtherRow, (int, code, N(6).Key()))
};

class Replicating : public testing::Test {
 protected:
  // This terminal is a client whose server keeps what it is sent.
  void BecomeClient(bool server_takes = true) {
    // The span only views the sealed bytes, so the hook copies them; the tests replay these copies
    // later.
    Replication().send_to_server = [this, server_takes](ByteSpan sealed) {
      sent.emplace_back(sealed.begin(), sealed.end());
      return server_takes;
    };
  }
  // Without send_to_server a commit has nobody to ask, and that is what makes this terminal the
  // server.
  void BecomeServer() {
    Replication().send_to_server = nullptr;
    Replication().pass_on = [this](ByteSpan sealed) {
      passed_on.emplace_back(sealed.begin(), sealed.end());
    };
  }

  TemporarySite site;
  std::vector<Bytes> sent;
  std::vector<Bytes> passed_on;
};

TEST_F(Replicating, AClientSendsItsTransactionAndTheServerWritesIt) {
  BecomeClient();
  std::vector<std::string> written;
  Replication().file_written = [&](const FileWrite& write, ChangeOrigin origin) {
    written.push_back(write.path + (origin == ChangeOrigin::kThisTerminal ? " here" : " received"));
  };
  {
    // The inner scope ends the client's table before the role changes, so the received transaction
    // finds no open table of that name.
    Table<ItemRow> items(ItemInfo());
    Transaction transaction;
    ASSERT_TRUE(items.Insert({.code = 1, .name = "Tea"}));
    ASSERT_TRUE(RecordJournalChange({.path = "temp\\gtrl1.000", .data = {'x'}}));
    // The row and the file write leave in one sealed message, and the table needs no Save of its
    // own.
    ASSERT_TRUE(transaction.Commit());
  }
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(site.Has("files/data/item.000"));  // A client's files are the server's.
  EXPECT_THAT(written, ElementsAre("temp\\gtrl1.000 here"));

  // The server has no such table open, and writes its file all the same.
  BecomeServer();
  ASSERT_TRUE(OnTransactionMessage(sent.front()));
  EXPECT_EQ(passed_on, sent);
  Table<ItemRow> stored(ItemInfo());
  ASSERT_TRUE(stored.Open());
  // Insert set `changed`, and the flag travelled with the row into the server's file.
  EXPECT_THAT(stored.Rows(), ElementsAre(ItemRow{.code = 1, .name = "Tea", .changed = true}));
  EXPECT_EQ(site.Read("temp/gtrl1.000"), "x");
  // Row changes are not reported to file_written on either side; the whole-file write is reported
  // once on each.
  EXPECT_THAT(written, ElementsAre("temp\\gtrl1.000 here", "temp\\gtrl1.000 received"));
}

TEST_F(Replicating, AWholeFileWriteTravelsAsItsRecord) {
  BecomeClient();
  ASSERT_TRUE(RecordJournalChange({.path = "temp\\gtrl0007.000", .data = {'a', 'b', 'c'}}));
  ASSERT_EQ(sent.size(), 1u);
  ByteReader reader(sent.front());
  reader.Skip(8);  // The seal's magic and its count of records.
  ByteReader record(reader.Block());
  EXPECT_EQ(record.U32(), 1u);  // A file write,
  EXPECT_EQ(record.U32(), 0u);  // at offset 0,
  EXPECT_EQ(record.U32(), 2u);  // replacing the whole file,
  // The path fills a fixed 64 bytes after the three numbers, so the data starts at byte 12 + 64 =
  // 76 and needs no length of its own: it runs to the end of the record.
  EXPECT_EQ(record.FixedText(64), "temp\\gtrl0007.000");
  EXPECT_EQ(AsText(record.Rest()), "abc");
  EXPECT_TRUE(record.ok());
}

TEST_F(Replicating, TheServerAppliesAReceivedTransactionToItsOpenTable) {
  BecomeClient();
  Table<ItemRow> client_items(ItemInfo());
  ASSERT_TRUE(client_items.Insert({.code = 3, .name = "Cake"}));
  ASSERT_TRUE(client_items.Save());
  const Bytes sealed = sent.back();

  BecomeServer();
  ASSERT_TRUE(client_items.Erase({.code = 3}));  // As the server's own copy would not have it.
  ASSERT_TRUE(client_items.Save());
  int calls = 0;
  // Watch calls once on registration, and the received transaction calls once more, which makes 2.
  const TableWatch watch = client_items.Watch([&] { ++calls; });
  ASSERT_TRUE(OnTransactionMessage(sealed));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(client_items.FindByKey(3)->name, "Cake");
  // A fresh handle reads the file, which shows that the message reached the disk as well as the
  // rows in memory.
  Table<ItemRow> stored(ItemInfo());
  ASSERT_TRUE(stored.Open());
  EXPECT_EQ(stored.Rows(), client_items.Rows());
  EXPECT_EQ(passed_on.back(), sealed);
}

TEST_F(Replicating, AClientAppliesWhatTheServerPassesOnAndRunsTheCallbacks) {
  BecomeClient();
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1}));
  ASSERT_TRUE(items.Insert({.code = 2}));
  ASSERT_TRUE(items.Save());
  const Bytes first = sent.back();
  ASSERT_TRUE(items.Erase({.code = 1}));
  ASSERT_TRUE(items.Save());
  const Bytes second = sent.back();

  // Another handle of the same table, as a past day's records would open it.
  Table<ItemRow> elsewhere({.name = "files.data.item"});
  int calls = 0;
  const TableWatch watch = elsewhere.Watch([&] { ++calls; });
  // The session has to begin before the messages arrive, so that row 9 sits in the working copy
  // while the received rows go in beneath it.
  EditSession edit(elsewhere);
  ASSERT_TRUE(elsewhere.Insert({.code = 9}));
  ASSERT_TRUE(OnTransactionMessage(first));
  ASSERT_TRUE(OnTransactionMessage(second));
  ASSERT_TRUE(OnTransactionMessage(second));  // Given twice, as the server's order allows.
  // One call on registration and one for each of the three messages, the repeated one included.
  EXPECT_EQ(calls, 4);
  // The edit session keeps its working copy, and merges into what came meanwhile.
  EXPECT_EQ(elsewhere.size(), 1);
  ASSERT_TRUE(edit.Commit());
  std::vector<int> codes;
  for (const ItemRow& row : elsewhere) codes.push_back(row.code);
  // The first message brings 1 and 2, the second removes 1, and the commit adds 9 to what is left.
  EXPECT_THAT(codes, ElementsAre(2, 9));
}

TEST_F(Replicating, ARowChangedHereAndNotYetSentKeepsItsChange) {
  BecomeClient();
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1, .name = "Tea"}));
  ASSERT_TRUE(items.Insert({.code = 2, .name = "Milk"}));
  ASSERT_TRUE(items.Save());
  const Bytes echo = sent.back();
  ASSERT_TRUE(items.Update({.code = 1, .name = "Green"}));
  ASSERT_TRUE(items.Erase({.code = 2}));
  // The echo still holds Tea and Milk. Applied blindly, it would undo the rename of row 1 and
  // bring back row 2, whose changes here are not saved yet.
  ASSERT_TRUE(OnTransactionMessage(echo));
  EXPECT_EQ(items.FindByKey(1)->name, "Green");
  EXPECT_FALSE(items.ExistsByKey(2));
  // Once sent, what the server passes on stands again.
  ASSERT_TRUE(items.Save());
  ASSERT_TRUE(OnTransactionMessage(sent.back()));
  EXPECT_EQ(items.FindByKey(1)->name, "Green");
  EXPECT_FALSE(items.ExistsByKey(2));
}

TEST_F(Replicating, AWaitForTheServerMaySaveAnotherTableMeanwhile) {
  Table<ItemRow> items(ItemInfo());
  Table<ItemRow> counters({.name = "files.data.counter"});
  // Keeps the hook from nesting: the first call finds false and goes on to save the counter, whose
  // own send finds true and returns at once.
  bool waiting = false;
  Replication().send_to_server = [&](ByteSpan sealed) {
    sent.emplace_back(sealed.begin(), sealed.end());
    if (std::exchange(waiting, true)) return true;
    // The reply to a counter request comes in while the transaction waits.
    IndependentWork work;
    EXPECT_TRUE(counters.InsertOrUpdate({.code = 1, .group = 5}));
    EXPECT_TRUE(counters.Save());
    waiting = false;
    return true;
  };
  Transaction transaction;
  ASSERT_TRUE(items.Insert({.code = 1}));
  ASSERT_TRUE(transaction.Commit());
  // Two messages show that the counter's save went out by itself instead of joining the
  // transaction still being committed.
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(counters.FindByKey(1)->group, 5);
  EXPECT_FALSE(IsTransactionOpen());
}

TEST_F(Replicating, AServerThatRefusesUndoesTheTransaction) {
  BecomeClient(false);
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1}));
  EXPECT_FALSE(items.Save());
  // The refusal reaches back to the insert, which had already succeeded in memory before Save
  // asked the server.
  EXPECT_TRUE(items.empty());
}

TEST_F(Replicating, MalformedTransactionsChangeNothing) {
  BecomeClient();
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1}));
  ASSERT_TRUE(items.Save());
  const Bytes sealed = sent.back();
  BecomeServer();
  // Cut 0 gives the empty message, and the later cuts end in the header or inside the records.
  for (std::size_t cut = 0; cut < sealed.size(); cut += 7) {
    EXPECT_FALSE(OnTransactionMessage(ByteSpan(sealed).first(cut)));
  }
  // Begins after the eight header bytes. The XOR flips a single bit, so the damaged byte is sure
  // to differ.
  for (std::size_t flip = 8; flip < sealed.size(); flip += 11) {
    Bytes damaged = sealed;
    damaged[flip] ^= 0x40;
    EXPECT_FALSE(OnTransactionMessage(damaged));
  }
  // A table of another layout under the same name.
  Table<OtherRow> other({.name = "files.data.item"});
  // The message is intact this time; the refusal comes from the open table whose fields do not
  // match its rows.
  EXPECT_FALSE(OnTransactionMessage(sealed));
  // A refused message must not be handed on either, or other terminals would receive what the
  // server did not apply.
  EXPECT_THAT(passed_on, IsEmpty());
  EXPECT_FALSE(site.Has("files/data/item.000"));
}

}  // namespace
