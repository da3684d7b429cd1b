/*
 * Checks that the archived records of a day are read from disk once and then kept in memory, with
 * a separate entry for each date asked for.
 */
#include "cash/daily_records_cache.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/file.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"

namespace {

TEST(DailyRecordsCache, ADayIsOpenedOnceAndKeptForTheRun) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  const DayNumber day = DateToDayNumber({2013, 12, 18});
  Table<DocumentHeaderRow> archived =
      Table<DocumentHeaderRow>::OpenByName(ArchivedTableName(fdocheader, day, 2));
  ASSERT_TRUE(archived.Insert({.process = 7, .doc_type = 1}));
  ASSERT_TRUE(NetMakeDir("files\\export"));
  ASSERT_TRUE(archived.SaveTo(DayArchivePath(fdocheader, day)));
  // The date shows in the file name: 18 December 2013 becomes 131218.
  ASSERT_TRUE(site.Has("files/export/c1312180.002"));

  DailyRecords& first = DailyRecordsForDate(day);
  ASSERT_EQ(first.fdocheader()->size(), 1);
  // With the file gone, the second call can succeed only from what the first one kept.
  std::filesystem::remove(site.path() / "files/export/c1312180.002");
  DailyRecords& again = DailyRecordsForDate(day);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.fdocheader()->size(), 1);
  EXPECT_NE(&DailyRecordsForDate(day + 1), &first);
}

}  // namespace
