#include "shop/business_day.h"

#include <gtest/gtest.h>

#include "support/operator.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

DayNumber Day(int year, int month, int day) { return DateToDayNumber({year, month, day}); }

class BusinessDay : public testing::Test {
 protected:
  TemporarySite site;
};

TEST_F(BusinessDay, WorkingDaysSkipTheWeeklyDaysOff) {
  const DayNumber saturday = Day(2024, 3, 9);
  EXPECT_EQ(GetNextWorkingDay(saturday), saturday + 1);
  ASSERT_TRUE(SetConfigInt("GDIAFG", 1));  // Sundays.
  EXPECT_EQ(GetNextWorkingDay(saturday), Day(2024, 3, 11));
  EXPECT_EQ(GetWorkingDay(Day(2024, 3, 11), 0), saturday);
  EXPECT_EQ(GetWorkingDay(Day(2024, 3, 11), -5), saturday);
  ASSERT_TRUE(SetConfigInt("GDIAFG", -1));
  ASSERT_TRUE(SetConfigText("GDIAFG", "65"));  // Sundays and Saturdays.
  EXPECT_EQ(GetNextWorkingDay(Day(2024, 3, 8)), Day(2024, 3, 11));
  ASSERT_TRUE(SetConfigText("GDIAFG", "127"));
  EXPECT_EQ(GetNextWorkingDay(saturday), saturday + 1);
}

TEST_F(BusinessDay, TheDateComesFromTheTableElseFromTheFile) {
  EXPECT_EQ(GetLogicDate(), kFirstDayOf1970);
  site.Write("files/data/gtrldata.000", "2013-12-18\r\n");
  EXPECT_EQ(GetLogicDate(), Day(2013, 12, 18));
  site.Write("files/data/gtrldata.000", "01/01/1960\r\n");
  EXPECT_EQ(GetLogicDate(), kFirstDayOf1970);
  gtrldata.Insert({.data = Day(2024, 3, 9)});
  EXPECT_EQ(GetLogicDate(), Day(2024, 3, 9));
}

TEST_F(BusinessDay, TheDateMovesOnlyForward) {
  ASSERT_TRUE(gtrldata.Open());
  gtrldata.Insert({.data = Day(2024, 3, 9)});
  ASSERT_TRUE(gtrldata.Save());
  EXPECT_EQ(SetLogicDate(Day(2024, 3, 9)), SetLogicDateResult::kSet);
  EXPECT_EQ(SetLogicDate(Day(2024, 3, 11)), SetLogicDateResult::kSet);
  EXPECT_EQ(site.Read("files/data/gtrldata.000"), "11/03/2024\r\n");

  Operator cashier([] { EXPECT_EQ(SetLogicDate(Day(2024, 3, 10)), SetLogicDateResult::kRefused); });
  EXPECT_TRUE(cashier.Shows("Cannot move the logic date backwards."));
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Finished());
  EXPECT_EQ(GetLogicDate(), Day(2024, 3, 11));
}

TEST_F(BusinessDay, ADateThatCannotBeWrittenIsNotSet) {
  ASSERT_TRUE(gtrldata.Open());
  gtrldata.Insert({.data = Day(2024, 3, 9)});
  ASSERT_TRUE(gtrldata.Save());
  TestDisk disk;
  disk.FailAfter(0);
  EXPECT_EQ(SetLogicDate(Day(2024, 3, 10)), SetLogicDateResult::kRefused);
  disk.Repair();
  EXPECT_EQ(GetLogicDate(), Day(2024, 3, 9));
  EXPECT_EQ(site.Read("files/data/gtrldata.000"), "09/03/2024\r\n");
}

TEST_F(BusinessDay, DocumentsAndOpenCashiers) {
  EXPECT_TRUE(IsDayWithoutDocuments());
  fdocheader.Insert({});
  EXPECT_FALSE(IsDayWithoutDocuments());
  gtrlcaix.Insert({.codigo = 1, .aberta = 0});
  EXPECT_TRUE(AreAllCashiersClosed());
  gtrlcaix.Insert({.codigo = 2, .aberta = 1});
  EXPECT_FALSE(AreAllCashiersClosed());
}

}  // namespace
