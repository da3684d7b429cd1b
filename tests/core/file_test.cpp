/*
 * Exercises buffered files, path lookup and whole-file replacement on a temporary site, over a
 * test disk that can fill up, fail reads or lose power. The disk also counts its steps, which lets
 * the tests assert how often it is touched. Write only fills a buffer, Flush passes it on, and
 * Commit alone promises that the data survives. Names are given with either slash and in any case,
 * and are matched to what is stored.
 */
#include "core/file.h"

#include <gmock/gmock.h>

#include "core/code_page.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"

namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;

class Files : public testing::Test {
 protected:
  TemporarySite site;
  TestDisk disk;
};

TEST_F(Files, UpdateWritesInPlaceAndPastTheEnd) {
  site.Write("table", "aaaa\r\nbbbb\r\n");
  File file("table", FileMode::kUpdate);
  EXPECT_EQ(file.ReadLine(), "aaaa");
  // The first line took six bytes, so this write must land at offset 6, even though the buffer has
  // read further ahead.
  EXPECT_TRUE(file.Write(AsBytes("BB")));
  EXPECT_EQ(file.ReadLine(), "bb");
  // Two bytes past the end of a 12-byte file: the gap is filled with zeros and the size becomes
  // 15.
  file.Seek(14);
  EXPECT_TRUE(file.Write(AsBytes("c")));
  EXPECT_EQ(file.size(), 15);
  file.Seek(6);
  EXPECT_EQ(file.ReadLine(), "BBbb");
  EXPECT_TRUE(file.Close());
  // The length is given because the text holds zero bytes, at which a plain literal would be cut.
  EXPECT_EQ(site.Read("table"), std::string("aaaa\r\nBBbb\r\n\0\0c", 15));
}

TEST_F(Files, ReadsLinesLongerThanTheBufferAndConfigurationLines) {
  const std::string long_line(200'000, 'x');
  site.Write("text", long_line + "\r\n\n ; remark\n  one ; remark\n  -12\n  two");
  File file("text", FileMode::kRead);
  EXPECT_EQ(file.ReadLine(), long_line);
  // The blank line and the line with only a remark are skipped, and the remark after the value is
  // cut off.
  EXPECT_EQ(file.NextConfigLine(), "one");
  // ParseNumber works on the line last returned by NextConfigLine; a failure also queues a
  // message, taken here so that it does not linger.
  EXPECT_EQ(file.ParseNumber(), std::nullopt);
  EXPECT_THAT(TakeQueuedMessage()->text, testing::HasSubstr("a numeric value."));
  EXPECT_EQ(file.NextConfigLine(), "-12");
  EXPECT_EQ(file.ParseNumber(), -12);
  EXPECT_EQ(file.NextConfigLine(false), "  two");
  EXPECT_EQ(file.NextConfigLine(), kEndOfFileLine);
}

TEST_F(Files, ListedNamesOpenAgainWhateverTheirCase) {
  site.Write("files/Reports/Verão.RTM", "summer");
  site.Write("files/Reports/b.rtm", "");
  site.Write("files/Reports/.hidden.rtm", "");
  site.Write("files/Reports/Old.rtm/inner", "");

  const auto names = NetListDirectory("files\\reports\\*.rtm");
  // The hidden file and the folder Old.rtm are left out. Names come back in lower case and in the
  // program's code page, behind the folder as the caller wrote it.
  ASSERT_THAT(names, ElementsAre("files\\reports\\b.rtm", "files\\reports\\verão.rtm"_own));
  EXPECT_EQ(ReadWholeFile(names[1]), "summer");
  EXPECT_THAT(NetListDirectory("FILES/reports/?ld.*", EntryKind::kFolders),
              ElementsAre("FILES/reports\\old.rtm"));
  EXPECT_THAT(NetListDirectory("files\\reports\\b"), IsEmpty());

  // Missing parents are made too, inside the stored folder Reports rather than in a second one
  // named REPORTS.
  EXPECT_TRUE(NetMakeDir("FILES\\REPORTS\\a\\b"));
  EXPECT_TRUE(CopyFile(names[1], "files\\reports\\A\\B\\copy"));
  EXPECT_TRUE(ReplaceFile(names[1], "winter"));
  EXPECT_EQ(site.Read("files/Reports/a/b/copy"), "summer");
  EXPECT_EQ(site.Read("files/Reports/Verão.RTM"), "winter");
}

TEST_F(Files, CompressedFilesReadAsPlainOnesUnlessDamaged) {
  const std::string day(100'000, 'd');
  {
    File file("archive", FileMode::kCreate, FileFlag::kGzip);
    ASSERT_TRUE(file.Write(AsBytes(day)) && file.Commit());
  }
  ASSERT_TRUE(ReplaceFile("replaced", day, FileFlag::kGzip));
  // The two ways of writing give identical bytes, so nothing that varies, such as a time, may
  // enter the gzip header.
  EXPECT_EQ(site.Read("replaced"), site.Read("archive"));
  EXPECT_LT(site.Read("archive").size(), 1000);
  // The size is that of the unpacked text, not of the file on disk.
  EXPECT_EQ(File("archive", FileMode::kRead).size(), day.size());
  EXPECT_EQ(ReadWholeFile("archive"), day);

  // A cut archive must be refused as a whole; returning its readable start would pass for a
  // shorter day.
  site.Write("torn", site.Read("archive").substr(0, 50));
  EXPECT_EQ(ReadWholeFile("torn", FileFlag::kReportFailure), std::nullopt);
  EXPECT_EQ(TakeQueuedMessage(), (QueuedMessage{ErrorType::kFile, "Opening file: torn"}));
}

TEST_F(Files, AFullOrFailingDiskIsNeverTakenForSuccess) {
  site.Write("kept", "old");
  File file("journal", FileMode::kUpdate);
  disk.FillUpAfter(2);
  // This succeeds because the text is only buffered; the full disk shows at the next read or
  // commit.
  EXPECT_TRUE(file.Write(AsBytes("sale")));
  EXPECT_EQ(file.ReadLine(), std::nullopt);  // Writes the buffer out on the way.
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(ReplaceFile("kept", "new"));
  EXPECT_EQ(site.Read("kept"), "old");

  disk.Repair();
  // Truncating first drops whatever part of the text had reached the disk, so that it is not there
  // twice.
  EXPECT_TRUE(file.Truncate(0) && file.Write(AsBytes("sale")) && file.Commit());
  EXPECT_EQ(site.Read("journal"), "sale");
  disk.FailReads();
  EXPECT_EQ(ReadWholeFile("kept", FileFlag::kAsStored), std::nullopt);
}

TEST_F(Files, OnlyWhatWasCommittedSurvivesAPowerCut) {
  File journal("temp\\journal", FileMode::kAppend);
  ASSERT_TRUE(journal.WriteLine("one") && journal.Commit());
  const int steps = disk.steps();
  ASSERT_TRUE(journal.WriteLine("two") && journal.Commit());
  EXPECT_EQ(disk.steps() - steps, 2) << "one write and one sync";
  // Flush without a sync does not outlast the cut, so "three" is lost while "two" stays.
  ASSERT_TRUE(journal.WriteLine("three") && journal.Flush());
  ASSERT_TRUE(File("unsynced", FileMode::kCreate).WriteLine("lost"));

  disk.Restart();

  EXPECT_EQ(site.Read("temp/journal"), "one\r\ntwo\r\n");
  EXPECT_FALSE(site.Has("unsynced"));
  // A file opened before the restart can no longer promise anything.
  EXPECT_FALSE(journal.Commit());
}

TEST_F(Files, AReplacedFileIsOldOrNewWhereverThePowerIsCut) {
  for (unsigned seed = 0; seed < 8; ++seed) {
    // Power is cut after 0, 1, 2 and more steps until the replacement completes, so every point is
    // met without knowing how many steps it takes.
    for (int step = 0, done = false; !done; ++step) {
      ASSERT_TRUE(ReplaceFile("counters", "old"));
      disk.CutPowerAfter(step);
      done = ReplaceFile("counters", "the new one");
      disk.RestartKeepingSome(seed);
      // Once ReplaceFile has reported success only the new text will do; before that either is
      // right, but never a mixture or an empty file.
      EXPECT_THAT(site.Read("counters"), AnyOf("the new one", done ? "the new one" : "old"));
    }
  }
}

TEST_F(Files, ReadOnlyChangesNothing) {
  site.Write("table", "rows");
  ProgramSettings.SetString("ReadOnly", "YES");

  // Writes report success so that callers carry on as usual, yet no step reaches the disk.
  for (const FileMode mode : {FileMode::kUpdate, FileMode::kCreate, FileMode::kAppend}) {
    File file("table", mode);
    EXPECT_TRUE(file.WriteLine("x") && file.Truncate(0) && file.Commit());
  }
  EXPECT_TRUE(ReplaceFile("table", "x") && NetRenameFile("table", "x") && NetRemoveFile("table"));

  EXPECT_EQ(disk.steps(), 0);
  EXPECT_EQ(File("table", FileMode::kUpdate).ReadLine(), "rows");
}

TEST(Paths, OnlyThoseThatStayInTheSiteAreInside) {
  // Two dots inside a name are no parent folder, and a wildcard is allowed.
  for (const char* path : {"files\\data\\a.000", "temp/*", "a..b", "./a"}) {
    EXPECT_TRUE(IsPathInsideSite(path)) << path;
  }
  // Both slashes separate, so a mixed path cannot climb out; "a/.." is refused although it ends at
  // the site itself.
  for (const char* path : {"", "..", "a\\..\\..\\b", "a/..", "/etc", "\\\\host", "c:x", "a\nb"}) {
    EXPECT_FALSE(IsPathInsideSite(path)) << path;
  }
}

TEST(Paths, AHostilePatternEndsQuickly) {
  EXPECT_TRUE(MatchesPattern("Gtrlsc00.801", "gtrl*0.8?1*"));
  // Trying every split between the stars would take practically forever on 200 letters with no b.
  EXPECT_FALSE(MatchesPattern(std::string(200, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

}  // namespace
