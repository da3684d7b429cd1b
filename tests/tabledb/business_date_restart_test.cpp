// The business date is the one row of its table. A new date written with other work, by an insert
// after a clear or an erase, reads back whole after any restart, once the journal is replayed.

#include <gmock/gmock.h>

#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

TEST(BusinessDateRestart, ADateWrittenInATransactionReadsBackWholeAfterARestart) {
  const DayNumber day = DateToDayNumber({2024, 3, 11});
  enum class Restart { kProgramOnly, kPowerCut, kSomeWritesKept };
  for (const Restart restart :
       {Restart::kProgramOnly, Restart::kPowerCut, Restart::kSomeWritesKept}) {
    for (const bool erase : {false, true}) {
      for (const bool whole_file : {false, true}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(restart) << erase << whole_file);
        TemporarySite site;
        TestDisk disk;
        ASSERT_TRUE(RecoverJournal());
        ASSERT_TRUE(RegisterTableDictionary());
        gtrldata.Clear();
        ASSERT_TRUE(gtrldata.Insert({.data = day - 1}));
        ASSERT_TRUE(gtrldata.SaveWholeFile());
        {
          Transaction transaction;
          if (erase) {
            ASSERT_TRUE(gtrldata.Erase({.data = day - 1}));
          } else {
            gtrldata.Clear();
          }
          ASSERT_TRUE(gtrldata.Insert({.data = day}));
          if (whole_file) {
            ASSERT_TRUE(gtrldata.SaveWholeFile());
          }
          ASSERT_TRUE(transaction.Commit());
        }
        switch (restart) {
          case Restart::kProgramOnly: disk.RestartKeepingAll(); break;
          case Restart::kPowerCut: disk.Restart(); break;
          case Restart::kSomeWritesKept: disk.RestartKeepingSome(7); break;
        }
        ASSERT_TRUE(RecoverJournal());
        ASSERT_TRUE(gtrldata.Open());
        EXPECT_EQ(gtrldata.Rows(), (std::vector<BusinessDateRow>{{.data = day}}));
      }
    }
  }
}

}  // namespace
