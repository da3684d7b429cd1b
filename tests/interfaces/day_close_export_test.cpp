/*
 * Drives the file-writing part of a day close against a temporary site, and checks that it can be
 * stopped and run again without losing or doubling records. SellOnce fills the day's tables,
 * CloseTheDayFiles exports them and then moves the logic date, and ExpectTheDayClosed compares the
 * result with archives from a close nothing disturbed. TestDisk supplies the power cuts and full
 * disks; it is armed after the sale, so that the failures land in the close. The tables are
 * globals shared by the tests, so a test registers the dictionary again after making its own site.
 */
#include "interfaces/day_close_export.h"

#include <gmock/gmock.h>

#include "cash/daily_records.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/transaction.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const DayNumber kDay = DateToDayNumber({2024, 3, 15});
// The digits 240315 in each name are kDay as yymmdd. UndisturbedArchives requires contents in all
// six, so SellOnce has to put rows in every table behind them.
const std::vector<std::string> kArchives = {"c2403150.002", "d2403150.002", "l2403150.002",
                                            "r2403150.002", "s2403150.002", "x2403150.002"};

// One paid sale of two lines, its cash movement and the cashier's opening.
void SellOnce() {
  // The logic date has to be kDay before any close, since CloseTheDayFiles takes another date as a
  // close already ended and returns true without writing. An ASSERT that fails here leaves just
  // this helper; the calling test goes on.
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = kDay}));
  ASSERT_TRUE(gtrldata.SaveWholeFile());
  Transaction transaction;
  // Process 7 ties the header to its two lines and its footer. The 3.5 of the total is repeated as
  // the payment and as the cash movement.
  ASSERT_TRUE(fdocheader.Insert({.process = 7,
                                 .doc_date = kDay,
                                 .doc_type = 1,
                                 .doc_number = 1,
                                 .total = 3.5,
                                 .client_code = kNoClient}));
  ASSERT_TRUE(fdocdetail.Insert(
      {.process = 7, .seq_number = 1, .operation_type = 1, .description = "Coffee", .qnt = 2}));
  ASSERT_TRUE(fdocdetail.Insert(
      {.process = 7, .seq_number = 2, .operation_type = 1, .description = "Tea", .qnt = 1}));
  ASSERT_TRUE(
      fdocfooter.Insert({.process = 7, .seq_number = 0, .pay_value = 3.5, .pay_method = 1}));
  ASSERT_TRUE(cashier.Insert({.doc_type = 17,
                              .doc_number = 1,
                              .pay_method = 1,
                              .cashier_value = 3.5,
                              .description = "Sale"}));
  ASSERT_TRUE(session.Insert({.abs_number = 1,
                              .session_date = kDay,
                              .cashier_code = 1,
                              .operation_type = SessionOperationType::kCashierOpened}));
  ASSERT_TRUE(message.Insert({.id = 1, .seq_number = 1, .to_terminal = 2, .message = "Table 4"}));
  ASSERT_TRUE(transaction.Commit());
}

// The part of the close that writes: the archives under the day closed, then the new date.
bool CloseTheDayFiles(const RetryQuestion& retry = {}) {
  // Makes a second run harmless when the first was interrupted after the date had moved.
  if (GetLogicDate() != kDay) return true;  // That close ended.
  // The date moves last, and not at all if the export returned false. While it still reads kDay,
  // the close can be started again from the beginning.
  return ExportChangedMasterData(retry) && SetLogicDate(kDay + 1) == SetLogicDateResult::kSet;
}

std::map<std::string, std::string> Archives(const TemporarySite& site) {
  std::map<std::string, std::string> files;
  for (const std::string& name : kArchives) files[name] = site.Read("files/export/" + name);
  return files;
}

// The archives must match byte for byte, the date must be the next day and the day's tables must
// be empty. The text in when tells which round of a loop failed.
void ExpectTheDayClosed(const TemporarySite& site,
                        const std::map<std::string, std::string>& undisturbed,
                        const std::string& when) {
  EXPECT_EQ(Archives(site), undisturbed) << when;
  EXPECT_EQ(GetLogicDate(), kDay + 1) << when;
  const std::vector<const tabela*> day_tables = {&fdocheader, &fdocdetail, &fdocfooter,
                                                 &cashier,    &session,    &message};
  for (const tabela* table : day_tables) {
    EXPECT_TRUE(table->empty()) << table->name() << ", " << when;
  }
}

// Builds the reference in a site of its own, which is gone on return; just the contents are kept.
// It uses EXPECT because ASSERT cannot be used in a function that returns a value. Without the
// check for empty contents, two closes that wrote nothing would compare as equal.
std::map<std::string, std::string> UndisturbedArchives() {
  TemporarySite site;
  EXPECT_TRUE(RegisterTableDictionary());
  SellOnce();
  EXPECT_TRUE(CloseTheDayFiles());
  const std::map<std::string, std::string> files = Archives(site);
  for (const auto& [name, contents] : files) EXPECT_FALSE(contents.empty()) << name;
  return files;
}

TEST(DayCloseExport, AClosedDayLeavesItsArchivesAndEmptyTablesAndCanStillBeRead) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  SellOnce();
  ASSERT_TRUE(CloseTheDayFiles());

  for (const std::string& name : kArchives) EXPECT_TRUE(site.Has("files/export/" + name)) << name;
  EXPECT_FALSE(site.Has("files/export/h2403150.002"));  // No table, no file.
  EXPECT_TRUE(fdocheader.empty());
  EXPECT_EQ(GetLogicDate(), kDay + 1);

  // With the date moved on, kDay is read from its archives: is_live is false and the rows are
  // there although the live tables are empty. Closing the records must not leave those rows in the
  // live tables.
  DailyRecords records;
  records.Open(kDay);
  ASSERT_NE(records.fdocheader(), nullptr);
  EXPECT_FALSE(records.is_live());
  const auto& documents = static_cast<const Table<DocumentHeaderRow>&>(*records.fdocheader());
  ASSERT_EQ(documents.size(), 1);
  EXPECT_EQ(documents.Rows()[0].total, 3.5);
  EXPECT_EQ(records.fdocdetail()->size(), 2);
  EXPECT_EQ(records.FindTable("cashier"), records.cashier());
  records.Close();
  EXPECT_TRUE(fdocheader.empty());
}

TEST(DayCloseExport, ACloseCutAtAnyWriteAndRunAgainEndsWithTheSameArchives) {
  const std::map<std::string, std::string> undisturbed = UndisturbedArchives();
  // Each round starts from a new site and moves the cut one step later, until a close finishes
  // before the cut is reached. That round ends the loop.
  for (int step = 0;; ++step) {
    TemporarySite site;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    SellOnce();
    // Armed after SellOnce, so that the steps counted belong to the close and not to the sale.
    disk.CutPowerAfter(step);
    // The result is ignored because a cut close may report either outcome; the state of the disk
    // decides what follows.
    CloseTheDayFiles();
    if (!disk.power_is_cut()) {
      ExpectTheDayClosed(site, undisturbed, "undisturbed");
      // Guards the test itself. If the cut never took effect, the loop would end at step 0 without
      // having tried a single interruption.
      EXPECT_GT(step, 10);
      break;
    }
    // The step number is passed on, so what survives can differ between rounds and a failing round
    // can be repeated.
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    // The journal is recovered before the tables are opened again, the same order as in the setup
    // above.
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(OpenDictionaryTables()) << "cut after " << step;
    ASSERT_TRUE(CloseTheDayFiles()) << "cut after " << step;
    ExpectTheDayClosed(site, undisturbed, "cut after " + std::to_string(step));
    // Messages left by the failed close must not carry over into the next round.
    DiscardQueuedMessages();
  }
}

TEST(DayCloseExport, AFullDiskEmptiesNothingAndTheRetryEndsTheClose) {
  const std::map<std::string, std::string> undisturbed = UndisturbedArchives();
  // The different amounts of room let the disk fill at different points of the close.
  for (const std::int64_t free_bytes : {0, 100, 400, 900}) {
    TemporarySite site;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    SellOnce();
    disk.FillUpAfter(free_bytes);
    std::vector<std::string> asked;
    // Answering true asks for another try, which can succeed because the disk is repaired first.
    const bool closed = CloseTheDayFiles([&](std::string_view path) {
      asked.emplace_back(path);
      disk.Repair();  // The operator made room.
      return true;
    });
    // With no room at all the export has to ask. With more room the failure may come elsewhere or
    // not at all, so nothing is required of the other rounds.
    if (free_bytes == 0) {
      EXPECT_THAT(asked, testing::Not(IsEmpty()));
    }
    // The emptying that follows the archives may fail in turn, and then nothing was emptied.
    if (!closed) {
      disk.Repair();
      ASSERT_TRUE(CloseTheDayFiles()) << free_bytes;
    }
    ExpectTheDayClosed(site, undisturbed, "full after " + std::to_string(free_bytes));
    DiscardQueuedMessages();
  }
}

TEST(DayCloseExport, AStoppedCloseKeepsTheDayAndAnEmptyTableNeverOverwritesAnArchive) {
  TemporarySite site;
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  ASSERT_TRUE(RegisterTableDictionary());
  SellOnce();
  disk.FillUpAfter(0);
  // Answering false gives the close up: it must report failure, keep the sale and leave the date
  // on kDay.
  EXPECT_FALSE(CloseTheDayFiles([](std::string_view) { return false; }));
  EXPECT_EQ(fdocheader.size(), 1);
  EXPECT_EQ(GetLogicDate(), kDay);
  disk.Repair();
  DiscardQueuedMessages();

  // Exports without moving the date, so the second call below aims at the same archive names.
  ASSERT_TRUE(ExportDayArchives({}));
  const std::string archive = site.Read("files/export/c2403150.002");
  ASSERT_FALSE(archive.empty());
  // The tables are empty now; a second export of the same day leaves the archive alone.
  ASSERT_TRUE(ExportDayArchives({}));
  EXPECT_EQ(site.Read("files/export/c2403150.002"), archive);
}

TEST(DayCloseExport, CompressedArchivesOpenAsTheyAreAndGoToTheTransferFolderToo) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  ProgramSettings.SetInt("CompressExport", 1);
  ASSERT_TRUE(SetConfigInt("EXPRT8", 1));
  SellOnce();
  ASSERT_TRUE(CloseTheDayFiles());

  const std::string archive = site.Read("files/export/c2403150.002");
  ASSERT_GE(archive.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(archive[0]), 0x1f);  // gzip
  // The copy in the transfer folder is the same compressed bytes, not a second form of the
  // archive.
  EXPECT_EQ(site.Read("files/modem/c2403150.002"), archive);
  DailyRecords records;
  records.Open(kDay);
  EXPECT_EQ(records.fdocheader()->size(), 1);
  EXPECT_EQ(records.fdocdetail()->size(), 2);
}

// Follows the changed mark through a good export, a failed one and a repeat. The mark may go only
// after the row is in the file, or a failure would lose the change.
TEST(DayCloseExport, ChangedMasterRowsAccumulateOneRowPerKeyAndLoseTheirMarkOnlyOnceWritten) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  ASSERT_TRUE(SetConfigInt("EXPRT1", 1));
  ASSERT_TRUE(gtrlmfam.Insert({.code = 100, .name = "Drinks"}));
  ASSERT_TRUE(gtrlmfam.Insert({.code = 101, .name = "Food"}));
  ASSERT_TRUE(gtrlmfam.Save());
  ASSERT_TRUE(ExportChangedMasterRows(1, {}));
  EXPECT_EQ(site.Read("files/export/gtrlmfam.002").size() > 0, true);
  EXPECT_FALSE(gtrlmfam.FindByKey(100)->changed);

  // Marks row 100 again while 101 stays as exported, so the next export has one row to add.
  ASSERT_TRUE(gtrlmfam.Update({.code = 100, .name = "Coffee"}));
  ASSERT_TRUE(gtrlmfam.Save());
  {
    // The full disk lasts until the end of this block, and the export after it writes normally
    // again.
    TestDisk disk;
    disk.FillUpAfter(0);
    EXPECT_FALSE(ExportChangedMasterRows(1, {}));
    EXPECT_TRUE(gtrlmfam.FindByKey(100)->changed);  // Still to be exported.
    DiscardQueuedMessages();
  }
  ASSERT_TRUE(ExportChangedMasterRows(1, {}));
  // The same file as files/export/gtrlmfam.002, written as a table name with dots between folders
  // and an underscore before the extension. Two rows rather than three show that the new row 100
  // replaced the old one, and that 101 was kept from the first export.
  const auto exported = Table<FamilyRow>::OpenByName("files.export.gtrlmfam_002");
  ASSERT_EQ(exported.size(), 2);
  EXPECT_EQ(exported.FindByKey(100)->name, "Coffee");
  EXPECT_EQ(exported.FindByKey(101)->name, "Food");
}

}  // namespace
