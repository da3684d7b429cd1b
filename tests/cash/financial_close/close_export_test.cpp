/*
 * Checks the export made when the day is closed: the map is printed twice, files named after the
 * day are written, the day's rows are added to lasting export tables, and the day's own tables are
 * emptied. Day fills one small day of sales, deposits and envelopes, MorvenaCloseExport works on
 * it, and the tests read the files and the print jobs back. The last test breaks the disk at one
 * step after another to show that a repeated export gives the same result as an undisturbed one.
 */
#include "cash/financial_close/close_export.h"

#include <gmock/gmock.h>

#include "cash/financial_close/morvena_module.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "shop/business_day.h"
#include "support/cash_site.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Appears as 131218 in the names of the day's files and as 20131218 at the start of the exported
// rows.
const DayNumber kDay = DateToDayNumber({2013, 12, 18});

// The stored lines of a file, each without its CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A text that ends in CR LF gives no empty last line: "a\r\nb\r\n" makes two lines, since the
  // start has then reached the end of the text.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // Without a further CR LF the length asked for is far too large; substr cuts it at the end of
    // the text, and the loop stops on the next line.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

class CloseExport : public testing::Test {
 protected:
  CloseExport() {
    // The journal is recovered before the tables are registered, so that they are read from files
    // already brought into order. The last test keeps the same sequence.
    EXPECT_TRUE(RecoverJournal());
    EXPECT_TRUE(RegisterTableDictionary());
    ApplyTerminalSettings(1);
    ConfigureTwoPrinters(site);
    DiscardQueuedMessages();
    EXPECT_EQ(SetLogicDate(kDay), SetLogicDateResult::kSet);
    // These settings belong to the whole program, so they are cleared here and again at the end,
    // and a test sees only what it has set itself.
    MorvenaSettings.Clear();
    EXPECT_TRUE(paymentmethod.Insert({.code = 1, .name = "Cash", .forfc = true}));
    EXPECT_TRUE(paymentmethod.Insert({.code = 2, .name = "Card", .forfc = true}));
    EXPECT_TRUE(paymentmethod.Save());
  }
  ~CloseExport() override {
    MorvenaSettings.Clear();
    DiscardQueuedMessages();
  }

  // A day of one document of 50.00 in area 4, its deposit and its value taken.
  static void Day() {
    fdocheader.Clear();  // The day archives empty it; this export leaves it.
    ASSERT_TRUE(fdocheader.Insert({.process = 1, .local = 4, .doc_type = 1, .total = 50}));
    ASSERT_TRUE(fechofin.Insert({.dia = kDay, .codigo = 30010, .nseq = 1, .valor = 50}));
    ASSERT_TRUE(fechofin.Insert({.dia = kDay, .codigo = 40010, .nseq = 1, .valor = 40}));
    ASSERT_TRUE(gtrlenvo.Insert({.envop_operation = EnvelopeOperation::kPlaced,
                                 .envop_envcode = "A17",
                                 .envop_value = 150,
                                 .envop_dia = kDay}));
    ASSERT_TRUE(fdocheader.Save() && fechofin.Save() && gtrlenvo.Save());
  }
  // The map is recognised among the jobs of printer 1 by its title, which is printed in double
  // size.
  std::vector<std::vector<std::string>> Documents() const {
    return JobsWith(SpooledJobs(site, 1), DoubleSize("Financial Data"));
  }

  TemporarySite site;
};

TEST_F(CloseExport, TheDayIsPrintedTwiceExportedAndEmptied) {
  Day();
  MorvenaCloseExport();

  EXPECT_EQ(Documents().size(), 2u);
  ASSERT_TRUE(site.Has("files/export/i1312180.002"));
  EXPECT_THAT(site.Read("files/export/i1312180.002"), HasSubstr("18/12/2013"));
  ASSERT_TRUE(site.Has("files/export/e1312180.002"));
  const std::vector<std::string> exported = Lines(site.Read("files/export/fechofin.002"));
  // One exported row for each of the two rows of the day. The single document in area 4 makes the
  // single row of the sectors file.
  ASSERT_EQ(exported.size(), 2u);
  for (const std::string& line : exported) EXPECT_TRUE(line.starts_with("20131218")) << line;
  EXPECT_THAT(Lines(site.Read("files/export/vndsct.002")),
              testing::ElementsAre(testing::StartsWith("20131218")));
  EXPECT_TRUE(fechofin.empty());
  EXPECT_TRUE(gtrlenvo.empty());
  // The rows must be gone from the stored file too, or they would be back when the tables are next
  // opened.
  EXPECT_EQ(site.Read("files/data/fechofin.000"), "");

  // The map shows what the day moved.
  const std::vector<std::string> document = Documents()[0];
  for (const char* text : {"Day 18/12/2013", "INICIAL BALANCE", "ECONOMICAL MAP", "FINANCIAL MAP",
                           "ORIGINS:", "DEPOSITS:", "FINAL BALANCE"}) {
    EXPECT_TRUE(JobHas(document, text)) << text;
  }
}

TEST_F(CloseExport, ASecondExportOfTheDayReplacesItsRows) {
  // Three days are kept, so the rows of the first export are still in reach when the second one
  // runs. Equal files then show that they were replaced and not added to.
  MorvenaSettings.SetInt("DIAS_EXPORTADOS", 3);
  Day();
  MorvenaCloseExport();
  const std::string sectors = site.Read("files/export/vndsct.002");
  const std::string rows = site.Read("files/export/fechofin.002");
  ASSERT_NE(sectors, "");
  // The first export emptied the day's rows, so the same day is filled in again.
  Day();
  MorvenaCloseExport();
  EXPECT_EQ(site.Read("files/export/vndsct.002"), sectors);
  EXPECT_EQ(site.Read("files/export/fechofin.002"), rows);
}

TEST_F(CloseExport, TheExportTablesKeepTheLastDaysOnly) {
  // Rows at or before two days back go: the day before and the day closed stay.
  MorvenaSettings.SetInt("DIAS_EXPORTADOS", 2);
  for (const DayNumber day : {kDay, kDay + 1, kDay + 2}) {
    ASSERT_EQ(SetLogicDate(day), SetLogicDateResult::kSet);
    ASSERT_TRUE(fdocheader.Insert({.process = 1, .local = 4, .doc_type = 1, .total = 50}));
    ASSERT_TRUE(fechofin.Insert({.dia = day, .codigo = 30010, .nseq = 1, .valor = 50}));
    MorvenaCloseExport();
    // The export leaves the document headers alone, so process 1 must be removed before the next
    // turn can insert it again.
    fdocheader.Clear();
  }
  EXPECT_THAT(
      Lines(site.Read("files/export/fechofin.002")),
      testing::ElementsAre(testing::StartsWith("20131219"), testing::StartsWith("20131220")));
  EXPECT_THAT(
      Lines(site.Read("files/export/vndsct.002")),
      testing::ElementsAre(testing::StartsWith("20131219"), testing::StartsWith("20131220")));
}

TEST_F(CloseExport, AnExportFolderIsTakenByItsOwnPath) {
  // The folder's name has a dot and a number in it, which must not be taken for the extension of a
  // file.
  MorvenaSettings.SetString("EXPORT_DIR", "files\\day.out_2");
  Day();
  MorvenaCloseExport();
  EXPECT_TRUE(site.Has("files/day.out_2/fechofin.002"));
  EXPECT_TRUE(site.Has("files/day.out_2/vndsct.002"));
}

TEST_F(CloseExport, WithoutRowsOnlyTheMapIsPrinted) {
  MorvenaSettings.SetInt("NO_ENVELOPE", 1);
  ASSERT_TRUE(gtrlenvo.Insert(
      {.envop_operation = EnvelopeOperation::kSeen, .envop_envcode = "B1", .envop_dia = kDay}));
  MorvenaCloseExport();
  ASSERT_EQ(Documents().size(), 2u);
  EXPECT_TRUE(JobHas(Documents()[0], "Cash"));  // The cash method's balance line.
  EXPECT_FALSE(site.Has("files/export/i1312180.002"));
  EXPECT_FALSE(site.Has("files/export/fechofin.002"));
  // With nothing to export, the envelope log is kept. The next test has rows for the day, and
  // there the log is emptied although no envelope file is written.
  EXPECT_EQ(gtrlenvo.size(), 1);
}

TEST_F(CloseExport, WithoutEnvelopesThereIsNoEnvelopeFileButTheLogEmpties) {
  MorvenaSettings.SetInt("NO_ENVELOPE", 1);
  // Turns off the printed map only; the files of the day are still written.
  MorvenaSettings.SetInt("PRINT", 0);
  Day();
  MorvenaCloseExport();
  EXPECT_FALSE(site.Has("files/export/e1312180.002"));
  EXPECT_TRUE(gtrlenvo.empty());
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(site.Has("files/export/i1312180.002"));
}

TEST_F(CloseExport, AFailedExportLeavesTheDayToBeExportedAgainAlike) {
  Day();
  std::string undisturbed;
  {
    // The undisturbed run has a site of its own, which is gone at the end of the block, so nothing
    // of it can reach the runs that fail.
    TemporarySite other;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_EQ(SetLogicDate(kDay), SetLogicDateResult::kSet);
    Day();
    MorvenaCloseExport();
    undisturbed = other.Read("files/export/fechofin.002");
  }
  ASSERT_NE(undisturbed, "");
  // Each turn lets the disk work for one step more before it fails, so the export is broken off at
  // every point in turn. The loop ends with the first run that does not reach the failure.
  for (int steps = 0;; ++steps) {
    TemporarySite failing;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_EQ(SetLogicDate(kDay), SetLogicDateResult::kSet);
    Day();
    // Counted after the day has been filled, so that only the export's own steps are measured.
    const int before = disk.steps();
    disk.FailAfter(steps);
    MorvenaCloseExport();
    // Fewer steps were used than were allowed, so the failure never came. If the export took 12
    // steps, the turn with 13 would be the first to count as undisturbed.
    const bool undisturbed_run = disk.steps() < before + steps;
    // As the program starts again on the repaired disk.
    disk.RestartKeepingAll();
    DiscardQueuedMessages();
    // The recovery comes before the tables are opened, as at a real start: a change broken off
    // halfway has to be settled before rows are read.
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(OpenDictionaryTables());
    // Only two outcomes are accepted: the day is gone because its export was complete, or all of
    // it is still there and can be exported again.
    if (!fechofin.empty()) {
      // Nothing of the day went: its rows and its envelope log are all still there.
      EXPECT_EQ(fechofin.size(), 2) << steps;
      EXPECT_EQ(gtrlenvo.size(), 1) << steps;
      MorvenaCloseExport();
    }
    EXPECT_TRUE(fechofin.empty()) << steps;
    EXPECT_TRUE(gtrlenvo.empty()) << steps;
    // Whether the first export was finished or had to be repeated, the rows are the same, with
    // none missing and none written twice.
    EXPECT_EQ(failing.Read("files/export/fechofin.002"), undisturbed) << steps;
    const bool done = undisturbed_run;
    if (done) break;
  }
}

}  // namespace
