#include "cash/day_close.h"

#include <gmock/gmock.h>

#include "../service/tables/table_fixture.h"
#include "cash/daily_records.h"
#include "cash/day_serials.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "network/terminal_network.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"

namespace {

const DayNumber kToday = DateToDayNumber({2026, 3, 14});  // The test clock's.

class DayClose : public TableTest {
 protected:
  DayClose() {
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = kToday - 1}));
    EXPECT_TRUE(gtrldata.SaveWholeFile());
  }
  ~DayClose() override { DiscardQueuedMessages(); }

  void OpenTableWithCoffee(int number) {
    FreshTable(number);
    ListaDetalhe coffee = Request({{kCoffee, 2}});
    ASSERT_EQ(FindMesa(number)->AddRequestRedirect(coffee, kWaiter, 0, 0, 0, true),
              RequestResult::kOk);
    Settle();
  }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> texts;
    while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
      texts.push_back(message->text);
    }
    return texts;
  }
};

TEST_F(DayClose, AnAutomaticCloseLeavesAnOpenTableAndTheDateAsTheyAre) {
  OpenTableWithCoffee(5);
  EXPECT_EQ(RunDayClose(0, CloseMode::kAutomatic), DayCloseResult::kStopped);
  EXPECT_THAT(Warnings(), testing::Contains("Day can't be auto closed due to:\nOpened tables"));
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_EQ(GetLogicDate(), kToday - 1);
  EXPECT_FALSE(site.Has("files/export/c2603130.002"));
}

TEST_F(DayClose, AForcedCloseStopsAtATableThatCannotBeClosedAndListensAgain) {
  OpenTableWithCoffee(5);
  EXPECT_EQ(RunDayClose(0, CloseMode::kForced), DayCloseResult::kStopped)
      << testing::PrintToString(Warnings());
  // The waiter's cashier is closed, so his table cannot be paid; the terminals may join again.
  Settle();
  EXPECT_FALSE(ShutdownWarned());
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_EQ(GetLogicDate(), kToday - 1);
  EXPECT_FALSE(fdocheader.empty() && site.Has("files/export/c2603130.002"));
}

TEST_F(DayClose, AnUnattendedCloseArchivesTheDayUnderItsDateAndMovesToToday) {
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1, .total = 3}));
  ASSERT_TRUE(fdocdetail.Insert({.process = 1,
                                 .seq_number = 1,
                                 .operation_type = 1,
                                 .product_code = kCoffee,
                                 .qnt = 2,
                                 .base_price = 1.5}));
  ASSERT_TRUE(fdocfooter.Insert({.process = 1, .pay_value = 3, .pay_method = 1}));
  ASSERT_TRUE(fdocheader.Save() && fdocdetail.Save() && fdocfooter.Save());
  EXPECT_EQ(RunDayClose(0, CloseMode::kAutomatic), DayCloseResult::kClosed);
  EXPECT_EQ(GetLogicDate(), kToday);
  EXPECT_TRUE(fdocheader.empty());
  EXPECT_EQ(gtrlses.RowOrEmpty(kWaiter).numero, 0);  // Clocked out.
  for (const char* name : {"c2603130.002", "d2603130.002", "r2603130.002"}) {
    EXPECT_TRUE(site.Has(std::string("files/export/") + name)) << name;
  }
  DailyRecords records;
  records.Open(kToday - 1);
  const auto& documents = static_cast<const ::Table<DocumentHeaderRow>&>(*records.fdocheader());
  ASSERT_EQ(documents.size(), 1);
  EXPECT_DOUBLE_EQ(documents.Rows()[0].total, 3.00);
}

TEST_F(DayClose, TheDaySalesTotalLeavesOutNonSalesAndCancelledDocuments) {
  const struct {
    int doc_type;
    bool canceled;
    double total;
  } documents[] = {{1, false, 10},  {2, false, 20},  {18, false, -5}, {0, false, 100},
                   {4, false, 100}, {7, false, 100}, {8, false, 100}, {3, true, 100}};
  int process = 1;
  for (const auto& d : documents) {
    ASSERT_TRUE(fdocheader.Insert(
        {.process = process++, .doc_type = d.doc_type, .total = d.total, .canceled = d.canceled}));
  }
  EXPECT_DOUBLE_EQ(DaySalesTotal(), 25);
}

TEST_F(DayClose, DaysAreNumberedAndTheirSalesAddUpWhereTheCountryAsks) {
  ProgramSettings.SetString("Country", "SE");
  ReadCountrySetting();
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = kToday - 2}));
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1, .total = 100}));
  ASSERT_EQ(RunDayClose(0, CloseMode::kForced), DayCloseResult::kClosed);
  ASSERT_TRUE(fdocheader.Insert({.process = 2, .doc_type = 1, .total = 250}));
  ASSERT_EQ(RunDayClose(0, CloseMode::kForced), DayCloseResult::kClosed);

  // The first close moved to today, the clock's day.
  ASSERT_EQ(gtrldlyc.size(), 2);
  EXPECT_EQ(gtrldlyc.RowOrEmpty(kToday - 2).serial, 1);
  EXPECT_EQ(gtrldlyc.RowOrEmpty(kToday).serial, 2);
  EXPECT_DOUBLE_EQ(GetRunningGrandTotal(kToday - 2), 100);
  EXPECT_DOUBLE_EQ(GetRunningGrandTotal(kToday), 350);
  EXPECT_EQ(GetDaySerial(kToday), 2);
  // A day that has not come, or no day at all, takes no serial.
  EXPECT_EQ(GetDaySerial(kToday + 5), 0);
  EXPECT_EQ(GetDaySerial(0), 0);
  // A day before the last numbered one never gets one.
  EXPECT_EQ(GetDaySerial(kToday - 1), 0);
  EXPECT_EQ(gtrldlyc.size(), 2);
}

}  // namespace
