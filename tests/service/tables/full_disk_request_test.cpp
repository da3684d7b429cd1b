// A request that the server's disk cannot take: it is answered as not stored, the table stays as
// it is stored, the kitchen gets no ticket for it, and the same request sent again once there is
// room is stored once.

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "printing/production_fixture.h"
#include "support/test_disk.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

class FullDiskRequests : public OnTestDisk, public ProductionTest {
 protected:
  FullDiskRequests() {
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
  }

  // The power goes, and the server starts again on what the disk kept; the table as stored.
  std::vector<std::pair<int, double>> StoredAfterAPowerCut(int number) {
    disk.Restart();
    EXPECT_TRUE(OpenDictionaryTables());
    DiscardQueuedMessages();
    Mesa& table = *FindMesa(number);
    table.LoadTempFile();
    return Quantities(table);
  }

  RequestResult Send(Mesa& table, ListaDetalhe& request) {
    EXPECT_EQ(table.RetryLockWhileShort(0), 0);
    const RequestResult result = table.AddRequest(request, kWaiter, 0, 0, 2, true);
    static_cast<void>(table.Unlock(true));
    Settle();
    return result;
  }
};

TEST_F(FullDiskRequests, ARequestTheDiskCannotTakeIsRefusedAndStoredOnceWhenSentAgain) {
  ListaDetalhe beer = Request({{kBeer, 1}});
  ASSERT_EQ(Send(*FindMesa(7), beer), RequestResult::kOk);
  ASSERT_THAT(Tickets(kBar), SizeIs(1));

  // The journal still takes the coffee, though the table's file cannot grow; the soup would need
  // the files written before the journal has room again.
  disk.FillUpAfter(0);
  ListaDetalhe coffee = Request({{kCoffee, 1}});
  EXPECT_EQ(Send(*FindMesa(7), coffee), RequestResult::kOk);
  ListaDetalhe soup = Request({{kSoup, 2}});
  EXPECT_EQ(Send(*FindMesa(7), soup), RequestResult::kNotStored);
  EXPECT_THAT(Quantities(*FindMesa(7)), ElementsAre(Pair(kBeer, 1), Pair(kCoffee, 1)));
  EXPECT_THAT(Tickets(kKitchen), IsEmpty());
  std::vector<std::string> told;
  while (const auto message = TakeQueuedMessage()) told.push_back(message->text);
  EXPECT_THAT(told, Contains("The changes could not be stored: the disk is full or failing."));
  // The request is as it was typed, to be sent again.
  ASSERT_THAT(soup.lines, SizeIs(1));
  EXPECT_EQ(soup.lines[0].state, LineState::kNew);
  EXPECT_THAT(StoredAfterAPowerCut(7), ElementsAre(Pair(kBeer, 1), Pair(kCoffee, 1)));

  EXPECT_EQ(Send(*FindMesa(7), soup), RequestResult::kOk);
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));
  EXPECT_THAT(StoredAfterAPowerCut(7),
              ElementsAre(Pair(kBeer, 1), Pair(kCoffee, 1), Pair(kSoup, 2)));
}

TEST_F(FullDiskRequests, ARequestThatDrainsASourceTableIsStoredWithItOrNotAtAll) {
  Product(300, 5.00);
  Product(301, 0.00);
  // A glass of 300 is poured from the bottle kept on table 40.
  EXPECT_TRUE(gtrltaut.Insert({.code = 1300, .product_code = 301, .qnt = 1, .table_id = 40}));
  ListaDetalhe bottle = Request({{301, 2}});
  ASSERT_EQ(Send(*FindMesa(40), bottle), RequestResult::kOk);
  ListaDetalhe coffee = Request({{kCoffee, 1}});
  ASSERT_EQ(Send(*FindMesa(13), coffee), RequestResult::kOk);

  disk.FailAfter(0);
  ListaDetalhe glass = Request({{300, 1}});
  EXPECT_EQ(Send(*FindMesa(13), glass), RequestResult::kNotStored);
  EXPECT_THAT(Quantities(*FindMesa(40)), ElementsAre(Pair(301, 2)));
  EXPECT_THAT(Quantities(*FindMesa(13)), ElementsAre(Pair(kCoffee, 1)));
  EXPECT_EQ(FindMesa(40)->LockStatus(), -1);

  disk.Repair();
  DiscardQueuedMessages();
  EXPECT_EQ(Send(*FindMesa(13), glass), RequestResult::kOk);
  EXPECT_THAT(StoredAfterAPowerCut(40), ElementsAre(Pair(301, 1)));
  EXPECT_THAT(StoredAfterAPowerCut(13), ElementsAre(Pair(kCoffee, 1), Pair(301, 1)));
}

TEST_F(FullDiskRequests, ACancellationTheDiskCannotTakeLeavesTheLinesAndTellsNoKitchen) {
  ListaDetalhe soup = Request({{kSoup, 2}});
  ASSERT_EQ(Send(*FindMesa(7), soup), RequestResult::kOk);
  ASSERT_THAT(Tickets(kKitchen), SizeIs(1));

  disk.FailAfter(0);
  Mesa& table = *FindMesa(7);
  ASSERT_EQ(table.RetryLockWhileShort(0), 0);
  ListaDetalhe cancel;
  cancel.AppendAndRecompute(table.lines.lines[0].Clone());
  EXPECT_EQ(table.CancelLines(cancel, kWaiter, 0, false, 0, "Cold"), kCancellationNotStored);
  static_cast<void>(table.Unlock(true));
  Settle();
  EXPECT_THAT(Quantities(table), ElementsAre(Pair(kSoup, 2)));
  EXPECT_THAT(table.cancellations.lines, IsEmpty());
  disk.Repair();
  EXPECT_THAT(Tickets(kKitchen), IsEmpty());
  EXPECT_THAT(StoredAfterAPowerCut(7), ElementsAre(Pair(kSoup, 2)));
}

}  // namespace
